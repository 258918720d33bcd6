#pragma once

#include "comm/rtuconnectparam.h"

#include <QString>

class WriteJournal;

// Where and how tarvikctl reaches a device: the connection options that every
// command shares.
struct LinkSettings
{
    enum Kind { None, Rtu, Tcp, Rot };

    Kind kind = None;
    QString device;         // serial line (Rtu)
    int baudRate = 115200;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1;
    RTUConnectParam::Echo echo = RTUConnectParam::EchoAuto; // the adapter's echo (Rtu)
    QString host;           // Tcp, Rot
    int port = 502;
    int id = 1;
    int timeoutMs = 1000;   // response timeout of one request
    bool timeoutGiven = false;
    int retries = 0;        // repeats after silence or a damaged reply

    // The write history: where the link's writes are recorded (not owned; none: they
    // are not), how they came about ("cli write"), and, when not empty, the reason that
    // refuses every write before it reaches the wire (a read-only station).
    WriteJournal *journal = nullptr;
    QString writePath;
    QString writesRefused;

    // "115200 8N1", "127.0.0.1:502 (tcp)".
    QString lineText() const;
};
