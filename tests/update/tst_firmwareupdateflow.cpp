// The update flow against the virtual gripper's boot loader on a socat pty pair.
// Device state is set up and checked with libmodbus at the device's documented
// addresses: 277 motor direction (region 0x01, file entry "0x0115"), 282 save to
// power-off storage, 2848..2855 driver version.

#include "tests/support/deviceregisters.h"
#include "tests/support/ptypair.h"
#include "tests/support/simprocess.h"
#include "transfer/firmwareupdateflow.h"
#include "transfer/transportdevicelink.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <modbus.h>

#include <memory>

namespace {

constexpr int kSave = 282;
constexpr int kDirection = 277;

struct ModbusDeleter
{
    void operator()(modbus_t *ctx) const
    {
        modbus_close(ctx);
        modbus_free(ctx);
    }
};
using Modbus = std::unique_ptr<modbus_t, ModbusDeleter>;

// One request with a connection of its own; -1 when the device does not answer.
int readWord(const QString &tty, int addr)
{
    Modbus ctx(modbus_new_rtu(tty.toLocal8Bit().constData(), 115200, 'N', 8, 1));
    uint16_t w = 0;
    if (!ctx)
        return -1;
    modbus_set_slave(ctx.get(), 1);
    modbus_set_response_timeout(ctx.get(), 0, 500000);
    if (modbus_connect(ctx.get()) != 0 || modbus_read_registers(ctx.get(), addr, 1, &w) != 1)
        return -1;
    return w;
}

bool writeWord(const QString &tty, int addr, int value)
{
    Modbus ctx(modbus_new_rtu(tty.toLocal8Bit().constData(), 115200, 'N', 8, 1));
    if (!ctx)
        return false;
    modbus_set_slave(ctx.get(), 1);
    modbus_set_response_timeout(ctx.get(), 0, 500000);
    return modbus_connect(ctx.get()) == 0
           && modbus_write_register(ctx.get(), addr, uint16_t(value)) == 1;
}

QString writeFirmware(const QTemporaryDir &dir, const QByteArray &version, int size)
{
    QByteArray data(size, '\x5A');
    data.replace(size / 3, 0, "TARVIK-DRIVER-VERSION=" + version + "\n");
    const QString path = dir.filePath(QStringLiteral("driver.bin"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return QString();
    return path;
}

RTUConnectParam lineOf(const QString &tty)
{
    RTUConnectParam p;
    p.portName = tty;
    p.baudRate = 115200;
    return p;
}

} // namespace

class TestFirmwareUpdateFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileNamePart_data();
    void fileNamePart();
    void updateKeepsParameters_data();
    void updateKeepsParameters();
    void failedTransferKeepsBackup();
    void deviceWithoutBootLoader();
    void restoreStoresOnlyWhatHolds_data();
    void restoreStoresOnlyWhatHolds();
    void restoreComparesEveryWord();
    void runReportsItsSteps_data();
    void runReportsItsSteps();
};

void TestFirmwareUpdateFlow::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        QFAIL("socat is not installed");
}

void TestFirmwareUpdateFlow::fileNamePart_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("part");
    QTest::newRow("plain") << "TV-2024_001.a" << "TV-2024_001.a";
    QTest::newRow("path") << "../etc/passwd" << "_etc_passwd";
    QTest::newRow("dots only") << ".." << "unknown";
    QTest::newRow("empty") << "" << "unknown";
    QTest::newRow("spaces and colon") << " SN 12:34 " << "SN_12_34";
    QTest::newRow("not latin") << QString::fromUtf8("夹爪7") << "__7";
    QTest::newRow("long") << QString(100, QLatin1Char('x')) << QString(64, QLatin1Char('x'));
}

void TestFirmwareUpdateFlow::fileNamePart()
{
    QFETCH(QString, serial);
    QFETCH(QString, part);
    QCOMPARE(FirmwareUpdateFlow::fileNamePart(serial), part);
    const QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7));
    QCOMPARE(FirmwareUpdateFlow::backupFileName(serial, t), part + "-20260304-050607.cfg");
}

void TestFirmwareUpdateFlow::updateKeepsParameters_data()
{
    QTest::addColumn<bool>("resets");
    QTest::newRow("firmware keeps parameters") << false;
    QTest::newRow("firmware resets parameters") << true;
}

void TestFirmwareUpdateFlow::updateKeepsParameters()
{
    QFETCH(bool, resets);
    QTemporaryDir dir;
    PtyPair pty;
    QVERIFY(pty.start());
    QStringList args{"--rtu", pty.endA(), "--boot-loader"};
    if (resets)
        args << "--boot-loader-resets";
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start(args));

    const int factory = readWord(pty.endB(), kDirection);
    QVERIFY(factory >= 0);
    const int changed = factory == 1 ? 0xFFFF : 1; // the two directions
    QVERIFY(writeWord(pty.endB(), kDirection, changed));
    QVERIFY(writeWord(pty.endB(), kSave, 1));

    TransportDeviceLink link(lineOf(pty.endB()), 1);
    FirmwareUpdateFlow flow;
    flow.setLink(&link);
    const QString backups = dir.filePath(QStringLiteral("backups"));
    QVERIFY2(flow.backup(backups), qPrintable(flow.errorString()));
    const QString oldVersion = flow.identityBefore().driverVersion;

    // The backup holds the changed word under its region and entry.
    QVERIFY(flow.backupPath().startsWith(QDir(backups).absolutePath() + '/'));
    QVERIFY(QRegularExpression("^[A-Za-z0-9._-]+-\\d{8}-\\d{6}\\.cfg$")
                .match(QFileInfo(flow.backupPath()).fileName()).hasMatch());
    QFile saved(flow.backupPath());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QJsonObject doc = QJsonDocument::fromJson(saved.readAll()).object();
    QCOMPARE(doc["registers"]["0x01"]["0x0115"]["value"].toArray(), QJsonArray{changed});

    QVERIFY2(flow.restartIntoBootLoader(), qPrintable(flow.errorString()));
    QVERIFY2(flow.waitForBootLoader(pty.endB(), 115200, 5000), qPrintable(flow.errorString()));
    const QString firmware = writeFirmware(dir, "V5.1-test", 6000);
    QVERIFY(!firmware.isEmpty());
    QCOMPARE(flow.transfer(firmware, pty.endB(), 115200), Ymodem::Finished);
    QVERIFY2(flow.reconnect(), qPrintable(flow.errorString()));
    QCOMPARE(flow.identityAfter().driverVersion, QStringLiteral("V5.1-test"));
    QVERIFY(oldVersion != flow.identityAfter().driverVersion);

    QVERIFY2(flow.compare(), qPrintable(flow.errorString()));
    const QList<ParameterDifference> diffs = flow.differences();
    if (!resets) {
        QVERIFY(diffs.isEmpty());
        QCOMPARE(readWord(pty.endB(), kDirection), changed);
    } else {
        QCOMPARE(readWord(pty.endB(), kDirection), factory);
        const auto it = std::find_if(diffs.begin(), diffs.end(), [](const auto &d) {
            return d.address == kDirection;
        });
        QVERIFY(it != diffs.end());
        QCOMPARE(it->otherWords, QVector<quint16>{quint16(changed)});
        QCOMPARE(it->deviceWords, QVector<quint16>{quint16(factory)});
        const FirmwareUpdateFlow::RestoreResult r = flow.restore(diffs, true);
        QVERIFY2(r.failed.isEmpty(), qPrintable(r.failed.join('\n')));
        QCOMPARE(r.restored, diffs.size());
        QVERIFY(r.stored);
        link.close();
        QCOMPARE(readWord(pty.endB(), kDirection), changed);
        // Nothing differs any more, and a restart keeps the restored values.
        QVERIFY(flow.compare());
        QVERIFY(flow.differences().isEmpty());
        link.close();
        QVERIFY(writeWord(pty.endB(), 2872, 1));
        QVERIFY(flow.reconnect());
        link.close();
        QCOMPARE(readWord(pty.endB(), kDirection), changed);
    }
    link.close();
    QCOMPARE(sim.stop(), 0);
}

void TestFirmwareUpdateFlow::failedTransferKeepsBackup()
{
    QTemporaryDir dir;
    PtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", pty.endA(), "--boot-loader", "--boot-loader-resets",
                       "--fault", "boot-cancel-after=2"}));
    const int factory = readWord(pty.endB(), kDirection);
    const int changed = factory == 1 ? 0xFFFF : 1; // the two directions
    QVERIFY(writeWord(pty.endB(), kDirection, changed));
    QVERIFY(writeWord(pty.endB(), kSave, 1));

    TransportDeviceLink link(lineOf(pty.endB()), 1);
    FirmwareUpdateFlow flow;
    flow.setLink(&link);
    QVERIFY2(flow.backup(dir.filePath("backups")), qPrintable(flow.errorString()));
    const QString before = flow.identityBefore().driverVersion;
    QVERIFY(flow.restartIntoBootLoader());
    QVERIFY(flow.waitForBootLoader(pty.endB(), 115200, 5000));
    const QString firmware = writeFirmware(dir, "V6", 20000);
    QCOMPARE(flow.transfer(firmware, pty.endB(), 115200), Ymodem::Aborted);
    QVERIFY(!flow.errorString().isEmpty());

    QVERIFY(QFileInfo(flow.backupPath()).isFile());
    // The old firmware starts again with the parameters it had.
    QVERIFY2(flow.reconnect(), qPrintable(flow.errorString()));
    QCOMPARE(flow.identityAfter().driverVersion, before);
    link.close();
    QCOMPARE(readWord(pty.endB(), kDirection), changed);
    QCOMPARE(sim.stop(), 0);
}

void TestFirmwareUpdateFlow::deviceWithoutBootLoader()
{
    QTemporaryDir dir;
    PtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", pty.endA()}));
    TransportDeviceLink link(lineOf(pty.endB()), 1);
    FirmwareUpdateFlow flow;
    flow.setLink(&link);
    QVERIFY(flow.restartIntoBootLoader());
    QVERIFY(!flow.waitForBootLoader(pty.endB(), 115200, 1500));
    QVERIFY2(flow.errorString().contains(pty.endB()), qPrintable(flow.errorString()));

    // Without a connection there is nothing to back up, and the cause says so.
    FirmwareUpdateFlow alone;
    QVERIFY(!alone.backup(dir.path()));
    QVERIFY(!alone.errorString().isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    QCOMPARE(sim.stop(), 0);
}

void TestFirmwareUpdateFlow::restoreStoresOnlyWhatHolds_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("restored");
    QTest::addColumn<QString>("cause");
    QTest::newRow("device takes both") << QString() << 2 << QString();
    // Acknowledges the write and keeps its old value: only the read-back shows it.
    QTest::newRow("device keeps its value")
        << QStringLiteral("keep-at=%1").arg(kDirection) << 1
        << QStringLiteral("keeps a different value");
    QTest::newRow("device refuses one write")
        << QStringLiteral("exception-at=%1:3").arg(kDirection) << 1
        << QStringLiteral("exception 03");
}

// Restoring two parameters; the device's request log says whether the save to
// power-off storage was sent, and libmodbus reads what the device holds afterwards.
void TestFirmwareUpdateFlow::restoreStoresOnlyWhatHolds()
{
    QFETCH(QString, fault);
    QFETCH(int, restored);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    PtyPair pty;
    QVERIFY(pty.start());
    const QString log = dir.filePath(QStringLiteral("requests.jsonl"));
    QStringList args{"--rtu", pty.endA(), "--log", log};
    if (!fault.isEmpty())
        args << "--fault" << fault;
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start(args));
    // The refused register refuses reads as well: -1 before and after.
    const int factory = readWord(pty.endB(), kDirection);
    QVERIFY(factory >= 0 || fault.startsWith("exception"));
    const quint16 direction = factory == 1 ? 0xFFFF : 1;

    ParameterDifference d1;
    d1.name = QStringLiteral("direction");
    d1.address = kDirection;
    d1.otherWords = {direction};
    ParameterDifference d2;
    d2.name = QStringLiteral("cycles");
    d2.address = Dev::MultiPosRunCycleNum;
    d2.otherWords = {7};
    TransportDeviceLink link(lineOf(pty.endB()), 1);
    FirmwareUpdateFlow flow;
    flow.setLink(&link);
    const FirmwareUpdateFlow::RestoreResult r = flow.restore({d1, d2}, true);
    link.close();

    QCOMPARE(r.restored, restored);
    const bool whole = cause.isEmpty();
    QCOMPARE(r.failed.size(), whole ? 0 : 1);
    if (!whole)
        QVERIFY2(r.failed.first().startsWith("direction: ") && r.failed.first().contains(cause),
                 qPrintable(r.failed.join('|')));
    QCOMPARE(r.stored, whole);
    QCOMPARE(readWord(pty.endB(), Dev::MultiPosRunCycleNum), 7);
    QCOMPARE(readWord(pty.endB(), kDirection), whole ? int(direction) : factory);

    // A partial restore must not become the device's power-on state.
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    int saves = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject r = QJsonDocument::fromJson(line).object();
        const int f = r.value("function").toInt();
        const int a = r.value("address").toInt();
        const int n = f == 6 ? 1 : r.value("count").toInt();
        if ((f == 6 || f == 16 || f == 23) && a <= Dev::SaveParameters
            && Dev::SaveParameters < a + n)
            ++saves;
    }
    QCOMPARE(saves, whole ? 1 : 0);
    QCOMPARE(sim.stop(), 0);
}

// Motor Pos Max (1282, I32): the device takes the high word and keeps the low one. A
// restore that compared the first word only would call it restored and store it.
void TestFirmwareUpdateFlow::restoreComparesEveryWord()
{
    QTemporaryDir dir;
    PtyPair pty;
    QVERIFY(pty.start());
    const QString log = dir.filePath(QStringLiteral("requests.jsonl"));
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", pty.endA(), "--log", log, "--fault",
                       QStringLiteral("keep-at=%1").arg(Dev::MotorPosMax + 1)}));
    const int high = readWord(pty.endB(), Dev::MotorPosMax);
    const int low = readWord(pty.endB(), Dev::MotorPosMax + 1);
    QVERIFY(high >= 0 && low >= 0);

    ParameterDifference d;
    d.name = QStringLiteral("pos max");
    d.address = Dev::MotorPosMax;
    d.otherWords = {quint16(high ^ 1), quint16(low ^ 1)};
    TransportDeviceLink link(lineOf(pty.endB()), 1);
    FirmwareUpdateFlow flow;
    flow.setLink(&link);
    const FirmwareUpdateFlow::RestoreResult r = flow.restore({d}, true);
    link.close();

    QCOMPARE(r.restored, 0);
    QCOMPARE(r.failed.size(), 1);
    QVERIFY2(r.failed.first().startsWith("pos max: ")
                 && r.failed.first().contains("keeps a different value"),
             qPrintable(r.failed.first()));
    QVERIFY(!r.stored);
    QCOMPARE(readWord(pty.endB(), Dev::MotorPosMax), high ^ 1);
    QCOMPARE(readWord(pty.endB(), Dev::MotorPosMax + 1), low);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains(QByteArray("\"address\":") + QByteArray::number(kSave)));
    QCOMPARE(sim.stop(), 0);
}

void TestFirmwareUpdateFlow::runReportsItsSteps_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<bool>("lineFreed");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("direction"); // afterwards: -1 the changed word, else the profile's

    const QStringList upToCompare{
        "Release:Running", "release",          "Release:Done",     "Backup:Running",
        "Backup:Done",     "Restart:Running",  "Restart:Done",     "BootLoader:Running",
        "BootLoader:Done", "Transfer:Running", "Transfer:Done",     "Reconnect:Running",
        "Reconnect:Done",  "Compare:Running",  "Compare:Done",     "confirm"};
    const QStringList resets{"--boot-loader", "--boot-loader-resets"};
    QTest::newRow("parameters reset and restored")
        << resets << true << true
        << upToCompare + QStringList{"Restore:Running", "Restore:Done", "reconnect"} << -1;
    QTest::newRow("restore declined")
        << resets << true << false << upToCompare + QStringList{"reconnect"} << 1;
    // The program's connection gets its line back after a failed transfer too.
    QTest::newRow("transfer fails")
        << resets + QStringList{"--fault", "boot-cancel-after=2"} << true << true
        << upToCompare.mid(0, 10) + QStringList{"Transfer:Failed", "reconnect"} << -1;
    // Nothing reaches the device while the program's connection holds the line.
    QTest::newRow("line not freed")
        << resets << false << true
        << QStringList{"Release:Running", "release", "Release:Failed", "reconnect"} << -1;
}

// The whole update as the program and tarvikctl start it: each step reported in order,
// the hooks called where they belong, the program's connection always given back.
void TestFirmwareUpdateFlow::runReportsItsSteps()
{
    QFETCH(QStringList, simArgs);
    QFETCH(bool, lineFreed);
    QFETCH(bool, restore);
    QFETCH(QStringList, events);
    QFETCH(int, direction);
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("state.json"));
    QFile stateFile(state);
    QVERIFY(stateFile.open(QIODevice::WriteOnly));
    stateFile.write(QStringLiteral("{\"words\": {\"%1\": [65535]}}").arg(kDirection).toUtf8());
    stateFile.close();
    const QString log = dir.filePath(QStringLiteral("requests.jsonl"));
    PtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start(QStringList{"--rtu", pty.endA(), "--state", state, "--log", log}
                      + simArgs));

    TransportDeviceLink link(lineOf(pty.endB()), 1);
    FirmwareUpdateFlow flow;
    flow.setLink(&link);
    QStringList seen;
    FirmwareUpdateFlow::Hooks hooks;
    hooks.release = [&](std::function<void(bool, const QString &)> done) {
        seen << "release";
        done(lineFreed, lineFreed ? QString() : QStringLiteral("still busy"));
    };
    hooks.reconnect = [&] { seen << "reconnect"; };
    hooks.confirmRestore = [&](const QList<ParameterDifference> &differences,
                               std::function<void(bool)> answer) {
        seen << "confirm";
        QVERIFY(std::any_of(differences.begin(), differences.end(),
                            [](const ParameterDifference &d) { return d.address == kDirection; }));
        answer(restore);
    };
    flow.setHooks(hooks);
    const QMetaEnum steps = QMetaEnum::fromType<FirmwareUpdateFlow::Step>();
    const QMetaEnum states = QMetaEnum::fromType<FirmwareUpdateFlow::StepState>();
    connect(&flow, &FirmwareUpdateFlow::stepChanged, this,
            [&](FirmwareUpdateFlow::Step step, FirmwareUpdateFlow::StepState st,
                const QString &text) {
                QVERIFY(!text.isEmpty());
                seen << QStringLiteral("%1:%2").arg(steps.valueToKey(step),
                                                    states.valueToKey(st));
            });
    QSignalSpy finished(&flow, &FirmwareUpdateFlow::finished);
    FirmwareUpdateFlow::Options options;
    options.firmwarePath = writeFirmware(dir, "V8.8-run", 5000);
    options.portName = pty.endB();
    options.restartFirst = true;
    options.backupDirectory = dir.filePath(QStringLiteral("backups"));
    options.bootLoaderWaitMs = 5000;
    QVERIFY(flow.start(options));
    QVERIFY(!flow.start(options)); // one run at a time
    QVERIFY(finished.wait(90000));
    QCOMPARE(seen, events);
    const bool failed = events.at(events.size() - 2).endsWith(":Failed");
    QCOMPARE(flow.result().ok, !failed);
    QVERIFY(!flow.isRunning());

    if (!lineFreed) {
        QFile requests(log);
        QVERIFY(!requests.open(QIODevice::ReadOnly) || requests.readAll().trimmed().isEmpty());
    }
    QCOMPARE(readWord(pty.endB(), kDirection), direction < 0 ? 0xFFFF : direction);
    QCOMPARE(sim.stop(), 0);
}

QTEST_GUILESS_MAIN(TestFirmwareUpdateFlow)
#include "tst_firmwareupdateflow.moc"
