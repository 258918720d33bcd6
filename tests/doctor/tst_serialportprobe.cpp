// What the doctor learns from the system before it sends a byte: holders of a port in a
// fake /proc tree and in the real one, a USB adapter's latency timer in a fake sysfs tree,
// and the order in which it tries the device's line settings.

#include "model/connectiondoctor.h"
#include "model/serialportprobe.h"
#include "tests/support/ptypair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QString lineOf(const RTUConnectParam &p)
{
    return QStringLiteral("%1 %2%3%4").arg(p.baudRate).arg(p.dataBits).arg(p.parity)
        .arg(p.stopBits);
}

} // namespace

class TestSerialPortProbe : public QObject
{
    Q_OBJECT

private slots:
    void holdersInAFakeProc();
    void holdersInTheRealProc();
    void latencyTimer_data();
    void latencyTimer();
    void accessOfAPty();
    void searchOrder_data();
    void searchOrder();
};

void TestSerialPortProbe::holdersInAFakeProc()
{
    PtyPair pair;
    QVERIFY(pair.start());
    const QString device = QFileInfo(pair.endA()).canonicalFilePath();
    QTemporaryDir proc;
    // 100 holds the port, 200 holds something else, 300 is this process (never listed),
    // "self" is not a process number.
    for (const auto &[pid, name, target] :
         {std::tuple{QStringLiteral("100"), "ModemManager", device},
          std::tuple{QStringLiteral("200"), "bash", QStringLiteral("/dev/null")},
          // A process may give itself a name that would drive a terminal.
          std::tuple{QStringLiteral("150"), "evil\x1b]0;x\x07", device},
          std::tuple{QString::number(::getpid()), "us", device},
          std::tuple{QStringLiteral("self"), "us", device}}) {
        QVERIFY(writeFile(proc.filePath(pid + "/comm"), QByteArray(name) + '\n'));
        QVERIFY(QDir().mkpath(proc.filePath(pid + "/fd")));
        QVERIFY(QFile::link(target, proc.filePath(pid + "/fd/3")));
    }
    bool complete = false;
    // Asked by the link's name, found by the device it leads to.
    const auto holders = SerialPortProbe(proc.path(), "/sys").holders(pair.endA(), &complete);
    QVERIFY(complete);
    QCOMPARE(holders.size(), 2);
    QMap<qint64, QString> byPid;
    for (const SerialPortProbe::Holder &h : holders)
        byPid.insert(h.pid, h.name);
    QCOMPARE(byPid.value(100), QStringLiteral("ModemManager"));
    QCOMPARE(byPid.value(150), QStringLiteral("evil?]0;x?"));
    QVERIFY(SerialPortProbe::isPortGrabber(byPid.value(100)));
    QVERIFY(SerialPortProbe::isPortGrabber("brltty-udev"));
    QVERIFY(!SerialPortProbe::isPortGrabber("minicom"));
}

void TestSerialPortProbe::holdersInTheRealProc()
{
    PtyPair pair;
    QVERIFY(pair.start());
    // A process that keeps the port open as its standard input.
    QProcess holder;
    holder.setStandardInputFile(pair.endA());
    holder.start("/bin/sleep", {"30"});
    QVERIFY(holder.waitForStarted(5000));
    const SerialPortProbe probe;
    // socat, which made the pair, may hold it too; the sleeper must be among them.
    const auto sleeper = [&] {
        for (const SerialPortProbe::Holder &h : probe.holders(pair.endA())) {
            if (h.pid == holder.processId())
                return h.name;
        }
        return QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(sleeper(), QStringLiteral("sleep"), 5000);
    holder.kill();
    QVERIFY(holder.waitForFinished(5000));
    QVERIFY(sleeper().isEmpty());
}

void TestSerialPortProbe::latencyTimer_data()
{
    QTest::addColumn<QString>("file"); // below the fake sysfs root; %1 is the kernel name
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("expected"); // -1: none
    QTest::newRow("class/tty") << "class/tty/%1/device/latency_timer" << QByteArray("16\n") << 16;
    QTest::newRow("usb-serial") << "bus/usb-serial/devices/%1/latency_timer" << QByteArray("1\n")
                                << 1;
    QTest::newRow("not a number") << "class/tty/%1/device/latency_timer" << QByteArray("x\n")
                                  << -1;
    QTest::newRow("another port's") << "class/tty/ttyUSB9/device/latency_timer"
                                    << QByteArray("16\n") << -1;
}

void TestSerialPortProbe::latencyTimer()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, expected);
    PtyPair pair;
    QVERIFY(pair.start());
    const QString device = QFileInfo(pair.endA()).canonicalFilePath();
    const QString name = SerialPortProbe::kernelName(pair.endA());
    // The kernel writes /dev/pts/N as pts!N.
    QCOMPARE(name, QStringLiteral("pts!") + device.mid(QStringLiteral("/dev/pts/").size()));
    QTemporaryDir sys;
    const QString path = sys.filePath(file.contains("%1") ? file.arg(name) : file);
    QVERIFY(writeFile(path, content));
    QString read;
    const std::optional<int> ms = SerialPortProbe("/proc", sys.path()).latencyTimerMs(
        pair.endA(), &read);
    QCOMPARE(ms.value_or(-1), expected);
    if (ms)
        QCOMPARE(read, path);
}

void TestSerialPortProbe::accessOfAPty()
{
    PtyPair pair;
    QVERIFY(pair.start());
    const SerialPortProbe::Access a = SerialPortProbe().access(pair.endA());
    QVERIFY(a.exists);
    QCOMPARE(a.openError, 0);
    QCOMPARE(a.path, QFileInfo(pair.endA()).canonicalFilePath());
    QCOMPARE(a.owner, QFileInfo(a.path).owner());
    QCOMPARE(a.group, QFileInfo(a.path).group());
    const SerialPortProbe::Access missing = SerialPortProbe().access(pair.endA() + "-gone");
    QVERIFY(!missing.exists);
    QCOMPARE(missing.openError, ENOENT);
}

void TestSerialPortProbe::searchOrder_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<QStringList>("first");
    // The settings given, the factory's 115200 8N1, then the neighbouring rates.
    QTest::newRow("9600 8N1") << 9600 << "N"
                              << QStringList{"9600 8N1", "115200 8N1", "19200 8N1", "4800 8N1"};
    QTest::newRow("19200 8E1") << 19200 << "E"
                               << QStringList{"19200 8E1", "115200 8N1", "38400 8E1",
                                              "9600 8E1"};
    QTest::newRow("115200 8N1") << 115200 << "N"
                                << QStringList{"115200 8N1", "57600 8N1", "38400 8N1"};
}

void TestSerialPortProbe::searchOrder()
{
    QFETCH(int, baud);
    QFETCH(QString, parity);
    QFETCH(QStringList, first);
    RTUConnectParam given;
    given.baudRate = baud;
    given.parity = parity.at(0);
    QStringList order;
    for (const RTUConnectParam &p : ConnectionDoctor::searchOrder(given))
        order << lineOf(p);
    QCOMPARE(order.mid(0, first.size()), first);
    // Each of the device's seven rates with each of its four formats, once.
    QCOMPARE(order.size(), 28);
    QCOMPARE(QSet<QString>(order.begin(), order.end()).size(), 28);
    for (const char *line : {"2400 8N2", "2400 8O1", "57600 8E1", "115200 8N2"})
        QVERIFY2(order.contains(line), line);
}

QTEST_GUILESS_MAIN(TestSerialPortProbe)
#include "tst_serialportprobe.moc"
