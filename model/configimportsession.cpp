#include "configimportsession.h"

#include "parametercomparison.h"

ConfigImportSession::ConfigImportSession(RegisterAccess *access, const ConfigImportPlan &plan,
                                         const QList<int> &deviceIds, QObject *parent)
    : QObject(parent), m_plan(plan), m_ids(int(deviceIds.size())),
      m_apply(access, deviceIds, entriesOf(plan))
{
    connect(&m_apply, &ParameterApplySession::rowChanged, this,
            &ConfigImportSession::onRowChanged);
    connect(&m_apply, &ParameterApplySession::finished, this,
            &ConfigImportSession::onApplyFinished);
}

ConfigImportSession::~ConfigImportSession()
{
    stop();
}

QList<ParameterDifference> ConfigImportSession::entriesOf(const ConfigImportPlan &plan)
{
    QList<ParameterDifference> entries;
    for (const ConfigWrite &w : plan.writes)
        entries << ParameterComparison::fromWrite(w);
    return entries;
}

int ConfigImportSession::start()
{
    if (m_started || m_apply.rows().isEmpty())
        return 0;
    m_started = true;
    const int total = int(m_apply.rows().size());
    return m_apply.start() ? total : 0;
}

void ConfigImportSession::stop()
{
    m_ended = true;
    m_stopped = true;
    m_apply.cancel();
}

bool ConfigImportSession::isRunning() const
{
    return m_apply.isRunning() && !m_ended;
}

bool ConfigImportSession::isComplete() const
{
    if (!m_started || m_apply.isRunning() || m_apply.rows().isEmpty())
        return false;
    for (const ParameterApplySession::Row &r : m_apply.rows()) {
        if (r.state != ParameterApplySession::Verified
            && r.state != ParameterApplySession::Unconfirmed)
            return false;
    }
    return true;
}

const ParameterApplySession::Row *ConfigImportSession::failedRow() const
{
    for (const ParameterApplySession::Row &r : m_apply.rows()) {
        if (r.state == ParameterApplySession::Failed)
            return &r;
    }
    return nullptr;
}

bool ConfigImportSession::hasFailed() const
{
    if (failedRow())
        return true;
    // Entries left unsent by anything but Cancel: the connection ended.
    return m_started && !m_stopped && !m_apply.isRunning()
           && m_apply.count(ParameterApplySession::NotSent) > 0;
}

int ConfigImportSession::written() const
{
    int n = 0;
    for (const ParameterApplySession::Row &r : m_apply.rows())
        n += r.written ? r.entry.count() : 0;
    return n;
}

int ConfigImportSession::writtenEntries() const
{
    int n = 0;
    for (const ParameterApplySession::Row &r : m_apply.rows())
        n += r.written ? 1 : 0;
    return n;
}

int ConfigImportSession::unfinished() const
{
    int n = 0;
    for (const ParameterApplySession::Row &r : m_apply.rows()) {
        n += r.state == ParameterApplySession::Pending || r.state == ParameterApplySession::Writing
                     || r.state == ParameterApplySession::NotSent
                 ? 1
                 : 0;
    }
    return n;
}

QString ConfigImportSession::failure() const
{
    const ParameterApplySession::Row *r = failedRow();
    return r ? r->entry.entryKey : QString();
}

QString ConfigImportSession::failureReason() const
{
    const ParameterApplySession::Row *r = failedRow();
    if (!r || r->failure.isNull())
        return QString();
    return r->written ? tr("reading it back failed: %1").arg(r->failure.reasonText())
                      : r->failure.reasonText();
}

QStringList ConfigImportSession::differing() const
{
    QStringList keys;
    for (const ParameterApplySession::Row &r : m_apply.rows()) {
        if (r.state == ParameterApplySession::Mismatch && !keys.contains(r.entry.entryKey))
            keys << r.entry.entryKey;
    }
    return keys;
}

void ConfigImportSession::onRowChanged(int row)
{
    const ParameterApplySession::Row &r = m_apply.rows().at(row);
    // A call that comes after Cancel must not move the bars; rows still waiting or
    // being written have nothing to show yet.
    if (m_ended || r.state == ParameterApplySession::Pending
        || r.state == ParameterApplySession::Writing || r.state == ParameterApplySession::NotSent)
        return;
    const ConfigWrite &write = m_plan.writes.at(row / m_ids);
    const int regions = m_plan.regionCount;
    emit updateRegionTotal(regions);
    emit updateRegionText(write.regionKey);
    if (write.entryCount > 0)
        emit updateRegisterTotal(write.entryCount);
    emit updateRegisterText(write.entryKey);
    if (r.state == ParameterApplySession::Failed)
        return;
    int registerProgress = write.entryIndex + 1;
    // The register bar starts again for the next region.
    if (registerProgress >= write.entryCount && write.regionIndex + 1 < regions)
        registerProgress = 0;
    emit updateRegisterProgress(registerProgress);
    emit updateRegionProgress(write.regionIndex + 1);
}

void ConfigImportSession::onApplyFinished()
{
    if (m_ended)
        return;
    m_ended = true;
    emit finished();
}
