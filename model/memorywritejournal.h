#pragma once

#include "model/writejournal.h"

#include <QHash>
#include <QList>

#include <mutex>

// A journal that keeps everything in memory: for tests of the code that records, and
// where no store is wanted. Thread-safe.
class MemoryWriteJournal : public WriteJournal
{
public:
    bool record(const WriteRecord &record) override;
    SnapshotResult snapshot(const DeviceSnapshot &snapshot) override;

    QList<WriteRecord> records() const;
    QList<DeviceSnapshot> snapshots() const;

private:
    mutable std::mutex m_mutex;
    QList<WriteRecord> m_records;
    QList<DeviceSnapshot> m_snapshots;
    QHash<QString, int> m_lastByProduct; // index into m_snapshots
};
