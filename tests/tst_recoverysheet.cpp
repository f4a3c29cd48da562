// Tests of the recovery sheet: its worked example, followed by a separate implementation written
// from the sheet's own words, gives the password Varnik makes; the tree shows notes and own
// settings in words; and no secret is on it.
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/sitesettings.h"
#include "model/nodesettings.h"
#include "model/recoverysheet.h"
#include "model/settingsfield.h"
#include "model/stringsfile.h"
#include "selections.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include <cryptopp/md2.h>
#include <cryptopp/md4.h>
#include <cryptopp/md5.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>
#include <cryptopp/tiger.h>
#include <cryptopp/whrlpool.h>

#include <map>
#include <memory>

// Builds recovery sheets for chosen settings and trees, flattens their HTML to one line of plain
// text, and searches that text for the inputs, lists and sentences a reader depends on. The
// central test hands only this text to followTheSheet, which picks the inputs out by regular
// expression, hashes them with Crypto++ and turns the digest into characters; the outcome is
// compared with Derivation::derive. The expressions quote the sheet's wording, so a change of
// phrase there has to be matched here. The tests share no state: each parses its own tree, which
// must outlive the rendering because the contents are given only its address.
class TestRecoverySheet : public QObject
{
    Q_OBJECT

private slots:
    void workedExampleRebuildsThePassword_data();
    void workedExampleRebuildsThePassword();
    void groupsAreListedExactly();
    void treeWithNotesAndOwnSettings();
    void markupInTheTreeStaysText();
    void emptyCharacterSetIsSaid();
};

namespace {

// Runs of spaces and line breaks become one space, so a pattern can match across what were
// separate paragraphs. A space that matters has to be read from the lists of codes instead.
QString plainTextOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

// The date is fixed so that the line telling when the sheet was made can be compared literally.
QString sheetText(int hashIndex, const CharacterSetSelection &selection, const TreeNode &root)
{
    RecoverySheet::Contents contents;
    contents.root = &root;
    contents.hashIndex = hashIndex;
    contents.selection = selection;
    contents.date = QDate(2026, 12, 18);
    return plainTextOf(RecoverySheet::html(contents));
}

// Gives the first group of the first match, so a pattern needs a group. No match gives an empty
// string, which callers treat as missing from the sheet.
QString captured(const QString &text, const QString &pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Each code is one UTF-16 unit: "7A E9 20" gives z, é and a space. Codes keep characters that the
// flattened text would lose or blur.
QString fromCodes(const QString &codes)
{
    QString text;
    for (const QString &code : codes.split(u' ', Qt::SkipEmptyParts))
        text.append(QChar(char16_t(code.toUInt(nullptr, 16))));
    return text;
}

// One plain function per hash type, so that the table below can hold them all under one pointer
// type and make a fresh object for each call.
template<typename Hash> std::unique_ptr<CryptoPP::HashTransformation> make()
{
    return std::make_unique<Hash>();
}

// The hash functions by the names the sheet gives them, called on Crypto++ directly.
std::unique_ptr<CryptoPP::HashTransformation> hashNamed(const QString &name)
{
    using Make = std::unique_ptr<CryptoPP::HashTransformation> (*)();
    static const std::map<QString, Make> hashes {{"MD2", make<CryptoPP::Weak1::MD2>},
        {"MD4", make<CryptoPP::Weak1::MD4>}, {"MD5", make<CryptoPP::Weak1::MD5>},
        {"RIPEMD-128", make<CryptoPP::RIPEMD128>}, {"RIPEMD-160", make<CryptoPP::RIPEMD160>},
        {"RIPEMD-256", make<CryptoPP::RIPEMD256>}, {"RIPEMD-320", make<CryptoPP::RIPEMD320>},
        {"SHA-1", make<CryptoPP::SHA1>}, {"SHA-224", make<CryptoPP::SHA224>},
        {"SHA-256", make<CryptoPP::SHA256>}, {"SHA-384", make<CryptoPP::SHA384>},
        {"SHA-512", make<CryptoPP::SHA512>}, {"Tiger", make<CryptoPP::Tiger>},
        {"WHIRLPOOL", make<CryptoPP::Whirlpool>}};
    const auto found = hashes.find(name);
    // An unknown name gives null, which followTheSheet must check before use.
    return found == hashes.end() ? nullptr : found->second();
}

// The password made by following the sheet's steps, from what the sheet says alone.
QString followTheSheet(const QString &sheet)
{
    const QString publicString = captured(sheet, QStringLiteral("Public string: (\\S+)"));
    // The master password may hold spaces, so the match runs to the words that follow it on the
    // sheet, and takes the shortest such stretch.
    const QString master = captured(
        sheet, QStringLiteral("Master password, made up for this example: (.+?) Bytes hashed"));
    const QString hashName = captured(sheet, QStringLiteral("Hash function: (\\S+), \\d+ bytes"));
    const QString setWords = captured(sheet, QStringLiteral("Character set: ([^.]+)\\."));
    std::unique_ptr<CryptoPP::HashTransformation> hash = hashNamed(hashName);
    // The message is returned in place of a password, so a missing input fails the comparison and
    // shows its reason there.
    if (publicString.isEmpty() || master.isEmpty() || !hash)
        return QStringLiteral("the sheet lacks an input");

    // Step 1 and 2: the text, then one Latin-1 byte per character.
    const QString text = publicString + master;
    std::string bytes;
    // A character above U+00FF becomes 0x3F, a question mark; é stays the single byte 0xE9. UTF-8
    // would give other bytes and so another digest.
    for (const QChar character : text)
        bytes.push_back(char(character.unicode() > 0xff ? 0x3f : character.unicode()));
    // Step 3.
    std::string digest(hash->DigestSize(), '\0');
    hash->CalculateDigest(reinterpret_cast<CryptoPP::byte *>(digest.data()),
        reinterpret_cast<const CryptoPP::byte *>(bytes.data()), bytes.size());

    QString password;
    if (setWords.startsWith(QLatin1String("hexadecimal"))) {
        // Step 4.
        const char *digits = setWords.contains(QLatin1String("upper case")) ? "0123456789ABCDEF"
                                                                            : "0123456789abcdef";
        // The high half comes first: byte 0xA7 gives "A7". The casts keep bytes from 0x80 up from
        // becoming negative indexes where char is signed.
        for (const char byte : digest) {
            password.append(QLatin1Char(digits[static_cast<unsigned char>(byte) >> 4]));
            password.append(QLatin1Char(digits[static_cast<unsigned char>(byte) & 0xf]));
        }
        return password;
    }
    // Step 5, on the set as listed after the global character set.
    const QString afterSet = sheet.mid(sheet.indexOf(QLatin1String("Character set: ")));
    const QString set = fromCodes(
        captured(afterSet, QStringLiteral("By their codes in hexadecimal: ([0-9A-F ]+)\\.")));
    // Without this check the remainder below would divide by zero.
    if (set.isEmpty())
        return QStringLiteral("the sheet lists no characters");
    int running = 0;
    for (const char byte : digest) {
        // The sum carries over from byte to byte, so each character depends on all bytes before
        // it. With 36 characters, bytes 48 and 5 give positions 12 and then 17.
        running = (running + static_cast<unsigned char>(byte)) % int(set.size());
        password.append(set.at(running));
    }
    return password;
}

std::unique_ptr<TreeNode> emptyTree()
{
    return StringsFile::parse(QString());
}

} // namespace

void TestRecoverySheet::workedExampleRebuildsThePassword_data()
{
    QTest::addColumn<int>("hashIndex");
    QTest::addColumn<CharacterSetSelection>("selection");

    QTest::newRow("SHA-256, all characters") << 9 << selection(All);
    QTest::newRow("MD5, letters and digits") << 2 << selection(Grouped, {}, Lower | Upper | Digits);
    QTest::newRow("RIPEMD-160, symbols only")
        << 4 << selection(Grouped, {}, Special1 | Special2 | Special3 | Special4);
    // Seven positions, as the repeated z counts twice. Removing the repeat would change the
    // divisor and so the password.
    QTest::newRow("WHIRLPOOL, a set of its own with repeats and Latin-1")
        << 13 << selection(Custom, QStringLiteral(u"zz\u00e9 a.%"));
    QTest::newRow("Tiger, hexadecimal upper case") << 12 << selection(HexUppercase);
    QTest::newRow("MD2, hexadecimal lower case") << 0 << selection(HexLowercase);
    // Any remainder by 1 is 0, so all 64 digest bytes give x.
    QTest::newRow("SHA-512, one character") << 11 << selection(Custom, QStringLiteral("x"));
}

void TestRecoverySheet::workedExampleRebuildsThePassword()
{
    QFETCH(int, hashIndex);
    QFETCH(CharacterSetSelection, selection);
    const std::unique_ptr<TreeNode> root = emptyTree();
    const QString sheet = sheetText(hashIndex, selection, *root);

    const DerivationResult varnik = Derivation::derive(RecoverySheet::examplePublicString,
        RecoverySheet::exampleMasterPassword, hashIndex, selection);
    // Checked first, so that a refused derivation is not reported as a differing password.
    QCOMPARE(varnik.status, DerivationResult::Ok);
    QCOMPARE(followTheSheet(sheet), varnik.text);
    // The password the sheet prints, by its codes, is that one too.
    QCOMPARE(
        fromCodes(captured(sheet, QStringLiteral("By its codes in hexadecimal: ([0-9A-F ]+)"))),
        varnik.text);
    // Its check value for the hash function is the digest of no bytes.
    QVERIFY(sheet.contains(
        QString::fromLatin1(HashCatalogue::digest(hashIndex, QByteArray()).toHex(' ').toUpper())));
    QVERIFY(sheet.contains(QLatin1String("This sheet holds no secret")));
    QVERIFY(sheet.contains(QLatin1String("Made on 2026-12-18 by Varnik")));
}

// The order within each group matters, since a character's position decides where it appears in a
// password. The brackets, ampersand and quotes also show that escaping in the HTML leaves them
// readable.
void TestRecoverySheet::groupsAreListedExactly()
{
    const std::unique_ptr<TreeNode> root = emptyTree();
    const QString sheet = sheetText(9, selection(All), *root);
    const QStringList expected {QStringLiteral("lower-case letters: abcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("upper-case letters: ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
        QStringLiteral("digits: 0123456789"), QStringLiteral("the symbols !?#-+.,;:_: !?#-+.,;:_"),
        QStringLiteral("the brackets <({[]})>: <({[]})>"),
        QStringLiteral("the symbols @$%&*=: @$%&*="),
        QStringLiteral("the symbols \"'/\\^`|~: \"'/\\^`|~")};
    for (const QString &line : expected)
        QVERIFY2(sheet.contains(line), qPrintable(line));
}

void TestRecoverySheet::treeWithNotesAndOwnSettings()
{
    SiteSettings own;
    // An index into the catalogue, which the expected text below names as SHA-1; reordering the
    // catalogue breaks this test.
    own.hashIndex = 7;
    own.selection = selection(Grouped, {}, Lower | Digits);
    own.length = 12;
    // Own settings stand right after the name for Banking and after a note for Old. The four
    // spaces make a line a child of the one above.
    const QString lines = QStringLiteral("Banking\t") + SettingsField::write(own)
        + QStringLiteral(
            "\n    bank.example\talice\nMail\n    Old\tnote\t\u00a7\u00a7varnik hash=X\n");
    const std::unique_ptr<TreeNode> root = StringsFile::parse(lines);
    const QString sheet = sheetText(9, selection(All), *root);
    // Cuts off the global settings, so that the matches below come from the tree.
    const QString tree = sheet.mid(sheet.indexOf(QLatin1String("Public strings")));

    // 26 letters and 10 digits make 36 characters. Digits are numbered first, so a is 10 and z is
    // 35, although the words name the letters first.
    QVERIFY2(tree.contains(QLatin1String("Banking Own settings: SHA-1; the groups lower-case "
                                         "letters and digits; only the first 12 characters. "
                                         "The 36 characters, numbered from 0: "
                                         "0123456789abcdefghijklmnopqrstuvwxyz")),
        qPrintable(tree));
    QVERIFY(tree.contains(QStringLiteral(u"bank.example \u2014 note: alice")));
    QVERIFY(tree.contains(QStringLiteral(u"Old \u2014 note: note Own settings this version cannot "
                                         u"read, kept as written: \u00a7\u00a7varnik hash=X")));
    // Nested: the group's string comes after it, before the next group.
    QVERIFY(tree.indexOf(QLatin1String("Banking")) < tree.indexOf(QLatin1String("bank.example")));
    // Case matters in these searches, so "bank.example" is not found inside "Banking".
    QVERIFY(tree.indexOf(QLatin1String("bank.example")) < tree.indexOf(QLatin1String("Mail")));
}

void TestRecoverySheet::markupInTheTreeStaysText()
{
    const std::unique_ptr<TreeNode> root
        = StringsFile::parse(QStringLiteral("<b>x</b>\t<img src=\"file:///etc/passwd\">\n"));
    // Built here because sheetText returns only flattened text, and the check for a tag needs the
    // raw HTML.
    const QString html = [&root] {
        RecoverySheet::Contents contents;
        contents.root = root.get();
        contents.selection = selection(All);
        return RecoverySheet::html(contents);
    }();
    QVERIFY(!html.contains(QLatin1String("<img")));
    const QString text = plainTextOf(html);
    // Simply dropping the markup would pass the check above; this one requires name and note to
    // appear in full.
    QVERIFY(
        text.contains(QStringLiteral(u"<b>x</b> \u2014 note: <img src=\"file:///etc/passwd\">")));
}

// The hash function is a valid one, so the empty set alone is why no password is made, and no
// example password may be printed.
void TestRecoverySheet::emptyCharacterSetIsSaid()
{
    const std::unique_ptr<TreeNode> root = emptyTree();
    const QString sheet = sheetText(9, selection(Custom, QString()), *root);
    QVERIFY(sheet.contains(QLatin1String("The global settings make no password")));
    QVERIFY(!sheet.contains(QLatin1String("Password:")));
}

// QTextDocument needs a GUI application object, so the variant without a GUI would not do.
QTEST_MAIN(TestRecoverySheet)
#include "tst_recoverysheet.moc"
