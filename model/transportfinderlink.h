#pragma once

#include "finderlink.h"
#include "sessionsettings.h"

#include <memory>

class ICommunication;

// The device finder's link over the communication library's transport for a session's
// link settings (serial line, Modbus TCP or RTU frames over TCP), without a session:
// the window's search for devices. Requests are not repeated whatever the settings'
// retries: a search asks mostly silent ids, and a repeat would only make it slower.
class TransportFinderLink : public FinderLink
{
public:
    explicit TransportFinderLink(const SessionSettings &settings);
    ~TransportFinderLink() override;
    TransportFinderLink(const TransportFinderLink &) = delete;
    TransportFinderLink &operator=(const TransportFinderLink &) = delete;

    bool open() override;
    void setDeviceId(int id) override { m_id = id; }
    void setTimeoutMs(int ms) override;
    bool read(int addr, int count, QVector<quint16> *words) override;
    QString failure() const override { return m_failure; }
    FailureCause failureCause() const override { return m_cause; }

private:
    bool ensureOpen();

    SessionSettings m_settings;
    std::unique_ptr<ICommunication> m_transport;
    int m_id = 1;
    int m_timeoutMs = 1000;
    QString m_failure;
    FailureCause m_cause;
};
