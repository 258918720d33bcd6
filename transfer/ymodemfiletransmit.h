/*
 * Feeds a local file to the YMODEM engine: the base class drives step(), the engine asks
 * handleEvent() for the header and each block, and signals report progress and status. Call
 * setFile() before begin(), because the file is opened only when the engine requests the header.
 */
#pragma once

#include "ymodemserialtransfer.h"

// Sends one file over a serial port with YMODEM.
class YmodemFileTransmit : public YmodemSerialTransfer
{
    Q_OBJECT

public:
    using Status = Ymodem::Status;

    explicit YmodemFileTransmit(QObject *parent = nullptr);

    void setFile(const QString &path);
    QString fileName() const;
    qint64 fileSize() const { return m_fileSize; }
    qint64 bytesSent() const { return m_bytesSent; }

signals:
    void transmitProgress(int progress);
    void transmitStatus(YmodemFileTransmit::Status status);

protected:
    void step(Ymodem &engine) override;
    Ymodem::Code handleEvent(Status status, uint8_t *data, uint32_t *length) override;
    void reportStatus(Status status) override;
    int turnaroundMicros(uint8_t lastByteRead) const override;

private:
    static constexpr int CAnswerPauseUs = 100000;
    static constexpr int AckAnswerPauseUs = 300;

    qint64 m_fileSize = 0;
    // Counts file bytes only, without the padding of a short last block.
    qint64 m_bytesSent = 0;
};
