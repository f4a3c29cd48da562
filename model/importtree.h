// The tree that an import adds: one string per imported site, nested in its folders, without the
// strings the tree holds already.
#pragma once

#include "model/importedsites.h"
#include "model/treenode.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class ImportTree
{
public:
    ImportTree() = delete;

    struct Result
    {
        // Its children go to the end of the tree's top level.
        std::unique_ptr<TreeNode> root;
        int strings = 0;
        int groups = 0;
        // Sites whose string the tree holds already, and sites the file names twice.
        int inTreeAlready = 0;
        int repeated = 0;
        // Names the strings file cannot hold as they are, and what it holds instead.
        QList<QPair<QString, QString>> renamed;
    };

    // With loginAtHost, a site that the file names with several logins becomes one string
    // "login@host" per login; otherwise its first login stands for all. A login that is not part
    // of the string becomes its note.
    static Result build(const QList<ImportedSites::Site> &sites, const TreeNode &existing,
        bool loginAtHost, int valueCount = 1);
    // Whether the file names any site with several logins.
    static bool hasSeveralLogins(const QList<ImportedSites::Site> &sites);
};
