// Sends one 300 KiB file to rb over a socat pty pair, first with our sender and then
// with sb, in one run so both see the same machine load. Prints "name: value" lines:
//   ymodem.ours_ms, ymodem.sb_ms   whole transfer, from start until rb has exited
//                                  with the file complete
//   ymodem.ratio_vs_sb             ours / sb
//   ymodem.ms_per_block            median time between two data blocks of our sender
//
// Both ends of a pty pair have no wire time, so the figures are the programs' own
// overhead. Exits non-zero when a transfer fails or a received file differs.
#include "ptypair.h"
#include "ymodemfiletransmit.h"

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

constexpr int FileSize = 300 * 1024;
constexpr int WaitMs = 180000;

bool startPeer(QProcess &process, const QString &tty, const QString &folder,
               const QStringList &command)
{
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("tty=$1; shift; exec \"$@\" <\"$tty\" >\"$tty\" 2>/dev/null"),
                     QStringLiteral("sh"), tty};
    args += command;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/sh"), args);
    return process.waitForStarted(5000);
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    QDir(work.path()).mkpath(QStringLiteral("ours"));
    QDir(work.path()).mkpath(QStringLiteral("sb"));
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

    // Our sender to rb.
    qint64 oursMs = 0;
    std::vector<qint64> blockTimes;
    {
        PtyPair pty;
        QProcess rb;
        if (!pty.start()
            || !startPeer(rb, pty.endB(), work.filePath(QStringLiteral("ours")),
                          {QStringLiteral("rb"), QStringLiteral("--ymodem"),
                           QStringLiteral("-b")}))
            return 1;
        YmodemFileTransmit sender;
        QElapsedTimer clock;
        QObject::connect(&sender, &YmodemFileTransmit::transmitProgress, &sender,
                         [&]() { blockTimes.push_back(clock.nsecsElapsed()); });
        sender.setFile(source);
        sender.setSerialPortName(pty.endA());
        clock.start();
        if (!sender.begin())
            return 1;
        const bool ok = waitFor(rb);
        oursMs = clock.elapsed();
        sender.cancel();
        if (!ok || readFile(work.filePath(QStringLiteral("ours/firmware.bin"))) != data) {
            std::fprintf(stderr, "our transfer to rb failed\n");
            return 1;
        }
    }

    // sb to rb.
    qint64 sbMs = 0;
    {
        PtyPair pty;
        QProcess rb;
        QProcess sb;
        if (!pty.start())
            return 1;
        QElapsedTimer clock;
        clock.start();
        if (!startPeer(rb, pty.endB(), work.filePath(QStringLiteral("sb")),
                       {QStringLiteral("rb"), QStringLiteral("--ymodem"), QStringLiteral("-b")})
            || !startPeer(sb, pty.endA(), work.path(),
                          {QStringLiteral("sb"), QStringLiteral("--ymodem"), QStringLiteral("-k"),
                           QStringLiteral("firmware.bin")}))
            return 1;
        // rb's last ACK is often lost on a pty, so sb may wait on after rb is done
        // with a complete file: the transfer ends when rb exits.
        const bool ok = waitFor(rb);
        sbMs = clock.elapsed();
        sb.terminate();
        if (!sb.waitForFinished(3000)) {
            sb.kill();
            sb.waitForFinished(3000);
        }
        if (!ok || readFile(work.filePath(QStringLiteral("sb/firmware.bin"))) != data) {
            std::fprintf(stderr, "sb transfer to rb failed\n");
            return 1;
        }
    }

    std::vector<double> gaps;
    for (size_t i = 1; i < blockTimes.size(); ++i)
        gaps.push_back(double(blockTimes[i] - blockTimes[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    const double perBlock = gaps.empty() ? 0.0 : gaps[gaps.size() / 2];

    std::printf("ymodem.ours_ms: %lld\n", static_cast<long long>(oursMs));
    std::printf("ymodem.sb_ms: %lld\n", static_cast<long long>(sbMs));
    std::printf("ymodem.ratio_vs_sb: %.2f\n", sbMs > 0 ? double(oursMs) / double(sbMs) : 0.0);
    std::printf("ymodem.ms_per_block: %.2f\n", perBlock);
    return 0;
}
