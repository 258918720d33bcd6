#pragma once

#include "finderlink.h"

#include <QList>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

class TarvikDataModel;

// Finds the devices among a list of ids on one line: each id is asked for one identity
// register with a short timeout, and each that answers (an exception reply counts: a
// device that refuses is still a device) is asked for its model, product ID and driver
// version. A gateway's exceptions 0A and 0B say no device is behind an id. Blocking;
// cancel() may be called from another thread and stops the search after the id under
// way.
class DeviceFinder
{
public:
    struct Hit
    {
        int id = 0;
        // The identity block from the product model to the end of the driver version;
        // empty when it could not be read (error says why).
        QVector<quint16> identity;
        QString error;

        // The identity texts as the device holds them: the model and driver version
        // up to their first zero, the product ID as hexadecimal digits.
        QString model() const;
        QString productId() const;
        QString driverVersion() const;
    };

    explicit DeviceFinder(FinderLink *link);

    void setIds(const QList<int> &ids) { m_ids = ids; }
    const QList<int> &ids() const { return m_ids; }
    // Timeout of the question to each id, and of the read of a device's details.
    void setProbeTimeoutMs(int ms) { m_probeTimeoutMs = ms; }
    int probeTimeoutMs() const { return m_probeTimeoutMs; }
    void setDetailsTimeoutMs(int ms) { m_detailsTimeoutMs = ms; }
    // After each id: ids asked so far, ids to ask, the id just asked.
    void setProgressHandler(std::function<void(int, int, int)> handler);
    // Each device as it is found, before run() returns.
    void setHitHandler(std::function<void(const Hit &)> handler);

    // False when the line cannot be opened (failure() says why). Hits come in the
    // order of the ids; a cancelled search returns true with the hits found so far.
    bool run(QList<Hit> *hits);
    void cancel() { m_cancel.store(true); }
    bool isCancelled() const { return m_cancel.load(); }
    QString failure() const { return m_failure; }
    // Ids that only a gateway answered for, with exception 0A (path unavailable) or 0B
    // (target failed to respond): no device is behind them.
    const QList<int> &gatewayIds() const { return m_gatewayIds; }

    static bool isGatewayException(int code);
    // A probe timeout: on a serial line, from the end of the request to the start of
    // the reply, the device's reaction time, the silence that ends the request and the
    // reply's first character, plus a USB adapter's latency timer (of the adapter
    // behind `device`); over a network (serial false), a short round trip.
    static int defaultProbeTimeoutMs(bool serial, int baudRate, const QString &device);
    // The identity block every device carries, read in one request.
    static int identityFirst();
    static int identityCount();
    // The identity block as a device's register image holds it.
    static Hit identityIn(const TarvikDataModel &image);

private:
    FinderLink *m_link;
    QList<int> m_ids;
    int m_probeTimeoutMs = 80;
    int m_detailsTimeoutMs = 1000;
    std::function<void(int, int, int)> m_progress;
    std::function<void(const Hit &)> m_hitHandler;
    std::atomic<bool> m_cancel{false};
    QList<int> m_gatewayIds;
    QString m_failure;
};
