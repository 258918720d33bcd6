// tarvikctl as a program against real peers: the simulator over TCP, RTU on a socat
// pty pair and RTU over TCP; lrzsz rb receiving firmware.

#include "cliprocess.h"
#include "configdocument.h"
#include "ptypair.h"
#include "registermap.h"
#include "simprocess.h"
#include "ymodempeer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using RM = RegisterMap;

namespace {

QString hex(int v)
{
    return QStringLiteral("0x") + QString::number(v, 16);
}

QList<int> idsOf(const QJsonObject &scan)
{
    QList<int> ids;
    for (const QJsonValue &d : scan.value("devices").toArray())
        ids << d.toObject().value("id").toInt();
    return ids;
}

// Connection arguments for a simulator started by startSim().
struct Bus
{
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<PtyPair> pty;
    QStringList link;
};

bool startSim(const QString &transport, const QStringList &simArgs, Bus *bus)
{
    bus->sim = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_EXE));
    if (transport == QLatin1String("rtu")) {
        bus->pty = std::make_unique<PtyPair>();
        if (!bus->pty->start())
            return false;
        if (!bus->sim->start(QStringList{"--rtu", bus->pty->endB()} + simArgs))
            return false;
        bus->link = {"--rtu", bus->pty->endA()};
        return true;
    }
    if (!bus->sim->start(QStringList{"--" + transport, "127.0.0.1:0"} + simArgs))
        return false;
    bus->link = {"--" + transport,
                 QStringLiteral("127.0.0.1:%1").arg(bus->sim->port(transport))};
    return true;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void usageErrors_data();
    void usageErrors();
    void scanFindsExactlyTheServedIds_data();
    void scanFindsExactlyTheServedIds();
    void scanAllBaudsFindsTheLineSettings();
    void connectionFailure();
    void infoDecodesStatusAndAlarms();
    void readWriteDecodedAndVerified_data();
    void readWriteDecodedAndVerified();
    void deviceExceptionExitCode();
    void exportImportDiffRoundTrip();
    void importStopsAtFaultAndReportsWritten();
    void saveSendsTheStorageCommand();
    void flashToRbGivesIdenticalFile();
    void flashRefusedByReceiver();
};

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate", "--tcp", "127.0.0.1"};
    QTest::newRow("no connection") << QStringList{"info"};
    QTest::newRow("two connections")
        << QStringList{"info", "--tcp", "127.0.0.1", "--rot", "127.0.0.1:5"};
    QTest::newRow("bad id") << QStringList{"info", "--tcp", "127.0.0.1", "--id", "248"};
    QTest::newRow("bad address") << QStringList{"read", "0x1G", "--tcp", "127.0.0.1"};
    QTest::newRow("value too large")
        << QStringList{"write", "256", "70000", "--tcp", "127.0.0.1"};
    QTest::newRow("option of another command")
        << QStringList{"info", "--tcp", "127.0.0.1", "--dry-run"};
    QTest::newRow("baud on tcp") << QStringList{"info", "--tcp", "127.0.0.1", "--baud", "9600"};
    QTest::newRow("bad region")
        << QStringList{"export", "x.cfg", "--tcp", "127.0.0.1", "--regions", "0x04"};
    QTest::newRow("missing file") << QStringList{"diff", "/nonexistent/x.cfg", "--tcp",
                                                 "127.0.0.1:1"};
    QTest::newRow("flash without port") << QStringList{"flash", "fw.bin"};
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    const CliRun r = CliRun::exec(args << "--json");
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
    QCOMPARE(r.json.value("ok").toBool(true), false);
    QCOMPARE(r.json.value("exit_code").toInt(), 2);

    // Each command explains itself.
    const CliRun help = CliRun::exec({"import", "--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("--dry-run"));
    QVERIFY(help.out.contains("Exit codes"));
}

void TestCli::scanFindsExactlyTheServedIds_data()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("rtu") << "rtu";
    QTest::newRow("rot") << "rot";
}

void TestCli::scanFindsExactlyTheServedIds()
{
    QFETCH(QString, transport);
    Bus bus;
    QVERIFY(startSim(transport, {"--ids", "3,6-7"}, &bus));
    const CliRun r = CliRun::exec(bus.link + QStringList{"scan", "--ids", "1-9", "--json"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(idsOf(r.json), (QList<int>{3, 6, 7}));
    const QJsonObject first = r.json.value("devices").toArray().first().toObject();
    QCOMPARE(first.value("model").toString(), QStringLiteral("TVK-G40-80"));
    QCOMPARE(first.value("driver_version").toString(), QStringLiteral("FW-V1.4.2"));
    QCOMPARE(first.value("product_id").toString(), QStringLiteral("0002A41C3F5E00000000B7D1"));

    // Nobody on the ids asked: nothing found is a connection failure.
    const CliRun none = CliRun::exec(bus.link + QStringList{"scan", "--ids", "10-11"});
    QCOMPARE(none.exitCode, 3);
}

void TestCli::scanAllBaudsFindsTheLineSettings()
{
    PtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", pty.endB(), "--rtu-peer", pty.endA(), "--baud", "19200",
                       "--ids", "2"}));

    // At the right rate with the wrong format, and at the default rate: nobody.
    QCOMPARE(CliRun::exec({"scan", "--rtu", pty.endA(), "--baud", "19200", "--stop-bits", "2",
                           "--ids", "1-2"})
                 .exitCode,
             3);
    QCOMPARE(CliRun::exec({"scan", "--rtu", pty.endA(), "--ids", "1-2"}).exitCode, 3);

    const CliRun r = CliRun::exec({"scan", "--rtu", pty.endA(), "--all-bauds", "--ids", "1-2",
                                   "--json"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonArray devices = r.json.value("devices").toArray();
    QCOMPARE(devices.size(), 1);
    const QJsonObject d = devices.first().toObject();
    QCOMPARE(d.value("id").toInt(), 2);
    QCOMPARE(d.value("baud").toInt(), 19200);
    QCOMPARE(d.value("parity").toString(), QStringLiteral("N"));
    QCOMPARE(d.value("data_bits").toInt(), 8);
    QCOMPARE(d.value("stop_bits").toInt(), 1);
}

void TestCli::connectionFailure()
{
    // A port nobody listens on, and a serial device that does not exist.
    QCOMPARE(CliRun::exec({"info", "--tcp", "127.0.0.1:1"}).exitCode, 3);
    const CliRun r = CliRun::exec({"info", "--rtu", "/nonexistent/tty"});
    QCOMPARE(r.exitCode, 3);
    QVERIFY(r.err.contains("/nonexistent/tty"));

    // A device that stopped answering.
    Bus bus;
    QVERIFY(startSim("tcp", {"--fault", "silent-after=0"}, &bus));
    QCOMPARE(CliRun::exec(bus.link + QStringList{"info", "--timeout", "200"}).exitCode, 3);
}

void TestCli::infoDecodesStatusAndAlarms()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("state.json");
    QFile f(state);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("{\"words\": {\"%1\": %2, \"%3\": %4}}")
                .arg(RM::AlarmWordA).arg(RM::AlarmOverLimitMax | RM::AlarmOverCurrent)
                .arg(RM::AlarmWordB).arg(RM::AlarmObjectFalling)
                .toUtf8());
    f.close();
    Bus bus;
    QVERIFY(startSim("rot", {"--ids", "4", "--state", state}, &bus));
    const CliRun r = CliRun::exec(bus.link + QStringList{"info", "--id", "4", "--json"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.json.value("model").toString(), QStringLiteral("TVK-G40-80"));
    QVERIFY(!r.json.value("serial_number").toString().isEmpty());
    QVERIFY(!r.json.value("hardware_version").toString().isEmpty());
    const QJsonArray alarmA = r.json.value("alarm_a").toObject().value("bits").toArray();
    QVERIFY(alarmA.contains(QJsonValue("Over Limit Max")));
    QVERIFY(alarmA.contains(QJsonValue("Over Current")));
    QCOMPARE(r.json.value("alarm_b").toObject().value("bits").toArray(),
             QJsonArray({"Object Falling"}));

    const CliRun text = CliRun::exec(bus.link + QStringList{"info", "--id", "4"});
    QCOMPARE(text.exitCode, 0);
    QVERIFY(text.out.contains("Over Limit Max, Over Current"));
}

void TestCli::readWriteDecodedAndVerified_data()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("rtu") << "rtu";
}

void TestCli::readWriteDecodedAndVerified()
{
    QFETCH(QString, transport);
    Bus bus;
    QVERIFY(startSim(transport, {}, &bus));

    // A signed 32-bit register written as two words reads back decoded.
    const CliRun w = CliRun::exec(bus.link + QStringList{"write", hex(RM::MotorPosMax),
                                                         "0xFFFF", "0xFC18", "--json"});
    QVERIFY2(w.exitCode == 0, qPrintable(w.err));
    QVERIFY(w.json.value("mismatches").toArray().isEmpty());

    const CliRun r = CliRun::exec(
        bus.link + QStringList{"read", QString::number(RM::MotorPosMax), "--json"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonArray rows = r.json.value("registers").toArray();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().toObject().value("value").toInt(), -1000);
    QCOMPARE(rows.first().toObject().value("words").toArray(), QJsonArray({65535, 64536}));
    QCOMPARE(rows.first().toObject().value("name").toString(),
             RM::registerAt(RM::MotorPosMax)->name);

    // A negative value is a value, not an option, and a signed register shows it so.
    const CliRun neg = CliRun::exec(bus.link + QStringList{"write", hex(RM::HomingDirection),
                                                           "-1", "--json"});
    QVERIFY2(neg.exitCode == 0, qPrintable(neg.err));
    QCOMPARE(neg.json["registers"][0]["value"].toInt(), -1);
    QCOMPARE(neg.json["registers"][0]["words"].toArray(), QJsonArray({65535}));

    // Text and plain words; a string register decodes as text.
    const CliRun model = CliRun::exec(bus.link + QStringList{"read", hex(RM::ProductModel)});
    QCOMPARE(model.exitCode, 0);
    QVERIFY(model.out.contains("\"TVK-G40-80\""));
    const CliRun raw = CliRun::exec(bus.link + QStringList{"read", hex(RM::MotorPosMax), "2",
                                                           "--raw", "--json"});
    QCOMPARE(raw.json.value("registers").toArray().size(), 2);
    QVERIFY(!raw.json.value("registers").toArray().first().toObject().contains("value"));
}

void TestCli::deviceExceptionExitCode()
{
    Bus bus;
    QVERIFY(startSim("tcp", {}, &bus));
    const CliRun r = CliRun::exec(bus.link + QStringList{"read", "4000", "--json"});
    QCOMPARE(r.exitCode, 4);
    QVERIFY(r.err.contains("illegal data address"));

    // A register the device keeps to itself reads back unchanged: the write is refused
    // or does not stick, and either way the tool says so.
    const CliRun w = CliRun::exec(bus.link + QStringList{"write", hex(RM::StatusBits), "0x55"});
    QVERIFY(w.exitCode == 4 || w.exitCode == 5);
}

void TestCli::exportImportDiffRoundTrip()
{
    Bus a, b;
    QVERIFY(startSim("tcp", {}, &a));
    QVERIFY(startSim("rtu", {}, &b));
    QTemporaryDir dir;
    const QString file = dir.filePath("gripper.cfg");

    // Make device A differ from the defaults in two regions.
    QCOMPARE(CliRun::exec(a.link + QStringList{"write", hex(RM::MotorSpeedMax), "1234"}).exitCode,
             0);
    QCOMPARE(CliRun::exec(a.link + QStringList{"write", hex(RM::OverSpeedThreshold), "777"})
                 .exitCode,
             0);
    const CliRun ex = CliRun::exec(a.link + QStringList{"export", file, "--json"});
    QVERIFY2(ex.exitCode == 0, qPrintable(ex.err));
    QVERIFY(ex.json.value("values").toInt() > 0);

    // The program's own file code reads what the tool wrote.
    QJsonObject doc;
    QString error;
    QVERIFY2(ConfigDocument::readFile(file, &doc, &error), qPrintable(error));
    const QJsonArray speed = doc["registers"][ConfigDocument::regionKey(RM::RegionMotorBase)]
                                [ConfigDocument::entryKey(RM::MotorSpeedMax)]["value"].toArray();
    QCOMPARE(speed, QJsonArray({1234}));

    // B differs in exactly those two entries, by name.
    const CliRun before = CliRun::exec(b.link + QStringList{"diff", file, "--json"});
    QCOMPARE(before.exitCode, 5);
    QStringList names;
    for (const QJsonValue &d : before.json.value("differences").toArray())
        names << d.toObject().value("name").toString();
    names.sort();
    QStringList expected{RM::registerAt(RM::MotorSpeedMax)->name,
                         RM::registerAt(RM::OverSpeedThreshold)->name};
    expected.sort();
    QCOMPARE(names, expected);

    const CliRun dry = CliRun::exec(b.link + QStringList{"import", file, "--dry-run", "--json"});
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(dry.json.value("changes").toArray().size(), 2);

    const CliRun im = CliRun::exec(b.link + QStringList{"import", file, "--json"});
    QVERIFY2(im.exitCode == 0, qPrintable(im.err + im.out));
    QVERIFY(im.json.value("mismatches").toArray().isEmpty());

    const CliRun after = CliRun::exec(b.link + QStringList{"diff", file});
    QVERIFY2(after.exitCode == 0, qPrintable(after.out + after.err));
    QVERIFY(after.out.contains("no differences"));
}

void TestCli::importStopsAtFaultAndReportsWritten()
{
    Bus a;
    QVERIFY(startSim("tcp", {}, &a));
    QTemporaryDir dir;
    const QString file = dir.filePath("two.cfg");
    QCOMPARE(CliRun::exec(a.link + QStringList{"write", hex(RM::MotorSpeedMax), "1500"}).exitCode,
             0);
    QCOMPARE(CliRun::exec(a.link + QStringList{"export", file, "--regions", "0x05,0x06"})
                 .exitCode,
             0);

    // The device refuses the over-speed threshold: everything of region 0x05 before it
    // has been written, nothing after it.
    Bus b;
    QVERIFY(startSim("tcp", {"--fault", QStringLiteral("exception-at=%1:4")
                                            .arg(RM::OverSpeedThreshold)},
                     &b));
    const CliRun r = CliRun::exec(b.link + QStringList{"import", file, "--json"});
    QCOMPARE(r.exitCode, 4);
    QCOMPARE(r.json.value("failed_entry").toString(),
             ConfigDocument::entryKey(RM::OverSpeedThreshold));
    const QStringList written = r.json.value("written").toVariant().toStringList();
    QVERIFY(written.contains(ConfigDocument::entryKey(RM::MotorSpeedMax)));
    QVERIFY(!written.contains(ConfigDocument::entryKey(RM::OverSpeedThreshold)));
    QVERIFY(r.err.contains("device failure"));
    const CliRun speed = CliRun::exec(b.link + QStringList{"read", hex(RM::MotorSpeedMax),
                                                           "--json"});
    QCOMPARE(speed.json["registers"][0]["value"].toInt(), 1500);
}

void TestCli::saveSendsTheStorageCommand()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("requests.jsonl");
    Bus bus;
    QVERIFY(startSim("tcp", {"--log", log}, &bus));
    QCOMPARE(CliRun::exec(bus.link + QStringList{"save"}).exitCode, 0);
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    bool seen = false;
    for (const QByteArray &line : lines) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value("function").toInt() == 6 && o.value("address").toInt() == RM::SaveParameters
            && o.value("values").toArray() == QJsonArray({1}))
            seen = true;
    }
    QVERIFY(seen);
}

void TestCli::flashToRbGivesIdenticalFile()
{
    if (QStandardPaths::findExecutable("rb").isEmpty())
        QFAIL("lrzsz rb is not installed (scripts/deps.sh installs it)");
    QTemporaryDir src, dst;
    const QString firmware = src.filePath("tarvik_fw.bin");
    QByteArray data;
    for (int i = 0; i < 5000; ++i)
        data.append(char((i * 7 + i / 251) & 0xFF));
    QFile f(firmware);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();

    PtyPair pty;
    QVERIFY(pty.start());
    YmodemPeer rb;
    QVERIFY(rb.start("rb", {"--ymodem", "-b"}, pty.endB(), dst.path(), src.filePath("rb.log")));
    const CliRun r = CliRun::exec({"flash", firmware, "--port", pty.endA(), "--json"}, 180000);
    QVERIFY(rb.waitForExit(30000));
    QVERIFY(rb.exitedCleanly());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.json.value("md5").toString(),
             QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5)
                                     .toHex()));
    QFile got(dst.filePath("tarvik_fw.bin"));
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), data);
}

void TestCli::flashRefusedByReceiver()
{
    QTemporaryDir dir;
    const QString firmware = dir.filePath("fw.bin");
    QFile f(firmware);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000, 'x'));
    f.close();
    PtyPair pty;
    QVERIFY(pty.start());
    // A receiver that asks for the file and then cancels it.
    QProcess receiver;
    receiver.setStandardOutputFile(pty.endB());
    receiver.start("/bin/sh",
                   {"-c", "sleep 1; printf C; sleep 1; printf '\\030\\030\\030\\030\\030'"});
    QVERIFY(receiver.waitForStarted(5000));
    const CliRun r = CliRun::exec({"flash", firmware, "--port", pty.endA(), "--json"}, 60000);
    QVERIFY(receiver.waitForFinished(10000));
    QCOMPARE(r.exitCode, 6);
    QCOMPARE(r.json.value("ok").toBool(true), false);
    QVERIFY(r.err.contains("cancelled"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
