// Reads comma-separated records as RFC 4180 writes them, straight from a file's bytes.
#include "model/csvreader.h"

namespace {
constexpr char quote = '"';
constexpr char comma = ',';
} // namespace

CsvReader::CsvReader(QByteArrayView bytes)
    : m_bytes(bytes)
{
    // Some programs start their UTF-8 export with a byte order mark.
    if (m_bytes.startsWith("\xEF\xBB\xBF"))
        m_position = 3;
}

// CR LF as the format says, and a lone LF as many programs write.
bool CsvReader::atLineEnd() const
{
    const char byte = m_bytes[m_position];
    return byte == '\n'
        || (byte == '\r' && m_position + 1 < m_bytes.size() && m_bytes[m_position + 1] == '\n');
}

void CsvReader::skipLineEnd()
{
    m_position += m_bytes[m_position] == '\r' ? 2 : 1;
    ++m_line;
}

CsvReader::Status CsvReader::next(QList<QByteArray> *fields, const QList<bool> &keep)
{
    fields->clear();
    m_recordLine = m_line;
    if (m_position >= m_bytes.size())
        return Status::End;
    for (;;) {
        const qsizetype column = fields->size();
        fields->append(QByteArray());
        switch (
            readField(&fields->last(), keep.isEmpty() || (column < keep.size() && keep[column]))) {
        case FieldEnd::Comma:
            continue;
        case FieldEnd::LineEnd:
            return Status::Record;
        case FieldEnd::Malformed:
            m_position = m_bytes.size();
            return Status::Malformed;
        }
    }
}

CsvReader::FieldEnd CsvReader::readField(QByteArray *field, bool kept)
{
    const auto endHere = [this]() {
        if (m_position >= m_bytes.size())
            return FieldEnd::LineEnd;
        if (m_bytes[m_position] == comma) {
            ++m_position;
            return FieldEnd::Comma;
        }
        if (atLineEnd()) {
            skipLineEnd();
            return FieldEnd::LineEnd;
        }
        return FieldEnd::Malformed;
    };

    if (m_position < m_bytes.size() && m_bytes[m_position] == quote) {
        // Finds the closing quote first, so that a kept field is copied once into a block of its
        // final size and leaves no copies behind in memory that was given up while it grew.
        qsizetype end = m_position + 1;
        for (;; ++end) {
            if (end >= m_bytes.size())
                return FieldEnd::Malformed;
            if (m_bytes[end] == '\n')
                ++m_line;
            if (m_bytes[end] == quote) {
                if (end + 1 < m_bytes.size() && m_bytes[end + 1] == quote)
                    ++end;
                else
                    break;
            }
        }
        if (kept) {
            field->reserve(end - m_position);
            for (qsizetype at = m_position + 1; at < end; ++at) {
                field->append(m_bytes[at]);
                if (m_bytes[at] == quote)
                    ++at;
            }
        }
        m_position = end + 1;
        return endHere();
    }

    const qsizetype start = m_position;
    while (m_position < m_bytes.size() && m_bytes[m_position] != comma && !atLineEnd()) {
        if (m_bytes[m_position] == quote)
            return FieldEnd::Malformed;
        ++m_position;
    }
    if (kept)
        *field = m_bytes.sliced(start, m_position - start).toByteArray();
    return endHere();
}
