// Pins the master password's fingerprint: users learn their picture, so it may never move.
#include "core/passwordfingerprint.h"

#include <QSet>
#include <QTest>

#include <initializer_list>

namespace {

// Builds text from raw UTF-16 code units, so that a lone surrogate can be written.
QString units(std::initializer_list<char16_t> codeUnits)
{
    return QString(reinterpret_cast<const QChar *>(codeUnits.begin()),
        static_cast<qsizetype>(codeUnits.size()));
}

} // namespace

class TestPasswordFingerprint : public QObject
{
    Q_OBJECT

private slots:
    void knownAnswers_data();
    void knownAnswers();
    void symbolsInWords_data();
    void symbolsInWords();
    void wordsAreUnambiguous();
};

// Worked out apart from the program: the first six bytes of SHA-256 over the label
// "Varnik master password fingerprint 1", its terminating NUL and the password's Latin-1 bytes,
// with "?" for each code unit above U+00FF. ASCII passwords show what they did when the
// fingerprint was taken over UTF-8.
void TestPasswordFingerprint::knownAnswers_data()
{
    QTest::addColumn<QString>("masterPassword");
    QTest::addColumn<QString>("words");

    QTest::newRow("ascii") << QStringLiteral("correct horse battery staple")
                           << QStringLiteral("yellow square, green circle, black heart");
    QTest::newRow("ascii, last letter missing")
        << QStringLiteral("correct horse battery stapl")
        << QStringLiteral("yellow triangle, blue triangle, blue square");
    QTest::newRow("ascii, one letter in capitals") << QStringLiteral(
        "correct horse battery stapLe") << QStringLiteral("red diamond, green moon, blue square");
    QTest::newRow("latin-1, one byte a letter") << QStringLiteral(
        "Grüße, señor!") << QStringLiteral("sky blue star, pink star, green cross");
    // The derivation hashes "ß" and "ss" apart, and so does the fingerprint.
    QTest::newRow("latin-1 spelt out") << QStringLiteral("Grüsse, señor!")
                                       << QStringLiteral("yellow moon, green star, blue cross");
    // Cyrillic, Chinese and a key emoji, which takes a surrogate pair: the derivation reads each
    // of their ten code units as "?", and so does the fingerprint.
    QTest::newRow("above U+00FF") << QStringLiteral("пароль密码\U0001F511")
                                  << QStringLiteral("orange star, green heart, sky blue circle");
    QTest::newRow("above U+00FF, other characters") << QStringLiteral(
        "ключик谢谢\U0001F512") << QStringLiteral("orange star, green heart, sky blue circle");
    QTest::newRow("above U+00FF, as it is hashed") << QStringLiteral(
        "??????????") << QStringLiteral("orange star, green heart, sky blue circle");
    QTest::newRow("cyrillic and digits") << QStringLiteral(
        "пароль123") << QStringLiteral("yellow circle, orange cross, orange square");
    QTest::newRow("cyrillic and digits, as hashed") << QStringLiteral(
        "??????123") << QStringLiteral("yellow circle, orange cross, orange square");
    QTest::newRow("one letter") << QStringLiteral("a")
                                << QStringLiteral("blue triangle, black square, blue triangle");
    QTest::newRow("long") << QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz").repeated(8)
                          << QStringLiteral("blue cross, yellow triangle, black diamond");
    // A lone surrogate is a unit above U+00FF like any other.
    QTest::newRow("lone surrogate")
        << units({u'a', 0xd800}) << QStringLiteral("orange star, orange circle, sky blue square");
    QTest::newRow("lone surrogate, as hashed")
        << QStringLiteral("a?") << QStringLiteral("orange star, orange circle, sky blue square");
}

void TestPasswordFingerprint::knownAnswers()
{
    QFETCH(QString, masterPassword);
    QFETCH(QString, words);
    QCOMPARE(PasswordFingerprint::describe(PasswordFingerprint::of(masterPassword)), words);
}

void TestPasswordFingerprint::symbolsInWords_data()
{
    using F = PasswordFingerprint;
    QTest::addColumn<F::Symbols>("symbols");
    QTest::addColumn<QString>("words");

    QTest::newRow("three kinds") << F::Symbols {{{F::Circle, F::Blue}, {F::Star, F::Orange},
        {F::Square, F::Green}}} << QStringLiteral("blue circle, orange star, green square");
    QTest::newRow("first of each")
        << F::Symbols {{{F::Circle, F::Black}, {F::Square, F::Orange}, {F::Triangle, F::SkyBlue}}}
        << QStringLiteral("black circle, orange square, sky blue triangle");
    QTest::newRow("last of each") << F::Symbols {{{F::Diamond, F::Yellow}, {F::Cross, F::Red},
        {F::Moon, F::Pink}}} << QStringLiteral("yellow diamond, red cross, pink moon");
    QTest::newRow("repeats") << F::Symbols {{{F::Heart, F::Green}, {F::Heart, F::Green},
        {F::Heart, F::Green}}}
                             << QStringLiteral("green heart, green heart, green heart");
}

void TestPasswordFingerprint::symbolsInWords()
{
    QFETCH(PasswordFingerprint::Symbols, symbols);
    QFETCH(QString, words);
    QCOMPARE(PasswordFingerprint::describe(symbols), words);
}

// A listener tells the symbols apart by their words alone.
void TestPasswordFingerprint::wordsAreUnambiguous()
{
    QSet<QString> shapes;
    for (int shape = 0; shape < PasswordFingerprint::shapeCount; ++shape)
        shapes.insert(PasswordFingerprint::shapeName(PasswordFingerprint::Shape(shape)));
    QSet<QString> colours;
    QSet<unsigned int> values;
    for (int colour = 0; colour < PasswordFingerprint::colourCount; ++colour) {
        colours.insert(PasswordFingerprint::colourName(PasswordFingerprint::Colour(colour)));
        values.insert(PasswordFingerprint::colourValue(PasswordFingerprint::Colour(colour)));
    }
    QCOMPARE(shapes.size(), PasswordFingerprint::shapeCount);
    QCOMPARE(colours.size(), PasswordFingerprint::colourCount);
    QCOMPARE(values.size(), PasswordFingerprint::colourCount);
    // No word is both a colour and a shape.
    QVERIFY(!colours.intersects(shapes));
}

QTEST_APPLESS_MAIN(TestPasswordFingerprint)
#include "tst_passwordfingerprint.moc"
