#include "memorywritejournal.h"

bool MemoryWriteJournal::record(const WriteRecord &record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.append(record);
    if (m_records.last().id.isNull())
        m_records.last().id = QUuid::createUuid();
    return true;
}

WriteJournal::SnapshotResult MemoryWriteJournal::snapshot(const DeviceSnapshot &snapshot)
{
    if (snapshot.productId.isEmpty())
        return SnapshotResult::Failed;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto last = m_lastByProduct.constFind(snapshot.productId);
    if (last != m_lastByProduct.cend() && m_snapshots.at(*last).sameContent(snapshot))
        return SnapshotResult::Unchanged;
    m_snapshots.append(snapshot);
    if (m_snapshots.last().id.isNull())
        m_snapshots.last().id = QUuid::createUuid();
    m_lastByProduct.insert(snapshot.productId, int(m_snapshots.size() - 1));
    return SnapshotResult::Stored;
}

QList<WriteRecord> MemoryWriteJournal::records() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

QList<DeviceSnapshot> MemoryWriteJournal::snapshots() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_snapshots;
}
