/*
 * Drives the mbpoll program for register reads and writes over TCP or a serial line. The public
 * calls build an argument list from a shared prefix, append the target and the values or the
 * count, and pass it to run(), which blocks until the process ends. Reads then go through
 * parseValues(), so a reply that is short or out of order comes back as an empty list.
 */
#include "mbpoll.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>

namespace {

bool run(const QStringList &args, QString *out)
{
    QProcess p;
    p.start(QStringLiteral("mbpoll"), args);
    if (!p.waitForStarted(5000))
        return false;
    if (!p.waitForFinished(20000)) {
        ::kill(pid_t(p.processId()), SIGKILL);
        // Reaps the killed child before p goes out of scope.
        p.waitForFinished(3000);
        return false;
    }
    *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList common(int port, int id, int addr)
{
    // -0: protocol addresses; -1: one poll only.
    return {"-m", "tcp", "-p", QString::number(port), "-a", QString::number(id), "-0",
            "-r", QString::number(addr), "-1", "-t", "4"};
}

QStringList commonRtu(int id, int addr)
{
    // mbpoll's default parity is even.
    return {"-m", "rtu", "-b", "115200", "-P", "none", "-a", QString::number(id), "-0",
            "-r", QString::number(addr), "-1", "-t", "4"};
}

// Takes lines such as "[1313]: 1234" and returns their values if the addresses run up from addr
// without a gap and there are exactly count of them.
QList<int> parseValues(const QString &out, int addr, int count)
{
    static const QRegularExpression line(QStringLiteral("^\\[(\\d+)\\]:\\s+(-?\\d+)"),
                                         QRegularExpression::MultilineOption);
    QList<int> values;
    auto it = line.globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).toInt() != addr + values.size())
            return {};
        // Signed output is folded back to the 16-bit word: -1 becomes 65535.
        values << (m.captured(2).toInt() & 0xFFFF);
    }
    return values.size() == count ? values : QList<int>();
}

} // namespace

bool Mbpoll::available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("mbpoll")).isEmpty();
}

bool Mbpoll::write(int port, int id, int addr, const QList<int> &values)
{
    // The target follows the options, and the values follow the target.
    QStringList args = common(port, id, addr) << "127.0.0.1";
    for (int v : values)
        args << QString::number(v);
    QString out;
    return run(args, &out);
}

QList<int> Mbpoll::read(int port, int id, int addr, int count)
{
    QString out;
    if (!run(common(port, id, addr) << "-c" << QString::number(count) << "127.0.0.1", &out))
        return {};
    return parseValues(out, addr, count);
}

bool Mbpoll::writeRtu(const QString &tty, int id, int addr, const QList<int> &values)
{
    QStringList args = commonRtu(id, addr) << tty;
    for (int v : values)
        args << QString::number(v);
    QString out;
    return run(args, &out);
}

QList<int> Mbpoll::readRtu(const QString &tty, int id, int addr, int count)
{
    QString out;
    if (!run(commonRtu(id, addr) << "-c" << QString::number(count) << tty, &out))
        return {};
    return parseValues(out, addr, count);
}
