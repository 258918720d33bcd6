#include "doctorstep.h"

QString DoctorStep::checkKey(Check check)
{
    switch (check) {
    case PortExists: return QStringLiteral("port_exists");
    case PortOpens: return QStringLiteral("port_opens");
    case PortUsers: return QStringLiteral("port_users");
    case LatencyTimer: return QStringLiteral("latency_timer");
    case Echo: return QStringLiteral("echo");
    case LineSettings: return QStringLiteral("line_settings");
    case DeviceIds: return QStringLiteral("device_ids");
    case HostConnects: return QStringLiteral("host_connects");
    case HostAnswers: return QStringLiteral("host_answers");
    }
    return QString();
}

QString DoctorStep::statusKey(Status status)
{
    switch (status) {
    case Passed: return QStringLiteral("passed");
    case Warning: return QStringLiteral("warning");
    case Failed: return QStringLiteral("failed");
    case Skipped: return QStringLiteral("skipped");
    }
    return QString();
}
