#pragma once

#include "model/ymodem.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <memory>

// What sending and receiving a file over a serial port with YMODEM have in common:
// the port, the file, the engine stepped when the peer's bytes arrive and every 10 ms
// from a timer of the thread that owns the object (the timer keeps the protocol's
// time; nothing ever blocks), cancelling, a line that goes away, and the final status
// reported about 100 ms after the engine stopped, once the port is closed.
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
    // transfer is already running (errorString() says which).
    bool begin();
    // Waits for the transfer that begin() started to end and returns its final
    // status, for callers with nothing else to do meanwhile (the command-line tool).
    // Events are processed while it waits, so cancel() may come from a timer.
    Status exec();
    // Stops a running transfer and tells the peer; the final status (Aborted) follows
    // about 100 ms later.
    void cancel();

    bool isRunning() const { return m_running; }
    Status status() const { return m_status; }
    int progress() const { return m_progress; }
    // Why the last transfer did not finish: a text naming the cause (the line went
    // away, the peer cancelled, silence, ...); empty after a finished transfer.
    QString errorString() const { return m_error; }

    // How long the closing block may go unanswered once everything else was
    // confirmed before the transfer ends as Finished with closingConfirmed() false.
    // 0 (the default) waits out the normal silence limit and then fails.
    void setClosingWaitMs(int ms) { m_closingWaitMs = ms; }
    bool closingConfirmed() const { return m_closingConfirmed; }

public slots:
    void readTimeOut();
    void writeTimeOut();

protected:
    explicit YmodemSerialTransfer(QObject *parent = nullptr);

    virtual void step(Ymodem &engine) = 0;
    // How long to keep quiet after the peer's last byte before writing, in
    // microseconds. Receivers commonly drop their input right after they answered;
    // a reply that comes back within that moment is lost and costs a time unit.
    virtual int turnaroundMicros(uint8_t lastByteRead) const;
    virtual Ymodem::Code handleEvent(Status status, uint8_t *data, uint32_t *length) = 0;
    virtual void reportStatus(Status status) = 0;

    // Ends the transfer with this status, reported after the delay. A status other
    // than Finished keeps the cause already set or takes the engine's.
    void finish(Status status, const QString &cause = QString());
    // Closes the file; the receiver also removes what it wrote of an unfinished file.
    virtual void abandonFile();

    QFile m_file;
    int m_progress = 0;
    Status m_status = Ymodem::Establishing;

private:
    class Engine;
    friend class Engine;

    uint32_t readBytes(uint8_t *buffer, uint32_t maxLength);
    uint32_t writeBytes(const uint8_t *buffer, uint32_t length);
    void portLost(QSerialPort::SerialPortError error);
    // Steps the engine as soon as the peer's bytes arrive, instead of at the next poll.
    void bytesArrived();
    void runStep();
    void stopAfterFailure(const QString &cause);
    QString engineCause(Status status) const;

    std::unique_ptr<Engine> m_engine;
    QSerialPort m_port;
    QTimer m_readTimer;
    QTimer m_reportTimer;
    bool m_running = false;
    bool m_stepping = false;
    QString m_error;
    int m_closingWaitMs = 0;
    bool m_closingConfirmed = true;
    bool m_closingAnswered = false;
    QElapsedTimer m_closingClock;
    QElapsedTimer m_lastRead;
    uint8_t m_lastByteRead = 0;
    QEventLoop *m_loop = nullptr;
};

Q_DECLARE_METATYPE(Ymodem::Status)
