// Every text of both fixed-size forms fits its widget, in whatever fonts the machine has and after
// a platform theme changes the application font. fontconfig reads its configuration once per
// process, so each font case runs this executable again as a child with its own configuration.
#include "gui/applicationfont.h"
#include "gui/charactersetsettings.h"
#include "gui/findfield.h"
#include "gui/mainwindow.h"
#include "modalwatcher.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeView>

#include <cstdio>
#include <cstring>

namespace {

const char measureArgument[] = "--measure-forms";

// What a platform theme such as qt6ct sets once the program runs.
QFont themeFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    return font;
}

QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// One text as its widget draws it: the room it is given and the room it needs.
struct PlacedText
{
    const QWidget *widget;
    QString text;
    QRect room;
    QSize needed;
    Qt::Alignment alignment;
};

PlacedText buttonText(
    const QAbstractButton *button, QStyle::SubElement contents, Qt::Alignment alignment)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return {button, button->text(), button->style()->subElementRect(contents, &option, button),
        button->fontMetrics().size(Qt::TextShowMnemonic, button->text()), alignment};
}

QList<PlacedText> textsOf(const QWidget *widget)
{
    const Qt::Alignment leftAligned = Qt::AlignLeft | Qt::AlignVCenter;
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        // The label's own size hint is the room its text takes, rich text included.
        const QRect room = label->contentsRect();
        const QSize frame = label->size() - room.size();
        return {{label, label->text(), room, label->sizeHint() - frame, label->alignment()}};
    }
    if (const auto *button = qobject_cast<const QPushButton *>(widget))
        return {buttonText(button, QStyle::SE_PushButtonContents, Qt::AlignCenter)};
    if (const auto *box = qobject_cast<const QCheckBox *>(widget))
        return {buttonText(box, QStyle::SE_CheckBoxContents, leftAligned)};
    if (const auto *radio = qobject_cast<const QRadioButton *>(widget))
        return {buttonText(radio, QStyle::SE_RadioButtonContents, leftAligned)};
    if (const auto *group = qobject_cast<const QGroupBox *>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = group->style()->subControlRect(
            QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The style places the title where it wants; it must still lie inside the box.
        return {{group, group->title(), group->rect().intersected(label),
            group->fontMetrics().size(Qt::TextShowMnemonic, group->title()), group->alignment()}};
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.subControls = QStyle::SC_All;
        const QRect field = combo->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        QList<PlacedText> items;
        for (int item = 0; item < combo->count(); ++item) {
            const QString text = combo->itemText(item);
            items.append({combo, text, field, combo->fontMetrics().size(0, text), leftAligned});
        }
        return items;
    }
    return {};
}

// Where a text lands in its widget's parent.
QRect placedInParent(const PlacedText &placed)
{
    return QStyle::alignedRect(
        placed.widget->layoutDirection(), placed.alignment, placed.needed, placed.room)
        .translated(placed.widget->pos());
}

// What a text must stay clear of: a label is transparent around its text, any other widget
// covers its whole rectangle.
QList<QRect> coveredBy(const QWidget *widget)
{
    if (!qobject_cast<const QLabel *>(widget))
        return {widget->geometry()};
    QList<QRect> covered;
    for (const PlacedText &placed : textsOf(widget))
        covered.append(placedInParent(placed));
    return covered;
}

QString plainText(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Every text that does not fit: wider or taller than its room, past the edge of its parent, or
// under a neighbour.
QStringList clippedTexts(const QWidget *window)
{
    QStringList problems;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        const QList<PlacedText> texts = textsOf(widget);
        // Both windows are shown whole, so a text that is not is a form that was not measured.
        if (!widget->isVisible()) {
            if (!texts.isEmpty())
                problems << QStringLiteral("%1 is not shown").arg(nameOf(widget));
            continue;
        }
        for (const PlacedText &placed : texts) {
            if (placed.text.isEmpty())
                continue;
            const QFontInfo font(widget->font());
            const QString where = QStringLiteral("%1 \"%2\" in %3 %4 pt")
                                      .arg(nameOf(widget), plainText(placed.text), font.family())
                                      .arg(font.pointSizeF());
            if (placed.needed.width() > placed.room.width()
                || placed.needed.height() > placed.room.height()) {
                problems << QStringLiteral("%1 needs %2x%3 px, has %4x%5")
                                .arg(where)
                                .arg(placed.needed.width())
                                .arg(placed.needed.height())
                                .arg(placed.room.width())
                                .arg(placed.room.height());
                continue;
            }
            const QWidget *parent = widget->parentWidget();
            const QRect text = placedInParent(placed);
            if (!parent->rect().contains(text)) {
                problems
                    << QStringLiteral("%1 runs past the edge of %2").arg(where, nameOf(parent));
                continue;
            }
            for (const QWidget *neighbour :
                parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (neighbour == widget || !neighbour->isVisible() || neighbour->isWindow())
                    continue;
                for (const QRect &covered : coveredBy(neighbour)) {
                    if (covered.intersects(text)) {
                        problems
                            << QStringLiteral("%1 runs under %2").arg(where, nameOf(neighbour));
                        break;
                    }
                }
            }
        }
    }
    return problems;
}

// The child: both windows as the program shows them, with the widest texts they show in use.
int measureForms(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const bool changeFont = argc > 3 && std::strcmp(argv[3], "theme") == 0;
    const QString data = QFile::decodeName(argv[2]);
    // A weak and the strongest password, for the widest texts of the strength line.
    QFile strings(data + QStringLiteral("/varnikstrings.txt"));
    if (!strings.open(QIODevice::WriteOnly)
        || strings.write("pin\t\xa7\xa7varnik hash=SHA-256 mode=grouped groups=0010000 length=6 "
                         "set=\nwide\t\xa7\xa7varnik hash=SHA-512 mode=hex groups=1111111 "
                         "length=none set=\n")
            < 0) {
        std::puts("the strings file was not written");
        return 2;
    }
    strings.close();
    MainWindow window(data, nullptr);
    window.show();
    auto *dialog = window.characterSetDialog();
    dialog->show();
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowExposed(dialog)) {
        std::puts("the windows were not shown");
        return 2;
    }
    window.findChild<QLineEdit *>(QStringLiteral("qlePassword"))->setText(QStringLiteral("m"));
    auto *tree = window.findChild<QTreeView *>(QStringLiteral("qtwStrings"));
    auto *display = window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"));
    if (changeFont) {
        QApplication::setFont(themeFont());
        QCoreApplication::processEvents();
    }
    QStringList problems;
    for (int row = 0; row < tree->model()->rowCount(); ++row) {
        tree->setCurrentIndex(tree->model()->index(row, 0));
        window.findChild<QPushButton *>(QStringLiteral("qpbMakeVarnik"))->click();
        // The longest password, all selected: a three-digit count.
        display->setPlainText(QString(128, QLatin1Char('W')));
        display->selectAll();
        // The find field open on a text that nothing matches, so that it says so.
        window.findChild<FindField *>()->openFind(QStringLiteral("no such site"));
        QCoreApplication::processEvents();
        for (const QString &problem : clippedTexts(&window)) {
            if (!problems.contains(problem))
                problems << problem;
        }
    }
    for (const QString &problem : problems)
        std::puts(qPrintable(problem));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

class TestFormFit : public QObject
{
    Q_OBJECT

private slots:
    void textsFit_data();
    void textsFit();
    void messageBoxesFollowTheUsersFont();
};

void TestFormFit::textsFit_data()
{
    // The folders that hold the only fonts of a case, as Debian installs them; none for the
    // machine's own configuration.
    QTest::addColumn<QStringList>("fontFolders");
    QTest::addColumn<QString>("package");
    QTest::addColumn<bool>("themeChangesFont");

    const QString fonts = QStringLiteral("/usr/share/fonts/truetype/");
    QTest::newRow("machine defaults") << QStringList() << QString() << false;
    QTest::newRow("DejaVu only") << QStringList {fonts + QStringLiteral("dejavu")}
                                 << QStringLiteral("fonts-dejavu-core") << false;
    QTest::newRow("FreeFont only") << QStringList {fonts + QStringLiteral("freefont")}
                                   << QStringLiteral("fonts-freefont-ttf") << false;
    QTest::newRow("theme sets 12 pt DejaVu Sans after start")
        << QStringList() << QStringLiteral("fonts-dejavu-core") << true;
}

void TestFormFit::textsFit()
{
    QFETCH(QStringList, fontFolders);
    QFETCH(QString, package);
    QFETCH(bool, themeChangesFont);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!fontFolders.isEmpty()) {
        // The system's rules (aliases, hinting) with only this case's fonts, and a cache of its
        // own.
        QString configuration = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n");
        for (const QString &folder : std::as_const(fontFolders)) {
            if (!QDir(folder).exists())
                QSKIP(qPrintable(folder + QStringLiteral(" is missing; install ") + package));
            configuration += QStringLiteral("<dir>%1</dir>\n").arg(folder.toHtmlEscaped());
        }
        configuration
            += QStringLiteral("<cachedir>%1</cachedir>\n"
                              "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                              "</fontconfig>\n")
                   .arg(dir.filePath(QStringLiteral("cache")).toHtmlEscaped());
        QFile file(dir.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(configuration.toUtf8()) > 0);
        file.close();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), file.fileName());
    } else if (!package.isEmpty() && QFontInfo(themeFont()).family() != themeFont().family()) {
        QSKIP(qPrintable(themeFont().family() + QStringLiteral(" is missing; install ") + package));
    }
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        {QLatin1String(measureArgument), data,
            themeChangesFont ? QStringLiteral("theme") : QStringLiteral("own")});
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    const QStringList clipped = QString::fromLocal8Bit(child.readAllStandardOutput())
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &text : clipped)
        qWarning().noquote() << text;
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
        qPrintable(QStringLiteral("exit code %1: %2 texts do not fit (listed above)")
                       .arg(child.exitCode())
                       .arg(clipped.size())));
}

// The forms keep their own font through a theme's change, while a message box, which lays itself
// out, takes the font the user chose.
void TestFormFit::messageBoxesFollowTheUsersFont()
{
    const QFont userFont = QApplication::font();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindow window(dir.path(), nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setFont(themeFont());

    QFont boxFont;
    ModalWatcher watcher([&boxFont](QWidget *box) {
        boxFont = box->font();
        static_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    window.findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
    QApplication::setFont(userFont);

    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(boxFont.family(), themeFont().family());
    QCOMPARE(boxFont.pointSize(), themeFont().pointSize());
    const QFont form = ApplicationFont::font();
    for (const QWidget *own :
        {static_cast<QWidget *>(&window), static_cast<QWidget *>(window.characterSetDialog())}) {
        QCOMPARE(own->font().family(), form.family());
        QCOMPARE(own->font().pointSizeF(), form.pointSizeF());
    }
    // The display keeps its fixed-width face in the forms' size.
    const QFont display
        = window.findChild<QPlainTextEdit *>(QStringLiteral("qteVarnikPassword"))->font();
    QCOMPARE(display.family(), QStringLiteral("Terminal"));
    QCOMPARE(display.styleHint(), QFont::TypeWriter);
    QCOMPARE(display.pointSizeF(), form.pointSizeF());
}

int main(int argc, char *argv[])
{
    if (argc > 2 && std::strcmp(argv[1], measureArgument) == 0)
        return measureForms(argc, argv);
    QApplication application(argc, argv);
    TestFormFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formfit.moc"
