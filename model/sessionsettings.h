#pragma once

#include "comm/icommunication.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

// What a device session connects to and which devices its requests address: the kind
// of link with its transport settings (an RTUConnectParam, TCPConnectParam or
// ROTCPConnectParam in param), and deviceNum consecutive ids from deviceId.
struct SessionSettings
{
    enum Link { NoLink = 0, Rtu, Tcp, Rot };

    Link link = NoLink;
    QVariant param;
    int deviceId = 1;
    int deviceNum = 1;

    bool isValid() const { return link != NoLink && param.isValid(); }
    // The ids deviceId .. deviceId + deviceNum - 1, without negative ones; id 0 (the
    // broadcast) stands alone.
    QList<int> addressedIds() const;
    // The serial port and its baud rate on an RTU link; empty and 0 otherwise.
    QString serialPort() const;
    // The line itself: the serial port, or host and port of a network link.
    QString lineName() const;
    int baudRate() const;
    // The same link with the same transport settings (the ids aside).
    bool sameLink(const SessionSettings &other) const;
    // The communication library's kind of transport for the link, and back.
    ICommunication::CommunicationType transportType() const;
    static Link linkOf(ICommunication::CommunicationType type);
};

Q_DECLARE_METATYPE(SessionSettings)
