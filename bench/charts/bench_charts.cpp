// CPU and memory of the program while it is connected and the monitor charts take a
// new point every 50 ms: the real window against the in-process simulated gripper.
// The simulator's own thread is left out of the CPU figure, since it stands in for
// the device.
#include "app/pages/dynamiclinechart.h"
#include "app/pages/monitorwidget.h"
#include "sim/simconfig.h"
#include "tests/support/appfixture.h"

#include "shell/timezonepin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineSeries>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace {

constexpr int RunSeconds = 60;
constexpr int GrowthFromSecond = 10;

// utime + stime of /proc/<path>/stat, in clock ticks.
long long cpuTicks(const QString &statPath)
{
    QFile f(statPath);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    // The command name may hold spaces; fields resume after its closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Fields from "state" (3): utime is field 14, stime 15.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

QString threadName(const QString &taskDir)
{
    QFile f(taskDir + QStringLiteral("/comm"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

// CPU ticks of the whole process and of the simulator's thread.
std::pair<long long, long long> processTicks()
{
    long long sim = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dir = tasks.filePath(tid);
        if (threadName(dir) == QLatin1String("tarvik-sim"))
            sim += cpuTicks(dir + QStringLiteral("/stat"));
    }
    return {cpuTicks(QStringLiteral("/proc/self/stat")), sim};
}

double field(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program does at its start.
    TimeZonePin::apply();
    QApplication app(argc, argv);

    AppFixture fx;
    if (!fx.start(SimConfig())) {
        std::fprintf(stderr, "could not start the window and the simulator\n");
        return 1;
    }
    QWidget *window = reinterpret_cast<QWidget *>(fx.window());
    MonitorWidget *monitor = window->findChild<MonitorWidget *>();
    if (!monitor) {
        std::fprintf(stderr, "the window holds no monitor page\n");
        return 1;
    }
    if (!fx.connectTcp()) {
        std::fprintf(stderr, "could not connect\n");
        return 1;
    }

    const long hz = sysconf(_SC_CLK_TCK);
    const auto [startTotal, startSim] = processTicks();
    QElapsedTimer clock;
    clock.start();
    double rssAt10 = 0;
    double peakRss = 0;
    // The program spends the run in its event loop, so the measurement does too: a
    // sampling timer instead of a wait loop that would wake the thread every few
    // milliseconds.
    QEventLoop loop;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &loop, [&] {
        peakRss = std::max(peakRss, field("VmRSS"));
        if (rssAt10 == 0 && clock.elapsed() >= GrowthFromSecond * 1000)
            rssAt10 = field("VmRSS");
        if (clock.elapsed() >= RunSeconds * 1000)
            loop.quit();
    });
    sampler.start(100);
    loop.exec();
    const double seconds = clock.elapsed() / 1000.0;
    const auto [endTotal, endSim] = processTicks();
    const double rssEnd = field("VmRSS");
    const double cpu = 100.0 * double((endTotal - startTotal) - (endSim - startSim))
                       / double(hz) / seconds;
    const int points = monitor->speedChart()->mainSeries()->count();

    QTextStream out(stdout);
    out << "charts.cpu_percent: " << QString::number(cpu, 'f', 2) << '\n';
    out << "charts.rss_mb: " << QString::number(std::max(peakRss, field("VmHWM")), 'f', 1)
        << '\n';
    out << "charts.rss_growth_mb: " << QString::number(rssEnd - rssAt10, 'f', 2) << '\n';
    out << "charts.points_in_window: " << points << '\n';
    out << "charts.sim_cpu_percent: "
        << QString::number(100.0 * double(endSim - startSim) / double(hz) / seconds, 'f', 2)
        << '\n';
    return points > 0 ? 0 : 1;
}
