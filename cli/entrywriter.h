#pragma once

#include "exitcode.h"
#include "model/parameterapplysession.h"
#include "model/parameterdifference.h"

#include <QList>
#include <QString>
#include <QStringList>

class DeviceLink;
class ProgressBar;

// Writes configuration entries to a device the way an import does, with the model's
// apply: per entry one write-multiple, then a read of the same registers, the next
// entry only after that. A write that fails ends it, so the device is left with a known
// run of the entries written; a read-back that fails is reported and the next entry
// still goes out. Each failed request keeps the link's words for it and the exit code
// it calls for.
class EntryWriter
{
public:
    explicit EntryWriter(DeviceLink *link) : m_link(link) {}

    // True when every entry's write was acknowledged; otherwise failedIndex() names the
    // entry whose write failed (or could not be sent) and failure() says why.
    bool write(const QList<ParameterDifference> &entries, ProgressBar *bar);

    const QList<ParameterApplySession::Row> &rows() const { return m_rows; }
    // The link's account of the row's failed request (its write or its read-back), and
    // the exit code it calls for; empty and ExitSuccess when none failed.
    QString rowFailure(int row) const { return m_failures.value(row); }
    ExitCode rowCode(int row) const { return m_codes.value(row, ExitSuccess); }

    QStringList writtenKeys() const;
    int valuesWritten() const;
    int failedIndex() const { return m_failed; }
    QString failure() const { return rowFailure(m_failed); }
    ExitCode failureCode() const { return rowCode(m_failed); }

private:
    DeviceLink *m_link;
    QList<ParameterApplySession::Row> m_rows;
    QList<QString> m_failures;
    QList<ExitCode> m_codes;
    int m_failed = -1;
};
