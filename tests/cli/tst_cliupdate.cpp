// tarvikctl update end to end against the simulator's boot loader on a socat pty pair:
// backup, restart into the boot loader, YMODEM transfer, reconnection, comparison and
// restore. The device's words are set and checked with mbpoll at literal addresses.

#include "cliprocess.h"
#include "mbpoll.h"
#include "tests/support/ptypair.h"
#include "tests/support/simprocess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Register table: "Motor Direction" U16 at 277 (0x0115); 282 takes the
// save-to-power-off-storage command.
constexpr int Direction = 277;
constexpr int Save = 282;

// A firmware image that names its driver version the way the simulator's boot
// loader reads it.
QString writeFirmware(const QString &path, const QByteArray &version)
{
    QByteArray data(6000, '\x5A');
    data.insert(2000, "TARVIK-DRIVER-VERSION=" + version + "\n");
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() ? path : QString();
}

} // namespace

class TestCliUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void updateKeepsParameters_data();
    void updateKeepsParameters();
    void failedTransferKeepsTheBackup();
    void restoreThatDoesNotTakeFails_data();
    void restoreThatDoesNotTakeFails();

private:
    QTemporaryDir m_dir;
    QString m_firmware;
};

void TestCliUpdate::initTestCase()
{
    if (!Mbpoll::available())
        QFAIL("mbpoll is not installed");
    QVERIFY(m_dir.isValid());
    m_firmware = writeFirmware(m_dir.filePath("driver.bin"), "V9.9-cli");
    QVERIFY(!m_firmware.isEmpty());
}

void TestCliUpdate::usageErrors_data()
{
    QTest::addColumn<QStringList>("args"); // after "update FIRMWARE"
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("tcp without port") << QStringList{"--tcp", "127.0.0.1:1"} << "--port";
    QTest::newRow("restore without connection")
        << QStringList{"--port", "/dev/null", "--restore"} << "connection";
    QTest::newRow("wait without restart")
        << QStringList{"--tcp", "127.0.0.1:1", "--port", "/dev/null", "--bootloader-wait",
                       "3"}
        << "--restart-first";
    QTest::newRow("id without connection") << QStringList{"--port", "/dev/null", "--id", "2"}
                                           << "--id";
}

void TestCliUpdate::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, errorPart);
    const CliRun r = CliRun::exec(QStringList{"update", m_firmware} + args << "--json");
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.json.value("error").toString().contains(errorPart), qPrintable(r.out));
}

void TestCliUpdate::updateKeepsParameters_data()
{
    QTest::addColumn<bool>("resets");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("firmware keeps parameters") << false << false << 0;
    QTest::newRow("firmware resets, not restored") << true << false << 5;
    QTest::newRow("firmware resets, restored") << true << true << 0;
}

void TestCliUpdate::updateKeepsParameters()
{
    QFETCH(bool, resets);
    QFETCH(bool, restore);
    QFETCH(int, exitCode);
    PtyPair pty;
    QVERIFY(pty.start());
    QStringList simArgs{"--rtu", pty.endA(), "--boot-loader"};
    if (resets)
        simArgs << "--boot-loader-resets";
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start(simArgs));

    const QList<int> factory = Mbpoll::readRtu(pty.endB(), 1, Direction, 1);
    QCOMPARE(factory.size(), 1);
    // The two directions are the words 0xFFFF (-1) and 1.
    const int changed = (factory.first() & 0xFFFF) == 1 ? 0xFFFF : 1;
    QVERIFY(Mbpoll::writeRtu(pty.endB(), 1, Direction, {changed}));
    QVERIFY(Mbpoll::writeRtu(pty.endB(), 1, Save, {1}));

    QTemporaryDir work;
    const QString backups = work.filePath("backups");
    QStringList args{"update", m_firmware, "--rtu", pty.endB(), "--restart-first",
                     "--bootloader-wait", "5", "--backup-dir", backups, "--json"};
    if (restore)
        args << "--restore";
    const CliRun r = CliRun::exec(args);
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.err + r.out));
    QCOMPARE(r.json.value("driver_after").toString(), QStringLiteral("V9.9-cli"));
    QVERIFY(r.json.value("driver_before").toString() != QLatin1String("V9.9-cli"));

    // The backup: one file named SERIAL-yyyyMMdd-hhmmss.cfg holding the changed word.
    const QStringList files = QDir(backups).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression("^[A-Za-z0-9._-]+-\\d{8}-\\d{6}\\.cfg$")
                 .match(files.first()).hasMatch(), qPrintable(files.first()));
    QFile saved(QDir(backups).filePath(files.first()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QJsonObject doc = QJsonDocument::fromJson(saved.readAll()).object();
    QCOMPARE(doc["registers"]["0x01"]["0x0115"]["value"].toArray(), QJsonArray{changed});

    const QJsonArray diffs = r.json.value("differences").toArray();
    if (resets) {
        bool listed = false;
        for (const QJsonValue &d : diffs)
            listed = listed || d.toObject().value("address").toInt() == Direction;
        QVERIFY2(listed, qPrintable(r.out));
    } else {
        QVERIFY2(diffs.isEmpty(), qPrintable(r.out));
    }
    const int expected = !resets || restore ? changed : factory.first() & 0xFFFF;
    const QList<int> after = Mbpoll::readRtu(pty.endB(), 1, Direction, 1);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.first() & 0xFFFF, expected);
    if (restore)
        QCOMPARE(r.json.value("stored").toBool(), true);
    QCOMPARE(sim.stop(), 0);
}

void TestCliUpdate::failedTransferKeepsTheBackup()
{
    PtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", pty.endA(), "--boot-loader", "--boot-loader-resets",
                       "--fault", "boot-cancel-after=2"}));
    QTemporaryDir work;
    const QString backups = work.filePath("backups");
    const CliRun r = CliRun::exec({"update", m_firmware, "--rtu", pty.endB(), "--restart-first",
                                   "--backup-dir", backups, "--restore", "--json"});
    QCOMPARE(r.exitCode, 6);
    const QString backup = r.json.value("backup").toString();
    QVERIFY(QFileInfo(backup).isFile());
    QVERIFY(backup.startsWith(QDir(backups).absolutePath()));
    QVERIFY2(r.json.value("error").toString().contains(backup), qPrintable(r.out));
    QVERIFY2(r.err.contains("nothing was restored"), qPrintable(r.err));
    QVERIFY(!r.json.contains("restored"));
}

// After a firmware that resets the parameters, the restore meets a device that keeps
// its word or refuses the write: the run fails, names the parameter and stores nothing.
void TestCliUpdate::restoreThatDoesNotTakeFails_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("keeps its word") << QStringLiteral("keep-at=%1").arg(Direction);
    QTest::newRow("refuses the write") << QStringLiteral("refuse-write-at=%1:4").arg(Direction);
}

void TestCliUpdate::restoreThatDoesNotTakeFails()
{
    QFETCH(QString, fault);
    // The device's stored direction is -1 (0xFFFF); the firmware brings back the
    // profile's 1, which the restore cannot change.
    QTemporaryDir work;
    const QString state = work.filePath("state.json");
    QFile f(state);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("{\"words\": {\"%1\": [65535]}}").arg(Direction).toUtf8());
    f.close();
    PtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", pty.endA(), "--boot-loader", "--boot-loader-resets", "--state",
                       state, "--fault", fault}));
    QCOMPARE(Mbpoll::readRtu(pty.endB(), 1, Direction, 1), QList<int>{0xFFFF});

    const CliRun r = CliRun::exec({"update", m_firmware, "--rtu", pty.endB(), "--restart-first",
                                   "--bootloader-wait", "5", "--backup-dir",
                                   work.filePath("backups"), "--restore", "--json"});
    QVERIFY2(r.exitCode == 5, qPrintable(r.err + r.out));
    QCOMPARE(r.json.value("ok"), QJsonValue(false));
    QCOMPARE(r.json.value("stored").toBool(), false);
    const QStringList failed = r.json.value("restore_failed").toVariant().toStringList();
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.first().contains("Motor Direction"), qPrintable(r.out));
    QCOMPARE(Mbpoll::readRtu(pty.endB(), 1, Direction, 1), QList<int>{1});
    QCOMPARE(sim.stop(), 0);
}

QTEST_GUILESS_MAIN(TestCliUpdate)
#include "tst_cliupdate.moc"
