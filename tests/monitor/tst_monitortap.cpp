// tarvikctl monitor on the tap of the emulated line: mbpoll polls tarvik-sim's devices
// (and an id nobody answers) at 115200 while the tap delivers the wire's bytes in 16 ms
// batches, so frames come glued; then the same with the tap's own bit errors. The
// monitor must list every frame the line carried once, in order, paired, with mbpoll's
// values, invent none, show no wrong value, and never write into the tap.
#include "monitorprocess.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

namespace {

constexpr int Rounds = 6;
const QList<int> kIds = {1, 2, 3, 7}; // 7: no device
constexpr int LiveCount = 5;

// One frame as the master's own view predicts it.
struct Expected
{
    QString kind;
    int id;
    int function;
    QList<int> values; // what mbpoll read or wrote; empty when not known
};

bool runMbpoll(const QStringList &args, QString *out)
{
    QProcess p;
    p.start(QStringLiteral("mbpoll"), args);
    if (!p.waitForFinished(20000)) {
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(3000);
        return false;
    }
    *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit;
}

// Polls the live block of every id, then writes Pos 1 Speed of id 2, once per round;
// returns what mbpoll saw as the frames the line must have carried.
QList<Expected> poll(const QString &tty, int round)
{
    const QStringList line{"-m", "rtu", "-b", "115200", "-P", "none", "-0", "-1", "-o", "0.2"};
    QStringList ids;
    for (int id : kIds)
        ids << QString::number(id);
    QString out;
    runMbpoll(line + QStringList{"-a", ids.join(','), "-r", QString::number(Dev::StatusBits),
                                 "-c", QString::number(LiveCount), tty}, &out);
    QList<Expected> frames;
    static const QRegularExpression slave(QStringLiteral("^-- Polling slave (\\d+)"));
    static const QRegularExpression value(QStringLiteral("^\\[\\d+\\]:\\s+(-?\\d+)"));
    QList<int> values;
    int id = -1;
    const auto close = [&] {
        if (id < 0)
            return;
        frames << Expected{"request", id, 3, {}};
        if (values.size() == LiveCount)
            frames << Expected{"reply", id, 3, values};
        values.clear();
    };
    for (const QString &l : out.split('\n')) {
        const QRegularExpressionMatch s = slave.match(l);
        if (s.hasMatch()) {
            close();
            id = s.captured(1).toInt();
            continue;
        }
        const QRegularExpressionMatch v = value.match(l);
        if (v.hasMatch())
            values << (v.captured(1).toInt() & 0xFFFF);
    }
    close();
    const int speed = 1 + round;
    if (runMbpoll(line + QStringList{"-a", "2", "-r", QString::number(Dev::MultiPosFirst + 4),
                                     tty, QString::number(speed)}, &out)
        && out.contains("Written 1 references")) {
        frames << Expected{"request", 2, 6, {speed}};
        frames << Expected{"reply", 2, 6, {speed}};
    }
    return frames;
}

// Bytes in all the frames the monitor listed, garbled ones included.
qint64 bytesListed(const QList<QJsonObject> &rows)
{
    qint64 n = 0;
    for (const QJsonObject &o : rows)
        if (o.contains("bytes"))
            n += QByteArray::fromHex(o["bytes"].toString().toLatin1()).size();
    return n;
}

QList<int> valuesOf(const QJsonObject &o)
{
    QList<int> out;
    for (const QJsonValue &v : o["values"].toArray())
        out << v.toInt();
    return out;
}

} // namespace

class TestMonitorTap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gluedFramesAllListed();
    void bitErrorsShowNoWrongValue();
};

void TestMonitorTap::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable("mbpoll").isEmpty(), "mbpoll is missing");
}

void TestMonitorTap::gluedFramesAllListed()
{
    LineEmulator line;
    QVERIFY(line.startWithTap({"--baud", "115200", "--tap-latency-ms", "16"}));
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", line.devicePath(), "--ids", "1-3"}));
    MonitorProcess monitor;
    QVERIFY2(monitor.start({"--rtu", line.tapPath(), "--baud", "115200", "monitor", "--json"}),
             qPrintable(monitor.err()));
    QList<Expected> expected;
    for (int r = 0; r < Rounds; ++r)
        expected += poll(line.masterPath(), r);
    // mbpoll's view itself: three devices answered every round, the fourth never.
    QCOMPARE(expected.size(), Rounds * 9);
    QTRY_VERIFY_WITH_TIMEOUT(monitor.lines().size() >= expected.size(), 15000);
    QCOMPARE(monitor.interrupt(), 0);
    const QJsonObject counts = line.stop();
    sim.stop();

    QList<QJsonObject> rows = monitor.jsonLines();
    const QJsonObject summary = rows.takeLast();
    QCOMPARE(rows.size(), expected.size());
    int requests = 0;
    int replies = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject &row = rows[i];
        const Expected &e = expected[i];
        QCOMPARE(row["kind"].toString(), e.kind);
        QCOMPARE(row["id"].toInt(), e.id);
        QCOMPARE(row["function"].toInt(), e.function);
        if (e.kind == "reply") {
            ++replies;
            QCOMPARE(valuesOf(row), e.values);
            const QJsonArray names = row["names"].toArray();
            QCOMPARE(names.first().toString(), e.function == 3 ? "Status Bits" : "Pos 1 Speed");
        } else {
            ++requests;
        }
    }
    // Once each: what the line carried either way is what was listed.
    QCOMPARE(requests, counts["master_frames"].toInt());
    QCOMPARE(replies, counts["device_frames"].toInt());
    QCOMPARE(counts["tap_written"].toInt(), 0);
    QCOMPARE(counts["tap_missed"].toInt(), 0);
    QCOMPARE(bytesListed(rows), counts["tap_bytes"].toInteger());
    const QJsonArray devices = summary["summary"].toArray();
    QCOMPARE(devices.size(), kIds.size());
    QCOMPARE(devices.last()["id"].toInt(), 7);
    QCOMPARE(devices.last()["no_reply"].toInt(), Rounds);
    QCOMPARE(devices.first()["replies"].toInt(), Rounds);
}

void TestMonitorTap::bitErrorsShowNoWrongValue()
{
    LineEmulator line;
    QVERIFY(line.startWithTap({"--baud", "115200", "--tap-latency-ms", "16",
                               "--tap-bit-errors", "0.003", "--tap-seed", "11"}));
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", line.devicePath(), "--ids", "1-3"}));
    MonitorProcess monitor;
    QVERIFY2(monitor.start({"--rtu", line.tapPath(), "--baud", "115200", "monitor", "--json"}),
             qPrintable(monitor.err()));
    QList<Expected> expected;
    for (int r = 0; r < Rounds; ++r)
        expected += poll(line.masterPath(), r);
    QCOMPARE(expected.size(), Rounds * 9); // the master and devices see no errors
    // Every byte the tap heard has been listed once, in some frame.
    const qint64 heard = line.stats()["tap_bytes"].toInteger();
    QVERIFY(heard > 0);
    QTRY_COMPARE_WITH_TIMEOUT(bytesListed(monitor.jsonLines()), heard, 15000);
    QCOMPARE(monitor.interrupt(), 0);
    const QJsonObject counts = line.stop();
    sim.stop();
    QVERIFY(counts["tap_bits_flipped"].toInt() > 0);

    QList<QJsonObject> rows = monitor.jsonLines();
    rows.removeLast();
    // Every frame shown whole is one the line carried, in order, with its own values;
    // every damaged one is garbled.
    int next = 0;
    int garbled = 0;
    for (const QJsonObject &row : rows) {
        if (row["kind"] == "garbled") {
            ++garbled;
            QVERIFY(!row["cause"].toString().isEmpty());
            continue;
        }
        while (next < expected.size()
               && (expected[next].kind != row["kind"].toString()
                   || expected[next].id != row["id"].toInt()
                   || expected[next].function != row["function"].toInt()))
            ++next;
        QVERIFY2(next < expected.size(), qPrintable(row["text"].toString()));
        if (!expected[next].values.isEmpty() && row["kind"] == "reply")
            QCOMPARE(valuesOf(row), expected[next].values);
        ++next;
    }
    QVERIFY(garbled > 0);
    QCOMPARE(counts["tap_written"].toInt(), 0);
}

QTEST_GUILESS_MAIN(TestMonitorTap)
#include "tst_monitortap.moc"
