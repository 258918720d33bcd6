// tarvikctl batch against several simulators, the independent pymodbus device and a
// target nobody answers on; device registers set and checked with mbpoll at literal
// protocol addresses.

#include "cliprocess.h"
#include "mbpoll.h"
#include "tests/support/freeport.h"
#include "tests/support/ptypair.h"
#include "tests/support/pymodbusserver.h"
#include "tests/support/simprocess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// Register table: the product serial number is 8 STR registers at 2840 (two characters
// a register, the first in the high byte); "Pos Win Time" is the U16 at 0x050A.
constexpr int SerialAddr = 2840;
constexpr int PosWinTimeAddr = 0x050A;
// The simulator's built-in serial number and product ID, as the scan test reads them.
const QString SimSerial = QStringLiteral("TVK2024060100017");
const QString SimProductId = QStringLiteral("0002A41C3F5E00000000B7D1");

QList<int> serialWords(const QByteArray &text)
{
    QList<int> words;
    const auto at = [&](int i) { return i < text.size() ? uchar(text.at(i)) : 0; };
    for (int i = 0; i < 16; i += 2)
        words << ((at(i) << 8) | at(i + 1));
    return words;
}

QString tcp(int port)
{
    return QStringLiteral("--tcp 127.0.0.1:%1").arg(port);
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QList<QJsonObject> devicesOf(const CliRun &r)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : r.json.value("devices").toArray())
        out << v.toObject();
    return out;
}

// Two simulators (the second serving ids 1 and 2), the pymodbus device and a port
// nobody listens on.
struct Floor
{
    std::unique_ptr<SimProcess> simA;
    std::unique_ptr<SimProcess> simB;
    PyModbusServer py;
    int portA = 0;
    int portB = 0;
    int deadPort = 0;

    bool start()
    {
        simA = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_EXE));
        simB = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_EXE));
        if (!simA->start({"--tcp", "127.0.0.1:0"})
            || !simB->start({"--tcp", "127.0.0.1:0", "--ids", "1-2"})
            || !py.start(PyModbusServer::Tcp))
            return false;
        portA = simA->port("tcp");
        portB = simB->port("tcp");
        deadPort = freeTcpPort();
        return portA > 0 && portB > 0 && deadPort > 0;
    }
    QByteArray targets() const
    {
        return QStringLiteral("# the line's simulators\n"
                              "%1\n"
                              "%2 --id 1-2   # two devices on one host: in turn\n"
                              "\n"
                              "%3 --id 1\n"
                              "%4   # nobody there\n")
            .arg(tcp(portA), tcp(portB), tcp(py.port()), tcp(deadPort))
            .toUtf8();
    }
};

} // namespace

class TestCliBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void exportOneFilePerDeviceAndReport();
    void importReachesEveryLiveDevice();
    void interruptFinishesTheDeviceInProgress();
    void interruptAfterAFailureKeepsItsCode();

private:
    QTemporaryDir m_dir;
    // A serial line, for targets that name one port in two ways.
    PtyPair m_line;
    QString m_lineDevice; // the terminal's own device node
    QString m_lineById;   // a link to it, as a by-id name is
};

void TestCliBatch::initTestCase()
{
    if (!Mbpoll::available())
        QFAIL("mbpoll is not installed");
    if (!PyModbusServer::available())
        QFAIL("python3-pymodbus is not installed");
    QVERIFY(m_dir.isValid());
    QVERIFY(m_line.start());
    m_lineDevice = QFile::symLinkTarget(m_line.endA());
    QVERIFY(m_lineDevice.startsWith(QLatin1String("/dev/")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("serial/by-id")));
    m_lineById = m_dir.filePath(QStringLiteral("serial/by-id/usb-Tarvik_Adapter-if00-port0"));
    QVERIFY(QFile::link(m_line.endA(), m_lineById));
}

void TestCliBatch::usageErrors_data()
{
    QTest::addColumn<QByteArray>("targets");
    QTest::addColumn<QStringList>("args"); // after "batch TARGETS"
    QTest::addColumn<QString>("errorPart");
    const QByteArray good = "--tcp 127.0.0.1:1\n";
    QTest::newRow("bad id range") << QByteArray("# x\n--tcp 127.0.0.1:1 --id 5-2\n")
                                  << QStringList{"info"} << "targets.txt:2";
    QTest::newRow("not a connection") << QByteArray("--tcp 127.0.0.1:1 --dry-run\n")
                                      << QStringList{"info"} << "targets.txt:1";
    QTest::newRow("only comments") << QByteArray("# nothing\n") << QStringList{"info"}
                                   << "no target";
    QTest::newRow("command not for batch") << good << QStringList{"flash", "fw.bin"}
                                           << "not 'flash'";
    QTest::newRow("connection on the command line")
        << good << QStringList{"info", "--tcp", "127.0.0.1:1"} << "--tcp";
    QTest::newRow("export without folder") << good << QStringList{"export"} << "--out-dir";
    QTest::newRow("export with a file") << good
                                        << QStringList{"export", "x.cfg", "--out-dir", "o"}
                                        << "FILE";
    QTest::newRow("option of another command") << good << QStringList{"info", "--dry-run"}
                                               << "dry-run";
    QTest::newRow("bad jobs") << good << QStringList{"info", "--jobs", "0"} << "--jobs";
    // One device reached by two lines would be run twice.
    QTest::newRow("repeated line") << QByteArray("--tcp 127.0.0.1:1\n# x\n--tcp 127.0.0.1:1\n")
                                   << QStringList{"info"} << "targets.txt:3: device id 1 here "
                                                             "is also a target of line 1";
    QTest::newRow("default id and id 1")
        << QByteArray("--tcp 127.0.0.1:1\n--tcp 127.0.0.1:1 --id 1\n") << QStringList{"info"}
        << "targets.txt:2: device id 1 here is also a target of line 1";
    QTest::newRow("overlapping ranges")
        << QByteArray("--tcp 127.0.0.1:1 --id 1-3\n--tcp 127.0.0.1:1 --id 2\n")
        << QStringList{"info"} << "targets.txt:2: device id 2 here is also a target of line 1";
    // A serial port and a link to it are one line, whatever the names.
    QTest::newRow("one serial port under two names")
        << QStringLiteral("--rtu %1 --id 3\n--rtu %2 --id 2-4\n")
               .arg(m_lineDevice, m_lineById).toUtf8()
        << QStringList{"info"} << "targets.txt:2: device id 3 here is also a target of line 1";
    QTest::newRow("not UTF-8") << QByteArray("--tcp 127.0.0.1:1 # caf\xe9\n")
                               << QStringList{"info"} << "not a UTF-8 text file";
    QTest::newRow("overwrite without export") << good << QStringList{"info", "--overwrite"}
                                              << "--overwrite";
}

void TestCliBatch::usageErrors()
{
    QFETCH(QByteArray, targets);
    QFETCH(QStringList, args);
    QFETCH(QString, errorPart);
    const QString path = m_dir.filePath("targets.txt");
    QVERIFY(writeFile(path, targets));
    const CliRun r = CliRun::exec(QStringList{"batch", path} + args << "--json");
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.json.value("exit_code").toInt(), 2);
    QVERIFY2(r.json.value("error").toString().contains(errorPart), qPrintable(r.out));
    // Nothing was asked: no device rows.
    QVERIFY(!r.json.contains("devices"));
}

void TestCliBatch::exportOneFilePerDeviceAndReport()
{
    Floor floor;
    QVERIFY(floor.start());
    // Device B2 has no serial number: its file is named by its product ID. The pymodbus
    // device's serial number tries to leave the folder.
    QVERIFY(Mbpoll::write(floor.portB, 2, SerialAddr, serialWords("")));
    QVERIFY(Mbpoll::write(floor.py.port(), 1, SerialAddr, serialWords("../x")));
    const QString targets = m_dir.filePath("floor.txt");
    QVERIFY(writeFile(targets, floor.targets()));
    QTemporaryDir out;
    const QString outDir = out.filePath("cfg");
    const QString report = out.filePath("report.csv");

    const CliRun r = CliRun::exec({"batch", targets, "export", "--regions", "0x05",
                                   "--out-dir", outDir, "--report", report, "--json"});
    // The dead target fails with the connection failure; everything else succeeded.
    QCOMPARE(r.exitCode, 3);
    const QList<QJsonObject> rows = devicesOf(r);
    QCOMPARE(rows.size(), 5);
    QStringList results;
    for (const QJsonObject &row : rows)
        results << row.value("result").toString();
    QCOMPARE(results, (QStringList{"ok", "ok", "ok", "ok", "failed"}));
    QCOMPARE(rows.at(4).value("exit_code").toInt(), 3);
    QVERIFY2(rows.at(4).value("error").toString().contains("cannot connect"),
             qPrintable(r.out));
    QCOMPARE(rows.at(0).value("model").toString(), QStringLiteral("TVK-G40-80"));
    QCOMPARE(rows.at(2).value("serial_number").toString(), QString());
    QCOMPARE(r.json.value("succeeded").toInt(), 4);

    // One file per device, named by serial number (the two equal ones kept apart), by
    // product ID without one, and never outside the folder.
    QStringList files = QDir(outDir).entryList(QDir::Files);
    files.sort();
    QStringList expected{SimSerial + ".cfg", SimSerial + "-2.cfg", SimProductId + ".cfg",
                         "_x.cfg"};
    expected.sort();
    QCOMPARE(files, expected);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"report.csv"});
    QCOMPARE(rows.at(3).value("file").toString(), QDir(outDir).filePath("_x.cfg"));
    // Equal serial numbers are numbered in the order of the targets file.
    QCOMPARE(rows.at(0).value("file").toString(), QDir(outDir).filePath(SimSerial + ".cfg"));
    QCOMPARE(rows.at(1).value("file").toString(), QDir(outDir).filePath(SimSerial + "-2.cfg"));

    // The report: UTF-8 with a byte-order mark, a header and one row per device in the
    // file's order; the target column is guarded against spreadsheet formulas too.
    QFile f(report);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines.at(0).startsWith("target,id,model,product_id,serial_number,driver_version,"
                                   "hardware_version,result,exit_code,cause,duration_s"));
    QVERIFY2(lines.at(2).startsWith("'" + tcp(floor.portB) + ",1,TVK-G40-80,"),
             qPrintable(lines.at(2)));
    QVERIFY2(lines.at(5).startsWith("'" + tcp(floor.deadPort) + ",1,,,,,,failed,3,"),
             qPrintable(lines.at(5)));

    // Run again: files that exist stay as they are unless --overwrite is given.
    QFile marked(QDir(outDir).filePath("_x.cfg"));
    QVERIFY(marked.open(QIODevice::WriteOnly));
    marked.write("kept");
    marked.close();
    const CliRun again = CliRun::exec({"batch", targets, "export", "--regions", "0x05",
                                       "--out-dir", outDir, "--json"});
    const QList<QJsonObject> againRows = devicesOf(again);
    QCOMPARE(againRows.size(), 5);
    QVERIFY2(againRows.at(3).value("error").toString().contains("--overwrite"),
             qPrintable(again.out));
    QCOMPARE(againRows.at(3).value("result").toString(), QStringLiteral("failed"));
    QVERIFY(marked.open(QIODevice::ReadOnly));
    QCOMPARE(marked.readAll(), QByteArray("kept"));
    marked.close();
    const CliRun forced = CliRun::exec({"batch", targets, "export", "--regions", "0x05",
                                        "--out-dir", outDir, "--overwrite", "--json"});
    QCOMPARE(devicesOf(forced).at(3).value("result").toString(), QStringLiteral("ok"));
    QVERIFY(marked.open(QIODevice::ReadOnly));
    QVERIFY(marked.readAll().startsWith("{"));
}

void TestCliBatch::importReachesEveryLiveDevice()
{
    Floor floor;
    QVERIFY(floor.start());
    const QString targets = m_dir.filePath("floor.txt");
    QVERIFY(writeFile(targets, floor.targets()));
    const QString file = m_dir.filePath("set.cfg");
    QVERIFY(writeFile(file, "{\"registers\": {\"0x05\": {\"0x050A\": {\"config\": "
                            "{\"import\": true}, \"value\": [42]}}}}"));

    const CliRun r = CliRun::exec({"batch", targets, "import", file, "--jobs", "2", "--json"});
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.json.value("failed").toInt(), 1);
    QCOMPARE(Mbpoll::read(floor.portA, 1, PosWinTimeAddr, 1), QList<int>{42});
    QCOMPARE(Mbpoll::read(floor.portB, 1, PosWinTimeAddr, 1), QList<int>{42});
    QCOMPARE(Mbpoll::read(floor.portB, 2, PosWinTimeAddr, 1), QList<int>{42});
    QCOMPARE(Mbpoll::read(floor.py.port(), 1, PosWinTimeAddr, 1), QList<int>{42});

    // Text output: a line per device and the summary.
    const CliRun text = CliRun::exec({"batch", targets, "info"});
    QCOMPARE(text.exitCode, 3);
    QVERIFY2(text.out.contains("5 devices: 4 succeeded, 1 failed, 0 not run"),
             qPrintable(text.out));
}

void TestCliBatch::interruptFinishesTheDeviceInProgress()
{
    // Five slow devices on one host, asked in turn; the request log shows progress.
    const QString log = m_dir.filePath("slow.jsonl");
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--ids", "1-5", "--fault", "delay=150",
                       "--log", log}));
    const QString targets = m_dir.filePath("slow.txt");
    QVERIFY(writeFile(targets, tcp(sim.port("tcp")).toUtf8() + " --id 1-5\n"));

    QProcess batch;
    batch.start(QStringLiteral(TARVIKCTL_EXE), {"batch", targets, "info", "--json"});
    QVERIFY(batch.waitForStarted(5000));
    // Once the first device has been asked, Ctrl-C.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 0, 10000);
    ::kill(pid_t(batch.processId()), SIGINT);
    if (!batch.waitForFinished(20000)) {
        ::kill(pid_t(batch.processId()), SIGKILL);
        batch.waitForFinished(3000);
        QFAIL("batch did not stop after Ctrl-C");
    }
    QCOMPARE(batch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(batch.exitCode(), 130);
    const QJsonObject o = QJsonDocument::fromJson(batch.readAllStandardOutput()).object();
    QCOMPARE(o.value("interrupted").toBool(), true);
    const QJsonArray rows = o.value("devices").toArray();
    QCOMPARE(rows.size(), 5);
    // The device in progress finished; nothing failed; the rest never started.
    QCOMPARE(rows.at(0).toObject().value("result").toString(), QStringLiteral("ok"));
    QCOMPARE(rows.at(4).toObject().value("result").toString(), QStringLiteral("not run"));
    QCOMPARE(o.value("failed").toInt(), 0);
    QVERIFY(o.value("not_run").toInt() >= 1);
}

void TestCliBatch::interruptAfterAFailureKeepsItsCode()
{
    // First a host where nobody listens (fails at once, exit 3), then five slow
    // devices; one line at a time, so the failure is in before Ctrl-C.
    const QString log = m_dir.filePath("slow-after-dead.jsonl");
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--ids", "1-5", "--fault", "delay=150",
                       "--log", log}));
    const QString targets = m_dir.filePath("dead-then-slow.txt");
    QVERIFY(writeFile(targets, tcp(freeTcpPort()).toUtf8() + " --id 1\n"
                                   + tcp(sim.port("tcp")).toUtf8() + " --id 1-5\n"));

    QProcess batch;
    batch.start(QStringLiteral(TARVIKCTL_EXE),
                {"batch", targets, "info", "--jobs", "1", "--json"});
    QVERIFY(batch.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 0, 10000);
    ::kill(pid_t(batch.processId()), SIGINT);
    if (!batch.waitForFinished(20000)) {
        ::kill(pid_t(batch.processId()), SIGKILL);
        batch.waitForFinished(3000);
        QFAIL("batch did not stop after Ctrl-C");
    }
    const QJsonObject o = QJsonDocument::fromJson(batch.readAllStandardOutput()).object();
    QCOMPARE(o.value("interrupted").toBool(), true);
    QCOMPARE(o.value("failed").toInt(), 1);
    QVERIFY(o.value("not_run").toInt() >= 1);
    // The failure's own code, not 130: a script must not take it for a mere stop.
    QCOMPARE(batch.exitCode(), 3);
    QCOMPARE(o.value("exit_code").toInt(), 3);
    const QJsonArray rows = o.value("devices").toArray();
    QCOMPARE(rows.at(0).toObject().value("result").toString(), QStringLiteral("failed"));
    QVERIFY(rows.last().toObject().value("error").toString().contains("Ctrl-C"));
}

QTEST_GUILESS_MAIN(TestCliBatch)
#include "tst_clibatch.moc"
