#pragma once

#include "finderlink.h"

#include <QPointer>

#include <atomic>

class DeviceSession;

// The device finder's link through a connected device session that lives in another
// thread (the window's): the search asks the ids on the session's own line, between the
// session's own requests, while the connection goes on. Every call waits for the
// session's answer; abort() ends the waits at once (the thread the session lives in is
// about to wait for the search).
class SessionFinderLink : public FinderLink
{
public:
    explicit SessionFinderLink(DeviceSession *session);
    // Ends the session's search mode and restores its response timeout.
    ~SessionFinderLink() override;
    SessionFinderLink(const SessionFinderLink &) = delete;
    SessionFinderLink &operator=(const SessionFinderLink &) = delete;

    bool open() override;
    void setDeviceId(int id) override { m_id = id; }
    void setTimeoutMs(int ms) override;
    bool read(int addr, int count, QVector<quint16> *words) override;
    QString failure() const override { return m_failure; }
    FailureCause failureCause() const override { return m_cause; }
    void abort() { m_abort.store(true); }

private:
    QPointer<DeviceSession> m_session;
    std::atomic<bool> m_abort{false};
    bool m_searching = false;
    int m_id = 1;
    int m_timeoutMs = 1000;
    QString m_failure;
    FailureCause m_cause;
};
