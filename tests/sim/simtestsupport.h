/*
 * Gives simulator tests two linked serial lines and a short way to write bytes as hex text. A test
 * calls start() once, checks the result, then gives a() to one side and b() to the other.
 */
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A pty pair made by socat, with unique link names in a temporary folder; stopped by
// its own PID when the object goes.
class SimPtyPair
{
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        m_a = m_dir.filePath("ttyA");
        m_b = m_dir.filePath("ttyB");
        m_proc = std::make_unique<QProcess>();
        m_proc->start("socat", {"-d", "-d", QString("pty,raw,echo=0,link=%1").arg(m_a),
                                QString("pty,raw,echo=0,link=%1").arg(m_b)});
        if (!m_proc->waitForStarted(5000))
            return false;
        // socat creates the links some time after it has started, so they are polled for up to 100
        // times 50 ms, about 5 s.
        for (int i = 0; i < 100; ++i) {
            if (QFileInfo::exists(m_a) && QFileInfo::exists(m_b))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    ~SimPtyPair()
    {
        if (m_proc && m_proc->state() != QProcess::NotRunning) {
            m_proc->terminate();
            if (!m_proc->waitForFinished(3000))
                m_proc->kill();
            m_proc->waitForFinished(3000);
        }
    }
    QString a() const { return m_a; }
    QString b() const { return m_b; }

private:
    QTemporaryDir m_dir;
    QString m_a, m_b;
    std::unique_ptr<QProcess> m_proc;
};

inline QByteArray simHex(const char *text)
{
    // "01 03" becomes the two bytes 0x01 and 0x03.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
