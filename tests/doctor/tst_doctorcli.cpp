// tarvikctl doctor and scan against real peers. Serial cases run through the emulated
// line (tarvik-line), whose master end follows the line settings the doctor sets, so a
// wrong rate or format garbles bytes as a real UART would; the device behind it is
// tarvik-sim (its request log shows that only reads arrived) or pymodbus. Network cases
// use tarvik-sim over TCP, a gateway that answers 0x0A/0x0B for every id, and a port
// where nothing listens. The permission case runs the doctor as an unprivileged user.
// Runs of probes at 9600 meet a device whose answer comes after the probe's timeout,
// over the next id's question, and replies that arrive damaged after a silent id.

#include "gatewayserver.h"
#include "slowunitserver.h"
#include "tests/cli/cliprocess.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/freeport.h"
#include "tests/support/lineemulator.h"
#include "tests/support/ptypair.h"
#include "tests/support/pymodbusserver.h"
#include "tests/support/simprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

QJsonObject stepOf(const CliRun &run, const QString &check)
{
    for (const QJsonValue &v : run.json.value("steps").toArray()) {
        if (v.toObject().value("check").toString() == check)
            return v.toObject();
    }
    return QJsonObject();
}

QStringList checksOf(const CliRun &run)
{
    QStringList out;
    for (const QJsonValue &v : run.json.value("steps").toArray())
        out << v.toObject().value("check").toString();
    return out;
}

QString evidenceOf(const QJsonObject &o)
{
    QStringList lines;
    for (const QJsonValue &v : o.value("evidence").toArray())
        lines << v.toString();
    return o.value("summary").toString() + '\n' + lines.join('\n');
}

QJsonObject verdictOf(const CliRun &run)
{
    return run.json.value("verdict").toObject();
}

QString explain(const CliRun &run)
{
    return run.err + QString::fromUtf8(QJsonDocument(run.json).toJson());
}

// Functions of the requests tarvik-sim logged.
QList<int> functionsIn(const QString &logFile)
{
    QFile f(logFile);
    QList<int> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    while (!f.atEnd()) {
        const QJsonObject o = QJsonDocument::fromJson(f.readLine()).object();
        if (!o.isEmpty())
            out << o.value("function").toInt(-1);
    }
    return out;
}

bool onlyReads(const QList<int> &functions)
{
    for (int f : functions) {
        if (f != 3)
            return false;
    }
    return true;
}

// tarvikctl run as the unprivileged user nobody.
CliRun doctorAsNobody(const QStringList &args)
{
    QProcess p;
    p.start("/usr/bin/setpriv", QStringList{"--reuid=nobody", "--regid=nogroup",
                                            "--clear-groups", QStringLiteral(TARVIKCTL_EXE)}
                                    + args + QStringList{"doctor", "--json"});
    CliRun run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(3000);
        return run;
    }
    run.exitCode = p.exitCode();
    run.err = QString::fromUtf8(p.readAllStandardError());
    run.json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    return run;
}

CliRun doctor(const QStringList &connection, const QStringList &extra = {})
{
    return CliRun::exec(connection + QStringList{"doctor", "--json"} + extra, 300000);
}

} // namespace

class TestDoctorCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findsTheLineSettings_data();
    void findsTheLineSettings();
    void bytesWithoutFramesBlameTheWiring();
    void silenceAtEverySetting();
    void twoDevicesWithOneId();
    void latencyTimer_data();
    void latencyTimer();
    void otherProgramsOnThePort_data();
    void otherProgramsOnThePort();
    void portWithoutPermission_data();
    void portWithoutPermission();
    void portHeldExclusively_data();
    void portHeldExclusively();
    void missingPort();
    void hostChecks_data();
    void hostChecks();
    void scanReportsAGatewayWithoutDevices_data();
    void scanReportsAGatewayWithoutDevices();
    void bytesAfterASilentIdSpoilNoOtherId_data();
    void bytesAfterASilentIdSpoilNoOtherId();
    void evidenceTellsWhatQuestionsTook_data();
    void evidenceTellsWhatQuestionsTook();

private:
    QTemporaryDir m_dir;
};

void TestDoctorCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!PyModbusServer::available())
        QFAIL("python3-pymodbus is not installed");
    QVERIFY2(QFileInfo::exists("/usr/bin/setpriv"), "setpriv (util-linux) is missing");
}

void TestDoctorCli::findsTheLineSettings_data()
{
    QTest::addColumn<QStringList>("lineOptions"); // the device's side of the line
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("givenBaud");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<QString>("echo");
    QTest::addColumn<QString>("lineStatus");
    QTest::newRow("19200 8E1 from 9600 8N1")
        << QStringList{"--baud", "19200", "--format", "8E1"} << "sim" << "9600" << 19200 << "E"
        << "auto" << "warning";
    QTest::newRow("115200 8N1 as given")
        << QStringList{"--baud", "115200"} << "sim" << "115200" << 115200 << "N" << "auto"
        << "passed";
    QTest::newRow("echoing adapter, pymodbus at 9600")
        << QStringList{"--baud", "9600", "--echo"} << "pymodbus" << "9600" << 9600 << "N"
        << "remove" << "passed";
}

void TestDoctorCli::findsTheLineSettings()
{
    QFETCH(QStringList, lineOptions);
    QFETCH(QString, peer);
    QFETCH(QString, givenBaud);
    QFETCH(int, baud);
    QFETCH(QString, parity);
    QFETCH(QString, echo);
    QFETCH(QString, lineStatus);
    LineEmulator line;
    QVERIFY(line.start(QStringList{"--follow-master"} + lineOptions));
    const QString log = m_dir.filePath(QStringLiteral("%1.log").arg(QTest::currentDataTag()));
    QFile::remove(log);
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    PyModbusServer py;
    if (peer == QLatin1String("sim"))
        // The device frames requests at its own rate, as a real one does.
        QVERIFY(sim.start({"--rtu", line.devicePath(), "--log", log, "--baud",
                           QString::number(baud), "--parity", parity}));
    else
        QVERIFY(py.startSerial(line.devicePath(), baud));

    const CliRun run = doctor({"--rtu", line.masterPath(), "--baud", givenBaud},
                              {"--ids", "1-4"});
    QVERIFY2(run.exitCode == 0, qPrintable(explain(run)));
    QCOMPARE(checksOf(run), (QStringList{"port_exists", "port_opens", "port_users",
                                         "latency_timer", "echo", "line_settings",
                                         "device_ids"}));
    QCOMPARE(stepOf(run, "line_settings").value("status").toString(), lineStatus);
    QCOMPARE(stepOf(run, "echo").value("status").toString(),
             echo == QLatin1String("remove") ? QStringLiteral("warning")
                                             : QStringLiteral("passed"));
    const QJsonObject v = verdictOf(run);
    QVERIFY(v.value("found").toBool());
    const QJsonObject s = v.value("settings").toObject();
    QCOMPARE(s.value("baud").toInt(), baud);
    QCOMPARE(s.value("parity").toString(), parity);
    QCOMPARE(s.value("echo").toString(), echo);
    QCOMPARE(s.value("id").toInt(), 1);
    QCOMPARE(v.value("ids").toArray(), QJsonArray{1});
    // The options work as they are printed.
    QStringList options;
    for (const QJsonValue &o : v.value("options").toArray())
        options << o.toString();
    QVERIFY(options.contains("--baud") && options.contains(QString::number(baud)));
    QCOMPARE(options.contains("--parity"), parity != QLatin1String("N"));
    const CliRun info = CliRun::exec(options + QStringList{"read", "0x0B00", "1", "--json"});
    QVERIFY2(info.exitCode == 0, qPrintable(explain(info)));
    if (peer == QLatin1String("sim")) {
        sim.stop();
        const QList<int> functions = functionsIn(log);
        QVERIFY(!functions.isEmpty());
        QVERIFY2(onlyReads(functions), "the doctor wrote to the device");
    }
}

void TestDoctorCli::bytesWithoutFramesBlameTheWiring()
{
    // The device answers, but every byte of its reply arrives damaged.
    LineEmulator line;
    QVERIFY(line.start({"--follow-master", "--baud", "9600", "--corrupt-all"}));
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", line.devicePath(), "--baud", "9600"}));
    const CliRun run = doctor({"--rtu", line.masterPath(), "--baud", "9600"}, {"--ids", "1-4"});
    QVERIFY2(run.exitCode == 3, qPrintable(explain(run)));
    QCOMPARE(verdictOf(run).value("fault").toString(), QStringLiteral("line_noise"));
    QCOMPARE(stepOf(run, "line_settings").value("status").toString(), QStringLiteral("failed"));
    QVERIFY(verdictOf(run).value("summary").toString().contains("A and B swapped"));
    QVERIFY(!checksOf(run).contains("device_ids"));
    QVERIFY(line.stats().value("device_bytes").toInt() > 0);
}

void TestDoctorCli::silenceAtEverySetting()
{
    // Nobody on the device's end of the line.
    LineEmulator line;
    QVERIFY(line.start({"--follow-master", "--baud", "9600"}));
    const CliRun run = doctor({"--rtu", line.masterPath(), "--baud", "9600"}, {"--ids", "1-3"});
    QVERIFY2(run.exitCode == 3, qPrintable(explain(run)));
    QCOMPARE(verdictOf(run).value("fault").toString(), QStringLiteral("line_silent"));
    QCOMPARE(stepOf(run, "echo").value("status").toString(), QStringLiteral("passed"));
    // Every rate and format was asked: the search covered the device's 28 settings.
    const QString evidence = evidenceOf(stepOf(run, "line_settings"));
    for (const char *setting : {"2400 8N2", "115200 8E1", "57600 8O1"})
        QVERIFY2(evidence.contains(setting), qPrintable(evidence));
    QVERIFY2(evidence.contains("No id from 1 to 3 answers"), qPrintable(evidence));
    QCOMPARE(line.stats().value("device_bytes").toInt(), 0);
}

void TestDoctorCli::twoDevicesWithOneId()
{
    // Ids 1 to 3 on the line; the replies for id 2 collide with another device's.
    LineEmulator line;
    QVERIFY(line.start({"--follow-master", "--baud", "115200", "--collide-id", "2"}));
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", line.devicePath(), "--ids", "1-3"}));
    const CliRun run = doctor({"--rtu", line.masterPath(), "--baud", "115200"},
                              {"--ids", "1-5"});
    QVERIFY2(run.exitCode == 0, qPrintable(explain(run)));
    QCOMPARE(verdictOf(run).value("ids").toArray(), (QJsonArray{1, 3}));
    const QJsonObject step = stepOf(run, "device_ids");
    QCOMPARE(step.value("status").toString(), QStringLiteral("warning"));
    const QString text = evidenceOf(step);
    QVERIFY2(text.contains("damaged while the others' do not: 2."), qPrintable(text));
    QVERIFY2(text.contains("same id"), qPrintable(text));
}

void TestDoctorCli::latencyTimer_data()
{
    QTest::addColumn<QString>("value"); // empty: no such file
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("says");
    QTest::newRow("16 ms") << "16" << "warning" << "up to 16 ms";
    QTest::newRow("1 ms") << "1" << "passed" << "1 ms";
    QTest::newRow("no timer") << "" << "skipped" << "Not a USB adapter";
}

void TestDoctorCli::latencyTimer()
{
    QFETCH(QString, value);
    QFETCH(QString, status);
    QFETCH(QString, says);
    LineEmulator line;
    QVERIFY(line.start({"--follow-master", "--baud", "115200"}));
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", line.devicePath()}));
    // A fake sysfs tree holding the timer under the port's kernel name ("pts!N").
    QTemporaryDir sys;
    const QString device = QFileInfo(line.masterPath()).canonicalFilePath();
    QVERIFY(device.startsWith("/dev/pts/"));
    const QString name = "pts!" + device.mid(9);
    const QString file = sys.filePath("class/tty/" + name + "/device/latency_timer");
    if (!value.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(value.toLatin1() + '\n');
    }
    const CliRun run = doctor({"--rtu", line.masterPath(), "--baud", "115200"},
                              {"--ids", "1-2", "--sysfs-root", sys.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(explain(run)));
    const QJsonObject step = stepOf(run, "latency_timer");
    QCOMPARE(step.value("status").toString(), status);
    const QString text = evidenceOf(step);
    QVERIFY2(text.contains(says), qPrintable(text));
    if (status == QLatin1String("warning")) {
        // How to set it: the file now, a udev rule for good.
        QVERIFY2(text.contains("echo 1 | sudo tee " + file), qPrintable(text));
        QVERIFY2(text.contains("ATTR{latency_timer}=\"1\""), qPrintable(text));
    }
}

void TestDoctorCli::otherProgramsOnThePort_data()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("status");
    QTest::newRow("ModemManager") << "ModemManager" << 3 << "failed";
    QTest::newRow("brltty") << "brltty" << 3 << "failed";
    QTest::newRow("another program") << "minicom" << 0 << "warning";
}

void TestDoctorCli::otherProgramsOnThePort()
{
    QFETCH(QString, holder);
    QFETCH(int, exitCode);
    QFETCH(QString, status);
    LineEmulator line;
    QVERIFY(line.start({"--follow-master", "--baud", "115200"}));
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", line.devicePath()}));
    // A fake /proc where process 4242 has the port open.
    QTemporaryDir proc;
    QVERIFY(QDir().mkpath(proc.filePath("4242/fd")));
    QFile comm(proc.filePath("4242/comm"));
    QVERIFY(comm.open(QIODevice::WriteOnly));
    comm.write(holder.toLatin1() + '\n');
    comm.close();
    QVERIFY(QFile::link(QFileInfo(line.masterPath()).canonicalFilePath(),
                        proc.filePath("4242/fd/7")));
    const CliRun run = doctor({"--rtu", line.masterPath(), "--baud", "115200"},
                              {"--ids", "1-2", "--proc-root", proc.path()});
    QVERIFY2(run.exitCode == exitCode, qPrintable(explain(run)));
    const QJsonObject step = stepOf(run, "port_users");
    QCOMPARE(step.value("status").toString(), status);
    QVERIFY(evidenceOf(step).contains(QStringLiteral("%1 (process 4242)").arg(holder)));
    if (exitCode == 3) {
        QCOMPARE(verdictOf(run).value("fault").toString(), QStringLiteral("port_taken"));
        QVERIFY(!checksOf(run).contains("echo")); // nothing was sent
    }
}

void TestDoctorCli::portWithoutPermission_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("advice");
    // The group may use the port: joining it is the cure.
    QTest::newRow("0660 dialout") << "dialout" << 0660 << "sudo usermod -aG dialout nobody";
    // Not even the group may: only a rule that hands the port to a group helps.
    QTest::newRow("0600 tty") << "tty" << 0600 << "udev rule";
}

void TestDoctorCli::portWithoutPermission()
{
    QFETCH(QString, group);
    QFETCH(int, mode);
    QFETCH(QString, advice);
    PtyPair pair;
    QVERIFY(pair.start());
    const QString device = QFileInfo(pair.endA()).canonicalFilePath();
    const QByteArray native = QFile::encodeName(device);
    QProcess chgrp;
    chgrp.start("/usr/bin/chgrp", {group, device});
    QVERIFY(chgrp.waitForFinished(5000) && chgrp.exitCode() == 0);
    QVERIFY(::chmod(native.constData(), mode_t(mode)) == 0);
    // The doctor as a user without the right to open it.
    const CliRun run = doctorAsNobody({"--rtu", device});
    QVERIFY2(run.exitCode == 3, qPrintable(explain(run)));
    QCOMPARE(verdictOf(run).value("fault").toString(), QStringLiteral("port_denied"));
    const QJsonObject step = stepOf(run, "port_opens");
    QCOMPARE(step.value("status").toString(), QStringLiteral("failed"));
    const QString text = evidenceOf(step) + '\n' + verdictOf(run).value("summary").toString();
    QVERIFY2(text.contains(QStringLiteral("group %1").arg(group)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("mode %1").arg(mode, 4, 8, QLatin1Char('0'))),
             qPrintable(text));
    QVERIFY2(text.contains(advice), qPrintable(text));
    QVERIFY(!checksOf(run).contains("echo"));
}

void TestDoctorCli::portHeldExclusively_data()
{
    QTest::addColumn<bool>("fakeProc");
    QTest::addColumn<QString>("says");
    // The holder is another user's process: the system does not tell who it is.
    QTest::newRow("holder hidden") << false << "does not say which process";
    QTest::newRow("holder in /proc") << true << "Held by ModemManager (process 4242)";
}

void TestDoctorCli::portHeldExclusively()
{
    QFETCH(bool, fakeProc);
    QFETCH(QString, says);
    PtyPair pair;
    QVERIFY(pair.start());
    const QString device = QFileInfo(pair.endA()).canonicalFilePath();
    const QByteArray native = QFile::encodeName(device);
    QVERIFY(::chmod(native.constData(), 0666) == 0);
    // This process holds the port exclusively: others' opens fail as busy.
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    QVERIFY(::ioctl(fd, TIOCEXCL) == 0);
    QTemporaryDir proc;
    QStringList extra;
    if (fakeProc) {
        QVERIFY(QDir().mkpath(proc.filePath("4242/fd")));
        QFile comm(proc.filePath("4242/comm"));
        QVERIFY(comm.open(QIODevice::WriteOnly));
        comm.write("ModemManager\n");
        comm.close();
        QVERIFY(QFile::link(device, proc.filePath("4242/fd/7")));
        QVERIFY(::chmod(QFile::encodeName(proc.path()).constData(), 0755) == 0);
        extra = {"--proc-root", proc.path()};
    }
    const CliRun run = doctorAsNobody(QStringList{"--rtu", device} + extra);
    ::close(fd);
    QVERIFY2(run.exitCode == 3, qPrintable(explain(run)));
    QCOMPARE(verdictOf(run).value("fault").toString(), QStringLiteral("port_busy"));
    const QString text = evidenceOf(stepOf(run, "port_opens"));
    QVERIFY2(text.contains(says), qPrintable(text));
}

void TestDoctorCli::missingPort()
{
    const QString missing = m_dir.filePath("ttyNOTHERE");
    const CliRun run = doctor({"--rtu", missing});
    QVERIFY2(run.exitCode == 3, qPrintable(explain(run)));
    QCOMPARE(checksOf(run), QStringList{"port_exists"});
    QCOMPARE(verdictOf(run).value("fault").toString(), QStringLiteral("port_missing"));
}

void TestDoctorCli::hostChecks_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("fault");
    QTest::newRow("device at id 3") << "sim" << 0 << "";
    QTest::newRow("gateway answers 0B") << "gateway 11" << 3 << "gateway_empty";
    QTest::newRow("gateway answers 0A") << "gateway 10" << 3 << "gateway_empty";
    QTest::newRow("connection refused") << "nothing" << 3 << "host_refused";
}

void TestDoctorCli::hostChecks()
{
    QFETCH(QString, peer);
    QFETCH(int, exitCode);
    QFETCH(QString, fault);
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    GatewayServer gateway;
    int port = 0;
    const QString log = m_dir.filePath("tcp.log");
    QFile::remove(log);
    if (peer == QLatin1String("sim")) {
        QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--ids", "3", "--log", log}));
        port = sim.port("tcp");
    } else if (peer.startsWith(QLatin1String("gateway"))) {
        QVERIFY(gateway.start(peer.section(' ', 1).toInt()));
        port = gateway.port();
    } else {
        port = freeTcpPort();
    }
    QVERIFY(port > 0);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    const CliRun run = doctor({"--tcp", host}, {"--ids", "1-10"});
    QVERIFY2(run.exitCode == exitCode, qPrintable(explain(run)));
    const QJsonObject v = verdictOf(run);
    if (exitCode == 0) {
        QCOMPARE(v.value("options_text").toString(), QStringLiteral("--tcp %1 --id 3").arg(host));
        QCOMPARE(v.value("ids").toArray(), QJsonArray{3});
        sim.stop();
        QVERIFY2(onlyReads(functionsIn(log)), "the doctor wrote to the device");
        return;
    }
    QCOMPARE(v.value("fault").toString(), fault);
    if (fault == QLatin1String("gateway_empty")) {
        QVERIFY(v.value("summary").toString().contains("no device behind it"));
        QCOMPARE(stepOf(run, "host_connects").value("status").toString(),
                 QStringLiteral("passed"));
    } else {
        QCOMPARE(checksOf(run), QStringList{"host_connects"});
    }
}

void TestDoctorCli::scanReportsAGatewayWithoutDevices_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("0B") << 0x0B;
    QTest::newRow("0A") << 0x0A;
}

void TestDoctorCli::scanReportsAGatewayWithoutDevices()
{
    QFETCH(int, code);
    GatewayServer gateway;
    QVERIFY(gateway.start(code));
    const CliRun run = CliRun::exec({"--tcp", QStringLiteral("127.0.0.1:%1").arg(gateway.port()),
                                     "scan", "--ids", "1-30", "--json"});
    QVERIFY2(run.exitCode == 3, qPrintable(explain(run)));
    QVERIFY(run.json.value("devices").toArray().isEmpty());
    QVERIFY(run.json.value("gateway").toBool());
    QCOMPARE(run.json.value("gateway_ids").toInt(), 30);
    QVERIFY2(run.json.value("error").toString().contains("gateway without devices"),
             qPrintable(explain(run)));
}

// The ids a doctor's verdict or a scan's device list names.
QList<int> idsOf(const CliRun &run, bool scan)
{
    QList<int> ids;
    const QJsonArray list = scan ? run.json.value("devices").toArray()
                                 : verdictOf(run).value("ids").toArray();
    for (const QJsonValue &v : list)
        ids << (scan ? v.toObject().value("id").toInt() : v.toInt());
    return ids;
}

void TestDoctorCli::bytesAfterASilentIdSpoilNoOtherId_data()
{
    QTest::addColumn<QString>("command"); // doctor or scan
    QTest::addColumn<int>("slowDelayMs"); // pymodbus with id 5 slow; 0: tarvik-sim
    QTest::addColumn<QStringList>("lineOptions");
    QTest::addColumn<QList<int>>("served");
    QTest::addColumn<QList<int>>("mustFind");
    QTest::addColumn<QList<int>>("damaged"); // the doctor's warning
    // Id 5 answers after the probe's wait, while id 6 is asked: its late reply arrives
    // over id 6's question (the doctor asks with a shorter timeout than the scan, so
    // the delay that lands there is shorter). Whether 5 itself is found depends on the
    // machine's pace; 6 must be, and nothing may pass for damage.
    QTest::newRow("doctor, late answer of id 5")
        << "doctor" << 22 << QStringList{"--follow-master"} << QList<int>{1, 5, 6}
        << QList<int>{1, 6} << QList<int>{};
    QTest::newRow("scan, late answer of id 5")
        << "scan" << 40 << QStringList{} << QList<int>{1, 5, 6} << QList<int>{1, 6}
        << QList<int>{};
    // Id 2 is silent, every reply of id 3 arrives with a bit flipped, id 4 is fine.
    QTest::newRow("doctor, damaged replies after a silent id")
        << "doctor" << 0 << QStringList{"--follow-master", "--collide-id", "3"}
        << QList<int>{1, 3, 4} << QList<int>{1, 4} << QList<int>{3};
    QTest::newRow("scan, damaged replies after a silent id")
        << "scan" << 0 << QStringList{"--collide-id", "3"} << QList<int>{1, 3, 4}
        << QList<int>{1, 4} << QList<int>{};
}

// The port stays open across silent ids; what comes after one is still judged as what
// it is, and the id asked next as itself.
void TestDoctorCli::bytesAfterASilentIdSpoilNoOtherId()
{
    QFETCH(QString, command);
    QFETCH(int, slowDelayMs);
    QFETCH(QStringList, lineOptions);
    QFETCH(QList<int>, served);
    QFETCH(QList<int>, mustFind);
    QFETCH(QList<int>, damaged);
    LineEmulator line;
    QVERIFY(line.start(QStringList{"--baud", "9600"} + lineOptions));
    SlowUnitServer slow;
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    if (slowDelayMs > 0) {
        QVERIFY(slow.start(line.devicePath(), 9600, served, 5, slowDelayMs));
    } else {
        QStringList ids;
        for (int id : served)
            ids << QString::number(id);
        QVERIFY(sim.start({"--rtu", line.devicePath(), "--baud", "9600", "--ids",
                           ids.join(',')}));
    }
    const bool scan = command == QLatin1String("scan");
    const QStringList connection{"--rtu", line.masterPath(), "--baud", "9600"};
    const CliRun run = scan ? CliRun::exec(connection + QStringList{"scan", "--ids", "1-8",
                                                                   "--json"})
                            : doctor(connection, {"--ids", "1-8"});
    QVERIFY2(run.exitCode == 0, qPrintable(explain(run)));
    const QList<int> found = idsOf(run, scan);
    for (int id : mustFind)
        QVERIFY2(found.contains(id), qPrintable(explain(run)));
    for (int id : found)
        QVERIFY2(served.contains(id) && !damaged.contains(id), qPrintable(explain(run)));
    if (scan)
        return;
    QCOMPARE(verdictOf(run).value("settings").toObject().value("baud").toInt(), 9600);
    const QJsonObject ids = stepOf(run, "device_ids");
    if (damaged.isEmpty()) {
        QVERIFY2(ids.value("status").toString() == QLatin1String("passed"),
                 qPrintable(explain(run)));
        return;
    }
    QCOMPARE(ids.value("status").toString(), QStringLiteral("warning"));
    QVERIFY2(evidenceOf(ids).contains(QStringLiteral("do not: %1.").arg(damaged.first())),
             qPrintable(explain(run)));
}

void TestDoctorCli::evidenceTellsWhatQuestionsTook_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("step"); // where the likely ids' answers are told
    QTest::addColumn<QString>("answer");
    QTest::newRow("gateway answers 0B")
        << "gateway" << "host_answers"
        << "a gateway answers for id 1 with exception 0B (gateway target device failed to "
           "respond)";
    QTest::newRow("device refuses the probe")
        << "sim" << "host_answers"
        << "device 1 answers with exception 02 (illegal data address)";
}

// An exception is named once, as the wire has it; the time per question is the time
// the questions took, not the timeout they were given.
void TestDoctorCli::evidenceTellsWhatQuestionsTook()
{
    QFETCH(QString, peer);
    QFETCH(QString, step);
    QFETCH(QString, answer);
    GatewayServer gateway;
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    int port = 0;
    if (peer == QLatin1String("gateway")) {
        QVERIFY(gateway.start(0x0B));
        port = gateway.port();
    } else {
        // Exception 02 for the register every question reads.
        const QString refuse = QStringLiteral("exception-at=%1:2").arg(Dev::ProductModel);
        QVERIFY(sim.start({"--tcp", "127.0.0.1:0", "--ids", "1-60", "--fault", refuse}));
        port = sim.port("tcp");
    }
    QVERIFY(port > 0);
    const CliRun run = doctor({"--tcp", QStringLiteral("127.0.0.1:%1").arg(port)},
                              {"--ids", "1-60"});
    const QString likely = evidenceOf(stepOf(run, step));
    QVERIFY2(likely.contains(answer), qPrintable(explain(run)));
    QVERIFY2(!likely.contains(QLatin1String("exception 11")), qPrintable(likely));
    QCOMPARE(likely.count(QLatin1String("exception")), 1);

    // "Asked ids 1 to 60 in S s: A ms per question on average, each waiting up to T ms"
    const QString ids = evidenceOf(stepOf(run, "device_ids"));
    static const QRegularExpression timing(
        QStringLiteral("Asked ids 1 to 60 in ([0-9.]+) s: ([0-9.]+) ms per question on "
                       "average, each waiting up to (\\d+) ms for an answer"));
    const QRegularExpressionMatch m = timing.match(ids);
    QVERIFY2(m.hasMatch(), qPrintable(ids));
    const double total = m.captured(1).toDouble();
    const double average = m.captured(2).toDouble();
    const int timeoutMs = m.captured(3).toInt();
    // 59 questions after the likely id, answered over loopback at once: far below the
    // wait each was allowed, and adding up to the time told.
    QVERIFY2(average < timeoutMs / 2.0, qPrintable(ids));
    QVERIFY2(qAbs(average * 59 / 1000.0 - total) <= 0.1, qPrintable(ids));
}

QTEST_GUILESS_MAIN(TestDoctorCli)
#include "tst_doctorcli.moc"
