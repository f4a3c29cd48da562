// The rules of the strings file: its encoding, line layout and what a stored text may hold.
#include "model/stringsfile.h"

#include <QFile>

namespace {

// Characters that would split a value into columns or lines when the file is read back.
bool breaksValue(QChar character)
{
    switch (character.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
        return true;
    default:
        return character.category() == QChar::Separator_Line
            || character.category() == QChar::Separator_Paragraph;
    }
}

} // namespace

QString StringsFile::pathIn(const QString &directory)
{
    return directory + QStringLiteral("/varnikstrings.txt");
}

QString StringsFile::decode(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromLatin1(bytes.constData(), end < 0 ? bytes.size() : end);
}

QString StringsFile::read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return decode(file.readAll());
}

StringsFile::Lines StringsFile::splitLines(QStringView text)
{
    return qTokenize(text, QChar(lineEnd));
}

int StringsFile::indentationOf(QStringView line)
{
    int position = 0;
    while (position < line.size() && line[position] == u' ')
        ++position;
    return position;
}

StringsFile::Values StringsFile::valuesOf(QStringView line)
{
    // Trimming also drops the CR of a CR LF line end.
    Values values;
    for (const QStringView value : qTokenize(
             line.mid(indentationOf(line)).trimmed(), QChar(valueSeparator), Qt::SkipEmptyParts))
        values.append(value);
    return values;
}

void StringsFile::appendLine(QByteArray &out, int depth, const QVariant *values, qsizetype count)
{
    out.append(qsizetype(depth) * indentWidth, ' ');
    qsizetype lastValueStart = out.size();
    for (qsizetype column = 0; column < count; ++column) {
        if (column > 0)
            out.append(char(valueSeparator));
        lastValueStart = out.size();
        // Stored values are text; it is read in place rather than copied out of the variant.
        const QVariant &value = values[column];
        if (value.typeId() == QMetaType::QString)
            appendEncoded(out, *static_cast<const QString *>(value.constData()));
        else
            appendEncoded(out, value.toString());
    }
    // The reader trims every line's end, so white space there would not come back. Leaving it
    // out gives the same tree on reload, and a file that a further load and save keeps as it is.
    qsizetype end = out.size();
    while (end > lastValueStart && QChar::fromLatin1(out.at(end - 1)).isSpace())
        --end;
    out.truncate(end);
    out.append(char(lineEnd));
}

void StringsFile::appendEncoded(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *bytes = out.data() + start;
    for (const QChar character : text)
        *bytes++ = character.unicode() > 0xFF ? '?' : char(character.unicode());
}

QString StringsFile::storableText(const QString &text)
{
    const QString trimmed = text.trimmed();
    QString result;
    result.reserve(trimmed.size());
    bool inBreak = false;
    for (const QChar character : trimmed) {
        if (breaksValue(character)) {
            if (!inBreak)
                result.append(u' ');
            inBreak = true;
        } else {
            result.append(character);
            inBreak = false;
        }
    }
    return result;
}
