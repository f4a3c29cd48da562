// The rules of the strings file: its encoding, line layout and what a stored text may hold.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringTokenizer>
#include <QStringView>
#include <QVarLengthArray>

class StringsFileState;

class StringsFile
{
public:
    StringsFile() = delete;

    static constexpr int indentWidth = 4;
    static constexpr char16_t valueSeparator = u'\t';
    static constexpr char16_t lineEnd = u'\n';

    // The file "varnikstrings.txt" in the given directory.
    static QString pathIn(const QString &directory);

    // Reading: Latin-1, one character per byte, up to the first NUL byte. read also gives the
    // state of the file it read, when asked.
    static QString decode(const QByteArray &bytes);
    static QString read(const QString &fileName, StringsFileState *state = nullptr);
    // Appends the bytes before the first NUL byte; false when a NUL byte ended them.
    static bool appendDecoded(QString &text, const char *bytes, qsizetype size);

    // The reader's view of the text: lines, their indentation and their values. The lines are
    // cut one by one as they are read, so the whole file is never held as a list.
    using Lines = QStringTokenizer<QStringView, QChar>;
    using Values = QVarLengthArray<QStringView, 4>;
    static Lines splitLines(QStringView text);
    static int indentationOf(QStringView line);
    // The values of a line are the pieces between its tabs, empty pieces left out. A node takes
    // the first valueCount of them; rest is what follows the tab after those, as it stands, so
    // that the file keeps it: more tabs, spaces and all. Empty when nothing follows.
    static Values valuesOf(QStringView line, qsizetype valueCount, QStringView *rest);

    // Writing: one line of a node at the given depth, Latin-1 with "?" above U+00FF; texts are
    // its values and then the rest of its line, if any. lineSize is the room writeLine needs,
    // and writeLine returns the end of what it wrote.
    static qsizetype lineSize(int depth, const QStringView *texts, qsizetype count);
    static char *writeLine(char *out, int depth, const QStringView *texts, qsizetype count);

    // The text as an edit stores it, changed only where the file could not give it back: the
    // white space that the reader drops at either end goes, and each run of line feeds, tabs or
    // NULs inside becomes one space; each unit above U+00FF becomes "?", as the file and the
    // hash read it, so that two texts that derive the same password look the same. Empty if
    // nothing is left.
    static QString storableText(const QString &text);
};
