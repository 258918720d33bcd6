#pragma once

#include "comm/trafficrecord.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

// One line of the traffic view: a request's record and its bytes as the console
// shows them.
struct TrafficEntry
{
    TrafficRecord record;
    QByteArray request;
};

// The requests of a connection with their outcomes, newest last, at most MaxEntries
// of them: the oldest drop out. Texts are made from the register table when asked for.
class TrafficLog
{
    Q_DECLARE_TR_FUNCTIONS(TrafficLog)

public:
    static constexpr int MaxEntries = 10000;

    struct Filter
    {
        int function = 0;        // 0: every function
        int first = 0;           // an entry matches when its range meets first..last
        int last = 0xFFFF;
        bool failuresOnly = false;
        bool matches(const TrafficRecord &r) const;
    };

    explicit TrafficLog(int capacity = MaxEntries);

    void append(const TrafficEntry &entry);
    void clear();
    int size() const { return m_size; }
    int capacity() const { return int(m_ring.size()); }
    // i from 0 (oldest kept) to size() - 1 (newest).
    const TrafficEntry &at(int i) const;
    // Entries that dropped out since the last clear.
    qint64 dropped() const { return m_dropped; }
    // Appends since construction; grows by one per append, so a view can tell what is
    // new even when the ring is full.
    qint64 appended() const { return m_appended; }

    // "03 Read", "06 Write", "16 Write multiple", "23 Write and read".
    static QString functionText(int function);
    // "0x0521 (1313) Motor Spd Max" or "0x0400-0x0423 (1024-1059) Params Changed, ...".
    static QString rangeText(int address, int count);
    // "Motor Spd Max = 3000 0.01 r/s; ...": the words decoded by the register table.
    static QString valuesText(int address, const QVector<quint16> &words);
    // "OK" or the failure's reason, e.g. "exception 02 (illegal data address)".
    static QString outcomeText(const TrafficRecord &r);
    static QString timeText(qint64 msSinceEpoch);
    // The whole entry on one line, for a text file.
    static QString line(const TrafficEntry &e);
    // Every matching entry, one per line, with a heading line.
    QString toText(const Filter &filter) const;

private:
    QVector<TrafficEntry> m_ring;
    int m_head = 0; // index of the oldest entry
    int m_size = 0;
    qint64 m_dropped = 0;
    qint64 m_appended = 0;
};
