#pragma once

#include "batchrow.h"
#include "batchtarget.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>

class HistoryStore;

// Runs one command on every device of a batch. Devices that share a serial line or a
// host and port are asked one after another on one worker thread; different lines run
// in parallel. A device that fails never stops the others. Ctrl-C starts no further
// device; those in progress finish their command, so no device is left half written.
class BatchRunner
{
public:
    struct Job
    {
        QString command;       // info, export, import, diff, write or save
        QStringList arguments; // after the command word, without the connection
        QString outDir;        // export: where the files go
        bool overwrite = false; // export: replace files that exist
        HistoryStore *history = nullptr; // where every device's writes are recorded
        QString writesRefused;  // not empty: every write refused (a read-only run)
    };

    // jobs: lines or hosts at a time; 0 for all at once.
    BatchRunner(const QList<BatchTarget> &targets, const Job &job, int jobs);

    // Blocks until every device has been run (or skipped after Ctrl-C); one row per
    // target, in the targets' order. A progress line is drawn on a terminal.
    QList<BatchRow> run();
    bool interrupted() const { return m_interrupted; }

    // The export file name of a device: its serial number (its product ID when the
    // serial number is empty) with every character outside A-Z a-z 0-9 . _ - replaced,
    // no leading dot or dash, at most 64 characters.
    static QString fileBaseName(const QString &serial, const QString &productId, int id);

private:
    enum class Phase { Identify, Execute };
    // Runs the phase on every group of devices, lines in parallel; blocks until done.
    void runPhase(Phase phase);
    void work(Phase phase);
    void identify(int index);
    void execute(int index);
    // Export file names in the order of the targets file, so devices with the same
    // serial number get the same names whichever answers first; a file that exists is
    // replaced only when the job says so.
    void assignFiles();

    QList<BatchTarget> m_targets;
    Job m_job;
    int m_jobs = 0;
    QList<QList<int>> m_groups; // indexes into m_targets, one list per line or host

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_nextGroup = 0;
    int m_running = 0; // workers still running
    int m_done = 0;
    int m_failed = 0;
    QList<BatchRow> m_rows;
    QList<QString> m_files; // export: the file of each target, empty when none
    QList<qint64> m_startNs; // per target, for its duration
    QList<bool> m_identified;
    QElapsedTimer m_clock;
    bool m_interrupted = false;
};
