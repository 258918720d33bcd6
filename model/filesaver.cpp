#include "filesaver.h"

#include <QFileInfo>
#include <QSaveFile>

QString FileSaver::refusal(const QString &path)
{
    if (path.isEmpty())
        return tr("File path is empty");
    // exists() and isFile() follow links, so a link to a device is refused as well.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return tr("%1 is not a regular file (a device, pipe or folder); it was left "
                  "untouched")
            .arg(path);
    return QString();
}

bool FileSaver::canSave(const QString &path, QString *error)
{
    const QString refused = refusal(path);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) {
        if (error)
            *error = tr("Cannot open file for writing: %1").arg(probe.errorString());
        return false;
    }
    // Dropping the probe removes the file it made; the target was never touched.
    probe.cancelWriting();
    return true;
}

bool FileSaver::save(const QString &path, const QByteArray &data, QString *error)
{
    const auto failed = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QString refused = refusal(path);
    if (!refused.isEmpty())
        return failed(refused);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(tr("Cannot open file for writing: %1").arg(file.errorString()));
    if (file.write(data) != data.size())
        return failed(tr("Cannot write file: %1").arg(file.errorString()));
    // Something may have taken the name meanwhile; the rename must not replace it.
    refused = refusal(path);
    if (!refused.isEmpty()) {
        file.cancelWriting();
        return failed(refused);
    }
    if (!file.commit())
        return failed(tr("Cannot write file: %1").arg(file.errorString()));
    return true;
}
