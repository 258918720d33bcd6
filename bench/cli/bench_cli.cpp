// cli.scan_s: seconds for `tarvikctl scan` of ids 1-247 at one rate over a socat pty
// pair, against tarvik-sim serving ids 5 and 200 on the other end.
// cli.scan_s_9600: the same scan at 9600 8N1 through the emulated line (tarvik-line),
// which carries the bytes at the line's pace; cli.scan_probe_timeout_ms_9600 is the
// probe timeout the scan chose there.

#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

void stopByPid(QProcess &p)
{
    // A process that is not running has pid 0, and kill() with pid 0 would signal the bench's own
    // process group.
    if (p.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(5000)) {
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(3000);
    }
}

int fail(const char *why)
{
    std::fprintf(stderr, "bench_cli: %s\n", why);
    return 1;
}

// Runs the scan to its end (bounded); seconds, or a negative number when it did not
// finish or did not find exactly ids 5 and 200.
double timeScan(const QStringList &link, QJsonObject *out)
{
    QProcess cli;
    QElapsedTimer clock;
    clock.start();
    cli.start(TARVIKCTL_EXE, link + QStringList{"scan", "--ids", "1-247", "--json"});
    const bool finished = cli.waitForStarted(5000) && cli.waitForFinished(240000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!finished) {
        stopByPid(cli);
        std::fprintf(stderr, "bench_cli: scan did not finish\n");
        return -1;
    }
    QList<int> ids;
    *out = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    for (const QJsonValue &d : out->value("devices").toArray())
        ids << d.toObject().value("id").toInt();
    if (cli.exitCode() != 0 || ids != QList<int>{5, 200}) {
        std::fprintf(stderr, "bench_cli: scan did not find exactly ids 5 and 200\n");
        return -1;
    }
    return seconds;
}

// The scan at 9600 through the emulated line.
double timeScan9600(QJsonObject *out)
{
    LineEmulator line;
    if (!line.start({"--baud", "9600"}))
        return -1;
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    if (!sim.start({"--rtu", line.devicePath(), "--baud", "9600", "--ids", "5,200"})) {
        std::fprintf(stderr, "bench_cli: cannot start tarvik-sim on the emulated line\n");
        return -1;
    }
    return timeScan({"--rtu", line.masterPath(), "--baud", "9600"}, out);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString a = dir.filePath("ttyA");
    const QString b = dir.filePath("ttyB");

    QProcess socat;
    socat.start("socat", {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
    if (!socat.waitForStarted(5000))
        return fail("cannot start socat");
    QDeadlineTimer ptys(5000);
    while (!(QFileInfo::exists(a) && QFileInfo::exists(b)) && !ptys.hasExpired())
        QThread::msleep(20);

    QProcess sim;
    sim.start(TARVIK_SIM_EXE, {"--rtu", b, "--ids", "5,200"});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(10000)) {
        stopByPid(socat);
        return fail("cannot start tarvik-sim");
    }

    QJsonObject out;
    const double seconds = timeScan({"--rtu", a}, &out);
    stopByPid(sim);
    stopByPid(socat);
    if (seconds < 0)
        return 1;
    QJsonObject out9600;
    const double seconds9600 = timeScan9600(&out9600);
    if (seconds9600 < 0)
        return 1;

    std::printf("cli.scan_s: %.2f\n", seconds);
    std::printf("cli.scan_probe_timeout_ms: %d\n", out.value("probe_timeout_ms").toInt());
    std::printf("cli.scan_s_9600: %.2f\n", seconds9600);
    std::printf("cli.scan_probe_timeout_ms_9600: %d\n",
                out9600.value("probe_timeout_ms").toInt());
    return 0;
}
