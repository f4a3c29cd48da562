// Guards the line between the layers: nothing under core/ or model/ may include a header of Qt
// Gui or Qt Widgets, nor anything of the program's gui/ folder.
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

private:
    QStringList forbiddenIncludes(const QString &path) const;

    QDir qtHeaders;
};

void TestLayering::initTestCase()
{
    qtHeaders = QDir(QLibraryInfo::path(QLibraryInfo::HeadersPath));
    // Without the headers every include would look harmless.
    QVERIFY2(qtHeaders.exists(QStringLiteral("QtGui/QColor")), qPrintable(qtHeaders.path()));
    QVERIFY(qtHeaders.exists(QStringLiteral("QtWidgets/QWidget")));
}

// The includes of the file that belong to Qt Gui, Qt Widgets or the program's gui/ folder.
QStringList TestLayering::forbiddenIncludes(const QString &path) const
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
        QRegularExpression::MultilineOption);
    static const QStringList guiModules {QStringLiteral("QtGui"), QStringLiteral("QtWidgets")};

    QStringList forbidden;
    const QString text = QString::fromUtf8(readAll(path));
    for (auto match = include.globalMatch(text); match.hasNext();) {
        const QString header = match.next().captured(1);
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

void TestLayering::widgetFreeFolders_data()
{
    QTest::addColumn<QString>("path");

    const QDir sourceDir(QStringLiteral(VARNIK_SOURCE_DIR));
    for (const QString &folder : {QStringLiteral("core"), QStringLiteral("model")}) {
        QVERIFY2(sourceDir.exists(folder), qPrintable(folder));
        QDirIterator files(sourceDir.filePath(folder),
            {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QTest::newRow(qPrintable(sourceDir.relativeFilePath(path))) << path;
        }
    }
}

void TestLayering::widgetFreeFolders()
{
    QFETCH(QString, path);
    const QStringList forbidden = forbiddenIncludes(path);
    QVERIFY2(forbidden.isEmpty(), qPrintable(forbidden.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
