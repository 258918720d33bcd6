#include "entrywriter.h"

#include "devicelink.h"
#include "model/configdocument.h"
#include "model/linkregisteraccess.h"
#include "progressbar.h"

bool EntryWriter::write(const QList<ParameterDifference> &entries, ProgressBar *bar)
{
    m_failed = -1;
    m_failures = QList<QString>(entries.size());
    m_codes = QList<ExitCode>(entries.size(), ExitSuccess);
    LinkRegisterAccess<DeviceLink> access(m_link, m_link->deviceId());
    ParameterApplySession apply(&access, m_link->deviceId(), entries);
    int writing = -1;
    // The link's words for a failed request are there while its row changes.
    QObject::connect(&apply, &ParameterApplySession::rowChanged, [&](int row) {
        const ParameterApplySession::Row &r = apply.rows().at(row);
        switch (r.state) {
        case ParameterApplySession::Writing:
            writing = row;
            if (bar) {
                const ParameterDifference &d = r.entry;
                bar->update(row, entries.size(),
                            ConfigDocument::regionKey(d.region) + QLatin1Char('/') + d.entryKey);
            }
            break;
        case ParameterApplySession::Failed:
            m_failures[row] = m_link->failure();
            m_codes[row] = m_link->failureCode();
            if (!r.written)
                m_failed = row;
            break;
        case ParameterApplySession::NotSent:
            // The entry in flight could not go out: the line did not open again.
            if (row == writing && m_failed < 0) {
                m_failures[row] = m_link->failure();
                m_codes[row] = m_link->failureCode();
                m_failed = row;
            }
            break;
        default:
            break;
        }
    });
    apply.start();
    m_rows = apply.rows();
    if (bar)
        bar->finish();
    return m_failed < 0;
}

QStringList EntryWriter::writtenKeys() const
{
    QStringList keys;
    for (const ParameterApplySession::Row &r : m_rows)
        if (r.written)
            keys << r.entry.entryKey;
    return keys;
}

int EntryWriter::valuesWritten() const
{
    int n = 0;
    for (const ParameterApplySession::Row &r : m_rows)
        n += r.written ? r.entry.count() : 0;
    return n;
}
