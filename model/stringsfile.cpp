// The strings file: its format, read into a tree of nodes and written from one.
#include "model/stringsfile.h"

#include "core/latin1text.h"
#include "core/savetarget.h"
#include "model/settingsfield.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Files are read, and lines handed to the device, in blocks of this size.
constexpr qsizetype blockSize = 64 * 1024;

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

constexpr QCryptographicHash::Algorithm digestAlgorithm = FileSnapshot::digestAlgorithm;

// Appends the bytes before the first NUL byte; false when a NUL byte ended them.
bool appendDecoded(QString &text, const char *bytes, qsizetype size)
{
    const auto *nul = static_cast<const char *>(std::memchr(bytes, '\0', std::size_t(size)));
    text.append(QLatin1String(bytes, nul ? nul - bytes : size));
    return !nul;
}

// The text again from UTF-8, when its bytes (one per character) are valid UTF-8 with a character
// of more than one byte beyond a leading byte-order mark: a text editor saved the file so, and
// "café" and the settings field's section signs are then what the user wrote. A file the program
// wrote is taken so only when its Latin-1 text happens to spell UTF-8, such as "Ã©"; the start
// warning says so then.
std::optional<QString> decodedAsUtf8(const QString &latin1Text)
{
    const QByteArray bytes = latin1Text.toLatin1();
    const QLatin1String byteOrderMark("\xEF\xBB\xBF");
    const qsizetype start = bytes.startsWith(byteOrderMark.latin1()) ? byteOrderMark.size() : 0;
    const auto beyondAscii = [](char byte) { return static_cast<unsigned char>(byte) > 0x7f; };
    if (std::none_of(bytes.cbegin() + start, bytes.cend(), beyondAscii))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(start));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Reads the whole file a block at a time, so that a large file is never held as bytes and as text
// at once. The digest covers every byte, also those after a NUL byte; text gets the bytes before
// the first NUL byte, and what was read before a failed read.
FileSnapshot readFile(const QString &fileName, QString *text, ReadingReport *report)
{
    // The file is read where the name leads now, and the state keeps that place for the save.
    const QString target = SaveTarget::resolve(fileName);
    const QFileInfo info(target);
    const auto withTarget = [&target](FileSnapshot snapshot) {
        snapshot.setTarget(target);
        return snapshot;
    };
    const auto unread = [&](ReadingReport::Finding finding) {
        report->add(QFileInfo(fileName).fileName(), finding);
        return withTarget(FileSnapshot(QByteArray()));
    };
    if (!info.exists())
        return withTarget(FileSnapshot());
    // Only a regular file is opened: a FIFO would hold the start until some program wrote to it,
    // and a device or a directory holds no strings. Its contents count as unread.
    if (!info.isFile())
        return unread(ReadingReport::Finding::NotAFile);
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        return unread(ReadingReport::Finding::Unreadable);
    text->reserve(file.size());
    QByteArray block(blockSize, Qt::Uninitialized);
    QCryptographicHash digest(digestAlgorithm);
    bool textEnded = false;
    for (;;) {
        const qint64 count = file.read(block.data(), block.size());
        if (count < 0)
            return unread(ReadingReport::Finding::Unreadable);
        if (count == 0)
            return withTarget(FileSnapshot(digest.result()));
        digest.addData(QByteArrayView(block.constData(), count));
        // Bytes after the NUL byte were never read into the tree: the file is not known whole.
        if (textEnded)
            return unread(ReadingReport::Finding::CutAtNul);
        const qsizetype before = text->size();
        textEnded = !appendDecoded(*text, block.constData(), count);
        if (textEnded && text->size() - before + 1 < count)
            return unread(ReadingReport::Finding::CutAtNul);
    }
}

// The values of a line are the pieces between its tabs, empty pieces left out. A node takes the
// first valueCount of them; rest is what follows the tab after those, as it stands, so that the
// file keeps it: more tabs, spaces and all. Empty when nothing follows.
using Values = QVarLengthArray<QStringView, 4>;

Values valuesOf(QStringView line, qsizetype valueCount, QStringView *rest)
{
    // Trimming drops the indentation, and also the CR of a CR LF line end.
    const QStringView content = line.trimmed();
    Values values;
    *rest = QStringView();
    qsizetype start = 0;
    while (start <= content.size()) {
        qsizetype end = content.indexOf(QChar(StringsFile::valueSeparator), start);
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

// Lines whose indentation holds a tab: the reader counts spaces alone, so they nest nothing.
int tabIndentedStrings(QStringView text)
{
    int count = 0;
    for (const QStringView line : qTokenize(text, QChar(StringsFile::lineEnd))) {
        const qsizetype content = std::find_if(line.cbegin(), line.cend(), [](QChar c) {
            return c != u' ' && c != u'\t';
        }) - line.cbegin();
        if (content < line.size() && line.left(content).contains(u'\t')
            && !line.sliced(content).trimmed().isEmpty())
            ++count;
    }
    return count;
}

// What follows a node's values on its line: its note, and its settings field, which the writer
// puts last. The last piece that starts like a field is the field, read or kept as written; a
// note after it is moved before it, which keeps the settings the field makes and is reported.
struct RestOfLine
{
    QString note;
    NodeSettings settings;
    bool noteAfterField = false;
};

RestOfLine splitRest(QStringView rest)
{
    RestOfLine split;
    qsizetype fieldStart = -1;
    qsizetype fieldEnd = -1;
    for (qsizetype start = 0; start <= rest.size();) {
        qsizetype end = rest.indexOf(QChar(StringsFile::valueSeparator), start);
        if (end < 0)
            end = rest.size();
        if (SettingsField::isField(rest.sliced(start, end - start))) {
            fieldStart = start;
            fieldEnd = end;
        }
        start = end + 1;
    }
    if (fieldStart < 0) {
        split.note = rest.toString();
        return split;
    }
    const QStringView field = rest.sliced(fieldStart, fieldEnd - fieldStart);
    const std::optional<SiteSettings> own = SettingsField::read(field);
    // A field that cannot be used, malformed or outside the bounds of a sane password, is kept as
    // written together with what follows it: moved, its end would lose the white space that the
    // line's end loses, and could read as other settings.
    if (!own || !own->boundsProblem().isEmpty()) {
        split.settings.unreadableField = rest.sliced(fieldStart).toString();
        split.note = rest.first(std::max<qsizetype>(fieldStart - 1, 0)).toString();
        return split;
    }
    split.settings.own = own;
    split.noteAfterField = fieldEnd < rest.size();
    if (split.noteAfterField)
        split.note = rest.first(fieldStart).toString().append(rest.sliced(fieldEnd + 1));
    else
        split.note = rest.first(std::max<qsizetype>(fieldStart - 1, 0)).toString();
    return split;
}

QString quotedNames(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << QStringLiteral("\"%1\"").arg(name);
    return quoted.join(QStringLiteral(", "));
}

int indentationOf(QStringView line)
{
    int position = 0;
    while (position < line.size() && line[position] == u' ')
        ++position;
    return position;
}

// One line of a node at the given depth: its texts are its values and then the rest of its line,
// if any. lineSize is the room writeLine needs, and writeLine returns the end of what it wrote.
qsizetype lineSize(int depth, const QStringView *texts, qsizetype count)
{
    // The indentation, the values, a tab between each two and the line end.
    qsizetype size = qsizetype(depth) * StringsFile::indentWidth + std::max<qsizetype>(count, 1);
    for (qsizetype column = 0; column < count; ++column)
        size += texts[column].size();
    return size;
}

char *writeLine(char *out, int depth, const QStringView *texts, qsizetype count)
{
    out = std::fill_n(out, qsizetype(depth) * StringsFile::indentWidth, ' ');
    const char *lastValueStart = out;
    for (qsizetype column = 0; column < count; ++column) {
        if (column > 0)
            *out++ = char(StringsFile::valueSeparator);
        lastValueStart = out;
        out = reinterpret_cast<char *>(
            Latin1Text::encode(reinterpret_cast<unsigned char *>(out), texts[column]));
    }
    // The reader trims every line's end, so white space there would not come back. Leaving it
    // out gives the same tree on reload, and a file that a further load and save keeps as it is.
    while (out > lastValueStart && droppedAtEnd(QChar::fromLatin1(out[-1])))
        --out;
    *out++ = char(StringsFile::lineEnd);
    return out;
}

// Passes every byte on to the file and adds it to a digest. Opened in text mode on top of a file
// opened without it, it gets the platform's line ends, so the digest is that of the bytes on disk.
class HashingDevice : public QIODevice
{
public:
    explicit HashingDevice(QIODevice *target)
        : m_target(target)
        , m_hash(digestAlgorithm)
    {
    }

    QByteArray digest() const { return m_hash.result(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 written = m_target->write(data, size);
        if (written > 0)
            m_hash.addData(QByteArrayView(data, written));
        return written;
    }

private:
    QIODevice *m_target;
    QCryptographicHash m_hash;
};

} // namespace

QString StringsFile::pathIn(const QString &directory)
{
    return QDir(directory).filePath(name);
}

StringsFile::Reading StringsFile::read(const QString &fileName, int valueCount)
{
    QString text;
    ReadingReport report;
    FileSnapshot snapshot = readFile(fileName, &text, &report);
    // The tree keeps what was read, and so the passwords made from it; the user is told.
    const QString name = QFileInfo(fileName).fileName();
    if (std::optional<QString> utf8 = decodedAsUtf8(text)) {
        text = std::move(*utf8);
        report.add(name, ReadingReport::Finding::ReadAsUtf8);
    }
    if (text.startsWith(QLatin1String("\xEF\xBB\xBF")))
        report.add(name, ReadingReport::Finding::ByteOrderMark);
    if (const int tabbed = tabIndentedStrings(text); tabbed > 0)
        report.add(name, ReadingReport::Finding::TabIndentation, tabbed);
    std::unique_ptr<TreeNode> root = parse(text, valueCount, &report);
    return {std::move(root), std::move(snapshot), std::move(report)};
}

QString StringsFile::decode(const QByteArray &bytes)
{
    QString text;
    appendDecoded(text, bytes.constData(), bytes.size());
    return text;
}

// The parent and indentation stacks follow the nesting; a deeper line nests under the last node
// read, and a shallower one goes back to the deepest level not deeper than itself. The lines are
// cut one by one as they are read, so the whole file is never held as a list.
std::unique_ptr<TreeNode> StringsFile::parse(
    QStringView text, int valueCount, ReadingReport *report)
{
    QStringList unreadable;
    QStringList notesAfterField;
    auto root = std::make_unique<TreeNode>(QList<QVariant>(valueCount));
    std::vector<TreeNode *> parents {root.get()};
    std::vector<int> indentations {0};
    for (const QStringView line : qTokenize(text, QChar(lineEnd))) {
        QStringView rest;
        const Values values = valuesOf(line, valueCount, &rest);
        if (values.isEmpty())
            continue;
        const int position = indentationOf(line);
        if (position > indentations.back()) {
            TreeNode *top = parents.back();
            if (top->countChildren() > 0) {
                parents.push_back(top->childAt(top->countChildren() - 1));
                indentations.push_back(position);
            }
        } else {
            while (position < indentations.back() && parents.size() > 1) {
                parents.pop_back();
                indentations.pop_back();
            }
        }
        TreeNode *top = parents.back();
        if (!top->insertChildNodes(top->countChildren(), 1, valueCount))
            continue;
        TreeNode *child = top->childAt(top->countChildren() - 1);
        for (int column = 0; column < values.size(); ++column)
            child->setValue(column, values.at(column).toString());
        if (rest.isEmpty())
            continue;
        const RestOfLine split = splitRest(rest);
        child->setNote(split.note);
        child->setSettings(split.settings);
        if (!split.settings.unreadableField.isEmpty())
            unreadable << child->value(0).toString();
        if (split.noteAfterField)
            notesAfterField << child->value(0).toString();
    }
    if (report && !unreadable.isEmpty()) {
        report->add(name, ReadingReport::Finding::UnreadableOwnSettings, int(unreadable.size()),
            quotedNames(unreadable));
    }
    if (report && !notesAfterField.isEmpty()) {
        report->add(name, ReadingReport::Finding::NoteAfterOwnSettings, int(notesAfterField.size()),
            quotedNames(notesAfterField));
    }
    return root;
}

bool StringsFile::write(QIODevice *device, const TreeNode &root)
{
    std::vector<char> buffer(blockSize);
    qsizetype used = 0;
    // A file on a full disk takes part of a block without an error; only the next write fails, and
    // so tells the device's error why.
    const auto flush = [&] {
        const char *data = buffer.data();
        qsizetype left = std::exchange(used, 0);
        while (left > 0) {
            const qint64 written = device->write(data, left);
            if (written <= 0)
                return false;
            data += written;
            left -= qsizetype(written);
        }
        return true;
    };
    // Stored values are text and are read in place; anything else is converted.
    QVarLengthArray<QStringView, 2> texts;
    QVarLengthArray<QString, 1> converted;
    const auto writeNode = [&](const TreeNode *node, int depth) {
        texts.clear();
        if (!converted.isEmpty())
            converted.clear();
        for (const QVariant &value : node->m_values) {
            if (value.metaType() == QMetaType::fromType<QString>()) {
                texts.append(*static_cast<const QString *>(value.constData()));
            } else {
                converted.append(value.toString());
                texts.append(converted.last());
            }
        }
        if (!node->note().isEmpty())
            texts.append(node->note());
        const NodeSettings &settings = node->settings();
        if (settings.own) {
            converted.append(SettingsField::write(*settings.own));
            texts.append(converted.last());
        } else if (!settings.unreadableField.isEmpty()) {
            texts.append(settings.unreadableField);
        }
        const qsizetype size = lineSize(depth, texts.constData(), texts.size());
        if (size > qsizetype(buffer.size()) - used) {
            if (!flush())
                return false;
            if (size > qsizetype(buffer.size()))
                buffer.resize(std::size_t(size));
        }
        char *const start = buffer.data() + used;
        used += writeLine(start, depth, texts.constData(), texts.size()) - start;
        return true;
    };

    return TreeNode::walk(root, writeNode) && (used == 0 || flush());
}

SaveResult StringsFile::save(const QString &fileName, const TreeNode &root, FileSnapshot *snapshot)
{
    // The file that was read, or, with nothing read, the one the name leads to now: through a
    // symbolic link the linked file is replaced, and the link stays.
    const QString target = snapshot && !snapshot->target().isEmpty()
        ? snapshot->target()
        : SaveTarget::resolve(fileName);
    SaveTarget file(target);
    const auto fail = [&] { return SaveResult::failure(file.errorString()); };
    if (!file.open())
        return fail();
    HashingDevice hashing(file.device());
    if (!hashing.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail();
    if (!write(&hashing, root))
        return SaveResult::failure(file.device()->errorString());
    if (!file.commit())
        return fail();
    if (snapshot) {
        *snapshot = FileSnapshot(hashing.digest());
        snapshot->setTarget(target);
    }
    return SaveResult::success();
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

TreeNode::Subtrees StringsFile::pastedLines(QStringView text, int valueCount)
{
    const std::unique_ptr<TreeNode> root = parse(text, valueCount);
    std::vector<TreeNode *> pending;
    for (int row = 0; row < root->countChildren(); ++row)
        pending.push_back(root->childAt(row));
    while (!pending.empty()) {
        TreeNode *node = pending.back();
        pending.pop_back();
        for (int column = 0; column < node->countValues(); ++column) {
            const QVariant value = node->value(column);
            if (!value.isNull())
                node->setValue(column, storableText(value.toString()));
        }
        for (int row = 0; row < node->countChildren(); ++row)
            pending.push_back(node->childAt(row));
    }
    return root->takeChildNodes(0, root->countChildren());
}
