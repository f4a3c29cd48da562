// Checks the derivation against published digests and pinned passwords, and the character sets.
#include "core/characterset.h"
#include "core/charactersetselection.h"
#include "core/derivation.h"
#include "core/hashcatalogue.h"
#include "core/latin1text.h"
#include "selections.h"

#include <QtTest>

#include <algorithm>
#include <initializer_list>

// Feeds public strings, passwords, hash indexes and character-set choices to the derivation and
// compares the results with fixed expectations. The derivation joins the two texts, digests their
// Latin-1 bytes with the function at the given index, and then either writes the digest as
// hexadecimal or maps each byte to a character of the sorted set. The stages are checked one by
// one, then together through Derivation::derive, including its failures. The tests share constant
// tables and small helpers but no changing state, so they can run in whatever order. Registering
// the status type lets it serve as a column of test data.
Q_DECLARE_METATYPE(DerivationResult::Status)

namespace {

// Builds text from raw UTF-16 code units, so lone and reordered surrogates can be written.
QString units(std::initializer_list<char16_t> codeUnits)
{
    // The size is passed explicitly, so a zero unit would not end the text. QString copies the
    // units, which matters because the list's own storage is gone once the call is over. A pair
    // such as {0xd83d, 0xde00} gives a string of size 2.
    return QString(reinterpret_cast<const QChar *>(codeUnits.begin()),
        static_cast<qsizetype>(codeUnits.size()));
}

// Returns just the text, for tests that compare passwords. A failed derivation yields an empty
// text and a warning with the status, so the comparison that follows normally fails with the
// reason in the log. Tests that care about the status call Derivation::derive themselves.
QString derived(const QString &publicString, const QString &password, int hashIndex,
    const CharacterSetSelection &choice)
{
    const DerivationResult result = Derivation::derive(publicString, password, hashIndex, choice);
    if (result.status != DerivationResult::Ok)
        qWarning("derivation failed with status %d", result.status);
    return result.text;
}

// Hexadecimal shows the digest itself, with no character set involved, so a difference here points
// to the hashing or to the input bytes.
QString hexOf(const QString &publicString, const QString &password, int hashIndex)
{
    return derived(publicString, password, hashIndex, selection(HexLowercase));
}

// Published test vectors of each function's own standard, the message split in two.
struct KnownAnswer
{
    // Position in HashCatalogue::names(), for example 2 for MD5 and 13 for WHIRLPOOL. Inserting or
    // moving a function there makes these rows test the wrong one.
    int hashIndex;
    const char *publicString;
    const char *password;
    // Lower-case hexadecimal, two characters for a byte, of the joined message: "a" and "bc" stand
    // for "abc".
    const char *digest;
};

// The lengths matter as well as the texts. The 56-byte message doesn't fit one 64-byte block once
// padded, since 56 + 1 + 8 = 65, and the 112-byte one exceeds a 128-byte block in the same way,
// since 112 + 1 + 16 = 129. The 80-byte message of digits fills a 64-byte block and runs on into
// the next. An error in carrying data from block to block would pass with "abc" alone.
const KnownAnswer knownAnswerTable[] = {
    {0, "a", "bc", "da853b0d3f88d99b30283a69e6ded6bb"},
    {0, "message ", "digest", "ab4f496bfb2a530b219ff33031fe06b0"},
    {0, "1234567890", "1234567890123456789012345678901234567890123456789012345678901234567890",
        "d5976f79d83d3a0dc9806c3c66f3efd8"},
    {1, "a", "bc", "a448017aaf21d8525fc10ae87aa6729d"},
    {1, "message ", "digest", "d9130a8164549fe818874806e1c7014b"},
    {1, "1234567890", "1234567890123456789012345678901234567890123456789012345678901234567890",
        "e33b4ddc9c38f2199c3e7b164fcc0536"},
    {2, "a", "bc", "900150983cd24fb0d6963f7d28e17f72"},
    {2, "message ", "digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {2, "1234567890", "1234567890123456789012345678901234567890123456789012345678901234567890",
        "57edf4a22be3c955ac49da2e2107b67a"},
    {3, "a", "bc", "c14a12199c66e4ba84636b0f69144c77"},
    {3, "message ", "digest", "9e327b3d6e523062afc1132d7df9d1b8"},
    {3, "1234567890", "1234567890123456789012345678901234567890123456789012345678901234567890",
        "3f45ef194732c2dbb2c4a2c769795fa3"},
    {4, "a", "bc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
    {4, "message ", "digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
    {4, "abcdbcde", "cdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
        "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
    {5, "a", "bc", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
    {5, "message ", "digest", "87e971759a1ce47a514d5c914c392c9018c7c46bc14465554afcdf54a5070c0e"},
    {5, "1234567890", "1234567890123456789012345678901234567890123456789012345678901234567890",
        "06fdcc7a409548aaf91368c06a6275b553e3f099bf0ea4edfd6778df89a890dd"},
    {6, "a", "bc",
        "de4c01b3054f8930a79d09ae738e92301e5a17085beffdc1b8d116713e74f82fa942d64cdbc4682d"},
    {6, "message ", "digest",
        "3a8e28502ed45d422f68844f9dd316e7b98533fa3f2a91d29f84d425c88d6b4eff727df66a7c0197"},
    {6, "1234567890", "1234567890123456789012345678901234567890123456789012345678901234567890",
        "557888af5f6d8ed62ab66945c6d2a0a47ecd5341e915eb8fea1d0524955f825dc717e4a008ab2d42"},
    {7, "a", "bc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {7, "abcdbcde", "cdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
        "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {8, "a", "bc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {8, "abcdbcde", "cdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
        "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
    {9, "a", "bc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {9, "abcdbcde", "cdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {10, "a", "bc",
        "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134"
        "c825a7"},
    {10, "abcdefgh",
        "bcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmn"
        "opqrstnopqrstu",
        "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91"
        "746039"},
    {11, "a", "bc",
        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3"
        "feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {11, "abcdefgh",
        "bcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmn"
        "opqrstnopqrstu",
        "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4"
        "b5433ac7d329eeb6dd26545e96e55b874be909"},
    {12, "a", "bc", "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93"},
    {12, "Ti", "ger", "dd00230799f5009fec6debc838bb6a27df2b9d6f110c7937"},
    {12, "message ", "digest", "d981f8cb78201a950dcf3048751e441c517fca1aa55a29f6"},
    {13, "a", "bc",
        "4e2448a4c6f486bb16b6562c73b4020bf3043e3a731bce721ae1b303d97e6d4c7181eebdb6c57e277d0e349571"
        "14cbd6c797fc9d95d8b582d225292076d4eef5"},
    {13, "message ", "digest",
        "378c84a4126e2dc6e56dcc7458377aac838d00032230f53ce1f5700c0ffb4d3b8421557659ef55c106b4b52ac5"
        "a4aaa692ed920052838f3362e86dbd37a8903e"},
    {13, "1234567890", "1234567890123456789012345678901234567890123456789012345678901234567890",
        "466ef18babb0154d25b9d38a6414f5c08784372bccb204d6549c4afadb6014294d5bd8df2a6c44e538cd047b26"
        "81a51a2c60481e88c5a20b2c2a80cf3a9a083b"},
};

} // namespace

// QTest finds the rows for a test through the slot of the same name with _data added, and runs the
// test once for each row. The names and types in QFETCH have to match the columns added there.
class TestDerivation : public QObject
{
    Q_OBJECT

private slots:
    void catalogue();
    void knownAnswers_data();
    void knownAnswers();
    void encodeDigestAsHex_data();
    void encodeDigestAsHex();
    void mapDigest_data();
    void mapDigest();
    void sortCharacterSet_data();
    void sortCharacterSet();
    void groups();
    void characterSets_data();
    void characterSets();
    void pinnedPasswords_data();
    void pinnedPasswords();
    void everyFunctionInEveryMode();
    void customOrderDoesNotMatter();
    void customSetFollowsEachChange();
    void repeatsCount();
    void failures_data();
    void failures();
    void latin1Substitution_data();
    void latin1Substitution();
    void characterCount_data();
    void characterCount();
    void inputIsConcatenation();
};

void TestDerivation::catalogue()
{
    // The order is as binding as the names: callers pick a function by its index, so swapping two
    // entries would silently change the passwords derived with them.
    const QStringList expected = {"MD2", "MD4", "MD5", "RIPEMD-128", "RIPEMD-160", "RIPEMD-256",
        "RIPEMD-320", "SHA-1", "SHA-224", "SHA-256", "SHA-384", "SHA-512", "Tiger", "WHIRLPOOL"};
    QCOMPARE(HashCatalogue::names(), expected);
    QCOMPARE(HashCatalogue::count(), 14);
    for (int index = 0; index < expected.size(); ++index)
        QCOMPARE(HashCatalogue::name(index), expected.at(index));
    // One below the range, the first index past its end, and one far outside. These must give
    // empty or zero answers, since an index of -1 does reach the derivation when no hash is
    // chosen.
    for (const int index : {-1, 14, 1000}) {
        QVERIFY(!HashCatalogue::isValid(index));
        QVERIFY(HashCatalogue::name(index).isEmpty());
        QCOMPARE(HashCatalogue::digestSize(index), 0);
        QVERIFY(HashCatalogue::digest(index, "abc").isEmpty());
    }
}

void TestDerivation::knownAnswers_data()
{
    QTest::addColumn<int>("hashIndex");
    QTest::addColumn<QString>("publicString");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("digest");
    for (const KnownAnswer &row : knownAnswerTable) {
        // Used for the row's name alone. It is cut to 16 characters, so the 56-byte message
        // appears as "abcdbcdecdefdefg".
        const QString message = QLatin1String(row.publicString) + QLatin1String(row.password);
        QTest::addRow(
            "%s %s", qPrintable(HashCatalogue::name(row.hashIndex)), qPrintable(message.left(16)))
            << row.hashIndex << QString::fromLatin1(row.publicString)
            << QString::fromLatin1(row.password) << QString::fromLatin1(row.digest);
    }
}

void TestDerivation::knownAnswers()
{
    QFETCH(int, hashIndex);
    QFETCH(QString, publicString);
    QFETCH(QString, password);
    QFETCH(QString, digest);

    // Ties the size the catalogue states to the table: MD5 has 16 bytes, so its digest must be 32
    // characters long.
    QCOMPARE(digest.size(), 2 * HashCatalogue::digestSize(hashIndex));

    const DerivationResult lower
        = Derivation::derive(publicString, password, hashIndex, selection(HexLowercase));
    QCOMPARE(lower.status, DerivationResult::Ok);
    // The flag tells a caller that the text is hexadecimal. It is set for both letter cases, while
    // pinnedPasswords() expects it to be clear for passwords made from a character set.
    QVERIFY(lower.hexadecimal);
    QCOMPARE(lower.text, digest);

    const DerivationResult upper
        = Derivation::derive(publicString, password, hashIndex, selection(HexUppercase));
    QCOMPARE(upper.status, DerivationResult::Ok);
    QVERIFY(upper.hexadecimal);
    QCOMPARE(upper.text, digest.toUpper());

    // Asks the catalogue directly and lets Qt write the hexadecimal, so the digest is also
    // confirmed without the program's own encoder.
    const QByteArray bytes = HashCatalogue::digest(hashIndex, (publicString + password).toLatin1());
    QCOMPARE(QString::fromLatin1(bytes.toHex()), digest);
}

void TestDerivation::encodeDigestAsHex_data()
{
    QTest::addColumn<QByteArray>("digest");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<QByteArray>("expected");

    // Bytes below 0x10 are the ones to watch: 0x00 and 0x0f must give "00" and "0f", as a dropped
    // leading zero would shorten the text and shift what follows.
    const QByteArray everyNibble = QByteArray::fromHex("000f10a5c3ff7e");
    QTest::newRow("lower case") << everyNibble << false << QByteArray("000f10a5c3ff7e");
    QTest::newRow("upper case") << everyNibble << true << QByteArray("000F10A5C3FF7E");
    // Covers the sixteen digit values in order, so a wrong entry for a single digit is found.
    QTest::newRow("all digits") << QByteArray::fromHex("0123456789abcdef") << false
                                << QByteArray("0123456789abcdef");
    QTest::newRow("empty") << QByteArray() << true << QByteArray();
}

void TestDerivation::encodeDigestAsHex()
{
    QFETCH(QByteArray, digest);
    QFETCH(bool, upperCase);
    QFETCH(QByteArray, expected);

    // The encoder owns exactly 2 * count characters: the caller's NUL slot and beyond stay put.
    QByteArray buffer(2 * digest.size() + 4, '#');
    // The encoder gets a bare pointer and a count, so providing room is the caller's duty. For
    // seven bytes the buffer has 18 characters: the first 14 are overwritten and the last four
    // must still be '#'.
    Derivation::encodeDigestAsHex(reinterpret_cast<const unsigned char *>(digest.constData()),
        static_cast<int>(digest.size()), buffer.data(), upperCase);
    QCOMPARE(buffer.left(2 * digest.size()), expected);
    QCOMPARE(buffer.mid(2 * digest.size()), QByteArray("####"));
}

// The rule under test: an index starts at 0, each byte is added to it, the sum is reduced modulo
// the size of the set, and the character at that index is appended. The index carries over from
// byte to byte, so a character depends on the bytes before it too. The result has one UTF-16 unit
// for each byte of the digest.
void TestDerivation::mapDigest_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QByteArray>("digest");
    QTest::addColumn<QString>("expected");

    // Running index 1, (1 + 255) mod 3 = 1, (1 + 16) mod 3 = 2.
    QTest::newRow("worked example")
        << QStringLiteral("xyz") << QByteArray::fromHex("01ff10") << QStringLiteral("yyz");
    // 200 mod 94 = 12 and 400 mod 94 = 24: a mapping without the running sum gives "--".
    QTest::newRow("index runs on")
        << CharacterSet::allCharacters() << QByteArray::fromHex("c8c8") << QStringLiteral("-9");
    // 128 mod 10 = 8, (8 + 128) mod 10 = 6 and (6 + 255) mod 10 = 1. Read as a signed char, 0x80
    // would be -128 and the index could turn negative.
    QTest::newRow("bytes are unsigned")
        << QStringLiteral("0123456789") << QByteArray::fromHex("8080ff") << QStringLiteral("861");
    // Modulo 1 leaves 0 whatever the byte, so the digest decides nothing but the length.
    QTest::newRow("one character")
        << QStringLiteral("q") << QByteArray::fromHex("00ff7f80") << QStringLiteral("qqqq");
    // The indexes are 0, 1 and 2. The second 'a' has a place of its own; if repeats were merged,
    // index 1 would already give 'b'.
    QTest::newRow("repeats are separate entries")
        << QStringLiteral("aab") << QByteArray::fromHex("000101") << QStringLiteral("aab");
    // With two units in the set the indexes are 0, 1 and 0, so the result ends in half a pair.
    // That is accepted, since the mapping works on units and not on whole characters.
    QTest::newRow("surrogates map one by one")
        << units({0xd83d, 0xde00}) << QByteArray::fromHex("000101")
        << units({0xd83d, 0xde00, 0xd83d});
    QString sixtyFour;
    QString threeHundred;
    // The unit 0x100 + i stands at index i, so the expected texts below can be read as indexes:
    // 0x13f is 63 and 0x1d2 is 210.
    for (char16_t unit = 0x100; unit < 0x100 + 300; ++unit) {
        threeHundred.append(QChar(unit));
        if (unit < 0x100 + 64)
            sixtyFour.append(QChar(unit));
    }
    // 255 mod 64 = 63, 318 mod 64 = 62, 317 mod 64 = 61.
    QTest::newRow("sixty-four characters")
        << sixtyFour << QByteArray::fromHex("ffffff") << units({0x13f, 0x13e, 0x13d});
    // 255, 510 mod 300 = 210, 465 mod 300 = 165, 165 + 0 = 165.
    QTest::newRow("more characters than byte values")
        << threeHundred << QByteArray::fromHex("ffffff00") << units({0x1ff, 0x1d2, 0x1a5, 0x1a5});
    QTest::newRow("empty digest") << QStringLiteral("abc") << QByteArray() << QString();
    // Past 16-bit sums and sets. 510 bytes of 0xff and one of 0x45 add up to 130119, which is
    // 30831 modulo 33096; a 32-bit shortcut for the remainder gives 30832 there. No earlier sum
    // lands on either index. A set of 70,000 units is indexed by the plain sums 255, 510, 765.
    QString wide(33096, QChar(u'a'));
    // The neighbours get different letters, so an index that is off by one shows as 'y', and an
    // index that is further off as 'a'.
    wide[30831] = u'x';
    wide[30832] = u'y';
    QTest::newRow("sums past 16 bits") << wide << QByteArray(510, '\xff') + QByteArray(1, '\x45')
                                       << QString(510, QChar(u'a')) + QLatin1Char('x');
    QString seventyThousand(70000, QChar(u'a'));
    seventyThousand[255] = u'x';
    seventyThousand[510] = u'y';
    seventyThousand[765] = u'z';
    QTest::newRow("set of 70,000 units")
        << seventyThousand << QByteArray::fromHex("ffffff") << QStringLiteral("xyz");
}

void TestDerivation::mapDigest()
{
    QFETCH(QString, set);
    QFETCH(QByteArray, digest);
    QFETCH(QString, expected);

    // The set is used in the order given. The row with 33,096 units has its 'x' in the middle of a
    // run of 'a', which would move if mapDigest() sorted; sorting is done beforehand, by
    // currentCharacterSet().
    QCOMPARE(CharacterSet::mapDigest(digest, set), expected);
}

void TestDerivation::sortCharacterSet_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    // Plain code order: digits, then capitals, then small letters. A sort that follows the
    // language settings could order them differently and so change passwords from one computer to
    // another.
    QTest::newRow("reversed") << QStringLiteral("zyx321ZYX") << QStringLiteral("123XYZxyz");
    QTest::newRow("one character") << QStringLiteral("x") << QStringLiteral("x");
    // Tabs, spaces and the delete character are kept like other characters, and so are repeats:
    // seven units go in and seven come out.
    QTest::newRow("controls, spaces and repeats")
        << QStringLiteral("~\t ~ \t\x7f") << QStringLiteral("\t\t  ~~\x7f");
    // A single unit beyond ASCII in the middle of the input must not be lost, nor keep the letters
    // around it from being sorted.
    QTest::newRow("ASCII with one unit above")
        << units({0x63, 0x62, 0x61, 0xe9, 0x61}) << units({0x61, 0x61, 0x62, 0x63, 0xe9});
    QTest::newRow("repeats kept") << QStringLiteral("banana") << QStringLiteral("aaabnn");
    QTest::newRow("space and backslash") << QStringLiteral("\\ a!") << QStringLiteral(" !\\a");
    // U+1F600 is the pair D83D DE00; its halves sort as two units, not as one character.
    QTest::newRow("surrogate pairs split")
        << units({0xd83d, 0xde00, 0x0061, 0xd83d, 0xde00, 0x00e9})
        << units({0x0061, 0x00e9, 0xd83d, 0xd83d, 0xde00, 0xde00});
    // Here unit order and character order disagree. U+1F600 is greater than U+FF01 as a character,
    // but its halves 0xd83d and 0xde00 are both smaller than 0xff01, so they come first.
    QTest::newRow("units above the surrogates")
        << units({0xff01, 0xd83d, 0xde00, 0x20ac}) << units({0x20ac, 0xd83d, 0xde00, 0xff01});
    QTest::newRow("all characters already sorted")
        << CharacterSet::allCharacters() << CharacterSet::allCharacters();
}

void TestDerivation::sortCharacterSet()
{
    QFETCH(QString, set);
    QFETCH(QString, expected);

    QCOMPARE(CharacterSet::sortCharacterSet(set), expected);
}

void TestDerivation::groups()
{
    const QString all = CharacterSet::allCharacters();
    // The printable ASCII characters from 0x21 to 0x7e: 0x7e - 0x21 + 1 = 94. The space at 0x20 is
    // left out.
    QCOMPARE(all.size(), 94);
    for (int index = 0; index < all.size(); ++index)
        QCOMPARE(all.at(index).unicode(), static_cast<char16_t>(0x21 + index));

    QCOMPARE(CharacterSet::group(CharacterSet::AlphaLowercase),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    QCOMPARE(CharacterSet::group(CharacterSet::AlphaUppercase),
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    QCOMPARE(CharacterSet::group(CharacterSet::Num), QStringLiteral("0123456789"));
    // The groups of special characters are not stored in code order. That doesn't reach the
    // passwords, because currentCharacterSet() sorts the chosen groups together.
    QCOMPARE(CharacterSet::group(CharacterSet::Special1), QStringLiteral("!?#-+.,;:_"));
    QCOMPARE(CharacterSet::group(CharacterSet::Special2), QStringLiteral("<({[]})>"));
    QCOMPARE(CharacterSet::group(CharacterSet::Special3), QStringLiteral("@$%&*="));
    QCOMPARE(CharacterSet::group(CharacterSet::Special4),
        units({0x22, 0x27, 0x2f, 0x5c, 0x5e, 0x60, 0x7c, 0x7e}));

    // Disjoint groups that together make up the all-characters set.
    QString joined;
    // The sizes are 26 + 26 + 10 + 10 + 8 + 6 + 8 = 94. A character found in two groups would make
    // the joined text longer than the full set, and one missing from them would make it shorter.
    for (int index = 0; index < CharacterSet::GroupCount; ++index)
        joined += CharacterSet::group(static_cast<CharacterSet::Group>(index));
    QCOMPARE(CharacterSet::sortCharacterSet(joined), all);
}

void TestDerivation::characterSets_data()
{
    QTest::addColumn<CharacterSetSelection>("choice");
    QTest::addColumn<QString>("expected");

    QTest::newRow("all") << selection(All) << CharacterSet::allCharacters();
    QTest::newRow("grouped, every group") << selection(Grouped) << CharacterSet::allCharacters();
    // The groups are merged and not placed one after the other: '$', '%', '&' and '*' sort before
    // the digits, '=' and '@' after them.
    QTest::newRow("grouped, digits and special 3")
        << selection(Grouped, QString(), Digits | Special3) << QStringLiteral("$%&*0123456789=@");
    QTest::newRow("grouped, special 4")
        << selection(Grouped, QString(), Special4) << QStringLiteral("\"'/\\^`|~");
    QTest::newRow("grouped, none") << selection(Grouped, QString(), 0) << QString();
    // The literal is split because a hexadecimal escape takes in the digits that follow it, and
    // 'a' is one of them; written in one piece it would name another character. The space and both
    // letters 'a' have to survive the sorting.
    QTest::newRow("custom sorted, nothing dropped") << selection(Custom,
        QStringLiteral("b a\x00e9"
                       "a")) << QStringLiteral(" aab\x00e9");
    QTest::newRow("custom empty") << selection(Custom) << QString();
}

void TestDerivation::characterSets()
{
    QFETCH(CharacterSetSelection, choice);
    QFETCH(QString, expected);

    QCOMPARE(CharacterSet::currentCharacterSet(choice), expected);
}

// These rows run the whole chain. MD5 of "abc" begins 90 01 50 98, and with the 94 characters from
// '!' on the indexes are 144 mod 94 = 50, 51, (51 + 80) mod 94 = 37 and (37 + 152) mod 94 = 1,
// which gives the "STF\"" that opens the first row.
void TestDerivation::pinnedPasswords_data()
{
    QTest::addColumn<int>("hashIndex");
    QTest::addColumn<QString>("publicString");
    QTest::addColumn<QString>("password");
    QTest::addColumn<CharacterSetSelection>("choice");
    QTest::addColumn<QString>("expected");

    // Worked out outside this program from the published digests: users recreate their
    // passwords from these, so they must never change.
    QTest::newRow("MD5, all") << 2 << QStringLiteral("a") << QStringLiteral("bc") << selection(All)
                              << QStringLiteral("STF\"^teYsM.Mu<]q");
    QTest::newRow("SHA-256, all") << 9 << QStringLiteral("example.com")
                                  << QStringLiteral("correct horse") << selection(All)
                                  << QStringLiteral("%da2yG=QX#e:V{nlt7x~(gy8h#Xv?i\\|");
    QTest::newRow("SHA-512, all")
        << 11 << QStringLiteral("a") << QStringLiteral("bc") << selection(All)
        << QStringLiteral("B5jO&)ECS6K6(H+\\n:xh5\"B(2rFp]TkIj@{Gn_dP(&b'lP!\"gV<_eCo}I'4%lZB%");
    // Thirty-six characters with the digits in front. The digest begins 4e 24 48: 78 mod 36 = 6,
    // and adding 36 and then 72 leaves the index at 6, hence "666".
    QTest::newRow("WHIRLPOOL, letters and digits")
        << 13 << QStringLiteral("a") << QStringLiteral("bc")
        << selection(Grouped, QString(), Lower | Digits)
        << QStringLiteral("666q80qxjlz7eegrimcy5wmsirqtucdhm7t24l36n1hmrbywfmmz445rlmrnxtf8");
    // Given as "ba" but mapped as "ab": the first byte, 0xa9, is 169 and odd, so it selects index
    // 1, which is 'b'. Without the sorting this password would begin with 'a'.
    QTest::newRow("SHA-1, custom ab")
        << 7 << QStringLiteral("a") << QStringLiteral("bc")
        << selection(Custom, QStringLiteral("ba")) << QStringLiteral("baaabbaaaabaaaaaaaab");
    // Sorted to "aab", so the remainder is now taken modulo 3. The first byte gives 169 mod 3 = 1,
    // the second 'a', where "ab" gave 'b'.
    QTest::newRow("SHA-1, custom aab")
        << 7 << QStringLiteral("a") << QStringLiteral("bc")
        << selection(Custom, QStringLiteral("aba")) << QStringLiteral("aaaabbbaababbaaaaaab");
    QTest::newRow("Tiger, one character")
        << 12 << QStringLiteral("a") << QStringLiteral("bc")
        << selection(Custom, QStringLiteral("x")) << QString(24, QLatin1Char('x'));
    // Sorted by unit, the set is 0x00e9, 0x20ac, 0xd83d, 0xde00. The first byte, 144, gives index
    // 0 and the next, 1, gives index 1. The halves of the pair are picked separately, so the
    // password can hold them alone or in the wrong order.
    QTest::newRow("MD5, custom beyond ASCII")
        << 2 << QStringLiteral("a") << QStringLiteral("bc")
        << selection(Custom, units({0xd83d, 0xde00, 0x20ac, 0x00e9}))
        << units({0x00e9, 0x20ac, 0x20ac, 0x20ac, 0x20ac, 0xde00, 0xd83d, 0xd83d, 0x00e9, 0xd83d,
               0x20ac, 0xd83d, 0xd83d, 0xde00, 0xd83d, 0x00e9});
}

void TestDerivation::pinnedPasswords()
{
    QFETCH(int, hashIndex);
    QFETCH(QString, publicString);
    QFETCH(QString, password);
    QFETCH(CharacterSetSelection, choice);
    QFETCH(QString, expected);

    const DerivationResult result = Derivation::derive(publicString, password, hashIndex, choice);
    QCOMPARE(result.status, DerivationResult::Ok);
    QVERIFY(!result.hexadecimal);
    QCOMPARE(result.text, expected);
}

void TestDerivation::everyFunctionInEveryMode()
{
    const QString publicString = QStringLiteral("mail.example.org");
    const QString password = QStringLiteral("Tr0ub4dor&3");
    // Goes by the catalogue's own count, so a function added there is tested here without a change
    // to the loop.
    for (int index = 0; index < HashCatalogue::count(); ++index) {
        const int size = HashCatalogue::digestSize(index);
        const QByteArray digest
            = HashCatalogue::digest(index, (publicString + password).toLatin1());
        QCOMPARE(digest.size(), size);

        const QString lower = hexOf(publicString, password, index);
        QCOMPARE(lower, QString::fromLatin1(digest.toHex()));
        QCOMPARE(derived(publicString, password, index, selection(HexUppercase)), lower.toUpper());

        const QString all = derived(publicString, password, index, selection(All));
        // One character for each byte of the digest, half the length of the hexadecimal form: 16
        // for MD5, 64 for SHA-512.
        QCOMPARE(all.size(), size);
        QCOMPARE(all, CharacterSet::mapDigest(digest, CharacterSet::allCharacters()));
        // With every group chosen the merged set equals the full one, so the two modes must agree
        // on the password.
        QCOMPARE(derived(publicString, password, index, selection(Grouped)), all);
    }
}

void TestDerivation::customOrderDoesNotMatter()
{
    const QString set = QStringLiteral("abcXYZ019!-_");
    const QString expected = derived("site", "secret", 10, selection(Custom, set));
    // Index 10 is SHA-384, whose 48 bytes give 48 characters. The check also makes sure that the
    // comparisons below don't merely match one empty text with another.
    QCOMPARE(expected.size(), 48);
    for (const QString &reordered : {QStringLiteral("_-!910ZYXcba"), QStringLiteral("Z1a!cX_0b9Y-"),
             QStringLiteral("9!Y0-bZ_caX1")})
        QCOMPARE(derived("site", "secret", 10, selection(Custom, reordered)), expected);

    // Reversing the 94 printable characters gives the all-characters password.
    QString reversed = CharacterSet::allCharacters();
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(derived("site", "secret", 10, selection(Custom, reversed)),
        derived("site", "secret", 10, selection(All)));
}

// Sorted custom sets may be kept between derivations; a changed text must still count at once.
void TestDerivation::customSetFollowsEachChange()
{
    // "ba" comes back after "dc", so an answer left over from the previous text would show. The
    // empty text must give an empty set and not the last one. The first entry spells out std::pair
    // because the braces after it have no type of their own to deduce.
    for (const auto &[custom, sorted] :
        {std::pair {"ba", "ab"}, {"dc", "cd"}, {"ba", "ab"}, {"", ""}, {"zzy", "yzz"}}) {
        QCOMPARE(CharacterSet::currentCharacterSet(selection(Custom, QString::fromLatin1(custom))),
            QString::fromLatin1(sorted));
    }
}

void TestDerivation::repeatsCount()
{
    // Repeats are counted, as they take up places in the set and so change the modulus: 2 for
    // "ab", 3 for "aab".
    QCOMPARE(CharacterSet::characterCount(selection(Custom, QStringLiteral("ab"))), 2);
    QCOMPARE(CharacterSet::characterCount(selection(Custom, QStringLiteral("aab"))), 3);

    // With "aab" two of every three running-sum values give 'a'; with "ab" one in two.
    const QString twoLetters = derived("site", "secret", 11, selection(Custom, "ab"));
    const QString repeated = derived("site", "secret", 11, selection(Custom, "aba"));
    QVERIFY(twoLetters != repeated);
    // Digesting the joined text by hand and mapping it through the sorted sets shows that the two
    // passwords differ because of the modulus, 2 against 3, and not for some other reason.
    const QByteArray digest = HashCatalogue::digest(11, "sitesecret");
    QCOMPARE(repeated, CharacterSet::mapDigest(digest, QStringLiteral("aab")));
    QCOMPARE(twoLetters, CharacterSet::mapDigest(digest, QStringLiteral("ab")));
}

void TestDerivation::failures_data()
{
    QTest::addColumn<QString>("publicString");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("hashIndex");
    QTest::addColumn<CharacterSetSelection>("choice");
    QTest::addColumn<DerivationResult::Status>("status");

    const CharacterSetSelection emptyCustom = selection(Custom);
    // The custom text is filled in but the mode is Grouped, so it must not make up for the missing
    // groups.
    const CharacterSetSelection noGroups = selection(Grouped, QStringLiteral("abc"), 0);

    // The first rows fix the order of the checks by having several things wrong at once: the
    // public string is reported before the password, the password before the hash, and the hash
    // before the character set. Changing that order would change which problem the user is told
    // about.
    QTest::newRow("nothing given")
        << QString() << QString() << -1 << emptyCustom << DerivationResult::NoPublicString;
    QTest::newRow("no public string")
        << QString() << "pw" << 2 << selection(All) << DerivationResult::NoPublicString;
    QTest::newRow("empty password first")
        << "site" << QString() << -1 << emptyCustom << DerivationResult::EmptyPassword;
    QTest::newRow("no hash item") << "site"
                                  << "pw" << -1 << emptyCustom << DerivationResult::UnknownHash;
    QTest::newRow("hash past the end")
        << "site"
        << "pw" << 14 << selection(All) << DerivationResult::UnknownHash;
    QTest::newRow("empty custom set")
        << "site"
        << "pw" << 0 << emptyCustom << DerivationResult::EmptyCharacterSet;
    QTest::newRow("no group chosen")
        << "site"
        << "pw" << 13 << noGroups << DerivationResult::EmptyCharacterSet;

    // The hexadecimal modes need no set at all.
    CharacterSetSelection lowerOverEmpty = emptyCustom;
    lowerOverEmpty.mode = HexLowercase;
    QTest::newRow("lower hex, empty custom") << "site"
                                             << "pw" << 0 << lowerOverEmpty << DerivationResult::Ok;
    CharacterSetSelection upperOverEmpty = noGroups;
    upperOverEmpty.mode = HexUppercase;
    QTest::newRow("upper hex, no group") << "site"
                                         << "pw" << 13 << upperOverEmpty << DerivationResult::Ok;
}

void TestDerivation::failures()
{
    QFETCH(QString, publicString);
    QFETCH(QString, password);
    QFETCH(int, hashIndex);
    QFETCH(CharacterSetSelection, choice);
    QFETCH(DerivationResult::Status, status);

    const DerivationResult result = Derivation::derive(publicString, password, hashIndex, choice);
    QCOMPARE(result.status, status);
    // A hexadecimal result is tied to the size of the digest, so MD2 must give 32 characters and
    // WHIRLPOOL 128.
    if (status == DerivationResult::Ok) {
        QVERIFY(result.hexadecimal);
        QCOMPARE(result.text.size(), 2 * HashCatalogue::digestSize(hashIndex));
    } else {
        // A failure must not leave a partial password that a caller could take for a result.
        QVERIFY(result.text.isEmpty());
    }
}

// A unit above 0xff has no Latin-1 byte and is hashed as '?'. Exactly one byte comes out for each
// UTF-16 unit, and the number of replaced units is counted separately.
void TestDerivation::latin1Substitution_data()
{
    QTest::addColumn<QString>("publicString");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("outside");

    QTest::newRow("euro sign in the public string")
        << units({0x73, 0x20ac, 0x74, 0x65}) << QStringLiteral("pw") << QByteArray("s?tepw") << 1;
    QTest::newRow("cyrillic in the password")
        << QStringLiteral("site") << units({0x0436, 0x0061, 0x0416}) << QByteArray("site?a?") << 2;
    // The two halves of the pair are units of their own, so one visible character costs two
    // question marks and counts as two.
    QTest::newRow("non-BMP character gives two")
        << QStringLiteral("a") << units({0xd83d, 0xde00, 0x62}) << QByteArray("a??b") << 2;
    // Both sides of the limit: 0xff is the last unit to keep its own byte, and 0x100 is the first
    // to become 0x3f, the question mark.
    QTest::newRow("Latin-1 kept as its own byte")
        << units({0x00e9, 0x00ff}) << units({0x00a0, 0x0100}) << QByteArray::fromHex("e9ffa03f")
        << 1;
    // A question mark that was typed is not a replacement. The count therefore has to come from
    // the original text, as the bytes no longer show the difference.
    QTest::newRow("question mark typed")
        << QStringLiteral("?") << QStringLiteral("a?") << QByteArray("?a?") << 0;
}

void TestDerivation::latin1Substitution()
{
    QFETCH(QString, publicString);
    QFETCH(QString, password);
    QFETCH(QByteArray, bytes);
    QFETCH(int, outside);

    const QString text = publicString + password;
    QCOMPARE(text.toLatin1(), bytes);
    // The program's own conversion, which the fingerprint, the strength and the tree share with
    // the derivation, gives the same bytes.
    QByteArray encoded(text.size() + 1, '*');
    const unsigned char *end
        = Latin1Text::encode(reinterpret_cast<unsigned char *>(encoded.data()), text);
    QCOMPARE(end - reinterpret_cast<const unsigned char *>(encoded.constData()), text.size());
    QCOMPARE(encoded, bytes + '*');
    QCOMPARE(Latin1Text::countOutside(text), outside);

    for (const int index : {2, 9, 12}) {
        const QString expected = QString::fromLatin1(HashCatalogue::digest(index, bytes).toHex());
        QCOMPARE(hexOf(publicString, password, index), expected);
        // The same password as typing "?" at those places.
        const QString asTyped = QString::fromLatin1(bytes);
        // The typed form can be cut at the length of the original public string because the
        // substitution keeps the number of units unchanged.
        QCOMPARE(hexOf(asTyped.left(publicString.size()), asTyped.mid(publicString.size()), index),
            expected);
    }
}

void TestDerivation::characterCount_data()
{
    QTest::addColumn<CharacterSetSelection>("choice");
    QTest::addColumn<int>("count");

    QTest::newRow("all") << selection(All) << 94;
    QTest::newRow("grouped, every group") << selection(Grouped) << 94;
    // Ten digits and eight brackets make 18.
    QTest::newRow("grouped, digits and special 2")
        << selection(Grouped, QString(), Digits | Special2) << 18;
    QTest::newRow("grouped, letters") << selection(Grouped, QString(), Lower | Upper) << 52;
    QTest::newRow("grouped, none") << selection(Grouped, QString(), 0) << 0;
    // The space and the second 'a' both count, so the five characters typed give 5.
    QTest::newRow("custom with repeats") << selection(Custom, QStringLiteral("aab c")) << 5;
    QTest::newRow("custom, non-BMP counts two") << selection(Custom, units({0xd83d, 0xde00})) << 2;
    QTest::newRow("custom empty") << selection(Custom) << 0;
    // Hexadecimal has 16 digits whatever else is chosen. This row has two custom characters and no
    // groups, the next has 17 custom characters, and neither number may show through.
    QTest::newRow("lower hex") << selection(HexLowercase, QStringLiteral("ab"), 0) << 16;
    QTest::newRow("upper hex") << selection(HexUppercase, QStringLiteral("abcdefghijklmnopq"))
                               << 16;
}

void TestDerivation::characterCount()
{
    QFETCH(CharacterSetSelection, choice);
    QFETCH(int, count);

    QCOMPARE(CharacterSet::characterCount(choice), count);
}

void TestDerivation::inputIsConcatenation()
{
    for (int index = 0; index < HashCatalogue::count(); ++index) {
        for (const CharacterSetSelection &choice : {selection(All), selection(HexLowercase)}) {
            const QString expected = derived("example.org", "hunter2", index, choice);
            // derived() returns an empty text on failure, and two failures would compare as equal.
            // This check keeps the comparisons below meaningful.
            QVERIFY(!expected.isEmpty());
            // The same 18 characters cut at another place give the same password, so nothing may
            // be put between the two parts: a separator or a length would change what users get.
            QCOMPARE(derived("example.", "orghunter2", index, choice), expected);
            QCOMPARE(derived("e", "xample.orghunter2", index, choice), expected);
            QCOMPARE(derived("example.orghunter", "2", index, choice), expected);
            // Swapping the parts changes the joined text to "hunter2example.org", so the order of
            // the two does count.
            QVERIFY(derived("hunter2", "example.org", index, choice) != expected);
        }
    }
}

// Starts a QCoreApplication without a user interface, so these tests need no display.
QTEST_GUILESS_MAIN(TestDerivation)
#include "tst_derivation.moc"
