#include "batchrunner.h"

#include "interruptguard.h"
#include "progressbar.h"
#include "tarvikctl.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int MaxNameLength = 64;
constexpr auto ProgressInterval = std::chrono::milliseconds(100);

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

QString causeOf(const Tarvikctl::Outcome &o)
{
    const QString error = text(o.result, "error");
    return error.isEmpty() ? QStringLiteral("ended with exit code %1").arg(o.exitCode) : error;
}

} // namespace

BatchRunner::BatchRunner(const QList<BatchTarget> &targets, const Job &job, int jobs)
    : m_targets(targets), m_job(job), m_jobs(jobs)
{
    QHash<QString, int> groupOf;
    for (int i = 0; i < m_targets.size(); ++i) {
        const QString &key = m_targets.at(i).lineKey;
        if (!groupOf.contains(key)) {
            groupOf.insert(key, int(m_groups.size()));
            m_groups.append(QList<int>());
        }
        m_groups[groupOf.value(key)].append(i);
    }
}

QString BatchRunner::fileBaseName(const QString &serial, const QString &productId, int id)
{
    const QString raw = serial.trimmed().isEmpty() ? productId.trimmed() : serial.trimmed();
    QString name;
    for (const QChar c : raw) {
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                          || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                          || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                          || c == QLatin1Char('.') || c == QLatin1Char('_')
                          || c == QLatin1Char('-');
        name += safe ? c : QLatin1Char('_');
    }
    // No hidden files, nothing a later command line takes for an option.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    name.truncate(MaxNameLength);
    if (name.isEmpty())
        name = QStringLiteral("device-id%1").arg(id);
    return name;
}

void BatchRunner::assignFiles()
{
    QSet<QString> taken;
    for (int i = 0; i < m_rows.size(); ++i) {
        BatchRow &row = m_rows[i];
        if (row.result != BatchRow::NotRun || !row.cause.isEmpty())
            continue; // not identified, or already failed
        const QString base = fileBaseName(row.serialNumber, row.productId, row.target.id);
        QString name = base + QStringLiteral(".cfg");
        for (int n = 2; taken.contains(name); ++n)
            name = QStringLiteral("%1-%2.cfg").arg(base).arg(n);
        taken.insert(name);
        const QString path = QDir(m_job.outDir).filePath(name);
        if (QFileInfo::exists(path) && !m_job.overwrite) {
            row.result = BatchRow::Failed;
            row.exitCode = 2;
            row.cause = QStringLiteral("%1 exists; nothing was written (--overwrite replaces "
                                       "it)").arg(path);
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_done;
            ++m_failed;
            continue;
        }
        m_files[i] = path;
    }
}

QList<BatchRow> BatchRunner::run()
{
    InterruptGuard guard;
    m_rows.clear();
    m_files.clear();
    m_startNs.clear();
    m_identified.clear();
    for (const BatchTarget &t : m_targets) {
        BatchRow row;
        row.target = t;
        m_rows.append(row);
        m_files.append(QString());
        m_startNs.append(0);
        m_identified.append(false);
    }
    m_clock.start();
    runPhase(Phase::Identify);
    if (m_job.command != QLatin1String("info") && !InterruptGuard::raised()) {
        if (m_job.command == QLatin1String("export"))
            assignFiles();
        runPhase(Phase::Execute);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        BatchRow &row = m_rows[i];
        if (row.result != BatchRow::NotRun || !row.cause.isEmpty())
            continue;
        row.cause = m_identified.at(i)
                        ? InterruptGuard::message(QStringLiteral("identified; %1 not run")
                                                      .arg(m_job.command))
                        : InterruptGuard::message(QStringLiteral("not started"));
    }
    m_interrupted = InterruptGuard::raised();
    return m_rows;
}

void BatchRunner::runPhase(Phase phase)
{
    m_nextGroup = 0;
    const int workers = m_jobs > 0 ? std::min(m_jobs, int(m_groups.size()))
                                   : int(m_groups.size());
    m_running = workers;
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([this, phase] { work(phase); });

    ProgressBar bar(QStringLiteral("batch"));
    const int total = int(m_targets.size());
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_running > 0) {
            m_changed.wait_for(lock, ProgressInterval);
            const int done = m_done;
            const int failed = m_failed;
            const bool stopping = InterruptGuard::raised();
            lock.unlock();
            bar.update(done, total,
                       QStringLiteral("%1/%2 devices, %3 failed%4")
                           .arg(done).arg(total).arg(failed)
                           .arg(stopping ? QStringLiteral(", ")
                                               + InterruptGuard::message(
                                                   QStringLiteral("stopping"))
                                         : QString()));
            lock.lock();
        }
    }
    for (std::thread &t : threads)
        t.join();
    bar.finish();
}

void BatchRunner::work(Phase phase)
{
    ProgressBar::setQuietOnThisThread(true);
    for (;;) {
        QList<int> group;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_nextGroup >= m_groups.size())
                break;
            group = m_groups.at(m_nextGroup++);
        }
        for (int index : group) {
            if (InterruptGuard::raised())
                break;
            if (phase == Phase::Identify)
                identify(index);
            else
                execute(index);
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_running;
    m_changed.notify_all();
}

void BatchRunner::identify(int index)
{
    BatchRow row;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        row = m_rows.at(index);
        m_startNs[index] = m_clock.nsecsElapsed();
    }
    // Who the device is, for the report and the export file name.
    const Tarvikctl::Outcome identity = Tarvikctl::runCaptured(
        QStringList{QStringLiteral("info")} + row.target.connection
            + QStringList{QStringLiteral("--json")},
        m_job.history, m_job.writesRefused);
    row.model = text(identity.result, "model");
    row.productId = text(identity.result, "product_id");
    row.serialNumber = text(identity.result, "serial_number");
    row.driverVersion = text(identity.result, "driver_version");
    row.hardwareVersion = text(identity.result, "hardware_version");
    const bool final = identity.exitCode != 0 || m_job.command == QLatin1String("info");
    if (final) {
        row.exitCode = identity.exitCode;
        row.result = identity.exitCode == 0 ? BatchRow::Succeeded : BatchRow::Failed;
        row.cause = identity.exitCode == 0 ? QString() : causeOf(identity);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    row.durationS = double(m_clock.nsecsElapsed() - m_startNs.at(index)) / 1e9;
    m_rows[index] = row;
    m_identified[index] = true;
    if (final) {
        ++m_done;
        if (row.result == BatchRow::Failed)
            ++m_failed;
    }
    m_changed.notify_all();
}

void BatchRunner::execute(int index)
{
    BatchRow row;
    QString file;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        row = m_rows.at(index);
        file = m_files.at(index);
        // Settled before this phase: not identified, or a name that would replace a
        // file.
        if (row.result != BatchRow::NotRun || !m_identified.at(index))
            return;
    }
    QStringList args{m_job.command};
    if (m_job.command == QLatin1String("export"))
        args << file;
    args << m_job.arguments << row.target.connection << QStringLiteral("--json");
    const Tarvikctl::Outcome outcome =
        Tarvikctl::runCaptured(args, m_job.history, m_job.writesRefused);
    row.exitCode = outcome.exitCode;
    row.result = outcome.exitCode == 0 ? BatchRow::Succeeded : BatchRow::Failed;
    row.cause = outcome.exitCode == 0 ? QString() : causeOf(outcome);
    if (outcome.exitCode == 0)
        row.file = file;
    std::lock_guard<std::mutex> lock(m_mutex);
    row.durationS = double(m_clock.nsecsElapsed() - m_startNs.at(index)) / 1e9;
    m_rows[index] = row;
    ++m_done;
    if (row.result == BatchRow::Failed)
        ++m_failed;
    m_changed.notify_all();
}
