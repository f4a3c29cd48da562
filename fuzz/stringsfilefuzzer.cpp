// Fuzz target: any bytes as a strings file must load, and the tree they give must write out to a
// file that reads back to the same nodes, with the same notes and own settings, and saves to the
// same bytes again. Any bytes as a settings field that reads must write back to the same text.
#include "model/nodesettings.h"
#include "model/settingsfield.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// What the program does with a strings file at start-up.
std::unique_ptr<TreeModel> load(const QByteArray &fileBytes)
{
    return std::make_unique<TreeModel>(QStringList {QStringLiteral("Strings")},
        StringsFile::parse(StringsFile::decode(fileBytes)));
}

// What Save Strings writes.
QByteArray save(const TreeModel &model)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!StringsFile::write(&buffer, model.rootNode())) {
        std::fputs("writing to memory failed\n", stderr);
        std::abort();
    }
    return buffer.data();
}

// The nodes in the order of the file, each as its depth, its values, its note and its settings.
QList<QStringList> linesOf(const TreeModel &model)
{
    QList<QStringList> lines;
    TreeNode::walk(model.rootNode(), [&lines](const TreeNode *node, int depth) {
        QStringList line {QString::number(depth)};
        for (int column = 0; column < node->countValues(); ++column)
            line << node->value(column).toString();
        const NodeSettings &settings = node->settings();
        line << node->note() << settings.unreadableField
             << (settings.own ? SettingsField::write(*settings.own) : QString());
        lines << line;
        return true;
    });
    return lines;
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
    const std::unique_ptr<TreeModel> loaded = load(input);
    const QByteArray written = save(*loaded);
    checkWrittenShape(written);
    const std::unique_ptr<TreeModel> reloaded = load(written);
    failOn(linesOf(*reloaded) != linesOf(*loaded),
        "a saved file reads back to other nodes or other rests of lines", written);
    failOn(save(*reloaded) != written, "a saved file saves to other bytes", written);

    // One spelling per settings: a field that reads is the text the writer makes of it.
    const QString field = StringsFile::decode(input);
    if (const std::optional<SiteSettings> read = SettingsField::read(field))
        failOn(SettingsField::write(*read) != field, "a field writes back to other text", input);
    return 0;
}
