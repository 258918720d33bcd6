#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

// One check of the connection doctor as the user sees it: what was checked, how it came
// out, and the evidence behind that (what the system or the wire showed).
struct DoctorStep
{
    enum Check {
        PortExists,
        PortOpens,
        PortUsers,
        LatencyTimer,
        Echo,
        LineSettings,
        DeviceIds,
        HostConnects,
        HostAnswers,
    };
    enum Status { Passed, Warning, Failed, Skipped };

    Check check = PortExists;
    Status status = Passed;
    QString title;   // "Port can be opened"
    QString summary; // the outcome in one sentence
    QStringList evidence;

    // Stable names for machine-readable output: "port_opens", "warning"...
    static QString checkKey(Check check);
    static QString statusKey(Status status);
};

Q_DECLARE_METATYPE(DoctorStep)
