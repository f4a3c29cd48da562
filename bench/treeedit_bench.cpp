// Times edits of a tree shown fully expanded in a tree view: the program's TreeModel against Qt's
// QStandardItemModel, whose items keep their rows. Prints "edit/OPERATION/MODEL/GROUPS ns" lines,
// the median time per edit over the runs, for bench/run.sh.
//   treeedit_bench [RUNS]
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int childrenPerGroup = 3;
constexpr int removals = 100;
constexpr int insertions = 50;
constexpr int changes = 50;

QString groupText(int group)
{
    return QStringLiteral("group %1").arg(group);
}

std::unique_ptr<QAbstractItemModel> makeTreeModel(int groups)
{
    QString text;
    for (int group = 0; group < groups; ++group) {
        text += groupText(group) + u'\n';
        for (int child = 0; child < childrenPerGroup; ++child)
            text += QStringLiteral("    site %1\n").arg(child);
    }
    return std::make_unique<TreeModel>(
        QStringList {QStringLiteral("Strings")}, StringsFile::parse(text));
}

std::unique_ptr<QAbstractItemModel> makeStandardModel(int groups)
{
    auto model = std::make_unique<QStandardItemModel>();
    QStandardItem *root = model->invisibleRootItem();
    for (int group = 0; group < groups; ++group) {
        auto *item = new QStandardItem(groupText(group));
        for (int child = 0; child < childrenPerGroup; ++child)
            item->appendRow(new QStandardItem(QStringLiteral("site %1").arg(child)));
        root->appendRow(item);
    }
    return model;
}

struct EditTimes
{
    double remove = 0;
    double insert = 0;
    double setData = 0;
};

// The nanoseconds per edit of each kind, on a view that shows every row. Only the model calls
// are timed, with the view's answers to their signals; the view lays its rows out again later,
// on the next turn of the event loop, alike for both models.
EditTimes timeEdits(QAbstractItemModel *model)
{
    QTreeView view;
    view.setHeaderHidden(true);
    view.setUniformRowHeights(true);
    view.resize(400, 300);
    view.setModel(model);
    // Every row becomes a persistent index, leaves too, as in the program's expanded tree.
    view.expandAll();
    view.show();
    QCoreApplication::processEvents();
    // A moving current row makes the view lay itself out again at once, whichever the model.
    view.selectionModel()->clearCurrentIndex();

    EditTimes times;
    QElapsedTimer timer;
    timer.start();
    for (int edit = 0; edit < removals; ++edit)
        model->removeRows(0, 1);
    times.remove = double(timer.nsecsElapsed()) / removals;

    const QModelIndex lastGroup = model->index(model->rowCount() - 1, 0);
    timer.restart();
    for (int edit = 0; edit < insertions; ++edit)
        model->insertRows(0, 1, lastGroup);
    times.insert = double(timer.nsecsElapsed()) / insertions;

    timer.restart();
    for (int edit = 0; edit < changes; ++edit)
        model->setData(model->index(edit, 0), QStringLiteral("changed %1").arg(edit));
    times.setData = double(timer.nsecsElapsed()) / changes;
    QCoreApplication::processEvents();
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int runs = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 5;

    std::map<QString, std::vector<double>> figures;
    const auto record = [&](const char *model, int groups, const EditTimes &times) {
        const QString suffix = QStringLiteral("/%1/%2").arg(QLatin1String(model)).arg(groups);
        figures[QStringLiteral("edit/remove") + suffix].push_back(times.remove);
        figures[QStringLiteral("edit/insert") + suffix].push_back(times.insert);
        figures[QStringLiteral("edit/setData") + suffix].push_back(times.setData);
    };
    for (int run = 0; run < runs; ++run) {
        for (const int groups : {5000, 10000, 20000}) {
            // The two models take turns at going first, so that a busy spell hits both alike.
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn + run) % 2 == 0) {
                    const auto model = makeTreeModel(groups);
                    record("tree", groups, timeEdits(model.get()));
                } else {
                    const auto model = makeStandardModel(groups);
                    record("standard", groups, timeEdits(model.get()));
                }
            }
        }
    }
    for (const auto &[name, values] : figures)
        std::printf("%s %.0f\n", qPrintable(name), median(values));
    return 0;
}
