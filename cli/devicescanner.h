#pragma once

#include "exitcode.h"
#include "linksettings.h"

#include <QList>
#include <QString>

#include <functional>

// Finds the devices on a bus: every id of a range, at one line setting or at each
// rate and data format the device supports, each probed with a short timeout.
class DeviceScanner
{
public:
    struct Hit
    {
        int id = 0;
        LinkSettings line;
        QString model;
        QString productId;
        QString driverVersion;
        QString error; // why the details could not be read; empty when they were
    };

    DeviceScanner(const LinkSettings &base, int firstId, int lastId);

    // Every rate and data format of the device's communication settings instead of
    // the one line setting given (serial lines only).
    void setAllLineSettings(bool all) { m_allLineSettings = all; }
    void setProbeTimeoutMs(int ms) { m_probeTimeoutMs = ms; }
    int probeTimeoutMs() const { return m_probeTimeoutMs; }
    // Probes done and probes planned, after each probe.
    void setProgressHandler(std::function<void(int, int, const LinkSettings &)> handler);

    // The line settings to try, in order.
    QList<LinkSettings> lineSettings() const;
    // False when a line cannot be opened at all (failure() and failureCode() say why).
    bool run(QList<Hit> *hits);
    QString failure() const { return m_failure; }
    // Ids that only a gateway answered for, with exception 0A (path unavailable) or 0B
    // (target failed to respond): no device is behind them.
    const QList<int> &gatewayIds() const { return m_gatewayIds; }
    // Exceptions a gateway gives in place of a device that does not answer.
    static bool isGatewayException(int code);
    ExitCode failureCode() const { return m_failureCode; }

    // A probe timeout: on a serial line, from the end of the request to the start of
    // the reply, the device's reaction time, the silence that ends the request and the
    // reply's first character, plus a USB adapter's latency timer; over a network, a
    // short round trip.
    static int defaultProbeTimeoutMs(const LinkSettings &line);

private:
    LinkSettings m_base;
    int m_firstId;
    int m_lastId;
    bool m_allLineSettings = false;
    int m_probeTimeoutMs = 0;
    std::function<void(int, int, const LinkSettings &)> m_progress;
    QList<int> m_gatewayIds;
    QString m_failure;
    ExitCode m_failureCode = ExitSuccess;
};
