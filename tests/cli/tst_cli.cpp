// tarvikctl as a program against real peers: the simulator over TCP, RTU on a socat
// pty pair and RTU over TCP; lrzsz rb receiving firmware.

#include "cliprocess.h"
#include "model/configdocument.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/faultyline.h"
#include "tests/support/ptypair.h"
#include "tests/support/pymodbusserver.h"
#include "tests/support/simprocess.h"
#include "tests/ymodem/scriptedreceiver.h"
#include "tests/ymodem/ymodempeer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Every name in a folder, device nodes and pipes included.
const QDir::Filters AllNames =
    QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden;

// Lower case and without padding: 1313 becomes 0x521, while the configuration files write the same
// address as 0x0521.
QString hex(int v)
{
    return QStringLiteral("0x") + QString::number(v, 16);
}

// Keeps the order of the answer and any duplicates, so comparing with an exact list also catches
// an id reported twice. Without a "devices" array the list is empty.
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
    // Owns the simulator process, so a Bus has to stay alive for as long as its link is used.
    std::unique_ptr<SimProcess> sim;
    // Null unless the transport is "rtu".
    std::unique_ptr<PtyPair> pty;
    // Placed in front of a command's own arguments, for example "--rtu" followed by the client's
    // end of the pty pair.
    QStringList link;
};

// The transport name, "tcp", "rtu" or "rot", is also the option name, both for the simulator and
// for the program under test. Returns false when the pty pair or the simulator does not start. The
// link is filled in only on success.
bool startSim(const QString &transport, const QStringList &simArgs, Bus *bus)
{
    bus->sim = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_EXE));
    if (transport == QLatin1String("rtu")) {
        bus->pty = std::make_unique<PtyPair>();
        if (!bus->pty->start())
            return false;
        // The simulator sits on end B and the client is given end A. Swapping only one of the two
        // would put both on the same end.
        if (!bus->sim->start(QStringList{"--rtu", bus->pty->endB()} + simArgs))
            return false;
        bus->link = {"--rtu", bus->pty->endA()};
        return true;
    }
    // Port 0 lets the system choose a free port, which is asked back from the simulator for the
    // link. Runs side by side therefore do not fight over a fixed number.
    if (!bus->sim->start(QStringList{"--" + transport, "127.0.0.1:0"} + simArgs))
        return false;
    bus->link = {"--" + transport,
                 QStringLiteral("127.0.0.1:%1").arg(bus->sim->port(transport))};
    return true;
}

} // namespace

// Each test starts the program as a child process and judges it by its exit code, stdout and
// stderr. The codes checked here are 0 for success, 2 for a usage error, 3 when no device is
// reached, 4 when the device refuses, 5 for a difference or nothing to do, and 6 for a failed
// firmware transfer. Peers are started by the test that needs them, so device state does not leak
// from one test to the next.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void usageErrors_data();
    void usageErrors();
    void commandWritesAreNeverRepeated_data();
    void commandWritesAreNeverRepeated();
    void helpTexts_data();
    void helpTexts();
    void helpOfAnUnknownCommand_data();
    void helpOfAnUnknownCommand();
    void scanFindsExactlyTheServedIds_data();
    void scanFindsExactlyTheServedIds();
    void scanAllBaudsFindsTheLineSettings();
    void scanTakesExceptionAnswersAsDevices_data();
    void scanTakesExceptionAnswersAsDevices();
    void connectionFailure();
    void infoDecodesStatusAndAlarms();
    void readWriteDecodedAndVerified_data();
    void readWriteDecodedAndVerified();
    void deviceExceptionExitCode();
    void writeRefusesWhatTheTableRefuses_data();
    void writeRefusesWhatTheTableRefuses();
    void exportImportDiffRoundTrip();
    void exportLeavesSpecialFilesAlone_data();
    void exportLeavesSpecialFilesAlone();
    void jsonFailuresAreComplete_data();
    void jsonFailuresAreComplete();
    void writeReadBackMismatchInJson();
    void importStopsAtFaultAndReportsWritten();
    void saveSendsTheStorageCommand();
    void flashToRbGivesIdenticalFile();
    void flashRefusedByReceiver();
    void flashIgnoresBytesLeftOnTheLine();
    void flashAgainstScriptedReceiver_data();
    void flashAgainstScriptedReceiver();
    void flashInterruptedCancelsTransfer();
    void flashEndsWhenLineVanishes();
    void adapterEcho_data();
    void adapterEcho();
};

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"frobnicate", "--tcp", "127.0.0.1"};
    QTest::newRow("no connection") << QStringList{"info"};
    // Two different transports at once: the program must not quietly pick one of them.
    QTest::newRow("two connections")
        << QStringList{"info", "--tcp", "127.0.0.1", "--rot", "127.0.0.1:5"};
    // Modbus device addresses end at 247, so 248 is the first one past the range.
    QTest::newRow("bad id") << QStringList{"info", "--tcp", "127.0.0.1", "--id", "248"};
    QTest::newRow("bad echo") << QStringList{"info", "--rtu", "/dev/null", "--echo", "maybe"};
    QTest::newRow("echo without a serial line")
        << QStringList{"info", "--tcp", "127.0.0.1", "--echo", "auto"};
    // G is not a hex digit. The address must be refused as a whole and not read as 0x1.
    QTest::newRow("bad address") << QStringList{"read", "0x1G", "--tcp", "127.0.0.1"};
    // A register holds 16 bits, so 65535 is the largest value that fits.
    QTest::newRow("value too large")
        << QStringList{"write", "256", "70000", "--tcp", "127.0.0.1"};
    QTest::newRow("option of another command")
        << QStringList{"info", "--tcp", "127.0.0.1", "--dry-run"};
    QTest::newRow("baud on tcp") << QStringList{"info", "--tcp", "127.0.0.1", "--baud", "9600"};
    QTest::newRow("bad region")
        << QStringList{"export", "x.cfg", "--tcp", "127.0.0.1", "--regions", "0x04"};
    // Nobody is expected to listen on port 1. Code 2 instead of 3 shows that the missing file is
    // noticed before a connection is tried.
    QTest::newRow("missing file") << QStringList{"diff", "/nonexistent/x.cfg", "--tcp",
                                                 "127.0.0.1:1"};
    QTest::newRow("flash without port") << QStringList{"flash", "fw.bin"};
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    // With --json added to every row, even a command line that cannot be parsed has to be answered
    // with a JSON object.
    const CliRun r = CliRun::exec(args << "--json");
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
    // The default of true makes a missing "ok" key fail the comparison. With a default of false it
    // would pass unnoticed.
    QCOMPARE(r.json.value("ok").toBool(true), false);
    QCOMPARE(r.json.value("exit_code").toInt(), 2);

    // Each command explains itself.
    const CliRun help = CliRun::exec({"import", "--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("--dry-run"));
    QVERIFY(help.out.contains("Exit codes"));
}

// What a command's help promises: its usage line (with [connection] only where the
// command takes connection options), its option ranges and the exit codes it can give.
void TestCli::helpTexts_data()
{
    QTest::addColumn<QString>("command");
    // Texts that must appear in the help output. hasNot lists those that must not.
    QTest::addColumn<QStringList>("has");
    QTest::addColumn<QStringList>("hasNot");
    QTest::newRow("batch") << "batch"
                           << QStringList{"Usage: tarvikctl batch TARGETS", "1 to 64", "130"}
                           << QStringList{"[connection]"};
    QTest::newRow("flash") << "flash" << QStringList{"Usage: tarvikctl flash FIRMWARE"}
                           << QStringList{"[connection]"};
    QTest::newRow("read") << "read"
                          << QStringList{"Usage: tarvikctl [connection] read ADDR", "--raw"}
                          << QStringList{};
}

void TestCli::helpTexts()
{
    QFETCH(QString, command);
    QFETCH(QStringList, has);
    QFETCH(QStringList, hasNot);
    const CliRun help = CliRun::exec({command, "--help"});
    QCOMPARE(help.exitCode, 0);
    // The message holds both the missing text and the whole help output, so a failed row can be
    // understood without running the program by hand.
    for (const QString &part : has)
        QVERIFY2(help.out.contains(part), qPrintable(part + "\n" + help.out));
    for (const QString &part : hasNot)
        QVERIFY2(!help.out.contains(part), qPrintable(part + "\n" + help.out));
    // Every command's help lists every exit code, Ctrl-C's included.
    QVERIFY2(help.out.contains("130  interrupted"), qPrintable(help.out));
}

void TestCli::helpOfAnUnknownCommand_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("json");
    QTest::newRow("--help after") << QStringList{"NOSUCHCOMMAND", "--help"} << false;
    QTest::newRow("-h before") << QStringList{"-h", "NOSUCHCOMMAND"} << false;
    // The command stands behind a connection option and its value, so the parser has to get past
    // both before it can name the unknown command.
    QTest::newRow("with a connection and --json")
        << QStringList{"--tcp", "127.0.0.1", "NOSUCHCOMMAND", "--help", "--json"} << true;
    // Two errors at once: the message must name the unknown command, not just the unknown option.
    QTest::newRow("with an unknown option")
        << QStringList{"NOSUCHCOMMAND", "--bogus", "--help"} << false;
}

// Asking for help on a command that does not exist is a usage error that names it, not
// the general help with success.
void TestCli::helpOfAnUnknownCommand()
{
    QFETCH(QStringList, args);
    QFETCH(bool, json);
    const CliRun r = CliRun::exec(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QLatin1String("unknown command 'NOSUCHCOMMAND'")), qPrintable(r.err));
    // "Commands:" belongs to the general help. Its absence from stdout shows that the program did
    // not fall back to that text.
    QVERIFY2(!r.out.contains(QLatin1String("Commands:")), qPrintable(r.out));
    if (json) {
        QCOMPARE(r.json.value("ok").toBool(true), false);
        QCOMPARE(r.json.value("exit_code").toInt(), 2);
    }
    // Help without a command, or for a real one, is still help.
    for (const QStringList &help : {QStringList{"--help"}, QStringList{"scan", "--help"}}) {
        const CliRun h = CliRun::exec(help);
        QCOMPARE(h.exitCode, 0);
        QVERIFY(h.out.startsWith(QLatin1String("Usage: tarvikctl")));
    }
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
    // Ids 3, 6 and 7 leave gaps before, between and after them within the scanned range of 1 to 9,
    // so a scan that invents neighbours or stops at the first silence is caught.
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
    // The simulator is still running here, so code 3 comes from the silence of ids 10 and 11 and
    // not from a dead connection.
    QCOMPARE(none.exitCode, 3);
}

void TestCli::scanAllBaudsFindsTheLineSettings()
{
    PtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    // A pty passes bytes on whatever the line settings are, so the simulator is given the client's
    // end as well with --rtu-peer. The checks below expect it to stay silent for settings other
    // than its own.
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
    // Both ids are tried at many line settings, yet device 2 may be listed only once, for the
    // settings at which it really answered.
    QCOMPARE(devices.size(), 1);
    const QJsonObject d = devices.first().toObject();
    QCOMPARE(d.value("id").toInt(), 2);
    // The settings found are part of the result, so a user can copy them into the next command.
    QCOMPARE(d.value("baud").toInt(), 19200);
    QCOMPARE(d.value("parity").toString(), QStringLiteral("N"));
    QCOMPARE(d.value("data_bits").toInt(), 8);
    QCOMPARE(d.value("stop_bits").toInt(), 1);
}

void TestCli::scanTakesExceptionAnswersAsDevices_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("code");
    // The ids the scan has to list.
    QTest::addColumn<QList<int>>("devices");
    // How many ids were answered by a gateway on behalf of an unreachable device. Such ids are
    // counted and not listed.
    QTest::addColumn<int>("gatewayIds");

    // A device that refuses the probe's register is still a device.
    QTest::newRow("02 over tcp") << "tcp" << 0x02 << QList<int>{3, 6, 7} << 0;
    QTest::newRow("04 on a serial line") << "rtu" << 0x04 << QList<int>{3, 6, 7} << 0;
    QTest::newRow("02 rtu over tcp") << "rot" << 0x02 << QList<int>{3, 6, 7} << 0;
    QTest::newRow("03 over tcp") << "tcp" << 0x03 << QList<int>{3, 6, 7} << 0;
    // Only a gateway answers 0A/0B, for a device it cannot reach.
    QTest::newRow("0A over tcp") << "tcp" << 0x0A << QList<int>{} << 3;
    QTest::newRow("0B on a serial line") << "rtu" << 0x0B << QList<int>{} << 3;
}

// Devices 3, 6 and 7 answer every request that touches the probe's register (the
// product model) with an exception.
void TestCli::scanTakesExceptionAnswersAsDevices()
{
    QFETCH(QString, transport);
    QFETCH(int, code);
    QFETCH(QList<int>, devices);
    QFETCH(int, gatewayIds);
    Bus bus;
    // The fault option takes address and exception code in decimal, so 0x0B is passed as 11.
    QVERIFY(startSim(transport,
                     {"--ids", "3,6-7", "--fault",
                      QStringLiteral("exception-at=%1:%2").arg(Dev::ProductModel)
                          .arg(code)},
                     &bus));
    const CliRun r = CliRun::exec(bus.link + QStringList{"scan", "--ids", "1-9", "--json"});
    // Gateway answers alone do not count as a find: with an empty device list the scan ends with
    // 3, although something did reply.
    QVERIFY2(r.exitCode == (devices.isEmpty() ? 3 : 0), qPrintable(r.err + r.out));
    QCOMPARE(idsOf(r.json), devices);
    // The default of -1 keeps a missing field from passing as the expected 0.
    QCOMPARE(r.json.value("gateway_ids").toInt(-1), gatewayIds);
    // Its details are behind the same exception: it is listed with the reason.
    for (const QJsonValue &d : r.json.value("devices").toArray())
        QVERIFY2(!d.toObject().value("error").toString().isEmpty(), qPrintable(r.out));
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
    // With silent-after=0 the port still accepts the connection but no request is answered, so
    // this failure comes from the timeout and not from a refused connection.
    QVERIFY(startSim("tcp", {"--fault", "silent-after=0"}, &bus));
    QCOMPARE(CliRun::exec(bus.link + QStringList{"info", "--timeout", "200"}).exitCode, 3);
}

void TestCli::infoDecodesStatusAndAlarms()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("state.json");
    QFile f(state);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The state file maps decimal register addresses to word values. Two alarm bits are combined
    // in word A, so the decoder has to name both of them, while word B carries just one.
    f.write(QStringLiteral("{\"words\": {\"%1\": %2, \"%3\": %4}}")
                .arg(Dev::AlarmWordA).arg(Dev::AlarmOverLimitMax | Dev::AlarmOverCurrent)
                .arg(Dev::AlarmWordB).arg(Dev::AlarmObjectFalling)
                .toUtf8());
    // Closed before the simulator starts, so that the text is in the file and not in a buffer when
    // it is read.
    f.close();
    Bus bus;
    // The device answers at id 4, so each info call below has to pass --id 4.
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
    // The text output joins the names of the set bits with a comma, in the same line.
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
    const CliRun w = CliRun::exec(bus.link + QStringList{"write", hex(Dev::MotorPosMax),
                                                         "0xFFFF", "0xFC18", "--json"});
    QVERIFY2(w.exitCode == 0, qPrintable(w.err));
    // A write is read back and compared, and an empty list means that every word was found as
    // written.
    QVERIFY(w.json.value("mismatches").toArray().isEmpty());

    const CliRun r = CliRun::exec(
        bus.link + QStringList{"read", QString::number(Dev::MotorPosMax), "--json"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonArray rows = r.json.value("registers").toArray();
    // Two words but one row: the table knows that they form a single 32-bit register.
    QCOMPARE(rows.size(), 1);
    // The high word comes first: 0xFFFF and 0xFC18 form 0xFFFFFC18, which is -1000 as a signed
    // 32-bit number. The words themselves stay unsigned, 65535 and 64536.
    QCOMPARE(rows.first().toObject().value("value").toInt(), -1000);
    QCOMPARE(rows.first().toObject().value("words").toArray(), QJsonArray({65535, 64536}));
    QCOMPARE(rows.first().toObject().value("name").toString(),
             QStringLiteral("Motor Pos Max"));

    // A negative value is a value, not an option, and a signed register shows it so.
    const CliRun neg = CliRun::exec(bus.link + QStringList{"write", hex(Dev::HomingDirection),
                                                           "-1", "--json"});
    QVERIFY2(neg.exitCode == 0, qPrintable(neg.err));
    // One signed word: -1 is stored as 0xFFFF, shown as 65535 in the words and as -1 in the value.
    QCOMPARE(neg.json["registers"][0]["value"].toInt(), -1);
    QCOMPARE(neg.json["registers"][0]["words"].toArray(), QJsonArray({65535}));

    // Text and plain words; a string register decodes as text.
    const CliRun model = CliRun::exec(bus.link + QStringList{"read", hex(Dev::ProductModel)});
    QCOMPARE(model.exitCode, 0);
    QVERIFY(model.out.contains("\"TVK-G40-80\""));
    const CliRun raw = CliRun::exec(bus.link + QStringList{"read", hex(Dev::MotorPosMax), "2",
                                                           "--raw", "--json"});
    // With --raw the count means words, so the same position register now gives two rows, and
    // neither carries a decoded value.
    QCOMPARE(raw.json.value("registers").toArray().size(), 2);
    QVERIFY(!raw.json.value("registers").toArray().first().toObject().contains("value"));

    // Units and code meanings as the pages show them: 1313 "Motor Spd Max" counts
    // 0.01 r/s, shown scaled; 281 "Motor Pos Ctrl Mode" code 2 is "Gear"; 2562 "Data
    // Format" code 1 is 8N1.
    QVERIFY(CliRun::exec(bus.link + QStringList{"write", "1313", "1234"}).exitCode == 0);
    const CliRun units = CliRun::exec(bus.link + QStringList{"read", "1313", "--json"});
    // The value stays the plain register number and the scaled field holds it in the unit: 1234
    // times 0.01 is 12.34 r/s.
    QCOMPARE(units.json["registers"][0]["value"].toInt(), 1234);
    QCOMPARE(units.json["registers"][0]["unit"].toString(), QStringLiteral("r/s"));
    QCOMPARE(units.json["registers"][0]["scaled"].toDouble(), 12.34);
    const CliRun speedText = CliRun::exec(bus.link + QStringList{"read", "1313"});
    QVERIFY2(speedText.out.contains("12.34 r/s  [1234]"), qPrintable(speedText.out));
    const CliRun rawSpeed = CliRun::exec(bus.link + QStringList{"read", "1313", "--raw"});
    // --raw drops scale and unit and shows the word in decimal and hex. 0x04D2 is 1234.
    QVERIFY2(rawSpeed.out.contains("1234 (0x04D2)") && !rawSpeed.out.contains("r/s"),
             qPrintable(rawSpeed.out));
    QVERIFY(CliRun::exec(bus.link + QStringList{"write", "281", "2"}).exitCode == 0);
    const CliRun mode = CliRun::exec(bus.link + QStringList{"read", "281"});
    QVERIFY2(mode.out.contains("2 (Gear)"), qPrintable(mode.out));
    const CliRun format = CliRun::exec(bus.link + QStringList{"read", "2562", "--json"});
    QCOMPARE(format.json["registers"][0]["meaning"].toString(),
             QStringLiteral("8 data bits, no parity, 1 stop bit"));
}

void TestCli::deviceExceptionExitCode()
{
    Bus bus;
    QVERIFY(startSim("tcp", {}, &bus));
    // The device does not serve this address and answers with a Modbus exception. That is code 4,
    // not 3, because a device did reply.
    const CliRun r = CliRun::exec(bus.link + QStringList{"read", "4000", "--json"});
    QCOMPARE(r.exitCode, 4);
    QVERIFY(r.err.contains("illegal data address"));

    // A register the device keeps to itself reads back unchanged: the write is refused
    // or does not stick, and either way the tool says so.
    // (--force: without it the tool refuses the live region before the device is asked.)
    const CliRun w = CliRun::exec(bus.link + QStringList{"write", hex(Dev::StatusBits), "0x55",
                                                         "--force"});
    // Code 4 stands for an exception from the device, code 5 for a write that was accepted but
    // read back differently.
    QVERIFY(w.exitCode == 4 || w.exitCode == 5);
}

void TestCli::writeRefusesWhatTheTableRefuses_data()
{
    QTest::addColumn<QStringList>("write"); // address, words and options
    QTest::addColumn<bool>("refused");
    // 277 "Motor Direction" takes only -1 (0xFFFF) and 1; 1313 "Motor Spd Max" 1..10000.
    QTest::newRow("direction 0") << QStringList{"277", "0"} << true;
    QTest::newRow("direction -1") << QStringList{"277", "-1"} << false;
    // --force passes over the table's check. The device itself takes the 0, so the write succeeds.
    QTest::newRow("direction 0 forced") << QStringList{"277", "0", "--force"} << false;
    // This row and the next sit on both sides of the upper limit of 10000.
    QTest::newRow("speed 10000") << QStringList{"1313", "10000"} << false;
    QTest::newRow("speed 10001") << QStringList{"1313", "10001"} << true;
    // The words go to the addresses 277 to 281, and each is checked against the entry of its own
    // register.
    QTest::newRow("five registers, each valid")
        << QStringList{"277", "1", "1", "1", "1", "1"} << false;
    // The first 0 belongs to 1312, where it is allowed. The second lands on 1313, whose range
    // begins at 1, and this has to stop the whole write.
    QTest::newRow("a refused word after valid ones")
        << QStringList{"1312", "0", "0"} << true;
}

void TestCli::writeRefusesWhatTheTableRefuses()
{
    QFETCH(QStringList, write);
    QFETCH(bool, refused);
    Bus bus;
    QVERIFY(startSim("tcp", {}, &bus));
    const QString addr = write.first();
    // Reads one raw word at the address under test. It is called before and after the write to
    // show whether the device was changed.
    const auto words = [&] {
        const CliRun r = CliRun::exec(bus.link + QStringList{"read", addr, "--raw", "--json"});
        return r.json.value("registers").toArray();
    };
    const QJsonArray before = words();
    QCOMPARE(before.size(), 1);

    const CliRun w = CliRun::exec(bus.link + QStringList{"write"} + write);
    if (refused) {
        QCOMPARE(w.exitCode, 2);
        QVERIFY2(w.err.contains("nothing was written"), qPrintable(w.err));
        // The refusal has to happen before the first word is sent, so the register must read as it
        // did before.
        QCOMPARE(words(), before);
    } else {
        QVERIFY2(w.exitCode == 0, qPrintable(w.err));
        // Only the first word is compared. The mask turns a typed -1 into 65535, the form in which
        // raw words are reported.
        QCOMPARE(words().first().toObject().value("words").toArray().first().toInt(),
                 write.at(1).toInt() & 0xFFFF);
    }
}

void TestCli::exportImportDiffRoundTrip()
{
    // Device A gets changed values and device B keeps the defaults, and the exported file carries
    // the difference across. The two use different transports, so the file cannot depend on the
    // connection it was made over.
    Bus a, b;
    QVERIFY(startSim("tcp", {}, &a));
    QVERIFY(startSim("rtu", {}, &b));
    QTemporaryDir dir;
    const QString file = dir.filePath("gripper.cfg");

    // Make device A differ from the defaults in two regions.
    QCOMPARE(CliRun::exec(a.link + QStringList{"write", hex(Dev::MotorSpeedMax), "1234"}).exitCode,
             0);
    QCOMPARE(CliRun::exec(a.link + QStringList{"write", hex(Dev::OverSpeedThreshold), "777"})
                 .exitCode,
             0);
    const CliRun ex = CliRun::exec(a.link + QStringList{"export", file, "--json"});
    QVERIFY2(ex.exitCode == 0, qPrintable(ex.err));
    QVERIFY(ex.json.value("values").toInt() > 0);

    // The program's own file code reads what the tool wrote.
    QJsonObject doc;
    QString error;
    QVERIFY2(ConfigDocument::readFile(file, &doc, &error), qPrintable(error));
    // Entries are filed under their region and then under their padded address: 1313 is 0x0521 in
    // region 0x05. The value is an array even for a single word.
    const QJsonArray speed = doc["registers"][QStringLiteral("0x05")]
                                [QStringLiteral("0x0521")]["value"].toArray();
    QCOMPARE(speed, QJsonArray({1234}));

    // B differs in exactly those two entries, by name.
    const CliRun before = CliRun::exec(b.link + QStringList{"diff", file, "--json"});
    // A difference is not a usage or device error and has its own code, 5.
    QCOMPARE(before.exitCode, 5);
    QStringList names;
    for (const QJsonValue &d : before.json.value("differences").toArray())
        names << d.toObject().value("name").toString();
    // Both lists are sorted, since the check is about which entries differ and not about the order
    // in which they are listed.
    names.sort();
    QStringList expected{QStringLiteral("Motor Spd Max"),
                         QStringLiteral("Over Spd Thrd")};
    expected.sort();
    QCOMPARE(names, expected);

    // The dry run lists the two pending changes and still ends with 0. It runs before the real
    // import, because afterwards nothing would be left to change.
    const CliRun dry = CliRun::exec(b.link + QStringList{"import", file, "--dry-run", "--json"});
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(dry.json.value("changes").toArray().size(), 2);

    const CliRun im = CliRun::exec(b.link + QStringList{"import", file, "--json"});
    QVERIFY2(im.exitCode == 0, qPrintable(im.err + im.out));
    QVERIFY(im.json.value("mismatches").toArray().isEmpty());

    // The final diff reads device B again, so the import is judged by what the device holds and
    // not by its own report.
    const CliRun after = CliRun::exec(b.link + QStringList{"diff", file});
    QVERIFY2(after.exitCode == 0, qPrintable(after.out + after.err));
    QVERIFY(after.out.contains("no differences"));
}

void TestCli::exportLeavesSpecialFilesAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("character device") << "chardev";
    QTest::newRow("missing folder") << "nofolder";
}

void TestCli::exportLeavesSpecialFilesAlone()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString target = dir.filePath("node");
    const QByteArray nodePath = QFile::encodeName(target);
    if (kind == "fifo") {
        // Opening a pipe for writing normally blocks until a reader appears, so an export that
        // went ahead could hang here.
        QCOMPARE(::mkfifo(nodePath.constData(), 0600), 0);
    } else if (kind == "chardev") {
        // The null device's numbers, harmless even if something got through.
        if (::mknod(nodePath.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("creating a device node needs the right to do so (root)");
    } else {
        target = dir.filePath("no/such/folder/x.cfg");
    }
    struct stat before {};
    // The missing-folder case has no node to look at, so the comparisons of its state are left
    // out.
    const bool node = kind != "nofolder";
    if (node)
        QCOMPARE(::stat(nodePath.constData(), &before), 0);

    // Nobody listens on port 1: the target is refused before the device is asked, so
    // the answer is the usage error, not the connection failure.
    const CliRun r = CliRun::exec({"export", target, "--tcp", "127.0.0.1:1", "--json"});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.json.value("exit_code").toInt(), 2);
    QVERIFY2(r.json.value("error").toString().contains(target), qPrintable(r.err));
    if (node) {
        QVERIFY2(r.err.contains("not a regular file"), qPrintable(r.err));
        struct stat after {};
        QCOMPARE(::stat(nodePath.constData(), &after), 0);
        // Mode, inode and device number together show that the node is still the same one, and was
        // not replaced by a new file moved over its name.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
    }
    // Nothing else may be in the folder: no temporary file left by the refused export and no newly
    // created parent folder. AllNames matters here, because a plain listing would hide pipes,
    // device nodes and dot files.
    QCOMPARE(QDir(dir.path()).entryList(AllNames),
             node ? QStringList{"node"} : QStringList());
}

void TestCli::jsonFailuresAreComplete_data()
{
    QTest::addColumn<QStringList>("args"); // "@link" is the pymodbus server, "@FILE" a file
    QTest::addColumn<QByteArray>("file");
    // The code is expected twice, from the process and in the "exit_code" field of the object.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errorPart");

    // Protocol addresses from the register table: 0x0500 is the first motor base word.
    const QByteArray differs = "{\"registers\": {\"0x05\": {\"0x0500\": {\"config\": "
                               "{\"import\": true}, \"value\": [7]}}}}";
    // Neither entry can be used: the first is switched off by "import": false, and the second is
    // switched on but has no value.
    const QByteArray nothing = "{\"registers\": {\"0x05\": {\"0x0500\": {\"config\": "
                               "{\"import\": false}, \"value\": [7]}, \"0x0501\": "
                               "{\"config\": {\"import\": true}, \"value\": []}}}}";
    // 124 values are one more than the 123 registers that a single Modbus write request can carry.
    // The error has to name that limit.
    QStringList tooMany{"write", "256"};
    for (int i = 0; i < 124; ++i)
        tooMany << "1";
    QTest::newRow("option the parser does not know")
        << QStringList{"info", "--tcp", "127.0.0.1", "--bogus"} << QByteArray() << 2 << "bogus";
    QTest::newRow("no command") << QStringList{} << QByteArray() << 2 << "command";
    QTest::newRow("write past the request limit")
        << (tooMany << "--tcp" << "127.0.0.1") << QByteArray() << 2 << "123";
    QTest::newRow("scan finds nobody")
        << QStringList{"@link", "scan", "--ids", "5-6", "--timeout", "150"} << QByteArray()
        << 3 << "no device";
    // The device's word is not 7, so the single entry in the file counts as different.
    QTest::newRow("diff with a difference")
        << QStringList{"@link", "diff", "@FILE"} << differs << 5 << "1 of 1 entry differs";
    QTest::newRow("diff with nothing to compare")
        << QStringList{"@link", "diff", "@FILE"} << nothing << 5 << "nothing to compare";
    QTest::newRow("import with nothing to write")
        << QStringList{"@link", "import", "@FILE"} << nothing << 5 << "nothing to import";
    QTest::newRow("dry run with nothing to write")
        << QStringList{"@link", "import", "@FILE", "--dry-run"} << nothing << 5
        << "nothing to import";
    // mid(1) drops the opening brace of the other text, so the metadata and the registers end up
    // in one object. The foreign device type alone must be enough for the refusal.
    QTest::newRow("import of another device's file")
        << QStringList{"@link", "import", "@FILE"}
        << QByteArray("{\"metadata\": {\"device_type\": \"Klemmer\"}, ") + differs.mid(1)
        << 2 << "Klemmer";
}

void TestCli::jsonFailuresAreComplete()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, file);
    QFETCH(int, exitCode);
    QFETCH(QString, errorPart);
    // A missing server module is a failure and not a skip, so these rows cannot drop out of a run
    // unnoticed.
    if (!PyModbusServer::available())
        QFAIL("python3-pymodbus is not installed");
    PyModbusServer server;
    QTemporaryDir dir;
    const QString path = dir.filePath("set.cfg");
    if (!file.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    QStringList cmd;
    // Replaces the placeholders. The server is started only for rows with "@link", so the usage
    // errors run without a peer. It belongs to this function and stays up until the program has
    // finished.
    for (const QString &a : args) {
        if (a == "@link") {
            QVERIFY(server.start(PyModbusServer::Tcp));
            cmd << "--tcp" << QStringLiteral("127.0.0.1:%1").arg(server.port());
        } else {
            cmd << (a == "@FILE" ? path : a);
        }
    }
    const CliRun r = CliRun::exec(cmd << "--json");
    QCOMPARE(r.exitCode, exitCode);
    // Exactly one object on stdout, whatever went wrong.
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &parseError);
    // The parser rejects text after the first complete value, so a second object or a stray
    // message on stdout fails here.
    QVERIFY2(parseError.error == QJsonParseError::NoError && doc.isObject(),
             qPrintable(r.out));
    // Comparing QJsonValue objects checks the type as well: a missing key or the text "false"
    // would not be equal.
    QCOMPARE(r.json.value("ok"), QJsonValue(false));
    QCOMPARE(r.json.value("exit_code"), QJsonValue(exitCode));
    QVERIFY2(r.json.value("error").toString().contains(errorPart), qPrintable(r.out));
    // The same wording must also reach stderr, for a person who watches the run while stdout goes
    // to a program.
    QVERIFY(r.err.contains(errorPart));
}

void TestCli::writeReadBackMismatchInJson()
{
    // The simulator keeps its status word to itself; whatever the answer, a failed
    // write is one object with the error and its exit code.
    Bus bus;
    QVERIFY(startSim("tcp", {}, &bus));
    const CliRun r = CliRun::exec(bus.link + QStringList{"write", hex(Dev::StatusBits), "0x55",
                                                         "--force", "--json"});
    QVERIFY(r.exitCode == 4 || r.exitCode == 5);
    QCOMPARE(r.json.value("ok"), QJsonValue(false));
    // The code in the object must match that of the process, whichever of the two outcomes the
    // device produced.
    QCOMPARE(r.json.value("exit_code"), QJsonValue(r.exitCode));
    QVERIFY(!r.json.value("error").toString().isEmpty());
}

void TestCli::importStopsAtFaultAndReportsWritten()
{
    Bus a;
    QVERIFY(startSim("tcp", {}, &a));
    QTemporaryDir dir;
    const QString file = dir.filePath("two.cfg");
    // Gives the file a recognisable value in region 0x05, which can be looked for on device B
    // after the failed import.
    QCOMPARE(CliRun::exec(a.link + QStringList{"write", hex(Dev::MotorSpeedMax), "1500"}).exitCode,
             0);
    QCOMPARE(CliRun::exec(a.link + QStringList{"export", file, "--regions", "0x05,0x06"})
                 .exitCode,
             0);

    // The device refuses the over-speed threshold: everything of region 0x05 before it
    // has been written, nothing after it.
    Bus b;
    // The simulator answers requests that touch this address with exception 4. The address is
    // 0x0604, so the import fails inside the second region.
    QVERIFY(startSim("tcp", {"--fault", QStringLiteral("exception-at=%1:4")
                                            .arg(Dev::OverSpeedThreshold)},
                     &b));
    const CliRun r = CliRun::exec(b.link + QStringList{"import", file, "--json"});
    QCOMPARE(r.exitCode, 4);
    QCOMPARE(r.json.value("failed_entry").toString(),
             QStringLiteral("0x0604"));
    const QStringList written = r.json.value("written").toVariant().toStringList();
    QVERIFY(written.contains(QStringLiteral("0x0521")));
    QVERIFY(!written.contains(QStringLiteral("0x0604")));
    QVERIFY(r.err.contains("device failure"));
    // Reads the value back from device B: the entries reported as written are really there, and
    // the failure does not undo them.
    const CliRun speed = CliRun::exec(b.link + QStringList{"read", hex(Dev::MotorSpeedMax),
                                                           "--json"});
    QCOMPARE(speed.json["registers"][0]["value"].toInt(), 1500);
}

void TestCli::saveSendsTheStorageCommand()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("requests.jsonl");
    Bus bus;
    // With --log the simulator writes each request as a JSON object on a line of its own.
    QVERIFY(startSim("tcp", {"--log", log}, &bus));
    QCOMPARE(CliRun::exec(bus.link + QStringList{"save"}).exitCode, 0);
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    bool seen = false;
    for (const QByteArray &line : lines) {
        // The empty piece after the last line break parses to an empty object, which does not
        // match below.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        // Function 6 writes a single register. The value 1 at this address is the storage command.
        if (o.value("function").toInt() == 6 && o.value("address").toInt() == Dev::SaveParameters
            && o.value("values").toArray() == QJsonArray({1}))
            seen = true;
    }
    QVERIFY(seen);
}

void TestCli::flashToRbGivesIdenticalFile()
{
    if (QStandardPaths::findExecutable("rb").isEmpty())
        QFAIL("lrzsz rb is not installed (scripts/deps.sh installs it)");
    // Two folders, since rb saves under the sender's file name and would otherwise write over the
    // file being sent.
    QTemporaryDir src, dst;
    const QString firmware = src.filePath("tarvik_fw.bin");
    QByteArray data;
    // The pattern shifts by one every 251 bytes, so blocks that were swapped, lost or sent twice
    // change the content. The length of 5000 does not fill the last YMODEM block, so the padding
    // has to be cut off by the length in the header.
    for (int i = 0; i < 5000; ++i)
        data.append(char((i * 7 + i / 251) & 0xFF));
    QFile f(firmware);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();

    PtyPair pty;
    QVERIFY(pty.start());
    YmodemPeer rb;
    // The receiver is started first, because in YMODEM it is the receiver that asks for the
    // transfer to begin.
    QVERIFY(rb.start("rb", {"--ymodem", "-b"}, pty.endB(), dst.path(), src.filePath("rb.log")));
    const CliRun r = CliRun::exec({"flash", firmware, "--port", pty.endA(), "--json"}, 180000);
    QVERIFY(rb.waitForExit(30000));
    QVERIFY(rb.exitedCleanly());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The reported checksum is that of the file itself, without the padding of the last block.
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
    // The shell's output goes straight to end B, so whatever it prints reaches the program as
    // bytes from the receiver.
    receiver.setStandardOutputFile(pty.endB());
    // C asks for a transfer with CRC, and octal 030 is CAN (0x18), the cancel byte, sent five
    // times. The first pause leaves the program time to open its port, the second one time to
    // react to the request.
    receiver.start("/bin/sh",
                   {"-c", "sleep 1; printf C; sleep 1; printf '\\030\\030\\030\\030\\030'"});
    QVERIFY(receiver.waitForStarted(5000));
    const CliRun r = CliRun::exec({"flash", firmware, "--port", pty.endA(), "--json"}, 60000);
    QVERIFY(receiver.waitForFinished(10000));
    // A cancelled transfer ends with 6 and not with 3, since the port was opened and a receiver
    // did answer.
    QCOMPARE(r.exitCode, 6);
    QCOMPARE(r.json.value("ok").toBool(true), false);
    QVERIFY(r.err.contains("cancelled"));
}

void TestCli::flashIgnoresBytesLeftOnTheLine()
{
    if (QStandardPaths::findExecutable("rb").isEmpty())
        QFAIL("lrzsz rb is not installed (scripts/deps.sh installs it)");
    QTemporaryDir src, dst;
    const QString firmware = src.filePath("fw.bin");
    const QByteArray data(3000, 'f');
    QFile f(firmware);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    PtyPair pty;
    QVERIFY(pty.start());

    // Two CANs from an earlier session wait in the input of the port flash will open.
    // This test holds the port open without reading, so the bytes stay queued there
    // until flash opens the same port.
    const int held = ::open(QFile::encodeName(pty.endA()).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(held >= 0);
    {
        // The extra block closes this handle before rb opens the same end.
        QFile peer(pty.endB());
        QVERIFY(peer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(peer.write("\x18\x18", 2), qint64(2));
    }
    // Waits until the two bytes can really be read at end A. Without this the program might open
    // the port before they arrive, and the test would prove nothing. The poll itself returns at
    // once and leaves the bytes in the queue.
    QVERIFY(QTest::qWaitFor([held] {
        pollfd p{held, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }, 5000));

    YmodemPeer rb;
    QVERIFY(rb.start("rb", {"--ymodem", "-b"}, pty.endB(), dst.path(), src.filePath("rb.log")));
    const CliRun r = CliRun::exec({"flash", firmware, "--port", pty.endA(), "--json"}, 180000);
    ::close(held);
    QVERIFY(rb.waitForExit(30000));
    // Two CANs in a row mean a cancelled transfer in YMODEM, so success shows that the old bytes
    // were thrown away and not taken for an answer.
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QFile got(dst.filePath("fw.bin"));
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), data);
}

namespace {

// tarvikctl running while this test's event loop serves a peer.
struct RunningCli
{
    QProcess process;
    void start(const QStringList &args)
    {
        process.start(QStringLiteral(TARVIKCTL_EXE), args);
        process.waitForStarted(5000);
    }
    // Waits inside the event loop, so a scripted receiver living in this thread can go on
    // answering. A blocking wait on the process would stop the receiver and with it the transfer.
    // Returns false when the time runs out.
    bool waitForEnd(int timeoutMs)
    {
        return QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; },
                               timeoutMs);
    }
    // A failed check leaves the test function early. The program is then ended here, so it does
    // not outlive the test or keep its port open.
    ~RunningCli()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    // Takes the output out of the process, so a second call returns an empty object. Call it once,
    // after the program has ended.
    QJsonObject json()
    {
        return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    }
};

// Writes a file of the given size under a fixed name and returns its path. The content depends on
// the position, so a misplaced block shows up when the received data is compared.
QString firmwareFile(const QTemporaryDir &dir, int size)
{
    const QString path = dir.filePath("fw.bin");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        QByteArray data(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 31 + i / 7) & 0xFF);
        f.write(data);
    }
    return path;
}

} // namespace

void TestCli::flashAgainstScriptedReceiver_data()
{
    // Held as an int and cast back in the test, which avoids registering the enum for use in a
    // data table.
    QTest::addColumn<int>("quirk");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("closing block cancelled")
        << int(ScriptedReceiver::CancelClosingBlock) << 6 << "cancelled";
    // The file has arrived in full by the time of the closing block, so its silence is worth a
    // warning but not a failure.
    QTest::newRow("closing block never answered")
        << int(ScriptedReceiver::SilentOnClosing) << 0 << "closing block";
    // A damaged ACK in the middle of the transfer has to be got over without a trace: the status
    // is a plain "finished".
    QTest::newRow("ACK with a flipped bit") << int(ScriptedReceiver::FlippedAck) << 0 << "";
}

void TestCli::flashAgainstScriptedReceiver()
{
    QFETCH(int, quirk);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString firmware = firmwareFile(dir, 7000);
    PtyPair pty;
    QVERIFY(pty.start());
    ScriptedReceiver receiver{ScriptedReceiver::Quirk(quirk)};
    // The receiver opens its end before the program starts, so that it is already listening when
    // the transfer begins.
    QVERIFY(receiver.open(pty.endB()));
    RunningCli cli;
    cli.start({"flash", firmware, "--port", pty.endA(), "--json"});
    QVERIFY(cli.waitForEnd(60000));
    QCOMPARE(cli.process.exitCode(), exitCode);
    const QJsonObject json = cli.json();
    QCOMPARE(json.value("ok").toBool(), exitCode == 0);
    // Shows that the transfer really got as far as the closing block, where two of the three
    // quirks take effect.
    QVERIFY(receiver.closingSeen);
    QFile f(firmware);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compared in every row, even the failing one: there only the closing block is cancelled,
    // after the whole file has been received.
    QCOMPARE(receiver.data, f.readAll());
    if (exitCode != 0) {
        QCOMPARE(json.value("exit_code").toInt(), exitCode);
        QVERIFY2(json.value("error").toString().contains(says),
                 qPrintable(json["error"].toString()));
    } else if (!says.isEmpty()) {
        QVERIFY2(json.value("status").toString().contains(says),
                 qPrintable(json["status"].toString()));
        // A success with a reservation carries a "warning" key, so a script can tell it from a
        // clean finish without reading the status text.
        QVERIFY(json.contains("warning"));
    } else {
        QCOMPARE(json.value("status").toString(), QString("finished"));
    }
}

void TestCli::flashInterruptedCancelsTransfer()
{
    QTemporaryDir dir;
    const QString firmware = firmwareFile(dir, 50000);
    PtyPair pty;
    QVERIFY(pty.start());
    ScriptedReceiver receiver(ScriptedReceiver::StallAfterHeader);
    QVERIFY(receiver.open(pty.endB()));
    RunningCli cli;
    cli.start({"flash", firmware, "--port", pty.endA(), "--json"});
    // A name at the receiver means that the header block has arrived. The signal sent next
    // therefore hits a transfer under way and not the start of the program.
    QTRY_VERIFY_WITH_TIMEOUT(!receiver.name.isEmpty(), 20000);
    ::kill(pid_t(cli.process.processId()), SIGINT);
    QVERIFY(cli.waitForEnd(10000));
    // The program must catch the signal and end by itself. Dying from it would count as a crash
    // and leave the receiver waiting.
    QCOMPARE(cli.process.exitStatus(), QProcess::NormalExit);
    // An interrupted flash ends as a failed transfer with 6, not with the general code 130 for an
    // interrupt.
    QCOMPARE(cli.process.exitCode(), 6);
    // It takes two CANs to cancel a YMODEM transfer. They may still be on their way through the
    // pty when the program has already gone, hence the waiting check.
    QTRY_VERIFY_WITH_TIMEOUT(receiver.cancels >= 2, 5000);
    const QJsonObject json = cli.json();
    QCOMPARE(json.value("ok").toBool(true), false);
    QVERIFY(json.value("error").toString().contains("interrupted"));
}

void TestCli::flashEndsWhenLineVanishes()
{
    QTemporaryDir dir;
    const QString firmware = firmwareFile(dir, 50000);
    PtyPair pty;
    QVERIFY(pty.start());
    ScriptedReceiver receiver(ScriptedReceiver::StallAfterHeader);
    QVERIFY(receiver.open(pty.endB()));
    RunningCli cli;
    cli.start({"flash", firmware, "--port", pty.endA(), "--json"});
    QTRY_VERIFY_WITH_TIMEOUT(!receiver.name.isEmpty(), 20000);
    // Takes the pty pair away while the program waits for the stalled receiver, much like an
    // adapter being unplugged.
    pty.stop();
    // Ended by the lost line itself, long before the engine's half minute of silence.
    QVERIFY(cli.waitForEnd(10000));
    QCOMPARE(cli.process.exitCode(), 6);
    const QJsonObject json = cli.json();
    QVERIFY2(json.value("error").toString().contains("went away"),
             qPrintable(json["error"].toString()));
}

void TestCli::adapterEcho_data()
{
    // Whether the line really echoes. The next column is the value of the --echo option, which may
    // or may not suit that line.
    QTest::addColumn<bool>("echoingLine");
    QTest::addColumn<QString>("echo");
    QTest::addColumn<int>("exitCode");
    // Whether stderr has to carry the notice about the removed echo. It is expected only where
    // "auto" finds an echo, since with "remove" the user already knows.
    QTest::addColumn<bool>("told");
    QTest::newRow("echoing line, auto") << true << "auto" << 0 << true;
    QTest::newRow("echoing line, remove") << true << "remove" << 0 << false;
    // With removal switched off, the program takes its own request for the reply and finds no
    // usable answer, which counts as a connection failure.
    QTest::newRow("echoing line, off") << true << "off" << 3 << false;
    QTest::newRow("plain line, auto") << false << "auto" << 0 << false;
}

// A two-wire adapter hands every request back before the device's reply.
void TestCli::adapterEcho()
{
    QFETCH(bool, echoingLine);
    QFETCH(QString, echo);
    QFETCH(int, exitCode);
    QFETCH(bool, told);
    FaultyLine line;
    QVERIFY(line.start());
    line.setEcho(echoingLine);
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", line.devicePort()}));

    const CliRun r = CliRun::exec({"--rtu", line.clientPort(), "--echo", echo, "read",
                                   hex(Dev::BaseControlFirst), "4", "--json"});
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
    const QString notice =
        QStringLiteral("The adapter echoes what it sends; the echo is removed.");
    // Exactly once, so the notice is not repeated for each request of a run.
    QCOMPARE(r.err.count(notice), told ? 1 : 0);
    if (exitCode == 0) {
        QVERIFY(r.json.value("ok").toBool());
        QCOMPARE(r.json.value("count").toInt(), 4);
    } else {
        // The cause names the echo, also in the JSON object.
        QVERIFY2(r.err.contains(QLatin1String("echoes what it sends")), qPrintable(r.err));
        QVERIFY2(QJsonDocument(r.json).toJson().contains("echoes what it sends"),
                 QJsonDocument(r.json).toJson().constData());
    }
}

// --retries repeats a write whose reply came back damaged, but never a command's: a
// save or a motion start sent twice would happen twice. Every reply here is damaged, so
// the device's log tells how often each write reached it.
void TestCli::commandWritesAreNeverRepeated_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("address");
    // How often the write must show up in the device's log: 3 is the first attempt plus the two
    // retries, and 1 means that it was not repeated.
    QTest::addColumn<int>("sent");
    QTest::newRow("save, serial line") << "rtu" << Dev::SaveParameters << 1;
    QTest::newRow("alarm reset, rtu over tcp") << "rot" << Dev::AlarmReset << 1;
    QTest::newRow("a threshold, serial line") << "rtu" << Dev::OverSpeedThreshold << 3;
    QTest::newRow("a threshold, rtu over tcp") << "rot" << Dev::OverSpeedThreshold << 3;
}

void TestCli::commandWritesAreNeverRepeated()
{
    QFETCH(QString, transport);
    QFETCH(int, address);
    QFETCH(int, sent);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("requests.jsonl"));
    Bus bus;
    // Every reply gets a wrong CRC, but the requests arrive intact, so the device carries out each
    // one. There is no row for plain TCP, whose frames have no CRC to damage.
    QVERIFY(startSim(transport, {"--fault", "bad-crc-every=1", "--log", log}, &bus));
    const CliRun run = CliRun::exec(
        bus.link + QStringList{"--retries", "2", "write", QString::number(address), "1"});
    // A write without a single valid reply must not be reported as a success, even though the
    // device did receive it.
    QVERIFY2(run.exitCode != 0, qPrintable(run.out));
    QVERIFY2(run.err.contains(QLatin1String("bad CRC")), qPrintable(run.err));
    int writes = 0;
    QFile file(log);
    // The log is written by another process, so its appearance is waited for and not taken for
    // granted.
    QVERIFY(QTest::qWaitFor([&] { return file.exists(); }, 5000));
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject r = QJsonDocument::fromJson(line).object();
        // Adds 1 for a single-register write to the address under test and 0 for other lines.
        // Reads in the log therefore do not count.
        writes += r.value("function").toInt() == 6 && r.value("address").toInt() == address;
    }
    QCOMPARE(writes, sent);
}

// Creates a QCoreApplication, so the tests run without a display but still have the event loop
// that the scripted receivers and QProcess need.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
