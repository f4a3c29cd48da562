// Shows the strings of the tree, measuring and painting no more of a text than can be seen.
#pragma once

#include <QStyledItemDelegate>

class StringDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The most code units of a text that the view lays out: far wider than the view, and few
    // enough that a text of megabytes is measured and painted as quickly as a short one.
    static constexpr qsizetype shownLength = 1000;

    // Painting and measuring both take the text from here.
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
