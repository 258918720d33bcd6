// The program's own CPU use while it sits idle and disconnected on its first page, the
// Connect page, as it does whenever nobody uses it. Starts the real program (its path is
// the first argument) in a fresh directory, lets it settle, then counts its CPU time
// over 20 seconds.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {

// utime + stime of a process, in clock ticks; -1 when it cannot be read.
long long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_idle PROGRAM\n");
        return 2;
    }
    QTemporaryDir dir;
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    // No display is needed to count CPU time.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    // Absolute: the program starts in another directory.
    program.start(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath(), {});
    if (!program.waitForStarted(10000)) {
        std::fprintf(stderr, "bench_idle: cannot start %s\n", argv[1]);
        return 1;
    }
    QThread::sleep(4); // start-up and the pages built after the first picture
    const int seconds = 20;
    const long long before = cpuTicks(program.processId());
    QThread::sleep(seconds);
    const long long after = cpuTicks(program.processId());
    // A program that ended meanwhile would leave its last count, and a false zero.
    if (program.waitForFinished(0)) {
        std::fprintf(stderr, "bench_idle: the program ended early\n");
        return 1;
    }
    program.kill();
    program.waitForFinished(10000);
    if (before < 0 || after < 0)
        return 1;
    const double percent = 100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / seconds;
    std::printf("idle.cpu_percent: %.2f\n", percent);
    return 0;
}
