// Sends a 1 MiB file to rb over socat pty pairs, with our sender and with sb -k, several
// times each in one run so both see the same machine load. Prints "name: value" lines:
//   ymodem.ours_ms, ymodem.sb_ms   median whole transfer, from start until rb has exited
//                                  with the file complete, of the runs that did not stall
//   ymodem.ratio_vs_sb             ours / sb of those medians
//   ymodem.ms_per_block            median time between two data blocks of our sender
//   ymodem.ours_stalled, ymodem.sb_stalled
//                                  runs left out because rb stalled on its own retry (it
//                                  drops input that arrives right after its answer): rb
//                                  -vv logged a TIMEOUT, or our blocks paused over 2 s
//                                  (also before the first block or after the last)
//   ymodem.sb_failed               sb runs that did not deliver the file (also left out)
//
// Both ends of a pty pair have no wire time, so the figures are the programs' own
// overhead. Exits non-zero when a transfer fails or a received file differs.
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
#include <cstdio>
#include <vector>

namespace {

constexpr int FileSize = 1024 * 1024;
constexpr int WantedRuns = 3;
constexpr int MaxAttempts = 12;
// A pause between two of our blocks this long can only be a wait for a retry.
constexpr double StallGapMs = 2000.0;
// rb's own retry costs at least 5 s; its start (about 1 s to its first C) and its exit
// after the closing block vary by a few seconds on a busy machine without any retry.
constexpr double StartStallMs = 5000.0;
constexpr double EndStallMs = 5000.0;
constexpr int WaitMs = 180000;

bool startPeer(QProcess &process, const QString &tty, const QString &folder,
               const QStringList &command, const QString &log = QStringLiteral("/dev/null"))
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

QByteArray readFile(const QString &path);

// rb -vv logs each of its retries; a run with one waited out rb's own timeout.
bool rbRetried(const QString &log)
{
    return readFile(log).contains("TIMEOUT");
}

bool waitFor(QProcess &process)
{
    QDeadlineTimer deadline(WaitMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return process.state() == QProcess::NotRunning && process.exitCode() == 0;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

struct Run
{
    bool ok = false;
    bool stalled = false;
    qint64 ms = 0;
    std::vector<double> gaps; // ours only: ms between data blocks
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
    const bool ok = waitFor(rb);
    run.ms = clock.elapsed();
    sender.cancel();
    run.ok = ok && readFile(QDir(folder).filePath(QStringLiteral("firmware.bin"))) == data;
    run.stalled = rbRetried(log);
    for (double gap : run.gaps)
        run.stalled = run.stalled || gap > StallGapMs;
    // rb asks for the file about 1 s after it starts; a first block much later, or an
    // exit long after the last block, was a retry around the header or closing block.
    run.stalled = run.stalled || first < 0 || double(first) / 1e6 > StartStallMs
                  || double(run.ms) - double(last) / 1e6 > EndStallMs;
    return run;
}

Run runSb(const QString &work, const QString &folder, const QByteArray &data)
{
    Run run;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    PtyPair pty;
    QProcess rb;
    QProcess sb;
    if (!pty.start())
        return run;
    QElapsedTimer clock;
    clock.start();
    const QString log = folder + QStringLiteral(".log");
    if (!startPeer(rb, pty.endB(), folder,
                   {QStringLiteral("rb"), QStringLiteral("--ymodem"), QStringLiteral("-b"),
                    QStringLiteral("-vv")},
                   log)
        || !startPeer(sb, pty.endA(), work,
                      {QStringLiteral("sb"), QStringLiteral("--ymodem"), QStringLiteral("-k"),
                       QStringLiteral("firmware.bin")}))
        return run;
    // rb's last ACK is often lost on a pty, so sb may wait on after rb is done with a
    // complete file: the transfer ends when rb exits.
    const bool ok = waitFor(rb);
    run.ms = clock.elapsed();
    sb.terminate();
    if (!sb.waitForFinished(3000)) {
        sb.kill();
        sb.waitForFinished(3000);
    }
    run.ok = ok && readFile(QDir(folder).filePath(QStringLiteral("firmware.bin"))) == data;
    run.stalled = rbRetried(log);
    return run;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The runs that did not stall, and how many did.
std::vector<Run> unstalled(const std::vector<Run> &runs, int *stalled)
{
    std::vector<Run> out;
    *stalled = 0;
    for (const Run &r : runs) {
        if (r.stalled)
            ++*stalled;
        else
            out.push_back(r);
    }
    return out;
}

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

    // Alternating, so a change in machine load hits both alike.
    std::vector<Run> ours, sbs;
    int oursStalled = 0, sbStalled = 0, sbFailed = 0;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const auto enough = [](const std::vector<Run> &runs) {
            int stalled = 0;
            return !runs.empty() && unstalled(runs, &stalled).size() >= size_t(WantedRuns);
        };
        const bool needOurs = !enough(ours);
        const bool needSb = !enough(sbs);
        if (!needOurs && !needSb)
            break;
        if (needOurs) {
            const Run r = runOurs(source, work.filePath(QStringLiteral("ours")), data);
            if (!r.ok) {
                std::fprintf(stderr, "our transfer to rb failed\n");
                return 1;
            }
            std::fprintf(stderr, "ours: %lld ms\n", static_cast<long long>(r.ms));
            ours.push_back(r);
        }
        if (needSb) {
            Run r = runSb(work.path(), work.filePath(QStringLiteral("sb")), data);
            if (!r.ok) {
                // lrzsz against itself on a loaded machine sometimes gives up; that is
                // no figure of ours, so the run is left out like a stalled one.
                std::fprintf(stderr, "sb transfer to rb failed; left out\n");
                r.stalled = true;
                ++sbFailed;
            }
            std::fprintf(stderr, "sb: %lld ms\n", static_cast<long long>(r.ms));
            sbs.push_back(r);
        }
    }
    const std::vector<Run> oursKept = unstalled(ours, &oursStalled);
    const std::vector<Run> sbKept = unstalled(sbs, &sbStalled);
    std::vector<double> oursMs, sbMs, gaps;
    for (const Run &r : oursKept) {
        oursMs.push_back(double(r.ms));
        gaps.insert(gaps.end(), r.gaps.begin(), r.gaps.end());
    }
    for (const Run &r : sbKept)
        sbMs.push_back(double(r.ms));
    const double oursMedian = median(oursMs);
    const double sbMedian = median(sbMs);

    std::printf("ymodem.ours_ms: %.0f\n", oursMedian);
    std::printf("ymodem.sb_ms: %.0f\n", sbMedian);
    // Without an unstalled run on either side there is nothing fair to compare.
    if (oursKept.empty() || sbKept.empty())
        std::fprintf(stderr, "every run of one side stalled; no ratio\n");
    std::printf("ymodem.ratio_vs_sb: %.2f\n",
                oursKept.empty() || sbKept.empty() ? -1.0 : oursMedian / sbMedian);
    std::printf("ymodem.ms_per_block: %.3f\n", median(gaps));
    std::printf("ymodem.ours_runs: %zu\n", oursKept.size());
    std::printf("ymodem.sb_runs: %zu\n", sbKept.size());
    std::printf("ymodem.ours_stalled: %d\n", oursStalled);
    std::printf("ymodem.sb_stalled: %d\n", sbStalled);
    std::printf("ymodem.sb_failed: %d\n", sbFailed);
    return 0;
}
