// Reads comma-separated records as RFC 4180 writes them, straight from a file's bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class CsvReader
{
public:
    // The bytes must outlive the reader; it copies only the fields it is asked to keep.
    explicit CsvReader(QByteArrayView bytes);

    enum class Status { Record, End, Malformed };

    // Reads the next record into fields, one entry per field. A field whose column is false in
    // keep is stepped over and left empty, so that what it held is never copied, and so is every
    // column beyond keep; an empty keep keeps every field. A quote inside an unquoted field, a
    // quoted field that does not end or text after its closing quote make the record Malformed;
    // reading stops there.
    Status next(QList<QByteArray> *fields, const QList<bool> &keep = {});
    // The line the last record read, or the malformed one, starts on; the first line is 1.
    int line() const { return m_recordLine; }

private:
    enum class FieldEnd { Comma, LineEnd, Malformed };
    FieldEnd readField(QByteArray *field, bool kept);
    bool atLineEnd() const;
    void skipLineEnd();

    QByteArrayView m_bytes;
    qsizetype m_position = 0;
    int m_line = 1;
    int m_recordLine = 1;
};
