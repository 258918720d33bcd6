// tarvikctl monitor against real peers: mbpoll as the master and tarvik-sim as the
// devices on socat pty pairs, with a copy of every byte on the wire fed to the monitor's
// own pty; tshark reading the monitor's pcap and text2pcap making a Modbus TCP capture
// as independent decoder and producer; and a pty that proves the monitor never writes.
#include "tests/cli/mbpoll.h"
#include "monitorprocess.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/ptypair.h"
#include "tests/support/simprocess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

const char kUserDlt[] = "uat:user_dlts:\"User 0 (DLT=147)\",\"mbrtu\",\"0\",\"\",\"0\",\"\"";

int openRaw(const QString &path, int flags)
{
    const int fd = ::open(path.toLocal8Bit().constData(), flags | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    return fd;
}

void writeAll(int fd, const char *data, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, data, size_t(n));
        if (w > 0) {
            data += w;
            n -= w;
        } else if (w < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 20);
        }
    }
}

// Carries bytes between the master's and the devices' pty and writes a copy of each
// into a third one: a second adapter on the same two wires.
class CopyingRelay
{
public:
    ~CopyingRelay() { stop(); }

    bool start(const QString &master, const QString &device, const QString &copy)
    {
        m_master = openRaw(master, O_RDWR);
        m_device = openRaw(device, O_RDWR);
        m_copy = openRaw(copy, O_RDWR);
        if (m_master < 0 || m_device < 0 || m_copy < 0)
            return false;
        m_thread = std::thread([this] { loop(); });
        return true;
    }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int *fd : {&m_master, &m_device, &m_copy}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

    qint64 copied() const { return m_copied; }

private:
    void loop()
    {
        char buffer[512];
        while (!m_stop) {
            pollfd p[2] = {{m_master, POLLIN, 0}, {m_device, POLLIN, 0}};
            if (::poll(p, 2, 20) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (!(p[i].revents & POLLIN))
                    continue;
                const ssize_t n = ::read(p[i].fd, buffer, sizeof buffer);
                if (n <= 0)
                    continue;
                writeAll(i == 0 ? m_device : m_master, buffer, n);
                writeAll(m_copy, buffer, n);
                m_copied += n;
            }
        }
    }

    int m_master = -1;
    int m_device = -1;
    int m_copy = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_copied{0};
};

QList<QJsonObject> jsonLines(const QStringList &lines)
{
    QList<QJsonObject> out;
    for (const QString &l : lines)
        out << QJsonDocument::fromJson(l.toUtf8()).object();
    return out;
}

// tshark's view of a capture: per packet unit id, function, reference number and the
// register values, tab-separated.
QList<QStringList> tsharkFields(const QString &file, bool rtu)
{
    QProcess p;
    QStringList args{"-r", file, "-T", "fields", "-E", "separator=/t",
                     "-e", rtu ? "mbrtu.unit_id" : "mbtcp.unit_id", "-e", "modbus.func_code",
                     "-e", "modbus.reference_num", "-e", "modbus.regval_uint16",
                     "-e", "modbus.exception_code"};
    if (rtu)
        args = QStringList{"-o", kUserDlt} + args;
    p.start("tshark", args);
    if (!p.waitForFinished(60000)) {
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(3000);
        return {};
    }
    QList<QStringList> rows;
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (!l.isEmpty())
            rows << l.split('\t');
    return rows;
}

QString joinedValues(const QJsonObject &o)
{
    QStringList v;
    for (const QJsonValue &x : o["values"].toArray())
        v << QString::number(x.toInt());
    return v.join(',');
}

// Each frame of the monitor against tshark's packet of the same capture.
void compareWithTshark(const QList<QJsonObject> &frames, const QList<QStringList> &packets)
{
    QCOMPARE(packets.size(), frames.size());
    for (int i = 0; i < frames.size(); ++i) {
        const QJsonObject &f = frames[i];
        const QStringList &t = packets[i];
        QCOMPARE(t.size(), 5);
        QCOMPARE(t[0].toInt(), f["id"].toInt());
        QCOMPARE(t[1].toInt() & 0x7F, f["function"].toInt());
        // tshark gives the reference number of reads and multiple writes (a single
        // write's request and echo look alike, and it leaves them undecoded), and
        // values where it decodes them.
        const int function = f["function"].toInt();
        if (f["kind"] == "request" && (function == 3 || function == 16))
            QVERIFY(!t[2].isEmpty());
        if (f["kind"] == "request" && !t[2].isEmpty())
            QCOMPARE(t[2].toInt(), f["address"].toInt());
        if (!t[3].isEmpty())
            QCOMPARE(t[3], joinedValues(f));
        if (f["kind"] == "exception")
            QCOMPARE(t[4].toInt(), f["exception"].toInt());
    }
}

} // namespace

class TestMonitorPeer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listensToMasterAndDevices();
    void neverWritesToTheLine();
    void readsModbusTcpCapture();
    void refusesBadCommandLines_data();
    void refusesBadCommandLines();
};

void TestMonitorPeer::initTestCase()
{
    // A missing peer fails the test; it is never skipped.
    QVERIFY2(Mbpoll::available(), "mbpoll is missing (scripts/deps.sh)");
    QVERIFY2(!QStandardPaths::findExecutable("socat").isEmpty(), "socat is missing");
    QVERIFY2(!QStandardPaths::findExecutable("tshark").isEmpty(), "tshark is missing");
    QVERIFY2(!QStandardPaths::findExecutable("text2pcap").isEmpty(), "text2pcap is missing");
}

void TestMonitorPeer::listensToMasterAndDevices()
{
    PtyPair master, device, tap;
    QVERIFY(master.start() && device.start() && tap.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", device.endB(), "--ids", "1-2"}));
    CopyingRelay relay;
    QVERIFY(relay.start(master.endB(), device.endA(), tap.endA()));
    QTemporaryDir dir;
    const QString pcap = dir.filePath("bus.pcap");
    MonitorProcess monitor;
    QVERIFY2(monitor.start({"--rtu", tap.endB(), "--baud", "115200", "monitor", "--json",
                            "--pcap", pcap}), qPrintable(monitor.err()));

    // What the master does, with mbpoll's own view of it.
    QVERIFY(Mbpoll::writeRtu(master.endA(), 1, Dev::MultiPosFirst + 2, {0, 2500}));
    QVERIFY(Mbpoll::writeRtu(master.endA(), 2, Dev::MultiPosFirst + 4, {50}));
    const QList<int> read = Mbpoll::readRtu(master.endA(), 1, Dev::MultiPosFirst + 2, 4);
    QCOMPARE(read.mid(0, 2), (QList<int>{0, 2500}));
    QVERIFY(Mbpoll::readRtu(master.endA(), 9, Dev::MultiPosFirst, 1).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(monitor.lines().size() >= 7, 10000);
    QCOMPARE(monitor.interrupt(), 0);
    relay.stop();
    sim.stop();

    QList<QJsonObject> rows = jsonLines(monitor.lines());
    const QJsonObject summary = rows.takeLast();
    QVERIFY(summary.contains("summary"));
    QCOMPARE(summary["ended"].toString(), "interrupted by Ctrl-C");
    // Every frame once, in order, paired, named; id 9 got no answer (mbpoll may have
    // asked more than once).
    QVERIFY(rows.size() >= 7);
    const auto check = [&](int i, const char *kind, int id, int function, int address) {
        QCOMPARE(rows[i]["kind"].toString(), QString(kind));
        QCOMPARE(rows[i]["id"].toInt(), id);
        QCOMPARE(rows[i]["function"].toInt(), function);
        QCOMPARE(rows[i]["address"].toInt(), address);
    };
    check(0, "request", 1, 16, Dev::MultiPosFirst + 2);
    QCOMPARE(rows[0]["names"].toArray(), QJsonArray{"Pos 1"});
    QCOMPARE(rows[0]["values"].toArray(), (QJsonArray{0, 2500}));
    check(1, "reply", 1, 16, Dev::MultiPosFirst + 2);
    check(2, "request", 2, 6, Dev::MultiPosFirst + 4);
    QCOMPARE(rows[2]["names"].toArray(), QJsonArray{"Pos 1 Speed"});
    QCOMPARE(rows[2]["scaled"].toArray(), QJsonArray{"50"});
    check(3, "reply", 2, 6, Dev::MultiPosFirst + 4);
    check(4, "request", 1, 3, Dev::MultiPosFirst + 2);
    check(5, "reply", 1, 3, Dev::MultiPosFirst + 2);
    QJsonArray readWords;
    for (int v : read)
        readWords.append(v);
    QCOMPARE(rows[5]["values"].toArray(), readWords);
    QCOMPARE(rows[5]["names"].toArray().first().toString(), "Pos 1");
    QVERIFY(rows[5]["reply_ms"].toDouble() >= 0);
    for (int i = 6; i < rows.size(); ++i)
        check(i, "request", 9, 3, Dev::MultiPosFirst);

    QHash<int, QJsonObject> devices;
    for (const QJsonValue &d : summary["summary"].toArray())
        devices.insert(d["id"].toInt(), d.toObject());
    QCOMPARE(devices[1]["requests"].toInt(), 2);
    QCOMPARE(devices[1]["replies"].toInt(), 2);
    QCOMPARE(devices[2]["replies"].toInt(), 1);
    QCOMPARE(devices[9]["replies"].toInt(), 0);
    QCOMPARE(devices[9]["no_reply"].toInt(), int(rows.size()) - 6);
    QVERIFY(!devices.contains(-1)); // nothing garbled

    // Wireshark's decoder reads the same frames from the pcap.
    compareWithTshark(rows, tsharkFields(pcap, true));
    // And our own reader gives them back with their names.
    const QProcess::ProcessChannelMode mode = QProcess::SeparateChannels;
    QProcess again;
    again.setProcessChannelMode(mode);
    again.start(TARVIKCTL_EXE, {"monitor", "--read", pcap, "--ids", "1"});
    QVERIFY(again.waitForFinished(20000));
    const QString text = QString::fromUtf8(again.readAllStandardOutput());
    QVERIFY2(text.contains("id 1 write Pos 1 = 2500"), qPrintable(text));
    QVERIFY(!text.contains("id 2 "));
    QVERIFY(text.contains("id 1: 2 requests, 2 replies"));
}

void TestMonitorPeer::neverWritesToTheLine()
{
    PtyPair line;
    QVERIFY(line.start());
    const int other = openRaw(line.endA(), O_RDWR);
    QVERIFY(other >= 0);
    MonitorProcess monitor;
    QVERIFY2(monitor.start({"--rtu", line.endB(), "--baud", "9600", "--parity", "E",
                            "monitor"}), qPrintable(monitor.err()));
    // Traffic as a master and a device would put it on the wire, glued and in pieces;
    // whatever comes back on this end while the monitor runs is counted.
    const QByteArray traffic = QByteArray::fromHex(
        "030304010005D4DB" "03030A0011008000001234" "09F6A0CC" "0310020200020400 0009C4676D"
        "0310020200 02E052");
    qint64 back = 0;
    const auto drain = [&] {
        char buffer[256];
        for (;;) {
            const ssize_t n = ::read(other, buffer, sizeof buffer);
            if (n <= 0)
                return;
            back += n;
        }
    };
    for (int i = 0; i < traffic.size(); i += 5) {
        writeAll(other, traffic.constData() + i, qMin<qsizetype>(5, traffic.size() - i));
        drain();
    }
    QTRY_VERIFY_WITH_TIMEOUT((drain(), monitor.lines().size() >= 4), 10000);
    // The window ends with the monitor itself: its summary, after Ctrl-C.
    ::kill(pid_t(monitor.process().processId()), SIGINT);
    while (monitor.process().state() != QProcess::NotRunning) {
        monitor.process().waitForFinished(20);
        drain();
    }
    drain();
    ::close(other);
    QCOMPARE(back, 0);
    const QStringList lines = monitor.lines();
    QVERIFY2(lines.join('\n').contains("id 3 write Pos 1 = 2500"), qPrintable(lines.join('\n')));
    QVERIFY(lines.join('\n').contains("id 3: 2 requests, 2 replies"));
}

void TestMonitorPeer::readsModbusTcpCapture()
{
    // text2pcap wraps a hex dump in Ethernet, IPv4 and TCP (I: to port 502, O: from it)
    // and writes pcapng, as Wireshark saves.
    QTemporaryDir dir;
    QFile dump(dir.filePath("tcp.txt"));
    QVERIFY(dump.open(QIODevice::WriteOnly));
    dump.write("I 0000 00 07 00 00 00 06 03 03 04 01 00 05\n"
               "O 0000 00 07 00 00 00 0D 03 03 0A 00 11 00 80 00 00 12 34 09 F6\n"
               "I 0000 00 08 00 00 00 0B 03 10 02 02 00 02 04 00 00 09 C4\n"
               "O 0000 00 08 00 00 00 06 03 10 02 02 00 02\n"
               "I 0000 00 09 00 00 00 06 03 03 FF 00 00 01\n"
               "O 0000 00 09 00 00 00 03 03 83 02\n");
    dump.close();
    const QString capture = dir.filePath("tcp.pcapng");
    QProcess maker;
    maker.start("text2pcap", {"-q", "-D", "-T", "40000,502", dump.fileName(), capture});
    QVERIFY(maker.waitForFinished(20000));
    QCOMPARE(maker.exitCode(), 0);

    QProcess p;
    p.start(TARVIKCTL_EXE, {"monitor", "--read", capture, "--json"});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    QList<QJsonObject> rows =
        jsonLines(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts));
    QVERIFY(rows.takeLast().contains("summary"));
    QCOMPARE(rows.size(), 6);
    compareWithTshark(rows, tsharkFields(capture, false));
    QCOMPARE(rows[1]["names"].toArray().last().toString(), "Env Temperature");
    QCOMPARE(rows[1]["scaled"].toArray().last().toString(), "25.50");
    QCOMPARE(rows[2]["text"].toString(), "id 3 write Pos 1 = 2500");
    QCOMPARE(rows[5]["cause"].toString(), "exception_02");
    QCOMPARE(rows[5]["transaction"].toInt(), 9);
}

void TestMonitorPeer::refusesBadCommandLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no line") << QStringList{"monitor"} << 2 << "give --rtu DEVICE or --read";
    QTest::newRow("tcp") << QStringList{"--tcp", "127.0.0.1", "monitor"} << 2
                         << "serial line";
    QTest::newRow("an id") << QStringList{"--rtu", "/dev/null", "--id", "3", "monitor"} << 2
                           << "--ids";
    QTest::newRow("bad ids") << QStringList{"--rtu", "/dev/null", "monitor", "--ids", "0-300"}
                             << 2 << "--ids expects";
    QTest::newRow("bad duration")
        << QStringList{"--rtu", "/dev/null", "monitor", "--duration", "-1"} << 2
        << "--duration expects";
    QTest::newRow("read with a line")
        << QStringList{"--rtu", "/dev/null", "monitor", "--read", "x.pcap"} << 2
        << "no connection";
    QTest::newRow("no such capture") << QStringList{"monitor", "--read", "/nonexistent.pcap"}
                                     << 2 << "cannot read";
    QTest::newRow("not a capture") << QStringList{"monitor", "--read", TARVIKCTL_EXE} << 2
                                   << "not a pcap";
    QTest::newRow("no such port")
        << QStringList{"--rtu", "/nonexistent/tty", "monitor", "--duration", "1"} << 3
        << "No such file";
}

void TestMonitorPeer::refusesBadCommandLines()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QProcess p;
    p.start(TARVIKCTL_EXE, args);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), exitCode);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestMonitorPeer)
#include "tst_monitorpeer.moc"
