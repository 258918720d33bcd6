// batch.parallel_ratio: wall time of `tarvikctl batch TARGETS info` over eight
// tarvik-sim programs on eight TCP ports, divided by the same over one of them (medians
// of several runs; each run is the whole tarvikctl process).

#include "tests/support/simprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Sims = 8;
constexpr int Runs = 9;

int fail(const char *why)
{
    std::fprintf(stderr, "bench_batch: %s\n", why);
    return 1;
}

// Seconds of one batch run; negative when it did not succeed.
double runBatch(const QString &targets)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(QStringLiteral(TARVIKCTL_EXE), {"batch", targets, "info"});
    if (!p.waitForStarted(5000) || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(3000);
        return -1;
    }
    const double s = double(timer.nsecsElapsed()) / 1e9;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? s : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

bool writeTargets(const QString &path, const std::vector<int> &ports)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (int port : ports)
        f.write(QStringLiteral("--tcp 127.0.0.1:%1\n").arg(port).toUtf8());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::vector<std::unique_ptr<SimProcess>> sims;
    std::vector<int> ports;
    for (int i = 0; i < Sims; ++i) {
        sims.push_back(std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_EXE)));
        if (!sims.back()->start({"--tcp", "127.0.0.1:0"}))
            return fail("cannot start tarvik-sim");
        ports.push_back(sims.back()->port(QStringLiteral("tcp")));
    }
    const QString all = dir.filePath("eight.txt");
    const QString one = dir.filePath("one.txt");
    if (!writeTargets(all, ports) || !writeTargets(one, {ports.front()}))
        return fail("cannot write the targets files");

    std::vector<double> eight;
    std::vector<double> single;
    // Alternating, so that a busy moment of the machine falls on both.
    for (int i = 0; i < Runs; ++i) {
        const double a = runBatch(all);
        const double b = runBatch(one);
        if (a < 0 || b < 0)
            return fail("a batch run failed");
        eight.push_back(a);
        single.push_back(b);
    }
    const double wall8 = median(eight);
    const double wall1 = median(single);
    std::printf("batch.wall_s_8: %.4f\n", wall8);
    std::printf("batch.wall_s_1: %.4f\n", wall1);
    std::printf("batch.parallel_ratio: %.2f\n", wall8 / wall1);
    return 0;
}
