#pragma once

#include "ymodem.h"

#include <QFile>
#include <QSerialPort>
#include <QString>

#include <functional>

// Sends one firmware file to a listening boot loader with the program's YMODEM engine,
// polling it every 10 ms from a blocking loop (the command-line tool has nothing else
// to do meanwhile).
class FirmwareSender : private Ymodem
{
public:
    enum Outcome {
        Sent,          // every block, the end of file and the closing block confirmed
        SentUnconfirmed, // file and end of file confirmed; the closing block was not
        PortFailed,
        FileFailed,
        Refused,       // the receiver cancelled
        NoReceiver,    // nobody asked for the file
        TransferFailed,
    };

    FirmwareSender();

    // Bytes sent so far and the file size, after each block.
    void setProgressHandler(std::function<void(qint64, qint64)> handler);
    Outcome send(const QString &path, const QString &port, int baudRate);
    QString failure() const { return m_failure; }

    static constexpr int PollIntervalMs = 10;
    // How long the closing block may go unanswered once the receiver has taken the
    // whole file and asked for the next one.
    static constexpr int ClosingWaitMs = 3000;

private:
    Code handleEvent(Status status, uint8_t *data, uint32_t *length) override;
    uint32_t readBytes(uint8_t *buffer, uint32_t maxLength) override;
    uint32_t writeBytes(const uint8_t *buffer, uint32_t length) override;

    QFile m_file;
    QSerialPort m_port;
    qint64 m_size = 0;
    qint64 m_sent = 0;
    Status m_status = Establishing;
    bool m_done = false;
    QString m_failure;
    std::function<void(qint64, qint64)> m_progress;
};
