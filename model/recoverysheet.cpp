// The recovery sheet: the tree, the settings in words and how a password is made.
#include "model/recoverysheet.h"

#include "core/characterset.h"
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/latin1text.h"
#include "core/programversion.h"
#include "core/sitesettings.h"
#include "model/nodesettings.h"
#include "model/treenode.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <vector>

// Both inputs are plain ASCII, so the example's text becomes 11 + 28 = 39 bytes with no character
// replaced by "?".
const QString RecoverySheet::examplePublicString = QStringLiteral("example.com");
const QString RecoverySheet::exampleMasterPassword = QStringLiteral("correct horse battery staple");

namespace {

// Indexed by CharacterSet::Group here and by the position in CharacterSetSelection::groups in
// characterSetInWords, so all three orders must agree. Some names hold HTML special characters and
// must be escaped before they go into the sheet.
const std::array<const char *, CharacterSet::GroupCount> groupNames
    = {"lower-case letters", "upper-case letters", "digits", "the symbols !?#-+.,;:_",
        "the brackets <({[]})>", "the symbols @$%&*=", "the symbols \"'/\\^`|~"};

// Where each hash function is defined, so that any library's implementation can be matched.
const std::array<const char *, 14> hashStandards
    = {"RFC 1319", "RFC 1320", "RFC 1321", "Dobbertin, Bosselaers and Preneel, 1996",
        "ISO/IEC 10118-3", "Dobbertin, Bosselaers and Preneel, 1996",
        "Dobbertin, Bosselaers and Preneel, 1996", "FIPS 180-4", "FIPS 180-4", "FIPS 180-4",
        "FIPS 180-4", "FIPS 180-4", "Anderson and Biham, 1996: the original Tiger, not Tiger2",
        "ISO/IEC 10118-3, the final version of 2003"};

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Escaping comes before the tags are added; the other way round, the tags themselves would show as
// text.
QString monospace(const QString &text)
{
    return QStringLiteral("<code>%1</code>").arg(escaped(text));
}

// The bytes 0x61 and 0xE9 become "61 E9", the same form that codesOf gives to characters.
QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

bool isHexadecimal(const CharacterSetSelection &selection)
{
    return selection.isHexadecimal();
}

// The exact characters of a mapped set, in the order the mapping numbers them.
QString exactSet(const CharacterSetSelection &selection)
{
    const QString set = CharacterSet::currentCharacterSet(selection);
    // An empty set has nothing to number, so the sentence is left out.
    if (set.isEmpty())
        return QString();
    // The size is filled in first and the other two together in one call. The set may itself
    // contain "%" followed by a digit, which a further call of arg would take for a placeholder.
    return QStringLiteral("The %1 characters, numbered from 0: %2. By their codes in "
                          "hexadecimal: %3.")
        .arg(set.size())
        .arg(monospace(set), RecoverySheet::codesOf(set));
}

// Returns HTML that is ready to insert: callers must not escape it again.
QString settingsInWords(const SiteSettings &settings)
{
    QString text = QStringLiteral("%1; %2").arg(HashCatalogue::name(settings.hashIndex),
        escaped(RecoverySheet::characterSetInWords(settings.selection)));
    // A length of 0 means that the password is not cut, so nothing is said about it.
    if (settings.length > 0)
        text += QStringLiteral("; only the first %1 characters").arg(settings.length);
    text += u'.';
    // Hexadecimal passwords are written straight from the digest and need no numbered characters.
    if (!isHexadecimal(settings.selection))
        text += u' ' + exactSet(settings.selection);
    return text;
}

QString methodPage(const RecoverySheet::Contents &contents)
{
    QString html = QStringLiteral("<h3>How a password is made</h3>");
    // This check comes first because the index is used below to read hashStandards and to ask the
    // catalogue for digests.
    if (!HashCatalogue::isValid(contents.hashIndex))
        return html + QStringLiteral("<p>No hash function is chosen.</p>");
    const int digestSize = HashCatalogue::digestSize(contents.hashIndex);
    // These steps describe in words what Derivation computes. A change to how passwords are made
    // has to be made here too, or the sheet would lead its reader to other passwords.
    html += QStringLiteral(
        "<ol>"
        "<li>Write the public string exactly as the tree below shows it, and right after it, with "
        "nothing between them, the master password.</li>"
        "<li>Turn that text into bytes, one byte per character: the character's code in "
        "ISO 8859-1 (Latin-1), so that \"a\" is the byte 61 in hexadecimal and \"&eacute;\" the "
        "byte E9. A character beyond U+00FF becomes the byte 3F, the code of \"?\". Characters "
        "outside the Basic Multilingual Plane count as two such characters, one per half of "
        "their UTF-16 form.</li>"
        "<li>Hash all these bytes with the hash function. The result, the digest, is a row of "
        "bytes, each a number from 0 to 255.</li>"
        "<li>With a hexadecimal character set, write each digest byte as two hexadecimal digits, "
        "the high four bits first, in lower or upper case as the set says. That is the "
        "password.</li>"
        "<li>With any other character set, write its characters in the order this sheet lists "
        "them and number them from 0; let n be their count. Start with a running number r = 0. "
        "For each digest byte b, from the first to the last: set r to (r + b) modulo n and write "
        "down the character numbered r. The password has as many characters as the digest has "
        "bytes.</li>"
        "<li>Where a string's settings name a length, keep only that many characters from the "
        "start of the password. A string uses its own settings where the tree below names some, "
        "else those of the nearest group above it that has some, else the global settings.</li>"
        "</ol>");

    // The digest of no bytes is computed here for the chosen function rather than kept in a table,
    // so it follows the catalogue.
    html += QStringLiteral("<h3>Global settings</h3><p>Hash function: %1, %2 bytes of digest "
                           "(%3). To check a library: the digest of no bytes at all is, in "
                           "hexadecimal, %4.</p><p>Character set: %5.</p>")
                .arg(HashCatalogue::name(contents.hashIndex))
                .arg(digestSize)
                .arg(escaped(QString::fromLatin1(hashStandards[std::size_t(contents.hashIndex)])),
                    hexBytes(HashCatalogue::digest(contents.hashIndex, QByteArray())),
                    escaped(RecoverySheet::characterSetInWords(contents.selection)));
    if (!isHexadecimal(contents.selection))
        html += QStringLiteral("<p>%1</p>").arg(exactSet(contents.selection));

    html += QStringLiteral("<h3>The character groups</h3><p>A set of groups is the chosen groups "
                           "one after another, then sorted by character code; all seven give "
                           "the 94 characters from ! to ~.</p><ul>");
    // The groups' characters are read from CharacterSet, so only their names are kept in this
    // file.
    for (int group = 0; group < CharacterSet::GroupCount; ++group) {
        const QString characters = CharacterSet::group(CharacterSet::Group(group));
        html += QStringLiteral("<li>%1: %2</li>")
                    .arg(escaped(QString::fromLatin1(groupNames[std::size_t(group)])),
                        monospace(characters));
    }
    html += QStringLiteral("</ul>");

    html += QStringLiteral("<h3>A worked example with the global settings</h3>");
    const CharacterSetSelection &selection = contents.selection;
    const DerivationResult result = Derivation::derive(RecoverySheet::examplePublicString,
        RecoverySheet::exampleMasterPassword, contents.hashIndex, selection);
    // Returning here also keeps an empty set away from the modulo below, which would divide by
    // zero.
    if (result.status != DerivationResult::Ok) {
        html += QStringLiteral("<p>The global settings make no password: their character set "
                               "is empty.</p>");
        return html;
    }
    // The public string comes first and nothing stands between the two, as in the first step of
    // the instructions.
    const QString input = RecoverySheet::examplePublicString + RecoverySheet::exampleMasterPassword;
    // One byte for each UTF-16 unit of the input. The buffer starts uninitialized because encode
    // fills it.
    QByteArray bytes(input.size(), Qt::Uninitialized);
    Latin1Text::encode(reinterpret_cast<unsigned char *>(bytes.data()), input);
    const QByteArray digest = HashCatalogue::digest(contents.hashIndex, bytes);
    html += QStringLiteral("<p>Public string: %1<br>Master password, made up for this example: %2"
                           "<br>Bytes hashed, in hexadecimal: %3<br>%4 digest, in hexadecimal: "
                           "%5</p>")
                .arg(monospace(RecoverySheet::examplePublicString),
                    monospace(RecoverySheet::exampleMasterPassword), hexBytes(bytes),
                    HashCatalogue::name(contents.hashIndex), hexBytes(digest));
    // The running numbers belong to mapped sets; a hexadecimal password shows its digest bytes
    // directly.
    if (!result.hexadecimal) {
        const QString set = CharacterSet::currentCharacterSet(selection);
        QStringList steps;
        // Follows the mapping for at most three bytes. With all 94 characters and the digest bytes
        // 200, 100 and 5 the numbers are 200 mod 94 = 12, then (12 + 100) mod 94 = 18, then 23,
        // which are the characters "-", "3" and "8".
        int running = 0;
        for (int k = 0; k < 3 && k < digest.size(); ++k) {
            // Where char is signed, the byte 200 would otherwise read as -56 and could give a
            // negative index into the set.
            const int byte = static_cast<unsigned char>(digest[k]);
            const int next = (running + byte) % int(set.size());
            // The character is filled in last because it may be "%"; no later arg then scans the
            // text it stands in.
            steps << QStringLiteral("(%1 + %2) mod %3 = %4, character %5")
                         .arg(running)
                         .arg(byte)
                         .arg(set.size())
                         .arg(next)
                         .arg(monospace(set.at(next)));
            // The next byte is added to this number, so each character depends on all the digest
            // bytes up to its own.
            running = next;
        }
        html += QStringLiteral("<p>The first running numbers: %1; and so on.</p>")
                    .arg(steps.join(QStringLiteral("; ")));
    }
    // The password comes from Derivation and not from the steps above, so the example shows what
    // the program really makes. The codes tell apart characters that look alike in print.
    html += QStringLiteral("<p>Password: %1<br>By its codes in hexadecimal: %2.</p>")
                .arg(monospace(result.text), RecoverySheet::codesOf(result.text));
    return html;
}

// Gives the content of one list item without its tags; treeList opens and closes the item, because
// a nested list may have to go inside it.
QString nodeLine(const TreeNode &node)
{
    QString line = QStringLiteral("<b>%1</b>").arg(escaped(node.value(0).toString()));
    if (!node.note().isEmpty())
        line += QStringLiteral(" &mdash; note: <i>%1</i>").arg(escaped(node.note()));
    const NodeSettings &settings = node.settings();
    // Readable settings are put in words; a field that could not be read is printed as it stands,
    // so that the sheet does not lose it.
    if (settings.own)
        line += QStringLiteral("<br>Own settings: %1").arg(settingsInWords(*settings.own));
    else if (!settings.unreadableField.isEmpty())
        line += QStringLiteral("<br>Own settings this version cannot read, kept as written: %1")
                    .arg(monospace(settings.unreadableField));
    return line;
}

// Nested lists, built without recursion so that no depth of the tree is too deep.
QString treeList(const TreeNode &root)
{
    if (root.countChildren() == 0)
        return QStringLiteral("<p>The tree holds no strings.</p>");
    QString html = QStringLiteral("<ul>");
    // Each entry is a node whose list is open and the row of its next child. A root with A, which
    // holds B, and then C gives <ul><li>A<ul><li>B</li></ul></li><li>C</li></ul>.
    std::vector<std::pair<const TreeNode *, int>> path {{&root, 0}};
    while (!path.empty()) {
        // These are references into the vector, and emplace_back below may move its elements.
        // Neither may be used after that call.
        auto &[node, next] = path.back();
        if (next == node->countChildren()) {
            path.pop_back();
            // The root's list stands in no item, so only the lists below it also close an <li>.
            html += path.empty() ? QStringLiteral("</ul>") : QStringLiteral("</ul></li>");
            continue;
        }
        const TreeNode *child = node->childAt(next++);
        html += QStringLiteral("<li>") + nodeLine(*child);
        // The item of a node with children stays open here and is closed once its own list ends.
        if (child->countChildren() > 0) {
            html += QStringLiteral("<ul>");
            path.emplace_back(child, 0);
        } else {
            html += QStringLiteral("</li>");
        }
    }
    return html;
}

} // namespace

// Returns plain text, not HTML: the group names may contain "<" and "&", so a caller that builds
// HTML has to escape it.
QString RecoverySheet::characterSetInWords(const CharacterSetSelection &selection)
{
    switch (selection.mode) {
    case CharacterSetSelection::Mode::All:
        return QStringLiteral("all 94 printable ASCII characters, from ! to ~");
    case CharacterSetSelection::Mode::HexLowercase:
        return QStringLiteral("hexadecimal digits in lower case, 0-9 and a-f");
    case CharacterSetSelection::Mode::HexUppercase:
        return QStringLiteral("hexadecimal digits in upper case, 0-9 and A-F");
    case CharacterSetSelection::Mode::Custom:
        return QStringLiteral("a set of its own of %1 characters")
            .arg(selection.customCharacterSet.size());
    case CharacterSetSelection::Mode::Grouped: {
        QStringList names;
        for (int group = 0; group < CharacterSet::GroupCount; ++group) {
            // The same index picks the flag in the selection and the name in groupNames.
            if (selection.*CharacterSetSelection::groups[std::size_t(group)])
                names << QString::fromLatin1(groupNames[std::size_t(group)]);
        }
        if (names.isEmpty())
            return QStringLiteral("no group at all, which makes no password");
        // Splitting off the last name allows "a, b and c" for three groups, "a and b" for two and
        // the bare name for one.
        const QString last = names.takeLast();
        return QStringLiteral("the groups %1")
            .arg(names.isEmpty()
                    ? last
                    : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
    }
    }
    // Reached only with a mode outside the enumerators, since every case above returns.
    return QString();
}

// "é" gives E9 and "€" gives 20AC. A character outside the Basic Multilingual Plane gives two
// codes, one for each half of its UTF-16 form.
QString RecoverySheet::codesOf(const QString &text)
{
    QStringList codes;
    for (const QChar unit : text)
        codes << QStringLiteral("%1")
                     .arg(unit.unicode(), unit.unicode() > 0xff ? 4 : 2, 16, QChar(u'0'))
                     .toUpper();
    return codes.join(u' ');
}

// contents.root must not be null, as it is dereferenced for the tree. An invalid hash index is
// allowed and shortens only the page on the method.
QString RecoverySheet::html(const Contents &contents)
{
    QString html = QStringLiteral("<html><body style=\"font-size: 8.5pt\">");
    html += QStringLiteral(
        "<h2>Varnik recovery sheet</h2>"
        "<p>Made on %1 by Varnik %2. <b>This sheet holds no secret:</b> neither your master "
        "password nor any password "
        "made from it. With it and your master password you can make every password below "
        "again, with Varnik or, following the next page, with any programming language.</p>")
                .arg(contents.date.toString(Qt::ISODate), QString::fromLatin1(programVersion));
    html += methodPage(contents);
    // The page break puts the tree on a new page however long the method's text runs.
    html += QStringLiteral("<div style=\"page-break-before: always\"><h2>Public strings</h2>%1"
                           "</div>")
                .arg(treeList(*contents.root));
    html += QStringLiteral("</body></html>");
    return html;
}
