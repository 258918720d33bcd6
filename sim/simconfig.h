#pragma once

#include "simfault.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <optional>

// How one simulator instance is set up: transports, ids, device data and faults.
struct SimConfig
{
    // Modbus TCP listener; a negative port means none. Port 0 picks a free port.
    QString tcpHost = QStringLiteral("127.0.0.1");
    int tcpPort = 0;

    // RTU frames over TCP; a negative port means none. Port 0 picks a free port.
    QString rotHost = QStringLiteral("127.0.0.1");
    int rotPort = -1;

    // Modbus RTU on a serial line or pty; empty for none.
    QString rtuDevice;
    int baudRate = 115200;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1;
    // The other end of a pty pair. A pty carries bytes whatever its line settings, so
    // with this set the devices take a request only while the baud rate and stop bits
    // set there match the ones above, as a device on a real line would (a pty keeps no
    // parity or character size to compare); empty for no such check.
    QString rtuPeerDevice;
    // A software restart puts the device into its boot loader, which waits this long
    // for a firmware file over YMODEM on the serial line before the device serves
    // Modbus again; with resets, a received file also resets the parameters to the
    // profile's defaults (as a firmware that brings new defaults would).
    bool bootLoader = false;
    bool bootLoaderResets = false;
    int bootLoaderWaitSeconds = 5;

    int firstId = 1;
    int lastId = 1;
    // When not empty, exactly these ids are served instead of firstId..lastId.
    QList<int> ids;

    // Each device differs from the others by its id, so that several on one bus can be
    // told apart (see TarvikSimulator::distinctWords); off, every device starts from the
    // same profile and differs only in its slave id.
    bool distinct = false;

    // The device profile as a 3072-word image; empty for the built-in profile.
    QVector<quint16> profile;
    // Words stored after start-up, per device id (0: every device).
    QMap<int, QMap<int, quint16>> state;

    std::optional<int> objectPosition; // user units
    QString logFile;                    // one JSON line per request; empty for none
    SimFaultList faults;
    int tickMs = 10;
};
