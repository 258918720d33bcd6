#pragma once

#include "doctortarget.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

// The connection doctor's conclusion: settings that reached a device, or the most likely
// fault with the evidence for it.
struct DoctorVerdict
{
    enum Fault {
        NoFault,
        PortMissing,     // no such port
        PortDenied,      // the user may not open it
        PortBusy,        // another program holds it exclusively
        PortTaken,       // a program known to take serial ports is using it
        PortError,       // the system refused the port for another reason
        LineNoise,       // bytes, but never a valid frame: A/B, rate/format or noise
        LineSilent,      // nothing arrives at any rate, format or id
        HostRefused,     // nothing listens at the host's port
        HostUnreachable, // the host does not answer the connection
        HostSilent,      // connected, but no id answers
        GatewayEmpty,    // a gateway answers for every id, no device behind it does
        Cancelled,
    };

    bool found = false;
    Fault fault = NoFault;
    DoctorTarget settings; // the working settings when found
    QList<int> ids;        // ids that answered at those settings
    QString summary;
    QStringList evidence;

    static QString faultKey(Fault fault);
};

Q_DECLARE_METATYPE(DoctorVerdict)
