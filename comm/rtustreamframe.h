#pragma once

#include "corvane_global.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// One frame that a listener found in the bytes of a line it does not drive: a master's
// request, a device's reply or exception reply, or bytes that make no valid frame.
// Times are microseconds on the caller's clock (the monitor uses the wall clock, so
// that a capture file carries real times).
struct CORVANE_EXPORT RtuStreamFrame
{
    Q_DECLARE_TR_FUNCTIONS(RtuStreamFrame)

public:
    enum Kind { Request, Reply, ExceptionReply, Garbled };
    // Why bytes are garbled.
    enum Cause {
        NoCause = 0,
        BadCrc,    // a frame's shape and length, but its checksum does not match
        NoFrame,   // bytes that start no frame of any function
        Truncated, // the start of a frame whose rest never came
    };

    Kind kind = Garbled;
    Cause cause = NoCause;
    // The whole unit: device id, PDU and CRC; for garbled bytes, the bytes as they came.
    QByteArray bytes;
    qint64 timeUs = 0; // when the chunk holding its first byte came
    qint64 endUs = 0;  // when the chunk holding its last byte came
    // For a reply or exception reply: the request unit it answers and when that
    // request ended; empty and -1 when the listener did not see the request.
    QByteArray request;
    qint64 requestEndUs = -1;
    // Modbus TCP: the transaction id of the unit; -1 for a serial line.
    int transaction = -1;

    bool isReply() const { return kind == Reply || kind == ExceptionReply; }
    // Device id and function of the unit (the function without the exception bit);
    // -1 when the bytes are too short to hold them or are garbled.
    int id() const;
    int function() const;
    // The exception code of an exception reply; 0 for every other frame.
    int exceptionCode() const;

    // "bad CRC", "no valid frame", "incomplete frame"; empty for NoCause.
    static QString causeText(Cause cause);
    // The same untranslated, for machine-readable output whose words must not change.
    static const char *causeKey(Cause cause);
};
