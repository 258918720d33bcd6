#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The tarvik-line program: an emulated serial line whose two ends, the master's and the
// device's, are pseudo terminals linked into a temporary folder. Stopped by its own PID; it
// also ends by itself when the test process ends (its stdin closes, its parent is gone).
class LineEmulator
{
public:
    LineEmulator() = default;
    ~LineEmulator();
    LineEmulator(const LineEmulator &) = delete;
    LineEmulator &operator=(const LineEmulator &) = delete;

    // Starts it with tarvik-line's options ("--baud", "9600", "--echo"...) and waits
    // (bounded) until both ends exist.
    bool start(const QStringList &options = {});
    // The same with the tap, a third end that hears every character on the wire from
    // either side (tarvik-line's --tap-link at tapPath()); options may add
    // "--tap-latency-ms", "--tap-bit-errors" and "--tap-seed". The tap hears the wire only
    // while someone has it open: open it before the traffic it is to see.
    bool startWithTap(const QStringList &options = {});
    QString masterPath() const { return m_dir.filePath(QStringLiteral("master")); }
    QString devicePath() const { return m_dir.filePath(QStringLiteral("device")); }
    QString tapPath() const { return m_dir.filePath(QStringLiteral("tap")); }
    // Its counts so far: master_bytes, device_frames, echo_bytes, bytes_flipped...,
    // and for the tap tap_bytes (handed to it), tap_written, tap_missed (on the wire
    // while nobody had it open), tap_bits_flipped, tap_listeners (how many have it open);
    // empty when it does not answer.
    QJsonObject stats();
    // Bytes written into the tap so far (a listener must keep this at 0); -1 when the
    // line does not answer.
    qint64 tapWritten();
    // Ends it and returns its final counts (empty when it did not report them).
    QJsonObject stop();

private:
    bool launch(const QStringList &arguments, const QStringList &paths);
    QJsonObject nextStats(int timeoutMs);

    QTemporaryDir m_dir;
    QProcess m_proc;
};
