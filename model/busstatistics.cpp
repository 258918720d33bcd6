#include "busstatistics.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// The value below which that share of the sorted samples lies (nearest rank).
double percentileMs(QVector<qint64> samples, double share)
{
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const int rank = qBound(1, int(std::ceil(share * samples.size())), int(samples.size()));
    return double(samples.at(rank - 1)) / 1000.0;
}

} // namespace

BusStatistics::Counts &BusStatistics::counts(int id)
{
    auto it = m_devices.find(id);
    if (it == m_devices.end()) {
        it = m_devices.insert(id, Counts());
        it->device.id = id;
    }
    return *it;
}

void BusStatistics::addSample(Counts &c, qint64 us)
{
    ++c.seen;
    if (c.replyUs.size() < MaxSamples) {
        c.replyUs.append(us);
        return;
    }
    // Reservoir sampling: every reply time seen so far is kept with the same chance.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    const quint64 slot = m_random % c.seen;
    if (slot < quint64(MaxSamples))
        c.replyUs[int(slot)] = us;
}

void BusStatistics::add(const BusRow &row)
{
    const int key = row.transaction;
    switch (row.kind) {
    case BusRow::Request: {
        // On a serial line a new request ends the wait for the one before.
        const auto it = m_pending.find(key);
        if (it != m_pending.end()) {
            ++counts(it.value()).device.noReply;
            m_pending.erase(it);
        }
        ++counts(row.id).device.requests;
        if (row.id != 0)
            m_pending.insert(key, row.id);
        break;
    }
    case BusRow::Reply:
    case BusRow::Exception: {
        m_pending.remove(key);
        Counts &c = counts(row.id);
        ++c.device.replies;
        if (row.kind == BusRow::Exception)
            ++c.device.exceptions;
        if (row.replyUs >= 0)
            addSample(c, row.replyUs);
        break;
    }
    case BusRow::Garbled: {
        // Where a reply was due, the garbled bytes were most likely that reply.
        const auto it = m_pending.find(-1);
        if (it != m_pending.end()) {
            ++counts(it.value()).device.garbled;
            m_pending.erase(it);
        } else {
            ++counts(-1).device.garbled;
        }
        break;
    }
    }
}

void BusStatistics::finish()
{
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        ++counts(it.value()).device.noReply;
    m_pending.clear();
}

void BusStatistics::clear()
{
    m_devices.clear();
    m_pending.clear();
}

QList<BusStatistics::Device> BusStatistics::devices() const
{
    QList<Device> out;
    for (const Counts &c : m_devices)
        out << device(c.device.id);
    return out;
}

BusStatistics::Device BusStatistics::device(int id) const
{
    const auto it = m_devices.constFind(id);
    if (it == m_devices.cend()) {
        Device none;
        none.id = id;
        return none;
    }
    Device d = it->device;
    d.samples = int(it->seen);
    d.medianMs = percentileMs(it->replyUs, 0.5);
    d.p95Ms = percentileMs(it->replyUs, 0.95);
    return d;
}

QStringList BusStatistics::summaryLines() const
{
    QStringList out;
    for (const Device &d : devices()) {
        const QString who = d.id < 0 ? QCoreApplication::translate("BusStatistics", "no device")
                                     : QCoreApplication::translate("BusStatistics", "id %1")
                                           .arg(d.id);
        QString line = QCoreApplication::translate(
                           "BusStatistics",
                           "%1: %2 requests, %3 replies (%4 exceptions), %5 no reply, "
                           "%6 garbled")
                           .arg(who)
                           .arg(d.requests)
                           .arg(d.replies)
                           .arg(d.exceptions)
                           .arg(d.noReply)
                           .arg(d.garbled);
        if (d.samples > 0)
            line += QCoreApplication::translate("BusStatistics",
                                                ", reply %1 ms median, %2 ms p95")
                        .arg(d.medianMs, 0, 'f', 2)
                        .arg(d.p95Ms, 0, 'f', 2);
        out << line;
    }
    return out;
}

QJsonArray BusStatistics::json() const
{
    QJsonArray out;
    for (const Device &d : devices()) {
        QJsonObject o{{"id", d.id},           {"requests", d.requests},
                      {"replies", d.replies}, {"exceptions", d.exceptions},
                      {"no_reply", d.noReply}, {"garbled", d.garbled},
                      {"reply_samples", d.samples}};
        if (d.samples > 0) {
            o.insert("reply_median_ms", d.medianMs);
            o.insert("reply_p95_ms", d.p95Ms);
        }
        out.append(o);
    }
    return out;
}
