#pragma once

#include "ymodem.h"
#include "ymodemfiletransmit.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <memory>

// Receives one file over a serial port with YMODEM into a receive directory. Polled
// like the sender; the file name comes from the sender and is reduced to a plain name
// inside that directory (see Ymodem::safeFileName), so a peer cannot choose where the
// file is written.
class YmodemFileReceive : public QObject
{
    Q_OBJECT

public:
    using Status = Ymodem::Status;

    explicit YmodemFileReceive(QObject *parent = nullptr);
    ~YmodemFileReceive() override;

    void setDirectory(const QString &path);
    QString directory() const;
    void setSerialPortName(const QString &name);
    QString serialPortName() const;
    void setSerialBaudRate(qint32 rate);
    qint32 serialBaudRate() const;

    bool begin();
    void cancel();

    bool isRunning() const { return m_running; }
    Status status() const { return m_status; }
    int progress() const { return m_progress; }
    // Path of the file being or last received; empty before a header arrived.
    QString receivedFilePath() const { return m_file.fileName(); }

    static constexpr int PollIntervalMs = 10;
    static constexpr int ReportDelayMs = 100;

signals:
    void receiveProgress(int progress);
    void receiveStatus(YmodemFileReceive::Status status);

public slots:
    void readTimeOut();
    void writeTimeOut();

private:
    class Engine;
    friend class Engine;

    Ymodem::Code handleEvent(Status status, uint8_t *data, uint32_t *length);
    uint32_t readBytes(uint8_t *buffer, uint32_t maxLength);
    uint32_t writeBytes(const uint8_t *buffer, uint32_t length);
    void finish(Status status);

    std::unique_ptr<Engine> m_engine;
    QString m_directory;
    QFile m_file;
    QSerialPort m_port;
    QTimer m_readTimer;
    QTimer m_reportTimer;
    bool m_sizeKnown = false;
    quint64 m_fileSize = 0;
    quint64 m_bytesReceived = 0;
    int m_progress = 0;
    Status m_status = Ymodem::Establishing;
    bool m_running = false;
};
