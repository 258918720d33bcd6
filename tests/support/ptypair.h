#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Two connected pseudo terminals made by socat, standing in for a serial line.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    // Starts socat and waits (bounded) until both ends exist.
    bool start();
    void stop();
    QString endA() const { return m_dir.filePath(QStringLiteral("ttyA")); }
    QString endB() const { return m_dir.filePath(QStringLiteral("ttyB")); }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
};
