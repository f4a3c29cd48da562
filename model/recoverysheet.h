// The recovery sheet: the tree of public strings with notes and own settings, the settings in
// words, and how a password is made, precisely enough to make one again without Varnik. It holds
// no secret; the worked example's master password is made up.
#pragma once

#include "core/charactersetselection.h"

#include <QDate>
#include <QString>

class TreeNode;

class RecoverySheet
{
public:
    RecoverySheet() = delete;

    struct Contents
    {
        const TreeNode *root = nullptr;
        int hashIndex = 0;
        CharacterSetSelection selection;
        QDate date;
    };

    // The worked example's inputs.
    static const QString examplePublicString;
    static const QString exampleMasterPassword;

    // The sheet as HTML that QTextDocument lays out: the first page says how a password is made,
    // the tree starts on the next.
    static QString html(const Contents &contents);

    // The character set of a selection in words, for example "the groups lower-case letters and
    // digits".
    static QString characterSetInWords(const CharacterSetSelection &selection);
    // Units as their codes in hexadecimal, two or four digits each, separated by spaces.
    static QString codesOf(const QString &text);
};
