// The rules of the strings file: its encoding, line layout and what a stored text may hold.
#include "model/stringsfile.h"

#include "core/latin1text.h"
#include "model/stringsfilestate.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Characters that would end the line or the value early when the file is read back. A NUL byte
// ends the whole text, with every line after it.
bool breaksValue(QChar character)
{
    return character == QChar(StringsFile::lineEnd)
        || character == QChar(StringsFile::valueSeparator) || character.isNull();
}

// The white space that the reader drops at either end of a line: it trims the line as Latin-1
// text, in which every unit above U+00FF has become "?".
bool droppedAtEnd(QChar character)
{
    return Latin1Text::fits(character) && character.isSpace();
}

} // namespace

QString StringsFile::pathIn(const QString &directory)
{
    return directory + QStringLiteral("/varnikstrings.txt");
}

QString StringsFile::decode(const QByteArray &bytes)
{
    QString text;
    appendDecoded(text, bytes.constData(), bytes.size());
    return text;
}

QString StringsFile::read(const QString &fileName, StringsFileState *state)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (state)
            *state
                = QFileInfo::exists(fileName) ? StringsFileState(QByteArray()) : StringsFileState();
        return QString();
    }
    // The bytes go into the text a block at a time, so that a large file is never held as bytes
    // and as text at once. The state needs every byte, also those after a NUL byte.
    QString text;
    text.reserve(file.size());
    QByteArray block(64 * 1024, Qt::Uninitialized);
    StringsFileState::Digest digest;
    bool textEnded = false;
    bool textCutShort = false;
    for (;;) {
        const qint64 count = file.read(block.data(), block.size());
        if (count < 0) {
            if (state)
                *state = StringsFileState(QByteArray());
            return text;
        }
        if (count == 0)
            break;
        if (state)
            digest.add(block.constData(), count);
        if (textEnded) {
            textCutShort = true;
        } else {
            const qsizetype before = text.size();
            textEnded = !appendDecoded(text, block.constData(), count);
            // Bytes after the NUL byte in this block.
            textCutShort = textEnded && text.size() - before + 1 < count;
        }
        if (textEnded && (!state || textCutShort))
            break;
    }
    if (state)
        *state = StringsFileState(textCutShort ? QByteArray() : digest.result());
    return text;
}

bool StringsFile::appendDecoded(QString &text, const char *bytes, qsizetype size)
{
    const auto *nul = static_cast<const char *>(std::memchr(bytes, '\0', std::size_t(size)));
    text.append(QLatin1String(bytes, nul ? nul - bytes : size));
    return !nul;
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

StringsFile::Values StringsFile::valuesOf(QStringView line, qsizetype valueCount, QStringView *rest)
{
    // Trimming drops the indentation, and also the CR of a CR LF line end.
    const QStringView content = line.trimmed();
    Values values;
    *rest = QStringView();
    qsizetype start = 0;
    while (start <= content.size()) {
        qsizetype end = content.indexOf(QChar(valueSeparator), start);
        if (end < 0)
            end = content.size();
        if (end > start) {
            values.append(content.sliced(start, end - start));
            if (values.size() == valueCount)
                *rest = content.sliced(std::min(end + 1, content.size()));
        }
        start = end + 1;
    }
    return values;
}

qsizetype StringsFile::lineSize(int depth, const QStringView *texts, qsizetype count)
{
    // The indentation, the values, a tab between each two and the line end.
    qsizetype size = qsizetype(depth) * indentWidth + std::max<qsizetype>(count, 1);
    for (qsizetype column = 0; column < count; ++column)
        size += texts[column].size();
    return size;
}

char *StringsFile::writeLine(char *out, int depth, const QStringView *texts, qsizetype count)
{
    out = std::fill_n(out, qsizetype(depth) * indentWidth, ' ');
    const char *lastValueStart = out;
    for (qsizetype column = 0; column < count; ++column) {
        if (column > 0)
            *out++ = char(valueSeparator);
        lastValueStart = out;
        out = reinterpret_cast<char *>(
            Latin1Text::encode(reinterpret_cast<unsigned char *>(out), texts[column]));
    }
    // The reader trims every line's end, so white space there would not come back. Leaving it
    // out gives the same tree on reload, and a file that a further load and save keeps as it is.
    while (out > lastValueStart && droppedAtEnd(QChar::fromLatin1(out[-1])))
        --out;
    *out++ = char(lineEnd);
    return out;
}

QString StringsFile::storableText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool inBreak = false;
    for (const QChar character : text) {
        if (breaksValue(character)) {
            if (!inBreak)
                result.append(u' ');
            inBreak = true;
        } else {
            result.append(Latin1Text::fits(character) ? character : QChar(Latin1Text::replacement));
            inBreak = false;
        }
    }
    const auto kept = [](QChar character) { return !droppedAtEnd(character); };
    const auto first = std::find_if(result.cbegin(), result.cend(), kept);
    const auto last = std::find_if(result.crbegin(), result.crend(), kept).base();
    return first < last ? result.sliced(first - result.cbegin(), last - first) : QString();
}
