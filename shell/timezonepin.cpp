#include "timezonepin.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

bool TimeZonePin::apply()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return false;
    const char *zoneFile = "/etc/localtime";
    if (!QFileInfo::exists(QLatin1String(zoneFile)))
        return false;
    // The leading colon names a zone file, as the C library documents for TZ.
    qputenv("TZ", QByteArray(":") + zoneFile);
    tzset();
    return true;
}
