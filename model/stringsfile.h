// The strings file: its format, read into a tree of nodes and written from one.
#pragma once

#include "core/filesnapshot.h"
#include "core/readingreport.h"
#include "core/saveresult.h"
#include "model/treenode.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <memory>

class QIODevice;

class StringsFile
{
public:
    StringsFile() = delete;

    static constexpr int indentWidth = 4;
    static constexpr char16_t valueSeparator = u'\t';
    static constexpr char16_t lineEnd = u'\n';

    static constexpr QLatin1String name {"varnikstrings.txt"};
    // The file in the given directory.
    static QString pathIn(const QString &directory);

    // A tree as read: every node, the root too, has valueCount values; the root's are left for
    // the column headers. snapshot is that of the file the tree came from; report says what was
    // not read as the file stands.
    struct Reading
    {
        std::unique_ptr<TreeNode> root;
        FileSnapshot snapshot;
        ReadingReport report;
    };

    // Reading: Latin-1, one character per byte, up to the first NUL byte; one node per line,
    // nested by its indentation. A missing or unreadable file gives a tree without strings.
    static Reading read(const QString &fileName, int valueCount = 1);
    static QString decode(const QByteArray &bytes);
    // The report, if given, gets the lines whose settings field cannot be read or is followed by
    // a note.
    static std::unique_ptr<TreeNode> parse(
        QStringView text, int valueCount = 1, ReadingReport *report = nullptr);

    // Writing: the lines of the tree below root, Latin-1 with "?" above U+00FF; false when the
    // device took fewer bytes than it was given.
    static bool write(QIODevice *device, const TreeNode &root);
    // Replaces the file only once the whole tree has been written; the old file stays otherwise.
    // It writes the file that *snapshot was read from, whatever fileName leads to now; without
    // one, where fileName leads. On success, *snapshot becomes that of the new file.
    static SaveResult save(
        const QString &fileName, const TreeNode &root, FileSnapshot *snapshot = nullptr);

    // The text as an edit stores it, changed only where the file could not give it back: the
    // white space that the reader drops at either end goes, and each run of line feeds, tabs or
    // NULs inside becomes one space; each unit above U+00FF becomes "?", as the file and the
    // hash read it, so that two texts that derive the same password look the same. Empty if
    // nothing is left.
    static QString storableText(const QString &text);

    // Text pasted as strings: one per line, nested and split as the file's lines are, each text
    // as an edit stores it. The top-level nodes, in order; none for text without a string.
    static TreeNode::Subtrees pastedLines(QStringView text, int valueCount = 1);
};
