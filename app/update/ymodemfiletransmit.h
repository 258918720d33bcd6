#pragma once

#include "ymodem.h"

#include <QFile>
#include <QMetaType>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <memory>

// Sends one file over a serial port with YMODEM. The engine is polled every 10 ms
// from a timer of the thread that owns this object, so nothing ever blocks; the final
// status is reported about 100 ms after the engine stopped, once the port is closed.
class YmodemFileTransmit : public QObject
{
    Q_OBJECT

public:
    using Status = Ymodem::Status;

    explicit YmodemFileTransmit(QObject *parent = nullptr);
    ~YmodemFileTransmit() override;

    void setFile(const QString &path);
    QString fileName() const;
    void setSerialPortName(const QString &name);
    QString serialPortName() const;
    void setSerialBaudRate(qint32 rate);
    qint32 serialBaudRate() const;

    // Opens the port and starts polling; false when the port cannot be opened or a
    // transfer is already running.
    bool begin();
    // Stops a running transfer; its final status (Aborted) follows about 100 ms later.
    void cancel();

    bool isRunning() const { return m_running; }
    Status status() const { return m_status; }
    int progress() const { return m_progress; }

    // Poll and report intervals; the defaults are 10 ms and 100 ms.
    static constexpr int PollIntervalMs = 10;
    static constexpr int ReportDelayMs = 100;

signals:
    void transmitProgress(int progress);
    void transmitStatus(YmodemFileTransmit::Status status);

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
    void portLost(QSerialPort::SerialPortError error);

    std::unique_ptr<Engine> m_engine;
    QFile m_file;
    QSerialPort m_port;
    QTimer m_readTimer;
    QTimer m_reportTimer;
    qint64 m_fileSize = 0;
    qint64 m_bytesSent = 0;
    int m_progress = 0;
    Status m_status = Ymodem::Establishing;
    bool m_running = false;
};

Q_DECLARE_METATYPE(Ymodem::Status)
