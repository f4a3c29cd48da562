// A key typed into the find field over 10,000 strings: the program's field, which filters its
// tree, expands what it shows and makes the first match current, against stock Qt's
// QSortFilterProxyModel with recursive filtering over a QStandardItemModel of the same strings,
// whose view is expanded alike. Both views show a window's tree and paint after each key.
#include "generatedstrings.h"
#include "gui/findfield.h"
#include "gui/findproxymodel.h"
#include "gui/treeselection.h"
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int stringCount = 10000;

// Typed over and over from "s": "st", "ste", "stea", "steam", and back to "s" with Backspace,
// so that each key changes the find and the text is never empty.
const QList<QKeyEvent *> &keyCycle()
{
    static const QList<QKeyEvent *> keys = [] {
        QList<QKeyEvent *> cycle;
        for (const char character : {'t', 'e', 'a', 'm'}) {
            cycle << new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (character - 'a'), Qt::NoModifier,
                QString(QLatin1Char(character)));
        }
        for (int i = 0; i < 4; ++i)
            cycle << new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        return cycle;
    }();
    return keys;
}

QString stringsText()
{
    return StringsFile::decode(GeneratedStrings::file(stringCount));
}

// The same tree in stock Qt's item model.
std::unique_ptr<QStandardItemModel> standardModel(const TreeModel &tree)
{
    auto model = std::make_unique<QStandardItemModel>();
    const std::function<void(const QModelIndex &, QStandardItem *)> copy
        = [&](const QModelIndex &parent, QStandardItem *item) {
              for (int row = 0; row < tree.rowCount(parent); ++row) {
                  const QModelIndex index = tree.index(row, 0, parent);
                  auto *child = new QStandardItem(index.data().toString());
                  item->appendRow(child);
                  copy(index, child);
              }
          };
    copy(QModelIndex(), model->invisibleRootItem());
    return model;
}

void typeKeys(benchmark::State &state, QLineEdit *field, QTreeView *view)
{
    field->setText(QStringLiteral("s"));
    QApplication::processEvents();
    const QList<QKeyEvent *> &keys = keyCycle();
    qsizetype next = 0;
    for (auto _ : state) {
        QApplication::sendEvent(field, keys[next]);
        next = (next + 1) % keys.size();
        view->viewport()->repaint();
    }
    if (field->text() != QStringLiteral("s") && !QStringLiteral("steam").startsWith(field->text()))
        state.SkipWithError("the keys did not reach the field");
}

void programFind(benchmark::State &state)
{
    TreeModel model(QStringList {QStringLiteral("Strings")}, StringsFile::parse(stringsText()));
    QTreeView view;
    view.resize(319, 205);
    view.setHeaderHidden(true);
    // As the window has it: the find filter stays under the view, and find changes its text.
    FindProxyModel proxy;
    proxy.setSourceModel(&model);
    view.setModel(&proxy);
    TreeSelection selection(&model, &view);
    FindField field(&selection, &view, &proxy);
    view.show();
    field.openFind(QStringLiteral("s"));
    typeKeys(state, &field, &view);
}

void stockFind(benchmark::State &state)
{
    const TreeModel tree(
        QStringList {QStringLiteral("Strings")}, StringsFile::parse(stringsText()));
    const std::unique_ptr<QStandardItemModel> model = standardModel(tree);
    QSortFilterProxyModel proxy;
    proxy.setRecursiveFilteringEnabled(true);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.setSourceModel(model.get());
    QTreeView view;
    view.resize(319, 205);
    view.setHeaderHidden(true);
    view.setModel(&proxy);
    QLineEdit field(&view);
    QObject::connect(&field, &QLineEdit::textChanged, &view, [&](const QString &text) {
        proxy.setFilterFixedString(text);
        view.expandAll();
    });
    view.show();
    typeKeys(state, &field, &view);
}

} // namespace

int main(int argc, char *argv[])
{
    // Widgets need a display; none is needed for the figures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::RegisterBenchmark("FindKey/stock", stockFind);
    benchmark::RegisterBenchmark("FindKey/program", programFind);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
