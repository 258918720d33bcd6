// tarvikctl diff --apply against the simulator and the independent pymodbus device,
// with the device's registers set and checked by mbpoll at literal protocol addresses.

#include "cliprocess.h"
#include "mbpoll.h"
#include "tests/support/pymodbusserver.h"
#include "tests/support/simprocess.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Region 0x05 of the register table: "Pos Win" at 0x0508 (I32), "Pos Win Time" at
// 0x050A (U16), "Motor Revolutions" at 0x050C (I32, high word first).
const QByteArray kFile = "{\"registers\": {\"0x05\": {"
                         "\"0x0508\": {\"config\": {\"import\": true}, \"value\": [0, 50]},"
                         "\"0x050A\": {\"config\": {\"import\": true}, \"value\": [30]},"
                         "\"0x050C\": {\"config\": {\"import\": true}, \"value\": [0, 12]}"
                         "}}}";
// What the device holds before: 0x0508 equal to the file, the two others different.
const QList<int> kBefore = {0, 50, 10, 0, 5, 1};

// A device on a TCP port: the simulator or the pymodbus server.
struct Device
{
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<PyModbusServer> py;
    int port = 0;

    bool start(const QString &kind, const QStringList &simArgs = {})
    {
        if (kind == QLatin1String("pymodbus")) {
            py = std::make_unique<PyModbusServer>();
            if (!py->start(PyModbusServer::Tcp))
                return false;
            port = py->port();
            return true;
        }
        sim = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_EXE));
        if (!sim->start(QStringList{"--tcp", "127.0.0.1:0"} + simArgs))
            return false;
        port = sim->port(QStringLiteral("tcp"));
        return port > 0;
    }
    QStringList link() const { return {"--tcp", QStringLiteral("127.0.0.1:%1").arg(port)}; }
};

QString resultOf(const QJsonObject &run, const QString &entry)
{
    for (const QJsonValue &v : run.value("applied").toArray())
        if (v.toObject().value("entry").toString() == entry)
            return v.toObject().value("result").toString();
    return QString();
}

} // namespace

class TestCliApply : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void appliesExactlyTheChosenEntries_data();
    void appliesExactlyTheChosenEntries();
    void failedEntryIsReportedWithItsCause();
    void unknownNameWritesNothing();
    void deviceThatDoesNotTakeTheValue_data();
    void deviceThatDoesNotTakeTheValue();

private:
    QTemporaryDir m_dir;
    QString m_file;
};

void TestCliApply::initTestCase()
{
    if (!Mbpoll::available())
        QFAIL("mbpoll is not installed");
    if (!PyModbusServer::available())
        QFAIL("python3-pymodbus is not installed");
    m_file = m_dir.filePath("set.cfg");
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kFile);
}

void TestCliApply::appliesExactlyTheChosenEntries_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("simulator") << "sim";
    QTest::newRow("pymodbus") << "pymodbus";
}

void TestCliApply::appliesExactlyTheChosenEntries()
{
    QFETCH(QString, device);
    Device d;
    QVERIFY(d.start(device));
    QVERIFY(Mbpoll::write(d.port, 1, 0x0508, kBefore));

    // Without --apply nothing is written.
    const CliRun diff = CliRun::exec(d.link() + QStringList{"diff", m_file, "--json"});
    QCOMPARE(diff.exitCode, 5);
    QCOMPARE(diff.json.value("differences").toArray().size(), 2);
    QCOMPARE(Mbpoll::read(d.port, 1, 0x0508, 6), kBefore);
    // Values with their unit, in JSON and in text.
    const QJsonObject posWinTime = diff.json.value("differences").toArray().first().toObject();
    QCOMPARE(posWinTime.value("entry").toString(), QStringLiteral("0x050A"));
    QCOMPARE(posWinTime.value("unit").toString(), QStringLiteral("ms"));
    QCOMPARE(posWinTime.value("device_text").toString(), QStringLiteral("10 ms"));
    QCOMPARE(posWinTime.value("file_text").toString(), QStringLiteral("30 ms"));
    const CliRun diffText = CliRun::exec(d.link() + QStringList{"diff", m_file});
    QVERIFY2(diffText.out.contains("Pos Win Time (0x050A): device 10 ms, file 30 ms"),
             qPrintable(diffText.out));

    // One entry chosen by its name in another case: only it changes.
    const CliRun one = CliRun::exec(d.link() + QStringList{"diff", m_file, "--apply", "--only",
                                                           "pos win time", "--json"});
    QVERIFY2(one.exitCode == 0, qPrintable(one.err + one.out));
    QCOMPARE(one.json.value("applied").toArray().size(), 1);
    QCOMPARE(resultOf(one.json, "0x050A"), QStringLiteral("verified"));
    QCOMPARE(Mbpoll::read(d.port, 1, 0x0508, 6), (QList<int>{0, 50, 30, 0, 5, 1}));

    // All that still differ: the remaining entry, by its key.
    const CliRun all = CliRun::exec(d.link() + QStringList{"diff", m_file, "--apply"});
    QVERIFY2(all.exitCode == 0, qPrintable(all.err + all.out));
    QVERIFY2(all.out.contains("Motor Revolutions (0x050C): written and verified"),
             qPrintable(all.out));
    QVERIFY(!all.out.contains("0x050A"));
    QCOMPARE(Mbpoll::read(d.port, 1, 0x0508, 6), (QList<int>{0, 50, 30, 0, 0, 12}));

    const CliRun after = CliRun::exec(d.link() + QStringList{"diff", m_file});
    QCOMPARE(after.exitCode, 0);
}

void TestCliApply::failedEntryIsReportedWithItsCause()
{
    // How many requests setting the device up and comparing take, counted by the
    // simulator's request log.
    const QString log = m_dir.filePath("requests.jsonl");
    int setupRequests = 0;
    {
        Device probe;
        QVERIFY(probe.start("sim", {"--log", log}));
        QVERIFY(Mbpoll::write(probe.port, 1, 0x0508, kBefore));
        QCOMPARE(CliRun::exec(probe.link() + QStringList{"diff", m_file}).exitCode, 5);
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        setupRequests = int(f.readAll().trimmed().split('\n').size());
    }
    // The same again on a device that falls silent after the first entry's write; the
    // apply reads the device's identity (for the history's records) before it writes.
    ++setupRequests;
    Device d;
    QVERIFY(d.start("sim", {"--fault", QStringLiteral("silent-after=%1").arg(setupRequests + 1)}));
    QVERIFY(Mbpoll::write(d.port, 1, 0x0508, kBefore));
    const CliRun r = CliRun::exec(d.link() + QStringList{"diff", m_file, "--apply", "--timeout",
                                                         "300", "--json"});
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.json.value("ok"), QJsonValue(false));
    // Written, but the read-back found nobody to answer; the second entry failed.
    QCOMPARE(resultOf(r.json, "0x050A"), QStringLiteral("written"));
    QCOMPARE(resultOf(r.json, "0x050C"), QStringLiteral("failed"));
    QCOMPARE(r.json.value("written").toVariant().toStringList(), QStringList{"0x050A"});
    for (const QJsonValue &v : r.json.value("applied").toArray())
        QVERIFY2(!v.toObject().value("error").toString().isEmpty(), qPrintable(r.out));
    QVERIFY2(r.json.value("error").toString().contains("0x050C"), qPrintable(r.out));
}

void TestCliApply::unknownNameWritesNothing()
{
    Device d;
    QVERIFY(d.start("pymodbus"));
    QVERIFY(Mbpoll::write(d.port, 1, 0x0508, kBefore));
    const CliRun r = CliRun::exec(d.link() + QStringList{"diff", m_file, "--apply", "--only",
                                                         "0x050A,Pos Wnd Time", "--json"});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.json.value("error").toString().contains("Pos Wnd Time"), qPrintable(r.out));
    QCOMPARE(Mbpoll::read(d.port, 1, 0x0508, 6), kBefore);
}

// A device that acknowledges a write and keeps its old word, or refuses the write:
// the run names the entry and never ends as a success.
void TestCliApply::deviceThatDoesNotTakeTheValue_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("posWinTime");   // result of entry 0x050A
    QTest::addColumn<QString>("revolutions");  // result of entry 0x050C
    QTest::addColumn<QList<int>>("after");     // 0x0508..0x050D afterwards
    QTest::addColumn<QString>("error");
    // 0x050A keeps 10: the write is answered, the read-back shows 10.
    QTest::newRow("keeps its word") << "keep-at=0x050A" << 5 << "mismatch" << "verified"
                                    << QList<int>{0, 50, 10, 0, 0, 12}
                                    << "1 of 2 entries differs on read-back";
    // 0x050C answers the write with exception 4; 0x050A was written before it.
    QTest::newRow("refuses the write") << "refuse-write-at=0x050C:4" << 4 << "verified"
                                       << "failed" << QList<int>{0, 50, 30, 0, 5, 1}
                                       << "apply stopped at entry 0x050C";
}

void TestCliApply::deviceThatDoesNotTakeTheValue()
{
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    // The device starts with kBefore from its state file, so that the fault cannot
    // get in the way of setting it up.
    const QString state = m_dir.filePath("before.json");
    QFile f(state);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{\"words\": {\"1288\": [0, 50, 10, 0, 5, 1]}}");
    f.close();
    Device d;
    QVERIFY(d.start("sim", {"--state", state, "--fault", fault}));
    QCOMPARE(Mbpoll::read(d.port, 1, 0x0508, 6), kBefore);

    const CliRun r = CliRun::exec(d.link() + QStringList{"diff", m_file, "--apply", "--json"});
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.err + r.out));
    QCOMPARE(r.json.value("ok"), QJsonValue(false));
    QTEST(resultOf(r.json, "0x050A"), "posWinTime");
    QTEST(resultOf(r.json, "0x050C"), "revolutions");
    QFETCH(QString, error);
    QVERIFY2(r.json.value("error").toString().contains(error), qPrintable(r.out));
    QTEST(Mbpoll::read(d.port, 1, 0x0508, 6), "after");

    // In text the entry that did not take says what the device holds.
    const CliRun text = CliRun::exec(d.link() + QStringList{"diff", m_file, "--apply"});
    QCOMPARE(text.exitCode, exitCode);
    if (exitCode == 5)
        QVERIFY2(text.out.contains("Pos Win Time (0x050A): written, but read back 10 ms"),
                 qPrintable(text.out));
}

QTEST_GUILESS_MAIN(TestCliApply)
#include "tst_cliapply.moc"
