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
    QString masterPath() const { return m_dir.filePath(QStringLiteral("master")); }
    QString devicePath() const { return m_dir.filePath(QStringLiteral("device")); }
    // Its counts so far: master_bytes, device_frames, echo_bytes, bytes_flipped...;
    // empty when it does not answer.
    QJsonObject stats();
    // Ends it and returns its final counts (empty when it did not report them).
    QJsonObject stop();

private:
    QJsonObject nextStats(int timeoutMs);

    QTemporaryDir m_dir;
    QProcess m_proc;
};
