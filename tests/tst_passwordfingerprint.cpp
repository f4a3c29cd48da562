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
// "Varnik master password fingerprint 1", its terminating NUL and the password's UTF-8 bytes.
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
    QTest::newRow("latin-1") << QStringLiteral("Grüße, señor!")
                             << QStringLiteral("sky blue heart, orange square, green star");
    // The derivation hashes both the same way up to "ß"; the fingerprint sees what was typed.
    QTest::newRow("latin-1 spelt out") << QStringLiteral(
        "Grüsse, señor!") << QStringLiteral("sky blue circle, red star, yellow square");
    // Cyrillic, Chinese and a key emoji, which takes a surrogate pair: none of them is Latin-1,
    // so the derivation would hash all three alike as "?".
    QTest::newRow("above U+00FF") << QStringLiteral("пароль密码\U0001F511")
                                  << QStringLiteral("red circle, orange triangle, blue moon");
    QTest::newRow("above U+00FF, another emoji") << QStringLiteral(
        "пароль密码\U0001F512") << QStringLiteral("yellow square, pink star, green square");
    QTest::newRow("one letter") << QStringLiteral("a")
                                << QStringLiteral("blue triangle, black square, blue triangle");
    QTest::newRow("long") << QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz").repeated(8)
                          << QStringLiteral("blue cross, yellow triangle, black diamond");
    // A lone surrogate cannot be encoded; it is hashed as U+FFFD, the replacement character.
    QTest::newRow("lone surrogate")
        << units({u'a', 0xd800}) << QStringLiteral("black star, black triangle, yellow triangle");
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
