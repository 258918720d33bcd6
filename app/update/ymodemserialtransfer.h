#pragma once

#include "ymodem.h"

#include <QFile>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <memory>

// What sending and receiving a file over a serial port with YMODEM have in common:
// the port, the file, the engine polled every 10 ms from a timer of the thread that
// owns the object (so nothing ever blocks), cancelling, a line that goes away, and the
// final status reported about 100 ms after the engine stopped, once the port is closed.
// The two directions differ in the engine step they poll, in what they do with the
// engine's events and in the names of their signals.
class YmodemSerialTransfer : public QObject
{
    Q_OBJECT

public:
    using Status = Ymodem::Status;

    // Poll and report intervals.
    static constexpr int PollIntervalMs = 10;
    static constexpr int ReportDelayMs = 100;

    ~YmodemSerialTransfer() override;

    void setSerialPortName(const QString &name);
    QString serialPortName() const;
    void setSerialBaudRate(qint32 rate);
    qint32 serialBaudRate() const;

    // Opens the port and starts polling; false when the port cannot be opened or a
    // transfer is already running.
    bool begin();
    // Stops a running transfer and tells the peer; the final status (Aborted) follows
    // about 100 ms later.
    void cancel();

    bool isRunning() const { return m_running; }
    Status status() const { return m_status; }
    int progress() const { return m_progress; }

public slots:
    void readTimeOut();
    void writeTimeOut();

protected:
    explicit YmodemSerialTransfer(QObject *parent = nullptr);

    virtual void step(Ymodem &engine) = 0;
    virtual Ymodem::Code handleEvent(Status status, uint8_t *data, uint32_t *length) = 0;
    virtual void reportStatus(Status status) = 0;

    // Ends the transfer with this status, reported after the delay.
    void finish(Status status);

    QFile m_file;
    int m_progress = 0;
    Status m_status = Ymodem::Establishing;

private:
    class Engine;
    friend class Engine;

    uint32_t readBytes(uint8_t *buffer, uint32_t maxLength);
    uint32_t writeBytes(const uint8_t *buffer, uint32_t length);
    void portLost(QSerialPort::SerialPortError error);

    std::unique_ptr<Engine> m_engine;
    QSerialPort m_port;
    QTimer m_readTimer;
    QTimer m_reportTimer;
    bool m_running = false;
};

Q_DECLARE_METATYPE(Ymodem::Status)
