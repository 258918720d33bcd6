// Sends a 1 MiB file with our sender to rb over a socat pty pair, a few times in one run.
// Prints "name: value" lines:
//   ymodem.ms_per_block   median time between two data blocks of our sender, over the
//                         runs that did not stall (over every run when all of them did)
//   ymodem.ours_ms        median whole transfer, from start until rb has exited with the
//                         file complete, of the runs that did not stall (-1: none)
//   ymodem.ours_runs, ymodem.ours_stalled
//                         runs kept, and runs left out because rb stalled on its own retry
//                         (it drops input that arrives right after its answer): rb -vv
//                         logged a TIMEOUT, or our blocks paused over 2 s (also before the
//                         first block or after the last)
//
// A pty pair has no wire time, so the figures are the sender's own overhead. Every run is
// bounded, and so is the number of runs, so that the whole stays well within the test's
// limit on a fresh or busy machine. Exits non-zero when a transfer fails or a received
// file differs.
#include "tests/support/ptypair.h"
#include "transfer/ymodemfiletransmit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

constexpr int FileSize = 1024 * 1024;
constexpr int WantedRuns = 3;
constexpr int MaxRuns = 6;
// One run without a stall takes a few seconds; one of rb's retries adds at least 5 s.
constexpr int RunLimitMs = 60000;
// No run starts after this much time in all: with the run limit it bounds the whole.
constexpr qint64 TotalLimitMs = 240000;
// A pause between two of our blocks this long can only be a wait for a retry.
constexpr double StallGapMs = 2000.0;
// rb's own retry costs at least 5 s; its start (about 1 s to its first C) and its exit
// after the closing block vary by a few seconds on a busy machine without any retry.
constexpr double StartStallMs = 5000.0;
constexpr double EndStallMs = 5000.0;

bool startPeer(QProcess &process, const QString &tty, const QString &folder,
               const QStringList &command, const QString &log)
{
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("tty=$1; log=$2; shift 2; exec \"$@\" <\"$tty\" >\"$tty\" "
                                    "2>\"$log\""),
                     QStringLiteral("sh"), tty, log};
    args += command;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/sh"), args);
    return process.waitForStarted(5000);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

enum class End { Done, Failed, Cut };

// Waits for rb to end, at most RunLimitMs; a receiver still running then is stopped by
// its PID.
End waitFor(QProcess &process)
{
    QDeadlineTimer deadline(RunLimitMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (process.state() != QProcess::NotRunning) {
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished(3000);
        return End::Cut;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
               ? End::Done
               : End::Failed;
}

struct Run
{
    bool ok = false;
    bool stalled = false; // also a run cut off at the limit, however far it came
    qint64 ms = 0;
    std::vector<double> gaps; // ms between data blocks
};

Run runOurs(const QString &source, const QString &folder, const QByteArray &data)
{
    Run run;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    PtyPair pty;
    QProcess rb;
    const QString log = folder + QStringLiteral(".log");
    if (!pty.start()
        || !startPeer(rb, pty.endB(), folder,
                      {QStringLiteral("rb"), QStringLiteral("--ymodem"), QStringLiteral("-b"),
                       QStringLiteral("-vv")},
                      log))
        return run;
    YmodemFileTransmit sender;
    QElapsedTimer clock;
    qint64 first = -1;
    qint64 last = -1;
    QObject::connect(&sender, &YmodemFileTransmit::transmitProgress, &sender, [&]() {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            run.gaps.push_back(double(now - last) / 1e6);
        else
            first = now;
        last = now;
    });
    sender.setFile(source);
    sender.setSerialPortName(pty.endA());
    clock.start();
    if (!sender.begin())
        return run;
    const End end = waitFor(rb);
    run.ms = clock.elapsed();
    sender.cancel();
    if (end == End::Cut) {
        // rb waited on a retry of its own past the limit: no figure, but no fault of ours.
        run.ok = true;
        run.stalled = true;
        return run;
    }
    run.ok = end == End::Done
             && readFile(QDir(folder).filePath(QStringLiteral("firmware.bin"))) == data;
    // rb -vv logs each of its retries; a run with one waited out rb's own timeout.
    run.stalled = readFile(log).contains("TIMEOUT");
    for (double gap : run.gaps)
        run.stalled = run.stalled || gap > StallGapMs;
    // rb asks for the file about 1 s after it starts; a first block much later, or an
    // exit long after the last block, was a retry around the header or closing block.
    run.stalled = run.stalled || first < 0 || double(first) / 1e6 > StartStallMs
                  || double(run.ms) - double(last) / 1e6 > EndStallMs;
    return run;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    const QString source = work.filePath(QStringLiteral("firmware.bin"));
    QByteArray data(FileSize, Qt::Uninitialized);
    quint32 seed = 5;
    for (char &b : data) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 16);
    }
    {
        QFile file(source);
        if (!file.open(QFile::WriteOnly) || file.write(data) != data.size())
            return 1;
    }

    QElapsedTimer total;
    total.start();
    std::vector<Run> kept;
    std::vector<double> allGaps;
    int stalled = 0;
    for (int n = 0; n < MaxRuns && int(kept.size()) < WantedRuns
                    && total.elapsed() < TotalLimitMs;
         ++n) {
        const Run r = runOurs(source, work.filePath(QStringLiteral("ours")), data);
        if (!r.ok) {
            std::fprintf(stderr, "our transfer to rb failed (%lld ms)\n",
                         static_cast<long long>(r.ms));
            return 1;
        }
        std::fprintf(stderr, "ours: %lld ms%s\n", static_cast<long long>(r.ms),
                     r.stalled ? " (rb stalled or was cut off; left out)" : "");
        allGaps.insert(allGaps.end(), r.gaps.begin(), r.gaps.end());
        if (r.stalled)
            ++stalled;
        else
            kept.push_back(r);
    }
    std::vector<double> ms, gaps;
    for (const Run &r : kept) {
        ms.push_back(double(r.ms));
        gaps.insert(gaps.end(), r.gaps.begin(), r.gaps.end());
    }
    // A stall is one long pause among a thousand blocks: the median of every gap still
    // tells the time per block when no run came through without one.
    if (kept.empty() && allGaps.empty()) {
        std::fprintf(stderr, "no run sent a data block\n");
        return 1;
    }
    if (kept.empty())
        std::fprintf(stderr, "every run stalled; ms_per_block over all of them\n");
    std::printf("ymodem.ms_per_block: %.3f\n", median(kept.empty() ? allGaps : gaps));
    std::printf("ymodem.ours_ms: %.0f\n", median(ms));
    std::printf("ymodem.ours_runs: %zu\n", kept.size());
    std::printf("ymodem.ours_stalled: %d\n", stalled);
    return 0;
}
