#include "recentfolder.h"

#include "settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QString keyOf(const QString &kind)
{
    return QStringLiteral("RecentFolders/") + kind;
}

} // namespace

QString RecentFolder::folder(const QString &kind)
{
    const QString stored = SettingsStore::instance()->settings()->value(keyOf(kind)).toString();
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    return QDir::currentPath();
}

void RecentFolder::remember(const QString &kind, const QString &path)
{
    if (path.isEmpty())
        return;
    QSettings *settings = SettingsStore::instance()->settings();
    settings->setValue(keyOf(kind), QFileInfo(path).absolutePath());
    settings->sync();
}
