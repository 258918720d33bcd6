#pragma once

#include "ymodemserialtransfer.h"

// Receives one file over a serial port with YMODEM into a receive directory. The file
// name comes from the sender and is reduced to a plain name inside that directory (see
// Ymodem::safeFileName), so a peer cannot choose where the file is written.
class YmodemFileReceive : public YmodemSerialTransfer
{
    Q_OBJECT

public:
    using Status = Ymodem::Status;

    explicit YmodemFileReceive(QObject *parent = nullptr);

    void setDirectory(const QString &path);
    QString directory() const;
    // Path of the file being or last received; empty before a header arrived.
    QString receivedFilePath() const { return m_file.fileName(); }

signals:
    void receiveProgress(int progress);
    void receiveStatus(YmodemFileReceive::Status status);

protected:
    void step(Ymodem &engine) override;
    Ymodem::Code handleEvent(Status status, uint8_t *data, uint32_t *length) override;
    void reportStatus(Status status) override;
    void abandonFile() override;

private:
    QString m_directory;
    bool m_writing = false; // a file of this transfer is open and not complete
    bool m_sizeKnown = false;
    quint64 m_fileSize = 0;
    quint64 m_bytesReceived = 0;
};
