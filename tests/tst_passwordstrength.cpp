// The master password's strength against a search from one leaked site password: zxcvbn's guess
// count for passwords from weak to strong, the time one graphics card needs, and its words.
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

} // namespace

class TestPasswordStrength : public QObject
{
    Q_OBJECT

private slots:
    void passwords_data();
    void passwords();
    void sentence();
    void everyHashFunctionHasAFigure();
    void durationInWords_data();
    void durationInWords();
    void guessesInWords_data();
    void guessesInWords();
};

// zxcvbn's estimates fall in the bands of the table; the hash function sets the speed. The
// bands are wide enough for another release of zxcvbn, narrow enough to tell weak from strong.
void TestPasswordStrength::passwords_data()
{
    QTest::addColumn<QString>("masterPassword");
    QTest::addColumn<int>("hashIndex");
    QTest::addColumn<double>("lowestExponent");
    QTest::addColumn<double>("highestExponent");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<PasswordStrength::Span>("span");

    const int md4 = hashIndexOf("MD4");
    const int sha256 = hashIndexOf("SHA-256");
    const int whirlpool = hashIndexOf("WHIRLPOOL");
    using S = PasswordStrength;

    QTest::newRow("common word") << QStringLiteral("sunshine") << sha256 << 0.0 << 3.0
                                 << "^less than a second$" << S::Hours;
    // Hashed as "??????123": its letters give nothing, though in Cyrillic they would look strong.
    QTest::newRow("cyrillic word and digits") << QStringLiteral("пароль123") << sha256 << 2.0 << 5.0
                                              << "^less than a second$" << S::Hours;
    QTest::newRow("word with digits, slowest function")
        << QStringLiteral("xkcd936") << whirlpool << 9.0 << 12.0
        << "^about \\d+ (seconds|minutes?)$" << S::Hours;
    QTest::newRow("substituted letters, fastest function")
        << QStringLiteral("Tr0ub4dor&3") << md4 << 12.0 << 16.0 << "^about \\d+ (minutes|hours?)$"
        << S::Hours;
    QTest::newRow("eight random characters")
        << QStringLiteral("qH7#vL2p") << sha256 << 14.5 << 17.0 << "^about \\d+ days?$" << S::Days;
    QTest::newRow("nine random characters, slowest function")
        << QStringLiteral("qH7#vL2pX") << whirlpool << 16.5 << 19.0 << "^about \\d+ years?$"
        << S::Years;
    QTest::newRow("four common words") << QStringLiteral("correct horse battery staple") << sha256
                                       << 19.0 << 24.0 << "^centuries$" << S::Centuries;
    QTest::newRow("forty random characters, fastest function")
        << QStringLiteral("6F!p#2Rz@9Lq$4Wm^8Tx&1Nv*5Ks%3Hd(7Yb)0Gj") << md4 << 50.0 << 90.0
        << "^centuries$" << S::Centuries;
}

void TestPasswordStrength::passwords()
{
    QFETCH(QString, masterPassword);
    QFETCH(int, hashIndex);
    QFETCH(double, lowestExponent);
    QFETCH(double, highestExponent);
    QFETCH(QString, duration);
    QFETCH(PasswordStrength::Span, span);

    QVERIFY(HashCatalogue::isValid(hashIndex));
    const PasswordStrength strength = PasswordStrength::estimate(masterPassword);
    const QString exponent = QString::number(strength.log10Guesses());
    QVERIFY2(strength.log10Guesses() >= lowestExponent, qPrintable(exponent));
    QVERIFY2(strength.log10Guesses() <= highestExponent, qPrintable(exponent));

    const double seconds = strength.secondsToFind(hashIndex);
    const QString words = PasswordStrength::durationInWords(seconds);
    QVERIFY2(QRegularExpression(duration).match(words).hasMatch(), qPrintable(words));
    QCOMPARE(PasswordStrength::spanOf(seconds), span);

    const QString sentence = strength.describe(hashIndex);
    QVERIFY2(sentence.contains(QStringLiteral(" finds it in %1 with %2 if ")
                                   .arg(words, HashCatalogue::name(hashIndex))),
        qPrintable(sentence));
}

// The whole sentence, and the rate behind it: 10^12 guesses at the figure for SHA-256.
void TestPasswordStrength::sentence()
{
    const int sha256 = hashIndexOf("SHA-256");
    const PasswordStrength strength(12.0);
    QCOMPARE(strength.secondsToFind(sha256), 1e12 / PasswordStrength::guessesPerSecond(sha256));
    QCOMPARE(strength.describe(sha256),
        QStringLiteral("Strength: about 10^12 guesses; one graphics card finds it in about 45 "
                       "seconds with SHA-256 if one site password leaks"));
    // With no function chosen there is no speed to tell.
    QCOMPARE(strength.describe(-1), QStringLiteral("Strength: about 10^12 guesses"));
    QCOMPARE(
        strength.describe(HashCatalogue::count()), QStringLiteral("Strength: about 10^12 guesses"));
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

void TestPasswordStrength::durationInWords_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("words");
    QTest::addColumn<PasswordStrength::Span>("span");
    using S = PasswordStrength;

    QTest::newRow("nothing") << 0.0 << "less than a second" << S::Hours;
    QTest::newRow("just under a second") << 0.99 << "less than a second" << S::Hours;
    QTest::newRow("one second") << 1.0 << "about 1 second" << S::Hours;
    QTest::newRow("seconds") << 59.4 << "about 59 seconds" << S::Hours;
    // Rounded up to the next unit, never "about 60 seconds".
    QTest::newRow("seconds rounding to a minute") << 59.6 << "about 1 minute" << S::Hours;
    QTest::newRow("minutes") << 150.0 << "about 3 minutes" << S::Hours;
    QTest::newRow("hours") << 5 * 3600.0 << "about 5 hours" << S::Hours;
    QTest::newRow("hours rounding to a day") << 23.6 * 3600 << "about 1 day" << S::Days;
    QTest::newRow("days") << 40 * secondsPerDay << "about 40 days" << S::Days;
    QTest::newRow("days rounding to a year") << 364.6 * secondsPerDay << "about 1 year" << S::Years;
    QTest::newRow("years") << 12.2 * secondsPerYear << "about 12 years" << S::Years;
    QTest::newRow("years rounding to a century")
        << 99.6 * secondsPerYear << "centuries" << S::Centuries;
    QTest::newRow("ages") << 1e60 << "centuries" << S::Centuries;
    QTest::newRow("beyond counting") << qInf() << "centuries" << S::Centuries;
}

void TestPasswordStrength::durationInWords()
{
    QFETCH(double, seconds);
    QFETCH(QString, words);
    QFETCH(PasswordStrength::Span, span);
    QCOMPARE(PasswordStrength::durationInWords(seconds), words);
    QCOMPARE(PasswordStrength::spanOf(seconds), span);
}

void TestPasswordStrength::guessesInWords_data()
{
    QTest::addColumn<double>("exponent");
    QTest::addColumn<QString>("words");

    QTest::newRow("one") << 0.0 << "about 1 guess";
    QTest::newRow("a few") << 1.2 << "about 16 guesses";
    QTest::newRow("just under a thousand") << 2.99 << "about 977 guesses";
    QTest::newRow("a thousand") << 3.0 << "about 10^3 guesses";
    QTest::newRow("rounded down") << 12.4 << "about 10^12 guesses";
    QTest::newRow("rounded up") << 12.6 << "about 10^13 guesses";
    QTest::newRow("huge") << 198.0 << "about 10^198 guesses";
}

void TestPasswordStrength::guessesInWords()
{
    QFETCH(double, exponent);
    QFETCH(QString, words);
    QCOMPARE(PasswordStrength::guessesInWords(exponent), words);
}

QTEST_APPLESS_MAIN(TestPasswordStrength)
#include "tst_passwordstrength.moc"
