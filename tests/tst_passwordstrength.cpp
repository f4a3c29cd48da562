// The master password's strength against a search from one leaked site password: zxcvbn's guess
// count for passwords from weak to strong, the time one graphics card needs, and the band that
// its words tell.
#include "core/hashcatalogue.h"
#include "core/passwordstrength.h"

#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(PasswordStrength::Span)

namespace {

int hashIndexOf(const char *name)
{
    return int(HashCatalogue::names().indexOf(QLatin1String(name)));
}

const double secondsPerDay = 24 * 3600;
const double secondsPerYear = 365.25 * secondsPerDay;

// The words of each band, whole; nothing finer is ever said.
QString bandWords(PasswordStrength::Span span, const char *hashName)
{
    const char *words[] = {
        "Weak master password: one graphics card finds it within hours with %1 if one site "
        "password leaks",
        "Fair master password: one graphics card finds it within days or months with %1 if one "
        "site password leaks",
        "Good master password: one graphics card finds it within years or decades with %1 if one "
        "site password leaks",
        "Strong master password: one graphics card needs centuries or more to find it with %1 if "
        "one site password leaks",
    };
    return QString::fromLatin1(words[span]).arg(QLatin1String(hashName));
}

} // namespace

class TestPasswordStrength : public QObject
{
    Q_OBJECT

private slots:
    void passwords_data();
    void passwords();
    void sameWordsWithinABand_data();
    void sameWordsWithinABand();
    void sentence();
    void everyHashFunctionHasAFigure();
    void spanOf_data();
    void spanOf();
};

// zxcvbn's estimates fall in the bands of the table; the hash function sets the speed. The
// bands are wide enough for another release of zxcvbn, narrow enough to tell weak from strong.
// The words are those of the span alone: no guess count and no time finer than the band.
void TestPasswordStrength::passwords_data()
{
    QTest::addColumn<QString>("masterPassword");
    QTest::addColumn<int>("hashIndex");
    QTest::addColumn<double>("lowestExponent");
    QTest::addColumn<double>("highestExponent");
    QTest::addColumn<PasswordStrength::Span>("span");

    const int md4 = hashIndexOf("MD4");
    const int sha256 = hashIndexOf("SHA-256");
    const int whirlpool = hashIndexOf("WHIRLPOOL");
    using S = PasswordStrength;

    QTest::newRow("common word") << QStringLiteral("sunshine") << sha256 << 0.0 << 3.0 << S::Hours;
    // Hashed as "??????123": its letters give nothing, though in Cyrillic they would look strong.
    QTest::newRow("cyrillic word and digits")
        << QStringLiteral("пароль123") << sha256 << 2.0 << 5.0 << S::Hours;
    QTest::newRow("word with digits, slowest function")
        << QStringLiteral("xkcd936") << whirlpool << 9.0 << 12.0 << S::Hours;
    QTest::newRow("substituted letters, fastest function")
        << QStringLiteral("Tr0ub4dor&3") << md4 << 12.0 << 16.0 << S::Hours;
    QTest::newRow("eight random characters")
        << QStringLiteral("qH7#vL2p") << sha256 << 14.5 << 17.0 << S::Days;
    QTest::newRow("nine random characters, slowest function")
        << QStringLiteral("qH7#vL2pX") << whirlpool << 16.5 << 19.0 << S::Years;
    QTest::newRow("four common words")
        << QStringLiteral("correct horse battery staple") << sha256 << 19.0 << 24.0 << S::Centuries;
    QTest::newRow("forty random characters, fastest function")
        << QStringLiteral("6F!p#2Rz@9Lq$4Wm^8Tx&1Nv*5Ks%3Hd(7Yb)0Gj") << md4 << 50.0 << 90.0
        << S::Centuries;
}

void TestPasswordStrength::passwords()
{
    QFETCH(QString, masterPassword);
    QFETCH(int, hashIndex);
    QFETCH(double, lowestExponent);
    QFETCH(double, highestExponent);
    QFETCH(PasswordStrength::Span, span);

    QVERIFY(HashCatalogue::isValid(hashIndex));
    const PasswordStrength strength = PasswordStrength::estimate(masterPassword);
    const QString exponent = QString::number(strength.log10Guesses());
    QVERIFY2(strength.log10Guesses() >= lowestExponent, qPrintable(exponent));
    QVERIFY2(strength.log10Guesses() <= highestExponent, qPrintable(exponent));
    QCOMPARE(PasswordStrength::spanOf(strength.secondsToFind(hashIndex)), span);

    const QByteArray hashName = HashCatalogue::name(hashIndex).toLatin1();
    const QString words = strength.describe(hashIndex);
    QCOMPARE(words, bandWords(span, hashName.constData()));
    // Beyond the function's name, not one digit of a count or a time.
    QVERIFY2(!QString(words).remove(QLatin1String(hashName)).contains(QRegularExpression("\\d")),
        qPrintable(words));
}

void TestPasswordStrength::sameWordsWithinABand_data()
{
    QTest::addColumn<QStringList>("masterPasswords");
    QTest::addColumn<PasswordStrength::Span>("span");

    // From about 40 guesses to about 10^14, all found within hours with SHA-256.
    QTest::newRow("weak") << QStringList {QStringLiteral("sunshine"), QStringLiteral("dragon77"),
        QStringLiteral("Sunshine2019"), QStringLiteral("Tr0ub4dor&3")}
                          << PasswordStrength::Hours;
    QTest::newRow("fair") << QStringList {QStringLiteral("gT5#qL9!x"), QStringLiteral("qH7#vL2p"),
        QStringLiteral("qH7#vL2pX")}
                          << PasswordStrength::Days;
    QTest::newRow("good") << QStringList {QStringLiteral("qH7#vL2pXa"),
        QStringLiteral("mB6*cV1xL0"), QStringLiteral("zP4&wN8qT2")}
                          << PasswordStrength::Years;
    QTest::newRow("strong") << QStringList {QStringLiteral("correct horse battery staple"),
        QStringLiteral("tidal fossil chunky ample ladle shrink"),
        QStringLiteral("6F!p#2Rz@9Lq$4Wm^8Tx&1Nv*5Ks%3Hd(7Yb)0Gj")}
                            << PasswordStrength::Centuries;
}

// Passwords of differing strength within one band get the same words, which tell nothing about
// where in the band each lies.
void TestPasswordStrength::sameWordsWithinABand()
{
    QFETCH(QStringList, masterPasswords);
    QFETCH(PasswordStrength::Span, span);
    const int sha256 = hashIndexOf("SHA-256");

    QList<double> exponents;
    for (const QString &masterPassword : masterPasswords) {
        const PasswordStrength strength = PasswordStrength::estimate(masterPassword);
        QVERIFY2(!exponents.contains(strength.log10Guesses()), qPrintable(masterPassword));
        exponents.append(strength.log10Guesses());
        QCOMPARE(strength.describe(sha256), bandWords(span, "SHA-256"));
    }
}

// The whole sentence, and the rate behind it: 10^12 guesses at the figure for SHA-256.
void TestPasswordStrength::sentence()
{
    const int sha256 = hashIndexOf("SHA-256");
    const PasswordStrength strength(12.0);
    QCOMPARE(strength.secondsToFind(sha256), 1e12 / PasswordStrength::guessesPerSecond(sha256));
    QCOMPARE(strength.describe(sha256),
        QStringLiteral("Weak master password: one graphics card finds it within hours with SHA-256 "
                       "if one site password leaks"));
    // With no function chosen there is no speed, and so no band, to tell.
    QCOMPARE(strength.describe(-1), QString());
    QCOMPARE(strength.describe(HashCatalogue::count()), QString());
}

// Each function of the box gets a finite time, named as the box names it; the functions that
// hashcat runs fastest give the shortest times.
void TestPasswordStrength::everyHashFunctionHasAFigure()
{
    const PasswordStrength strength(20.0);
    for (int index = 0; index < HashCatalogue::count(); ++index) {
        const QString name = HashCatalogue::name(index);
        QVERIFY2(PasswordStrength::guessesPerSecond(index) >= 1e9, qPrintable(name));
        QVERIFY2(qIsFinite(strength.secondsToFind(index)), qPrintable(name));
        QVERIFY2(strength.describe(index).endsWith(
                     QStringLiteral(" with %1 if one site password leaks").arg(name)),
            qPrintable(strength.describe(index)));
    }
    QVERIFY(PasswordStrength::guessesPerSecond(hashIndexOf("MD5"))
        > PasswordStrength::guessesPerSecond(hashIndexOf("SHA-256")));
    QVERIFY(PasswordStrength::guessesPerSecond(hashIndexOf("SHA-256"))
        > PasswordStrength::guessesPerSecond(hashIndexOf("SHA-512")));
    QVERIFY(PasswordStrength::guessesPerSecond(hashIndexOf("SHA-512"))
        > PasswordStrength::guessesPerSecond(hashIndexOf("WHIRLPOOL")));
    QCOMPARE(PasswordStrength::guessesPerSecond(-1), 0.0);
}

// Each band ends where the next begins, a day, a year and a century on.
void TestPasswordStrength::spanOf_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<PasswordStrength::Span>("span");
    using S = PasswordStrength;

    QTest::newRow("nothing") << 0.0 << S::Hours;
    QTest::newRow("hours") << 5 * 3600.0 << S::Hours;
    QTest::newRow("just under a day") << secondsPerDay - 1 << S::Hours;
    QTest::newRow("a day") << secondsPerDay << S::Days;
    QTest::newRow("months") << 200 * secondsPerDay << S::Days;
    QTest::newRow("just under a year") << secondsPerYear - 1 << S::Days;
    QTest::newRow("a year") << secondsPerYear << S::Years;
    QTest::newRow("just under a century") << 100 * secondsPerYear - 1 << S::Years;
    QTest::newRow("a century") << 100 * secondsPerYear << S::Centuries;
    QTest::newRow("beyond counting") << qInf() << S::Centuries;
}

void TestPasswordStrength::spanOf()
{
    QFETCH(double, seconds);
    QFETCH(PasswordStrength::Span, span);
    QCOMPARE(PasswordStrength::spanOf(seconds), span);
}

QTEST_APPLESS_MAIN(TestPasswordStrength)
#include "tst_passwordstrength.moc"
