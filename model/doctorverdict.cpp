#include "doctorverdict.h"

QString DoctorVerdict::faultKey(Fault fault)
{
    switch (fault) {
    case NoFault: return QString();
    case PortMissing: return QStringLiteral("port_missing");
    case PortDenied: return QStringLiteral("port_denied");
    case PortBusy: return QStringLiteral("port_busy");
    case PortTaken: return QStringLiteral("port_taken");
    case PortError: return QStringLiteral("port_error");
    case LineNoise: return QStringLiteral("line_noise");
    case LineSilent: return QStringLiteral("line_silent");
    case HostRefused: return QStringLiteral("host_refused");
    case HostUnreachable: return QStringLiteral("host_unreachable");
    case HostSilent: return QStringLiteral("host_silent");
    case GatewayEmpty: return QStringLiteral("gateway_empty");
    case Cancelled: return QStringLiteral("cancelled");
    }
    return QString();
}
