#include "batchrunner.h"

#include "interruptguard.h"
#include "progressbar.h"
#include "tarvikctl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>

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

QString BatchRunner::reserveFile(const QString &base)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QString name = base + QStringLiteral(".cfg");
    for (int n = 2; m_names.contains(name); ++n)
        name = QStringLiteral("%1-%2.cfg").arg(base).arg(n);
    m_names.insert(name);
    return QDir(m_job.outDir).filePath(name);
}

QList<BatchRow> BatchRunner::run()
{
    InterruptGuard guard;
    m_rows.clear();
    for (const BatchTarget &t : m_targets) {
        BatchRow row;
        row.target = t;
        row.cause = QStringLiteral("not started: interrupted (Ctrl-C)");
        m_rows.append(row);
    }
    const int workers = m_jobs > 0 ? std::min(m_jobs, int(m_groups.size()))
                                   : int(m_groups.size());
    m_running = workers;
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([this] { work(); });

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
                           .arg(stopping ? QStringLiteral(", stopping after Ctrl-C")
                                         : QString()));
            lock.lock();
        }
    }
    for (std::thread &t : threads)
        t.join();
    bar.finish();
    m_interrupted = InterruptGuard::raised();
    return m_rows;
}

void BatchRunner::work()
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
            const BatchRow row = runDevice(m_targets.at(index));
            std::lock_guard<std::mutex> lock(m_mutex);
            m_rows[index] = row;
            ++m_done;
            if (row.result == BatchRow::Failed)
                ++m_failed;
            m_changed.notify_all();
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_running;
    m_changed.notify_all();
}

BatchRow BatchRunner::runDevice(const BatchTarget &target)
{
    QElapsedTimer timer;
    timer.start();
    BatchRow row;
    row.target = target;
    const QStringList json{QStringLiteral("--json")};

    // Who the device is, for the report and the export file name.
    const Tarvikctl::Outcome identity =
        Tarvikctl::runCaptured(QStringList{QStringLiteral("info")} + target.connection + json);
    row.model = text(identity.result, "model");
    row.productId = text(identity.result, "product_id");
    row.serialNumber = text(identity.result, "serial_number");
    row.driverVersion = text(identity.result, "driver_version");
    row.hardwareVersion = text(identity.result, "hardware_version");
    const auto finish = [&](const Tarvikctl::Outcome &o) {
        row.exitCode = o.exitCode;
        row.result = o.exitCode == 0 ? BatchRow::Succeeded : BatchRow::Failed;
        row.cause = o.exitCode == 0 ? QString() : causeOf(o);
        row.durationS = double(timer.nsecsElapsed()) / 1e9;
        return row;
    };
    if (identity.exitCode != 0 || m_job.command == QLatin1String("info"))
        return finish(identity);
    if (InterruptGuard::raised()) {
        row.cause = QStringLiteral("identified, then interrupted (Ctrl-C) before %1")
                        .arg(m_job.command);
        row.durationS = double(timer.nsecsElapsed()) / 1e9;
        return row;
    }

    QStringList args{m_job.command};
    QString file;
    if (m_job.command == QLatin1String("export")) {
        file = reserveFile(fileBaseName(row.serialNumber, row.productId, target.id));
        args << file;
    }
    args << m_job.arguments << target.connection << json;
    const Tarvikctl::Outcome outcome = Tarvikctl::runCaptured(args);
    if (outcome.exitCode == 0)
        row.file = file;
    return finish(outcome);
}
