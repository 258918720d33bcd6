#include "simtestsupport.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/simprocess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

struct MbpollResult
{
    int exitCode = -1;
    QString output;
    QMap<int, int> values;
};

MbpollResult mbpoll(const QStringList &args)
{
    MbpollResult r;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(MBPOLL_EXE, args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(3000);
        return r;
    }
    r.exitCode = p.exitCode();
    r.output = QString::fromUtf8(p.readAll());
    QRegularExpression re("\\[(\\d+)\\]:\\s+(-?\\d+)");
    for (auto it = re.globalMatch(r.output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r.values.insert(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return r;
}

QStringList tcpArgs(int port, int id, int addr, int count = 1)
{
    return {"-m", "tcp", "-p", QString::number(port), "-a", QString::number(id), "-0",
            "-r", QString::number(addr), "-c", QString::number(count), "-1", "-t", "4:hex",
            "127.0.0.1"};
}

QStringList writeArgs(int port, int id, int addr, const QList<int> &values)
{
    QStringList a{"-m", "tcp", "-p", QString::number(port), "-a", QString::number(id), "-0",
                  "-r", QString::number(addr), "-1", "127.0.0.1"};
    for (int v : values)
        a << QString::number(v);
    return a;
}

QList<QJsonObject> logLines(const QString &path)
{
    QList<QJsonObject> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

} // namespace

class TestSimProgram : public QObject
{
    Q_OBJECT

private slots:
    void mbpollOverTcp();
    void mbpollOverRtuPty();
    void faultsFromTheCommandLine();
    void stateSnapshotFile();
    void distinctDevicesDiffer_data();
    void distinctDevicesDiffer();
    void endsCleanlyOnSignals_data();
    void endsCleanlyOnSignals();
    void badArgumentsAreRefused_data();
    void badArgumentsAreRefused();
};

void TestSimProgram::mbpollOverTcp()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("requests.jsonl");
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--ids", "1-2", "--log", log}));
    const int port = sim.port(QStringLiteral("tcp"));
    QVERIFY(port > 0);

    MbpollResult r = mbpoll(tcpArgs(port, 1, Dev::ProductModel, 2));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.output.contains("0x5456"), qPrintable(r.output)); // "TV"
    r = mbpoll(tcpArgs(port, 2, Dev::SlaveId));
    QVERIFY2(r.output.contains("0x0002"), qPrintable(r.output));

    r = mbpoll(writeArgs(port, 1, Dev::DriveEnable, {1}));
    QCOMPARE(r.exitCode, 0);
    r = mbpoll(writeArgs(port, 1, Dev::MotionMode, {0, 0, 400, 100, 60, 1000, 1000, 1}));
    QCOMPARE(r.exitCode, 0);
    bool reached = false;
    for (int i = 0; i < 100 && !reached; ++i) {
        r = mbpoll({"-m", "tcp", "-p", QString::number(port), "-a", "1", "-0", "-r",
                    QString::number(Dev::StatusBits), "-c", "1", "-1", "127.0.0.1"});
        reached = r.values.value(Dev::StatusBits) & Dev::StatusPosReached;
        if (!reached)
            QTest::qWait(50);
    }
    QVERIFY(reached);
    r = mbpoll({"-m", "tcp", "-p", QString::number(port), "-a", "1", "-0", "-r",
                QString::number(Dev::ActUserPosition + 1), "-c", "1", "-1", "127.0.0.1"});
    QCOMPARE(r.values.value(Dev::ActUserPosition + 1), 400);
    // Device 2 did not move.
    r = mbpoll({"-m", "tcp", "-p", QString::number(port), "-a", "2", "-0", "-r",
                QString::number(Dev::ActUserPosition + 1), "-c", "1", "-1", "127.0.0.1"});
    QCOMPARE(r.values.value(Dev::ActUserPosition + 1), 0);

    // The log holds exactly what the client sent.
    const QList<QJsonObject> lines = logLines(log);
    QJsonObject single, block;
    for (const QJsonObject &o : lines) {
        if (o.value("function").toInt() == 6)
            single = o;
        if (o.value("function").toInt() == 16)
            block = o;
    }
    QCOMPARE(single.value("address").toInt(), Dev::DriveEnable);
    QCOMPARE(single.value("values").toVariant().toList(), QVariantList{1});
    QCOMPARE(block.value("address").toInt(), Dev::MotionMode);
    QCOMPARE(block.value("count").toInt(), 8);
    QCOMPARE(block.value("values").toVariant().toList().value(2).toInt(), 400);
    QCOMPARE(block.value("id").toInt(), 1);
    QCOMPARE(sim.stop(), 0);
}

void TestSimProgram::mbpollOverRtuPty()
{
    SimPtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", pty.a(), "--baud", "115200", "--ids", "3-4"}));
    QCOMPARE(sim.listening(), QStringList{"listening rtu " + pty.a()});

    // Noise on the line first: the simulator must fall back into step.
    {
        QFile line(pty.b());
        QVERIFY(line.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        line.write(simHex("00 FF 10 01 02 03 17 AA 55"));
        line.close();
    }
    const QStringList base{"-m", "rtu", "-b", "115200", "-P", "none", "-0", "-1"};
    MbpollResult r = mbpoll(base + QStringList{"-a", "4", "-r", "2560", "-c", "2", pty.b()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.values.value(2560), 4);
    QCOMPARE(r.values.value(2561), 6); // 115200
    r = mbpoll(base + QStringList{"-a", "3", "-r", "2304", pty.b(), "11", "22", "33"});
    QCOMPARE(r.exitCode, 0);
    r = mbpoll(base + QStringList{"-a", "3", "-r", "2304", "-c", "3", pty.b()});
    QCOMPARE(r.values.value(2304), 11);
    QCOMPARE(r.values.value(2306), 33);
    r = mbpoll(base + QStringList{"-a", "4", "-r", "2304", "-c", "1", pty.b()});
    QVERIFY(r.values.value(2304) != 11);
    QCOMPARE(sim.stop(), 0);
}

void TestSimProgram::faultsFromTheCommandLine()
{
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--fault", "exception-at=2560:2", "--fault",
                       "silent-after=2"}));
    MbpollResult r = mbpoll(tcpArgs(sim.port(QStringLiteral("tcp")), 1, Dev::SlaveId));
    QVERIFY2(r.output.contains("Illegal data address", Qt::CaseInsensitive),
             qPrintable(r.output));
    r = mbpoll(tcpArgs(sim.port(QStringLiteral("tcp")), 1, Dev::BaudRate));
    QCOMPARE(r.exitCode, 0);
    r = mbpoll(QStringList{"-o", "0.5"}
               + tcpArgs(sim.port(QStringLiteral("tcp")), 1, Dev::BaudRate));
    QVERIFY2(r.output.contains("timed out", Qt::CaseInsensitive), qPrintable(r.output));
    QCOMPARE(sim.stop(), 0);
}

void TestSimProgram::stateSnapshotFile()
{
    QTemporaryDir dir;
    QFile state(dir.filePath("state.json"));
    QVERIFY(state.open(QIODevice::WriteOnly));
    state.write(R"({"registers":{"Alarm Code A":5,"Act Motor Pos":30000},
                    "devices":{"1":{"registers":{"Alarm Code B":4096}}}})");
    state.close();
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--state", state.fileName()}));
    const MbpollResult r = mbpoll(tcpArgs(sim.port(QStringLiteral("tcp")), 1, Dev::AlarmWordA, 2));
    QVERIFY2(r.output.contains("0x0005") && r.output.contains("0x1000"), qPrintable(r.output));
    const MbpollResult pos = mbpoll({"-m", "tcp", "-p", QString::number(sim.port(QStringLiteral("tcp"))), "-a",
                                     "1", "-0", "-r", "1049", "-c", "1", "-1", "127.0.0.1"});
    QCOMPARE(pos.values.value(1049), 300); // the user position follows the motor's
    QCOMPARE(sim.stop(), 0);
}

void TestSimProgram::distinctDevicesDiffer_data()
{
    QTest::addColumn<bool>("distinct");
    QTest::newRow("--distinct") << true;
    QTest::newRow("as before") << false;
}

// Read by mbpoll, word by word: what sets each device apart with --distinct (its id in
// the product ID, point 1's speed, the over-speed threshold, an alarm or an enabled
// drive by id mod 3), and nothing but the slave id without it.
void TestSimProgram::distinctDevicesDiffer()
{
    QFETCH(bool, distinct);
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QStringList args{"--tcp", "127.0.0.1:0", "--ids", "1-3"};
    if (distinct)
        args << "--distinct";
    QVERIFY(sim.start(args));
    const int port = sim.port(QStringLiteral("tcp"));
    const auto word = [port](int id, int addr) {
        const MbpollResult r = mbpoll({"-m", "tcp", "-p", QString::number(port), "-a",
                                       QString::number(id), "-0", "-r", QString::number(addr),
                                       "-c", "1", "-1", "-t", "4", "127.0.0.1"});
        return r.exitCode == 0 ? r.values.value(addr, -1) : -1;
    };
    for (int id = 1; id <= 3; ++id) {
        QCOMPARE(word(id, Dev::ProductId + 3), distinct ? id : 0);
        QCOMPARE(word(id, Dev::ProductId + 5), int(Dev::FactoryProductId[5]));
        QCOMPARE(word(id, Dev::Point1Speed), distinct ? 50 + id : Dev::FactoryPoint1Speed);
        QCOMPARE(word(id, Dev::OverSpeedThreshold),
                 Dev::FactoryOverSpeedThreshold + (distinct ? 10 * id : 0));
        QCOMPARE(word(id, Dev::AlarmWordA), distinct && id == 2 ? Dev::AlarmOverCurrent : 0);
        QCOMPARE(word(id, Dev::DriveEnable), distinct && id == 3 ? 1 : 0);
        const int status = word(id, Dev::StatusBits);
        QCOMPARE(bool(status & Dev::StatusReady), distinct && id == 3);
    }
}

void TestSimProgram::endsCleanlyOnSignals_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestSimProgram::endsCleanlyOnSignals()
{
    QFETCH(int, sig);
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0"}));
    QCOMPARE(mbpoll(tcpArgs(sim.port(QStringLiteral("tcp")), 1, Dev::SlaveId)).exitCode, 0);
    QCOMPARE(sim.stop(sig), 0);
}

void TestSimProgram::badArgumentsAreRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("fault") << QStringList{"--fault", "explode=1"};
    QTest::newRow("tcp") << QStringList{"--tcp", "nowhere"};
    QTest::newRow("ids") << QStringList{"--ids", "3-x"};
    QTest::newRow("id list") << QStringList{"--ids", "5,248"};
    QTest::newRow("peer without rtu") << QStringList{"--rtu-peer", "/tmp/ttyA"};
    QTest::newRow("parity") << QStringList{"--parity", "Q"};
    QTest::newRow("profile") << QStringList{"--profile", "/nonexistent/profile.json"};
}

void TestSimProgram::badArgumentsAreRefused()
{
    QFETCH(QStringList, args);
    QProcess p;
    p.start(TARVIK_SIM_EXE, QStringList{"--tcp", "127.0.0.1:0"} + args);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(!p.readAllStandardError().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimProgram)
#include "tst_simprogram.moc"
