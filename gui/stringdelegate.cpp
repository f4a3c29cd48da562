// Shows the strings of the tree, measuring and painting no more of a text than can be seen.
#include "gui/stringdelegate.h"

// Only what is shown is cut: the model's text, and what is edited, derived and saved from it,
// stay whole. The base class goes through the whole text, so a long one is cut first.
QString StringDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    if (value.metaType() != QMetaType::fromType<QString>())
        return QStyledItemDelegate::displayText(value, locale);
    const QString text = value.toString();
    if (text.size() <= shownLength)
        return QStyledItemDelegate::displayText(text, locale);
    qsizetype length = shownLength;
    // A surrogate pair is kept whole or left out.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return QStyledItemDelegate::displayText(text.left(length), locale) + QChar(0x2026);
}
