// cli.scan_s: seconds for `tarvikctl scan` of ids 1-247 at one rate over a socat pty
// pair, against tarvik-sim serving ids 5 and 200 on the other end.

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
    // A started socat may not have created its links yet, so both are polled for, up to 5 s.
    while (!(QFileInfo::exists(a) && QFileInfo::exists(b)) && !ptys.hasExpired())
        QThread::msleep(20);

    QProcess sim;
    sim.start(TARVIK_SIM_EXE, {"--rtu", b, "--ids", "5,200"});
    // The first output is taken as the sign that the simulator is up, which keeps its start-up out
    // of the timed scan.
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(10000)) {
        stopByPid(socat);
        return fail("cannot start tarvik-sim");
    }

    QProcess cli;
    QElapsedTimer clock;
    clock.start();
    cli.start(TARVIKCTL_EXE, {"scan", "--rtu", a, "--ids", "1-247", "--json"});
    // 240 s for 247 ids allows about 0.97 s per id, process start included.
    const bool finished = cli.waitForStarted(5000) && cli.waitForFinished(240000);
    // Read before the children are stopped, since each stopByPid call can wait several seconds.
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!finished)
        stopByPid(cli);
    stopByPid(sim);
    stopByPid(socat);
    if (!finished)
        return fail("scan did not finish");

    QList<int> ids;
    const QJsonObject out = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    for (const QJsonValue &d : out.value("devices").toArray())
        ids << d.toObject().value("id").toInt();
    // The comparison is ordered and exact: 200 before 5, a duplicate or an extra id fails, as does
    // unparsable output, which leaves the list empty.
    if (cli.exitCode() != 0 || ids != QList<int>{5, 200})
        return fail("scan did not find exactly ids 5 and 200");

    std::printf("cli.scan_s: %.2f\n", seconds);
    std::printf("cli.scan_probe_timeout_ms: %d\n", out.value("probe_timeout_ms").toInt());
    return 0;
}
