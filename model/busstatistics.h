#pragma once

#include "busrow.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVector>

// Counts of a monitored bus per device: requests, replies, exceptions, requests that
// no reply answered, garbled frames, and the devices' reply times (median and 95th
// percentile). A garbled frame where a reply was due counts for the device asked;
// others for no device (id -1). Fed the rows in order, by the command line's monitor
// and the window's bus view alike.
class BusStatistics
{
public:
    // Reply times kept per device; beyond it a fixed-seed sample of them stands in.
    static constexpr int MaxSamples = 65536;

    struct Device
    {
        int id = -1;
        int requests = 0;
        int replies = 0;    // exception replies included
        int exceptions = 0;
        int noReply = 0;
        int garbled = 0;
        int samples = 0;    // reply times known
        double medianMs = 0;
        double p95Ms = 0;
    };

    void add(const BusRow &row);
    // The stream ended: a request still waiting counts as not answered.
    void finish();
    void clear();

    // Every device seen, by ascending id (id -1 first when garbled bytes had no owner).
    QList<Device> devices() const;
    Device device(int id) const;
    // "id 3: 120 requests, 119 replies (2 exceptions), 1 no reply, 0 garbled,
    // reply 4.10 ms median, 5.20 ms p95".
    QStringList summaryLines() const;
    QJsonArray json() const;

private:
    struct Counts
    {
        Device device;
        QVector<qint64> replyUs;
        quint64 seen = 0;
    };
    Counts &counts(int id);
    void answered(int key);
    void addSample(Counts &c, qint64 us);

    QMap<int, Counts> m_devices;
    // Requests awaiting a reply: by transaction on TCP, key -1 on a serial line.
    QMap<int, int> m_pending;
    quint32 m_random = 0x2545F491u;
};
