#pragma once

#include "model/configwrite.h"

#include <QList>
#include <QStringList>

class DeviceLink;
class ProgressBar;

// Writes configuration entries to a device the way an import does: one write-multiple
// per entry, in order, stopping at the first that fails so that the device is left
// with a known prefix of the entries written.
class EntryWriter
{
public:
    explicit EntryWriter(DeviceLink *link) : m_link(link) {}

    // True when every entry was written; otherwise failedIndex() names the one that
    // failed and the link says why.
    bool write(const QList<ConfigWrite> &writes, ProgressBar *bar);

    const QStringList &writtenKeys() const { return m_written; }
    int valuesWritten() const { return m_values; }
    int failedIndex() const { return m_failed; }

private:
    DeviceLink *m_link;
    QStringList m_written;
    int m_values = 0;
    int m_failed = -1;
};
