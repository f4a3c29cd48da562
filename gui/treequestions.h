// The questions a move or a paste in the tree asks before it changes anything.
#pragma once

class QString;
class QWidget;

class TreeQuestions
{
public:
    enum class Move { KeepPasswords, MoveAnyway, Cancel };
    enum class Lines { SeparateStrings, OneString, Cancel };

    // A move would change the passwords of changed strings, name among them: keep them by giving
    // name the settings it goes by now (the default), move anyway, or cancel.
    static Move askAboutPasswords(QWidget *parent, const QString &name, int changed);
    // An editor holds lineCount lines: a string for each (the default), one string of them all,
    // or neither.
    static Lines askAboutLines(QWidget *parent, int lineCount);
    // A group cannot go into itself or below itself.
    static void refuseMoveIntoItself(QWidget *parent, const QString &name);
};
