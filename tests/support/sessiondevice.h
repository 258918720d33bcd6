#pragma once

#include "model/sessionsettings.h"
#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"

#include <QString>
#include <QStringList>

#include <memory>

// Connection settings of a device session: Modbus TCP on 127.0.0.1, or RTU on a port.
SessionSettings tcpSessionSettings(int port, int timeoutMs = 1000);
SessionSettings rtuSessionSettings(const QString &port, int baud);

// The virtual gripper as a process of its own, reached over TCP ("tcp") or through the
// emulated serial line at 9600 baud ("rtu9600"), as a test row asks. Over TCP the first
// start takes a port the system picks, and a start after a stop takes it again.
struct SessionDevice
{
    std::unique_ptr<LineEmulator> line;
    std::unique_ptr<SimProcess> sim;
    SessionSettings settings;
    int tcpPort = 0;

    bool start(const QString &link, const QStringList &simArgs = {});
};
