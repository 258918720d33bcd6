#include "datalocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <optional>

#ifndef TARVIK_BIN_TO_LIB
#define TARVIK_BIN_TO_LIB "../lib/tarvik-controller"
#endif

DataLocation DataLocation::choose(const Facts &facts)
{
    DataLocation location;
    QString folder;
    if (!facts.homeOverride.isEmpty())
        folder = facts.homeOverride;
    else if (facts.installed || !facts.programFolderWritable)
        folder = facts.userDataFolder + QLatin1Char('/') + QLatin1String(FolderName);
    if (folder.isEmpty()) {
        location.m_logRoot = facts.programFolder;
        return location;
    }
    location.m_folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    location.m_logRoot = location.m_folder;
    return location;
}

DataLocation::Facts DataLocation::facts(const QString &programFolder)
{
    Facts facts;
    facts.programFolder = programFolder;
    // Installed, the program lies in the bin folder with its libraries in a folder of the
    // installation's own; a build tree has no such folder.
    facts.installed =
        QFileInfo(QDir(programFolder).filePath(QLatin1String(TARVIK_BIN_TO_LIB))).isDir();
    // An administrator can write into an installation too, so the folder is tried only
    // where the answer counts: nothing is ever created under an installation.
    facts.programFolderWritable = !facts.installed && isWritableFolder(programFolder);
    facts.homeOverride = qEnvironmentVariable(OverrideVariable);
    facts.userDataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return facts;
}

bool DataLocation::isWritableFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tarvik-probe-XXXXXX")));
    return probe.open(); // removed again when the probe goes
}

DataLocation DataLocation::current()
{
    static QMutex mutex;
    static std::optional<DataLocation> decided;
    QMutexLocker locker(&mutex);
    if (decided)
        return *decided;
    // Without the application object the program's folder is not known yet.
    if (!QCoreApplication::instance())
        return choose(facts(QDir::currentPath()));
    decided = choose(facts(QCoreApplication::applicationDirPath()));
    return *decided;
}

QString DataLocation::filePath(const QString &name) const
{
    if (m_folder.isEmpty())
        return name;
    return QDir::cleanPath(m_folder + QLatin1Char('/') + name);
}
