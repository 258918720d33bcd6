#pragma once

#include "model/ymodem.h"

#include <QString>

// One YMODEM transfer of a firmware file to a listening boot loader, run to its end
// with a progress bar on a terminal. Ctrl-C cancels it on the line, so the boot loader
// is told to stop instead of waiting for blocks that never come.
class FirmwareSend
{
public:
    struct Result
    {
        Ymodem::Status status = Ymodem::Failed;
        bool started = false;   // the serial line could be opened
        bool confirmed = false; // the receiver answered the closing block
        bool interrupted = false;
        QString error;
    };

    FirmwareSend() = delete;

    static Result run(const QString &path, const QString &port, int baudRate);
};
