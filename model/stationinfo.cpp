#include "stationinfo.h"

#include "writerecord.h"

#include <QCoreApplication>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

QString osUserName()
{
#ifdef Q_OS_UNIX
    const uid_t uid = geteuid();
    struct passwd pwd;
    struct passwd *found = nullptr;
    char buffer[4096];
    if (getpwuid_r(uid, &pwd, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid); // a user id with no name in the user database
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

StationInfo gather()
{
    StationInfo s;
    s.program = QCoreApplication::applicationName();
    s.programVersion = QCoreApplication::applicationVersion();
    s.host = QSysInfo::machineHostName();
    s.osUser = osUserName();
    return s;
}

} // namespace

const StationInfo &StationInfo::current()
{
    static const StationInfo station = gather();
    return station;
}

void StationInfo::fill(WriteRecord &record, const QString &role) const
{
    record.program = program;
    record.programVersion = programVersion;
    record.host = host;
    record.osUser = osUser;
    record.role = role;
}
