/*
 * Runs socat as a child process that links two pseudo terminals, and ends it with the object.
 */
#include "ptypair.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

PtyPair::PtyPair() = default;

PtyPair::~PtyPair()
{
    stop();
}

bool PtyPair::start()
{
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start(QStringLiteral("socat"),
                  {QStringLiteral("pty,raw,echo=0,link=") + endA(),
                   QStringLiteral("pty,raw,echo=0,link=") + endB()});
    if (!m_socat.waitForStarted(5000))
        return false;
    // A started socat may not have made its links yet, so both paths are polled every 20 ms.
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(endA()) && QFileInfo::exists(endB()))
            return true;
        QThread::msleep(20);
    }
    return false;
}

void PtyPair::stop()
{
    // Does nothing when socat is not running, so the destructor may follow an explicit stop().
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.terminate();
        if (!m_socat.waitForFinished(3000)) {
            m_socat.kill();
            m_socat.waitForFinished(3000);
        }
    }
}
