// Fuzz target: any bytes as a strings file must load, and the tree they give must write out to a
// file that reads back to the same tree, byte for byte.
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What the program does with a strings file at start-up, then on Save Strings.
QByteArray loadAndSave(const QByteArray &fileBytes)
{
    const TreeModel model(QStringList {QStringLiteral("Strings")}, StringsFile::decode(fileBytes));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!model.writeTo(&buffer)) {
        std::fputs("writing to memory failed\n", stderr);
        std::abort();
    }
    return buffer.data();
}

void failOn(bool failed, const char *what, const QByteArray &bytes)
{
    if (!failed)
        return;
    std::fprintf(
        stderr, "%s\n--- written ---\n%s\n---\n", what, bytes.toPercentEncoding(" \n").constData());
    std::abort();
}

// The shape of a written file: no NUL, every line ends with a line feed, carries text, and is
// indented by four spaces per level, at most one level deeper than the line before it.
void checkWrittenShape(const QByteArray &written)
{
    failOn(written.contains('\0'), "written file holds a NUL byte", written);
    failOn(!written.isEmpty() && !written.endsWith('\n'), "last line has no line end", written);
    qsizetype previousIndent = 0;
    qsizetype start = 0;
    while (start < written.size()) {
        const qsizetype end = written.indexOf('\n', start);
        qsizetype indent = 0;
        while (start + indent < end && written.at(start + indent) == ' ')
            ++indent;
        failOn(indent % StringsFile::indentWidth != 0, "indentation is not whole levels", written);
        failOn(indent > previousIndent + StringsFile::indentWidth, "a line skips a level", written);
        failOn(start + indent == end, "a line without text", written);
        const char first = written.at(start + indent);
        failOn(first == '\t' || first == '\r', "a value starts with white space", written);
        previousIndent = indent;
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray written = loadAndSave(input);
    checkWrittenShape(written);
    failOn(loadAndSave(written) != written, "a saved file does not read back to the same tree",
        written);
    return 0;
}
