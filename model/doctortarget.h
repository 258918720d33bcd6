#pragma once

#include "comm/icommunication.h"
#include "comm/rtuconnectparam.h"
#include "model/sessionsettings.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Where the connection doctor looks for a device, and what it hands back when it found
// one: a serial line with its rate, format and adapter echo, or a host and port for
// Modbus TCP or RTU frames over TCP, and the device id.
struct DoctorTarget
{
    ICommunication::CommunicationType type = ICommunication::ModbusRTUType;
    RTUConnectParam serial;
    QString host;
    int port = 502;
    int id = 1;
    // The response timeout the user runs with (network kinds); the doctor's own probes
    // use shorter ones where the line allows.
    int timeoutMs = 1000;

    bool isSerial() const { return type == ICommunication::ModbusRTUType; }
    // "19200 8E1" for a line, "host:port" for a network kind.
    QString lineText() const;
    // The tarvikctl connection options that reach the device with these settings.
    QStringList cliOptions() const;
    // The settings in the form the transport factory takes, with this response timeout.
    QVariant transportSettings(int timeoutMs) const;

    // The same place as a device session's settings, and back; false (and target
    // untouched) for settings that name no link the doctor checks.
    static bool fromSession(const SessionSettings &settings, DoctorTarget *target);
    SessionSettings toSession() const;
};
