#pragma once

#include <QList>
#include <QString>

// One injected misbehaviour of the simulated device, for reliability tests.
struct SimFault
{
    enum Kind {
        SilentAfter,  // answer the first value requests, then nothing
        BadCrcEvery,  // every value-th RTU reply carries a wrong CRC
        ExceptionAt,  // requests touching register value get exception code
        DropAfter,    // close a TCP connection after answering value requests on it
        Delay,        // send every reply value milliseconds late
        BootCancelAfter, // the boot loader cancels a transfer after value data blocks
        KeepAt,       // writes to register value are acknowledged but not taken
        RefuseWriteAt, // writes touching register value get exception code; reads pass
        SilentId,     // the device with id value neither executes nor answers (it died)
    };

    Kind kind = SilentAfter;
    int value = 0;
    int code = 4;

    // Parses "silent-after=N", "bad-crc-every=N", "exception-at=ADDR[:CODE]",
    // "drop-after=N", "delay=MS", "boot-cancel-after=N", "keep-at=ADDR" or
    // "refuse-write-at=ADDR[:CODE]" or "silent-id=ID". On failure returns false and sets error.
    static bool parse(const QString &text, SimFault *fault, QString *error);
    QString toString() const;
};

using SimFaultList = QList<SimFault>;
