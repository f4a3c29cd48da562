// The field that keeps a string's own settings in the strings file.
#include "core/hashcatalogue.h"
#include "core/sitesettings.h"
#include "model/settingsfield.h"
#include "selections.h"

#include <QTest>

Q_DECLARE_METATYPE(SiteSettings)

namespace {

QString latin1Range(char16_t first, char16_t last)
{
    QString text;
    for (char16_t unit = first; unit <= last; ++unit)
        text.append(QChar(unit));
    return text;
}

} // namespace

class TestSiteSettings : public QObject
{
    Q_OBJECT

private slots:
    void writesTheDocumentedForm();
    void roundTrip_data();
    void roundTrip();
    void notesAreNotSettings_data();
    void notesAreNotSettings();
    void malformedFieldsAreRejected_data();
    void malformedFieldsAreRejected();
    void bounds_data();
    void bounds();
};

// Files written today must read the same in every later version: the form is pinned.
void TestSiteSettings::writesTheDocumentedForm()
{
    const SiteSettings value = siteSettings(QStringLiteral("SHA-256"),
        selection(Grouped, QStringLiteral("a b\\"), Lower | Upper | Digits), 12);
    QCOMPARE(SettingsField::write(value),
        QStringLiteral(u"\u00a7\u00a7varnik hash=SHA-256 mode=grouped groups=1110000 length=12 "
                       u"set=a\\x20b\\\\"));
}

void TestSiteSettings::roundTrip_data()
{
    QTest::addColumn<SiteSettings>("value");
    QTest::newRow("all printable, MD2, whole") << siteSettings("MD2", selection(All));
    QTest::newRow("letters and digits, SHA-256, 12")
        << siteSettings("SHA-256", selection(Grouped, QString(), Lower | Upper | Digits), 12);
    QTest::newRow("hex lower, WHIRLPOOL, longest cut")
        << siteSettings("WHIRLPOOL", selection(HexLowercase), SiteSettings::maxLength);
    QTest::newRow("hex upper, one character") << siteSettings("Tiger", selection(HexUppercase), 1);
    QTest::newRow("custom, every Latin-1 unit")
        << siteSettings("SHA-512", selection(Custom, latin1Range(0, 0xff)), 8);
    QTest::newRow("custom, white space at both ends")
        << siteSettings("SHA-1", selection(Custom, QStringLiteral(" \t\r\n\u00a0x\u0085 ")));
    QTest::newRow("custom, escapes spelled out") << siteSettings(
        "SHA-1", selection(Custom, QStringLiteral("\\x41\\u0041\\\\ \u00a7\u00a7varnik")));
    QTest::newRow("custom, above Latin-1")
        << siteSettings("RIPEMD-160", selection(Custom, QStringLiteral(u"\u20ac\u0100\uffff")));
    QTest::newRow("grouped set kept beside a custom one")
        << siteSettings("SHA-384", selection(Grouped, QStringLiteral("xyz"), Special2 | Special4));
}

// The field is one piece of a line: no tab, line end, NUL or outer white space that the reader
// would cut or drop, and it reads back to the same value.
void TestSiteSettings::roundTrip()
{
    QFETCH(SiteSettings, value);
    const QString field = SettingsField::write(value);
    for (const QChar character : field)
        QVERIFY2(character.unicode() > 0x20 || character == u' ', qPrintable(field));
    QCOMPARE(field.trimmed(), field);
    QVERIFY(SettingsField::isField(field));
    const std::optional<SiteSettings> read = SettingsField::read(field);
    QVERIFY(read);
    QVERIFY(*read == value);
    QCOMPARE(SettingsField::write(*read), field);
}

void TestSiteSettings::notesAreNotSettings_data()
{
    QTest::addColumn<QString>("note");
    QTest::newRow("hash and symbols") << QStringLiteral("SHA-256, no symbols");
    QTest::newRow("length") << QStringLiteral("len=12");
    QTest::newRow("hash key") << QStringLiteral("hash: md5");
    QTest::newRow("keys as the field has them")
        << QStringLiteral("hash=SHA-256 mode=grouped groups=1110000 length=12 set=");
    QTest::newRow("one section sign") << QStringLiteral(u"\u00a7varnik hash=MD5");
    QTest::newRow("paragraph note") << QStringLiteral(u"\u00a7\u00a7 3 of the terms");
    QTest::newRow("empty") << QString();
}

void TestSiteSettings::notesAreNotSettings()
{
    QFETCH(QString, note);
    QVERIFY(!SettingsField::isField(note));
    QVERIFY(!SettingsField::read(note));
}

void TestSiteSettings::malformedFieldsAreRejected_data()
{
    QTest::addColumn<QString>("field");
    const QString good = SettingsField::write(
        siteSettings("SHA-256", selection(Custom, QStringLiteral("ab")), 12));
    QVERIFY(SettingsField::read(good));
    const auto changed = [&](const QString &from, const QString &to) {
        QString text = good;
        return text.replace(from, to);
    };
    QTest::newRow("marker alone") << SettingsField::marker;
    QTest::newRow("unknown hash") << changed("SHA-256", "SHA-3");
    QTest::newRow("hash by index") << changed("SHA-256", "9");
    QTest::newRow("unknown mode") << changed("mode=custom", "mode=symbols");
    // The writer never writes it: a string goes by the settings above rather than by no set.
    QTest::newRow("no mode") << changed("mode=custom", "mode=none");
    QTest::newRow("short groups") << changed("groups=1111111", "groups=111111");
    QTest::newRow("group not a bit") << changed("groups=1111111", "groups=1111112");
    QTest::newRow("zero length") << changed("length=12", "length=0");
    QTest::newRow("length with a sign") << changed("length=12", "length=+12");
    QTest::newRow("length too long") << changed("length=12", "length=10000");
    QTest::newRow("leading zero") << changed("length=12", "length=012");
    QTest::newRow("keys swapped") << changed(
        "mode=custom groups=1111111", "groups=1111111 mode=custom");
    QTest::newRow("unknown key") << good + QStringLiteral(" counter=2");
    QTest::newRow("missing key") << changed(" length=12", QString());
    QTest::newRow("two spaces") << changed(" set=", "  set=");
    QTest::newRow("newer version") << changed(SettingsField::marker, SettingsField::marker + u'2');
    QTest::newRow("lone backslash") << good + QStringLiteral("\\");
    QTest::newRow("unknown escape") << good + QStringLiteral("\\n");
    QTest::newRow("short hex escape") << good + QStringLiteral("\\x4");
    QTest::newRow("escaped plain character") << good + QStringLiteral("\\x41");
    QTest::newRow("upper-case hex digits") << good + QStringLiteral("\\x0A");
    QTest::newRow("long escape for a Latin-1 unit") << good + QStringLiteral("\\u00e9");
    QTest::newRow("unescaped control") << good + QStringLiteral("\x01");
}

// Such a field is the program's but cannot be used: it must not count as settings.
void TestSiteSettings::malformedFieldsAreRejected()
{
    QFETCH(QString, field);
    QVERIFY(SettingsField::isField(field));
    QVERIFY(!SettingsField::read(field));
}

void TestSiteSettings::bounds_data()
{
    QTest::addColumn<SiteSettings>("value");
    QTest::addColumn<bool>("withinBounds");

    QTest::newRow("whole password") << siteSettings("MD2", selection(All)) << true;
    QTest::newRow("a cut of 4") << siteSettings("MD2", selection(All), 4) << true;
    QTest::newRow("a cut of 3") << siteSettings("MD2", selection(All), 3) << false;
    QTest::newRow("a cut of 1, set a")
        << siteSettings("MD2", selection(Custom, QStringLiteral("a")), 1) << false;
    QTest::newRow("two different characters")
        << siteSettings("MD2", selection(Custom, QStringLiteral("aaaaaaaaab"))) << true;
    QTest::newRow("one character repeated")
        << siteSettings("MD2", selection(Custom, QStringLiteral("aaaa"))) << false;
    QTest::newRow("space and Latin-1 letters")
        << siteSettings("MD2", selection(Custom, QStringLiteral(u" \u00e9\u00a0\u00ff"))) << true;
    QTest::newRow("NUL") << siteSettings("MD2", selection(Custom, QStringLiteral(u"ab\u0000")))
                         << false;
    QTest::newRow("CR and LF") << siteSettings("MD2", selection(Custom, QStringLiteral("ab\r\n")))
                               << false;
    QTest::newRow("C1 control") << siteSettings(
        "MD2", selection(Custom, QStringLiteral(u"ab\u0085")))
                                << false;
    QTest::newRow("soft hyphen, a format character")
        << siteSettings("MD2", selection(Custom, QStringLiteral(u"ab\u00ad"))) << false;
    QTest::newRow("right-to-left override")
        << siteSettings("MD2", selection(Custom, QStringLiteral(u"ab\u202e"))) << false;
    QTest::newRow("lone surrogate")
        << siteSettings("MD2", selection(Custom, QString(QChar(0xd800)) + QStringLiteral("ab")))
        << false;
    QTest::newRow("beyond Latin-1")
        << siteSettings("MD2", selection(Custom, QStringLiteral(u"ab\u20ac"))) << false;
    // The custom text counts only in custom mode, yet it is written into the field too.
    QTest::newRow("one custom character in grouped mode")
        << siteSettings("MD2", selection(Grouped, QStringLiteral("a"), Digits)) << true;
    QTest::newRow("a control character in grouped mode")
        << siteSettings("MD2", selection(Grouped, QStringLiteral("\t"), Digits)) << false;
}

// Own settings that would make a one-letter password, or one a user cannot see or type, are no
// settings a string goes by.
void TestSiteSettings::bounds()
{
    QFETCH(SiteSettings, value);
    QFETCH(bool, withinBounds);
    QCOMPARE(value.boundsProblem().isEmpty(), withinBounds);
}

QTEST_APPLESS_MAIN(TestSiteSettings)
#include "tst_sitesettings.moc"
