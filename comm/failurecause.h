#pragma once

#include "corvane_global.h"
#include "icommunication.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QString>

// Why a connect or a request failed, kept beside the transport's Error value: what the
// wire or the system said (no answer in time, bad CRC, an exception reply, a reply that
// does not fit, a refused or reset connection, a busy port), and which request it was.
// Texts are made when asked for, so they follow the language shown at that moment.
class CORVANE_EXPORT FailureCause
{
    Q_DECLARE_TR_FUNCTIONS(FailureCause)

public:
    enum Kind {
        NoCause = 0,
        Timeout,       // no (complete) answer within timeoutMs
        BadCrc,        // the reply's checksum does not match
        Exception,     // the device answered with an exception reply; code holds it
        Malformed,     // a reply that does not answer the request
        WrongDevice,   // a reply from another device id
        BadArgument,   // the caller's request is outside the protocol; nothing was sent
        BadSettings,   // the connection settings are not usable
        BadTimeout,    // the protocol layer does not take timeoutMs as response timeout
        SystemError,   // the operating system refused; code holds errno
        // What a serial line showed when no usable reply came (code: bytes received).
        Garbled,       // bytes arrived but formed no valid frame
        LateReply,     // silence within timeoutMs, then bytes that came too late
        EchoPresent,   // the adapter echoes the request but echo removal is off
        EchoMismatch,  // the adapter's echo differs from what was sent
        EchoMissing,   // echo removal is set but the adapter did not echo
        Refused,       // the station does not allow it (systemText says why); not sent
    };

    // Request functions as on the wire.
    enum Function { NoFunction = 0, ReadHolding = 0x03, WriteSingle = 0x06,
                    WriteMultiple = 0x10, WriteAndRead = 0x17 };

    ICommunication::Error error = ICommunication::NoError;
    Kind kind = NoCause;
    int code = 0;
    int timeoutMs = 0;
    // The system's own text for a SystemError (as the system gives it, not translated).
    QString systemText;
    // The request, when the failure belongs to one; deviceId is -1 otherwise.
    int deviceId = -1;
    int function = NoFunction;
    int address = -1;
    // The port or host, for connect failures.
    QString target;

    bool isNull() const { return kind == NoCause && error == ICommunication::NoError; }
    // The answer to a request that never reached the wire: it names no request.
    static FailureCause notSent(ICommunication::Error error);

    // Classifies an errno value left by the protocol layer after a failed call.
    static FailureCause fromErrno(int err, int timeoutMs);
    // Whether a request that failed this way may succeed when sent again: silence and
    // damage on the line may pass, a device's refusal or a setting will not.
    bool isRepeatable() const;
    // The name of a Modbus exception code, such as "illegal data address".
    static QString exceptionName(int code);

    // The reason alone: "no answer within 1000 ms", "bad CRC", ...
    QString reasonText() const;
    // The whole message: the error's text, the request or target, and the reason.
    QString text() const;
};

Q_DECLARE_METATYPE(FailureCause)
