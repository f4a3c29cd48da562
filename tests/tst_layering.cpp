// Guards the line between the layers: nothing under core/ or model/ may include a header of Qt
// Gui or Qt Widgets, nor anything of the program's gui/ folder; nothing under core/ includes
// model/; and Crypto++ stays behind core/, so only core's own sources include it, never a header
// that another layer could include.
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestLayering : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checkerFlagsWidgetIncludes_data();
    void checkerFlagsWidgetIncludes();
    void widgetFreeFolders_data();
    void widgetFreeFolders();
    void coreBelowModel_data();
    void coreBelowModel();
    void checkerFlagsCryptoIncludes_data();
    void checkerFlagsCryptoIncludes();
    void cryptoBehindCore_data();
    void cryptoBehindCore();

private:
    QStringList forbiddenIncludes(const QString &path) const;
    static QStringList includes(const QString &path);
    static QStringList cryptoIncludes(const QString &path);
    static void addSourceRows(const QString &folder, const QStringList &patterns);

    QDir qtHeaders;
};

void TestLayering::initTestCase()
{
    qtHeaders = QDir(QLibraryInfo::path(QLibraryInfo::HeadersPath));
    // Without the headers every include would look harmless.
    QVERIFY2(qtHeaders.exists(QStringLiteral("QtGui/QColor")), qPrintable(qtHeaders.path()));
    QVERIFY(qtHeaders.exists(QStringLiteral("QtWidgets/QWidget")));
}

// Every header the file includes, as written between the brackets or quotes.
QStringList TestLayering::includes(const QString &path)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
        QRegularExpression::MultilineOption);

    QStringList headers;
    const QString text = QString::fromUtf8(readAll(path));
    for (auto match = include.globalMatch(text); match.hasNext();)
        headers.append(match.next().captured(1));
    return headers;
}

// The includes of the file that belong to Qt Gui, Qt Widgets or the program's gui/ folder.
QStringList TestLayering::forbiddenIncludes(const QString &path) const
{
    static const QStringList guiModules {QStringLiteral("QtGui"), QStringLiteral("QtWidgets")};

    QStringList forbidden;
    for (const QString &header : includes(path)) {
        const QString module = header.section(QLatin1Char('/'), 0, 0);
        bool isForbidden = guiModules.contains(module) || module == QLatin1String("gui")
            || header.startsWith(QLatin1String("ui_"));
        // A bare class header such as <QWidget> belongs to the module whose folder holds it.
        for (const QString &guiModule : guiModules)
            isForbidden = isForbidden || qtHeaders.exists(guiModule + QLatin1Char('/') + header);
        if (isForbidden)
            forbidden.append(header);
    }
    return forbidden;
}

void TestLayering::checkerFlagsWidgetIncludes_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("forbidden");

    QTest::newRow("core headers") << QByteArray("#include <QString>\n#include <QMimeData>\n"
                                                "#include <cryptopp/sha.h>\n#include <vector>\n")
                                  << QStringList();
    QTest::newRow("own layers") << QByteArray("#include \"core/derivation.h\"\n"
                                              "#include \"model/treenode.h\"\n")
                                << QStringList();
    QTest::newRow("class headers") << QByteArray("#include <QWidget>\n#include <QColor>\n")
                                   << QStringList {"QWidget", "QColor"};
    QTest::newRow("module paths") << QByteArray("#include <QtGui/QPainter>\n#include <QtWidgets>\n")
                                  << QStringList {"QtGui/QPainter", "QtWidgets"};
    QTest::newRow("spaced directive")
        << QByteArray("  #  include <QClipboard>\n") << QStringList {"QClipboard"};
    QTest::newRow("program's gui")
        << QByteArray("#include \"gui/mainwindow.h\"\n#include \"ui_mainwindow.h\"\n")
        << QStringList {"gui/mainwindow.h", "ui_mainwindow.h"};
}

void TestLayering::checkerFlagsWidgetIncludes()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, forbidden);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("planted.cpp"));
    QVERIFY(writeAll(path, source));
    QCOMPARE(forbiddenIncludes(path), forbidden);
}

// One row for each file under folder of the source tree that matches one of the patterns.
void TestLayering::addSourceRows(const QString &folder, const QStringList &patterns)
{
    const QDir sourceDir(QStringLiteral(VARNIK_SOURCE_DIR));
    QVERIFY2(sourceDir.exists(folder), qPrintable(folder));
    QDirIterator files(
        sourceDir.filePath(folder), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QTest::newRow(qPrintable(sourceDir.relativeFilePath(path))) << path;
    }
}

void TestLayering::widgetFreeFolders_data()
{
    QTest::addColumn<QString>("path");

    for (const QString &folder : {QStringLiteral("core"), QStringLiteral("model")})
        addSourceRows(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")});
}

void TestLayering::widgetFreeFolders()
{
    QFETCH(QString, path);
    const QStringList forbidden = forbiddenIncludes(path);
    QVERIFY2(forbidden.isEmpty(), qPrintable(forbidden.join(QStringLiteral(", "))));
}

void TestLayering::coreBelowModel_data()
{
    QTest::addColumn<QString>("path");
    addSourceRows(QStringLiteral("core"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")});
}

// core/ holds the rules that the tree and its file build on: it knows nothing of them.
void TestLayering::coreBelowModel()
{
    QFETCH(QString, path);
    QStringList upward;
    for (const QString &header : includes(path)) {
        if (header.startsWith(QLatin1String("model/")))
            upward.append(header);
    }
    QVERIFY2(upward.isEmpty(), qPrintable(upward.join(QStringLiteral(", "))));
}

// The includes of the file that belong to Crypto++.
QStringList TestLayering::cryptoIncludes(const QString &path)
{
    QStringList crypto;
    for (const QString &header : includes(path)) {
        if (header.section(QLatin1Char('/'), 0, 0) == QLatin1String("cryptopp"))
            crypto.append(header);
    }
    return crypto;
}

void TestLayering::checkerFlagsCryptoIncludes_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("crypto");

    QTest::newRow("Crypto++ headers")
        << QByteArray("#include <cryptopp/sha.h>\n#include \"cryptopp/secblock.h\"\n")
        << QStringList {"cryptopp/sha.h", "cryptopp/secblock.h"};
    QTest::newRow("spaced directive")
        << QByteArray("  #  include <cryptopp/md5.h>\n") << QStringList {"cryptopp/md5.h"};
    QTest::newRow("a core header and Qt's digest")
        << QByteArray("#include \"core/latin1text.h\"\n#include <QCryptographicHash>\n"
                      "// A comment may name <cryptopp/sha.h>.\n")
        << QStringList();
}

void TestLayering::checkerFlagsCryptoIncludes()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, crypto);

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("planted.h"));
    QVERIFY(writeAll(path, source));
    QCOMPARE(cryptoIncludes(path), crypto);
}

void TestLayering::cryptoBehindCore_data()
{
    QTest::addColumn<QString>("path");

    const QStringList everySource {QStringLiteral("*.h"), QStringLiteral("*.cpp")};
    addSourceRows(QStringLiteral("gui"), everySource);
    addSourceRows(QStringLiteral("model"), everySource);
    // A header of core/ is what the other layers include.
    addSourceRows(QStringLiteral("core"), {QStringLiteral("*.h")});
}

void TestLayering::cryptoBehindCore()
{
    QFETCH(QString, path);
    const QStringList crypto = cryptoIncludes(path);
    QVERIFY2(crypto.isEmpty(), qPrintable(crypto.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
