// A copied password as the clipboard holds it: plain text that is overwritten, not just freed,
// when the clipboard lets go of it, whether this program or another one took the clipboard.
#pragma once

#include <QMimeData>

class SecretMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit SecretMimeData(const QString &text);
    ~SecretMimeData() override;

    bool hasFormat(const QString &mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    // Kept here rather than in QMimeData's own store, which frees it as it is.
    QString text;
};
