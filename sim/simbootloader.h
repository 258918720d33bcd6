#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

// The boot loader of the virtual gripper: after a software restart it takes over the
// serial line for a few seconds and waits for a firmware file sent with YMODEM, asking
// for it with 'C' once a second as a device's loader does. The protocol itself is the
// program's YMODEM engine; this class only feeds it the line's bytes, steps it every
// 10 ms and keeps the received file in memory.
//
// A firmware file names its driver version with the marker
//     TARVIK-DRIVER-VERSION=<text>
// anywhere in its bytes: the text is the run of printable ASCII characters (0x21 to
// 0x7E) after the '=', at most 16 of them (the width of the driver version
// registers). A file without the marker leaves the version as it was.
class SimBootLoader : public QObject
{
    Q_OBJECT

public:
    enum Result {
        Received,   // a whole file arrived
        NoSender,   // nobody started a transfer within the waiting time
        Cancelled,  // the sender or the loader itself stopped the transfer
        Broken,     // silence or too many errors in the middle of the transfer
    };

    // Larger files are refused (the loader cancels), so a runaway sender cannot fill
    // the simulator's memory.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
    static constexpr int PollIntervalMs = 10;

    // send writes bytes to the serial line.
    explicit SimBootLoader(std::function<void(const QByteArray &)> send,
                           QObject *parent = nullptr);
    ~SimBootLoader() override;

    // Starts listening. waitSeconds bounds both the wait for a sender and any silence
    // during the transfer; cancelAfterBlocks >= 0 makes the loader cancel the transfer
    // when that many data blocks have been accepted (a transfer that breaks midway).
    void start(int waitSeconds, int cancelAfterBlocks = -1);
    bool isActive() const { return m_active; }
    // Bytes from the serial line while active.
    void feed(const QByteArray &bytes);

    // The driver version named in a firmware file by the marker above; empty when the
    // file has none.
    static QString versionIn(const QByteArray &file);
    static QByteArray versionMarker() { return QByteArrayLiteral("TARVIK-DRIVER-VERSION="); }
    static QString resultName(Result result);

signals:
    // Once per start(): how the loader ended, the name the sender gave and the data
    // (empty unless Received).
    void finished(SimBootLoader::Result result, const QString &fileName,
                  const QByteArray &data);

private:
    class Engine;
    friend class Engine;

    void poll();
    // The engine's events (Ymodem::Status); the answer goes back to the engine.
    uint8_t handle(int status, uint8_t *data, uint32_t length);
    void end(Result result);

    std::unique_ptr<Engine> m_engine;
    std::function<void(const QByteArray &)> m_send;
    QTimer m_timer;
    QByteArray m_input;
    QByteArray m_data;
    QString m_fileName;
    bool m_sizeKnown = false;
    quint64 m_size = 0;
    int m_blocks = 0;
    int m_cancelAfter = -1;
    bool m_active = false;
    bool m_stepping = false;
};
