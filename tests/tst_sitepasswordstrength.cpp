// The strength of a site password from the settings that make it: bits from its length and its
// distinct characters, bounded by the digest, and the mark below 64 bits.
#include "core/hashcatalogue.h"
#include "core/sitepasswordstrength.h"
#include "core/sitesettings.h"
#include "selections.h"

#include <QTest>

namespace {

int hashIndexOf(const char *name)
{
    return int(HashCatalogue::names().indexOf(QLatin1String(name)));
}

SiteSettings settings(const char *hashName, const CharacterSetSelection &selection, int length)
{
    SiteSettings result;
    result.hashIndex = hashIndexOf(hashName);
    result.selection = selection;
    result.length = length;
    return result;
}

// More distinct characters than a byte can pick from: 300 letters beyond Latin-1.
QString wideSet()
{
    QString set;
    for (char16_t unit = 0x0400; unit < 0x0400 + 300; ++unit)
        set.append(QChar(unit));
    return set;
}

} // namespace

Q_DECLARE_METATYPE(SiteSettings)

class TestSitePasswordStrength : public QObject
{
    Q_OBJECT

private slots:
    void bits_data();
    void bits();
    void wordsAndMark();
};

void TestSitePasswordStrength::bits_data()
{
    QTest::addColumn<SiteSettings>("settings");
    QTest::addColumn<int>("roundedBits");
    QTest::addColumn<bool>("weak");

    QTest::newRow("a six-digit PIN")
        << settings("SHA-256", selection(Grouped, {}, Digits), 6) << 20 << true;
    QTest::newRow("MD4 in hexadecimal: the whole digest")
        << settings("MD4", selection(HexLowercase), 0) << 128 << false;
    QTest::newRow("hexadecimal cut to 10 digits")
        << settings("MD5", selection(HexUppercase), 10) << 40 << true;
    QTest::newRow("SHA-512 in hexadecimal: no more than its digest")
        << settings("SHA-512", selection(HexLowercase), 0) << 512 << false;
    QTest::newRow("a custom set counts its distinct characters")
        << settings("MD2", selection(Custom, QStringLiteral("aaaaaaaaab")), 0) << 16 << true;
    QTest::newRow("one character carries nothing")
        << settings("SHA-256", selection(Custom, QStringLiteral("aaaa")), 0) << 0 << true;
    QTest::newRow("all printable characters with MD2")
        << settings("MD2", selection(All), 0) << 105 << false;
    QTest::newRow("a mapped character carries no more than its byte")
        << settings("MD5", selection(Custom, wideSet()), 0) << 128 << false;
    QTest::newRow("a length beyond the password keeps it whole")
        << settings("MD2", selection(All), SiteSettings::maxLength) << 105 << false;
    // Around the mark: 10 and 9 characters of 94.
    QTest::newRow("ten of all characters") << settings("SHA-1", selection(All), 10) << 66 << false;
    QTest::newRow("nine of all characters") << settings("SHA-1", selection(All), 9) << 59 << true;
    QTest::newRow("letters and digits, 12")
        << settings("SHA-256", selection(Grouped, {}, Lower | Upper | Digits), 12) << 71 << false;
}

void TestSitePasswordStrength::bits()
{
    QFETCH(SiteSettings, settings);
    QFETCH(int, roundedBits);
    QFETCH(bool, weak);

    const SitePasswordStrength strength(settings);
    QCOMPARE(strength.roundedBits(), roundedBits);
    QCOMPARE(strength.isWeak(), weak);
}

// The figure and the word the user reads; the weak one carries the warning sign, and its
// sentence says what to do.
void TestSitePasswordStrength::wordsAndMark()
{
    const SitePasswordStrength pin(settings("SHA-256", selection(Grouped, {}, Digits), 6));
    QCOMPARE(pin.summary(), QStringLiteral(u"\u26a0 20 bits: weak"));
    QVERIFY(pin.description().startsWith(QStringLiteral("Weak site password: about 20 bits")));
    QVERIFY(pin.description().contains(QStringLiteral("PIN")));

    const SitePasswordStrength md4(settings("MD4", selection(HexLowercase), 0));
    QCOMPARE(md4.summary(), QStringLiteral("128 bits: strong"));
    QVERIFY(md4.description().startsWith(QStringLiteral("Strong site password: about 128 bits")));
}

QTEST_APPLESS_MAIN(TestSitePasswordStrength)
#include "tst_sitepasswordstrength.moc"
