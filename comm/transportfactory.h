#pragma once

#include "comm/corvane_global.h"
#include "comm/icommunication.h"

#include <QVariant>

#include <memory>

// The one place where a transport is made from connection settings: the machine
// thread, the firmware update's device link and tarvikctl all build theirs here.
// The settings travel as a QVariant holding an RTUConnectParam, a TCPConnectParam or
// a ROTCPConnectParam, as the connection pages hand them over.
class CORVANE_EXPORT TransportFactory
{
public:
    // A new transport of the kind, unconnected, with that kind's default settings;
    // nullptr for a kind without a transport.
    static std::unique_ptr<ICommunication> create(ICommunication::CommunicationType type);
    // The same with the settings applied (see configure).
    static std::unique_ptr<ICommunication> create(ICommunication::CommunicationType type,
                                                  const QVariant &settings);
    // Replaces the transport's settings with these, or with its kind's defaults when
    // they are of another kind (then the result is false); a serial port name becomes
    // the path the system opens.
    static bool configure(ICommunication *transport, const QVariant &settings);
    // The transport's settings as they stand, in the form configure takes; an empty
    // QVariant for no transport.
    static QVariant settingsOf(ICommunication *transport);
    // The line the transport's requests travel on: the serial port's system path, or
    // host and port of a network link. Two transports with the same line share the wire
    // (or the gateway behind it), so their requests must not overlap.
    static QString lineOf(ICommunication *transport);
};
