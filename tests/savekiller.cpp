// Test helper: loads a strings file and saves two changed trees into it in turn, without end, until
// the test kills it. Usage: savekiller FILE. It prints "ready" once the file has been read and
// "saved" after each save. With a second file, savekiller FILE TEXT reads FILE, saves the tree
// of the strings in TEXT over it once, as the program's Save Strings does, and exits with 0
// when that save succeeded.
#include "model/stringsfile.h"
#include "model/treemodel.h"

#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3)
        return 2;
    const QString path = QFile::decodeName(argv[1]);
    if (argc == 3) {
        FileSnapshot snapshot = StringsFile::read(path).snapshot;
        QFile text(QFile::decodeName(argv[2]));
        if (!text.open(QIODevice::ReadOnly))
            return 2;
        const auto root = StringsFile::parse(StringsFile::decode(text.readAll()));
        return StringsFile::save(path, *root, &snapshot) ? 0 : 1;
    }
    TreeModel model(QStringList {QStringLiteral("Strings")}, StringsFile::read(path).root);

    std::puts("ready");
    std::fflush(stdout);

    const auto save = [&model, &path] {
        if (!StringsFile::save(path, model.rootNode()))
            return false;
        std::puts("saved");
        std::fflush(stdout);
        return true;
    };
    // One tree has a node "first" in front, the other a node "last" at the end.
    for (;;) {
        model.insertRows(0, 1);
        model.setData(model.index(0, 0), QStringLiteral("first"));
        if (!save())
            return 1;
        model.removeRows(0, 1);

        const int end = model.rowCount();
        model.insertRows(end, 1);
        model.setData(model.index(end, 0), QStringLiteral("last"));
        if (!save())
            return 1;
        model.removeRows(end, 1);
    }
}
