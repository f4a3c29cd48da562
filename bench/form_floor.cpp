// A second floor of the start-up under a real window system: a window with the kinds of widgets
// the program's window has (a menu bar, a label, a masked line edit, a button and a tree view),
// built from stock Qt alone. Given a strings file, it reads the file into Qt's own
// QStandardItemModel, one item per line under the last line less indented, and sizes the
// column to its contents before the window is shown, as the program does. It shows what Qt
// itself spends on such a window, beside the bare window's floor.
//   form_floor [STRINGS_FILE]
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringTokenizer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool readInto(QStandardItemModel *model, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromLatin1(file.readAll());
    // The items of the lines above, one per indentation level, the invisible root first.
    std::vector<QStandardItem *> parents {model->invisibleRootItem()};
    for (const QStringView line : QStringTokenizer(text, u'\n')) {
        const QStringView value = line.trimmed();
        if (value.isEmpty())
            continue;
        const auto level = std::size_t(value.data() - line.data()) / 4;
        parents.resize(std::min(parents.size(), level + 1));
        auto *item = new QStandardItem(value.toString());
        parents.back()->appendRow(item);
        parents.push_back(item);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Strings"))->addAction(QStringLiteral("Save"));
    window.menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));

    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Password:")));
    auto *password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    layout->addWidget(password);
    layout->addWidget(new QPushButton(QStringLiteral("Make Varnik")));
    auto *tree = new QTreeView;
    auto *model = new QStandardItemModel(tree);
    model->setHorizontalHeaderLabels({QStringLiteral("Strings")});
    if (argc > 1 && !readInto(model, QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "form_floor: cannot read %s\n", argv[1]);
        return 1;
    }
    tree->setModel(model);
    tree->resizeColumnToContents(0);
    layout->addWidget(tree);
    window.setCentralWidget(form);

    window.show();
    return application.exec();
}
