// A copied password as the clipboard holds it, overwritten when the clipboard lets go of it.
#include "gui/secretmimedata.h"

#include "core/textwipe.h"

namespace {
const QString plainText = QStringLiteral("text/plain");
} // namespace

SecretMimeData::SecretMimeData(const QString &text)
    : text(text)
{
}

// The copy commands hand over the one buffer that holds the text, and what Qt asks for it gets a
// share of it; a buffer still shared elsewhere is left to its other holder.
SecretMimeData::~SecretMimeData()
{
    TextWipe::wipe(text);
}

bool SecretMimeData::hasFormat(const QString &mimeType) const
{
    return mimeType == plainText || QMimeData::hasFormat(mimeType);
}

QStringList SecretMimeData::formats() const
{
    return QStringList {plainText} + QMimeData::formats();
}

QVariant SecretMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType == plainText)
        return text;
    return QMimeData::retrieveData(mimeType, type);
}
