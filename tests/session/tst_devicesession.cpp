// The device session without any widget, against real peers: tarvik-sim (a process,
// so it can be killed), pymodbus as an independent device, and the emulated serial
// line at 9600 baud. Addresses and words are typed in (tests/support/deviceregisters.h).
#include "comm/machinethread.h"
#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"
#include "model/devicesession.h"
#include "model/tarvikdatamodel.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/lineemulator.h"
#include "tests/support/pymodbusserver.h"
#include "tests/support/sessiondevice.h"
#include "tests/support/simprocess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr int WaitMs = 15000;

SessionSettings tcpSettings(int port, int timeoutMs = 1000)
{
    return tcpSessionSettings(port, timeoutMs);
}

SessionSettings rtuSettings(const QString &port, int baud)
{
    return rtuSessionSettings(port, baud);
}

using Device = SessionDevice;

bool waitOperational(DeviceSession &session)
{
    return QTest::qWaitFor([&] { return session.isOperational() && session.hasAnswered(); },
                           WaitMs);
}

bool waitEnded(DeviceSession &session)
{
    return QTest::qWaitFor(
        [&] { return !session.isRunning() && session.phase() == DeviceSession::Ended; },
        WaitMs);
}

} // namespace

class TestDeviceSession : public QObject
{
    Q_OBJECT

private slots:
    void knownOnlyOnceRead_data();
    void knownOnlyOnceRead();
    void writeWithReadBack();
    void requestsAnsweredWhenTheRunEnds();
    void reconnectAfterDeviceRestart();
    void adapterUnpluggedAndBack_data();
    void adapterUnpluggedAndBack();
    void disconnectDuringConnectionReads();
    void reconnectCycles_data();
    void reconnectCycles();
    void connectionReadRepeatedOnce();
    void commandWriteSentOnce_data();
    void commandWriteSentOnce();
    void severalDevicesOnOneLine_data();
    void severalDevicesOnOneLine();
    void deviceDiesOthersGoOn();
};

// Nothing is known before it was read in this run, everything read is what the device
// holds, and nothing is known once the run has ended.
void TestDeviceSession::knownOnlyOnceRead_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("rtu 9600") << "rtu9600";
}

void TestDeviceSession::knownOnlyOnceRead()
{
    QFETCH(QString, link);
    Device device;
    QVERIFY(device.start(link));
    DeviceSession session;
    QVERIFY(!session.isKnown(Dev::OverSpeedThreshold));
    QList<DeviceSession::Phase> phases;
    connect(&session, &DeviceSession::phaseChanged, this,
            [&](DeviceSession::Phase p) { phases << p; });
    // A register counts as known only from the read that brought it.
    bool pidRead = false;
    bool knownTooEarly = false;
    connect(&session, &DeviceSession::valuesRead, this, [&](int, int addr, int num) {
        if (addr <= Dev::PidFirst && Dev::PidFirst < addr + num)
            pidRead = true;
        else if (!pidRead && session.isKnown(Dev::PidFirst))
            knownTooEarly = true;
    });
    QVERIFY(session.connectDevice(device.settings));
    QVERIFY(!session.connectDevice(device.settings)); // one run at a time
    QVERIFY(!session.isKnown(Dev::PidFirst));
    QVERIFY(waitOperational(session));
    QCOMPARE(phases.mid(0, 7),
             (QList<DeviceSession::Phase>{DeviceSession::Starting, DeviceSession::Preparing,
                                          DeviceSession::Connecting, DeviceSession::Linking,
                                          DeviceSession::Holding, DeviceSession::Linked,
                                          DeviceSession::Operational}));
    // The connection-time reads fill the named registers of every region.
    QTRY_VERIFY_WITH_TIMEOUT(session.isKnown(Dev::ProductId), WaitMs);
    QVERIFY(!knownTooEarly);
    QVERIFY(session.isKnown(Dev::DriveEnable, 1 + Dev::MotionBlockCount));
    QVERIFY(session.isKnown(Dev::PidFirst));
    // The device id the built-in profile gives, read from the device.
    QVERIFY(pidRead);
    QCOMPARE(session.image().registerValue(Dev::SlaveId), 1);
    session.disconnectDevice();
    QVERIFY(waitEnded(session));
    QVERIFY(!session.isKnown(Dev::DriveEnable));
}

// A page's Set: the write and its read-back in one request; the image shows what the
// device gave back, and an independent master finds the same words on the device.
void TestDeviceSession::writeWithReadBack()
{
    PyModbusServer peer;
    QVERIFY(peer.start(PyModbusServer::Tcp));
    DeviceSession session;
    QVERIFY(session.connectDevice(tcpSettings(peer.port())));
    QVERIFY(waitOperational(session));
    QSignalSpy reads(&session, &DeviceSession::valuesRead);
    session.writeAndRead(Dev::OverSpeedThreshold, {4321}, Dev::OverSpeedThreshold, 1);
    QTRY_VERIFY_WITH_TIMEOUT(session.isIdle() && !reads.isEmpty(), WaitMs);
    QCOMPARE(session.image().registerValue(Dev::OverSpeedThreshold), 4321);

    // Through RegisterAccess: a two-word value and a read of more than one request.
    bool written = false;
    session.writeRegisters(1, Dev::MotionPosition, {0x0001, 0x86A0},
                           [&](bool ok, const FailureCause &) { written = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(written, WaitMs);
    QVector<quint16> words;
    bool read = false;
    session.readRegisters(1, Dev::MotionPosition - 100, 200,
                          [&](bool ok, const QVector<quint16> &w, const FailureCause &) {
                              read = ok;
                              words = w;
                          });
    QTRY_VERIFY_WITH_TIMEOUT(read, WaitMs);
    QCOMPARE(words.size(), 200);
    QCOMPARE(words.mid(100, 2), (QVector<quint16>{0x0001, 0x86A0}));
    session.disconnectDevice();
    QVERIFY(waitEnded(session));
}

// A request that fails carries its own cause; requests queued behind it, dropped when
// the run ends, are answered too instead of waiting for ever; and a request made while
// not connected is refused at once.
void TestDeviceSession::requestsAnsweredWhenTheRunEnds()
{
    Device device;
    QVERIFY(device.start(QStringLiteral("tcp"),
                         {"--fault", QStringLiteral("refuse-write-at=%1:2")
                                         .arg(Dev::OverSpeedThreshold)}));
    DeviceSession session;
    QVERIFY(session.connectDevice(device.settings));
    QVERIFY(waitOperational(session));
    QTRY_VERIFY_WITH_TIMEOUT(session.isIdle(), WaitMs);
    QList<FailureCause> causes;
    QList<bool> results;
    auto done = [&](bool ok, const FailureCause &cause) {
        results << ok;
        causes << cause;
    };
    session.writeRegisters(1, Dev::OverSpeedThreshold, {77}, done);
    session.writeRegisters(1, Dev::OverSpeedThreshold + 1, {78}, done);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, WaitMs);
    QCOMPARE(results, (QList<bool>{false, false}));
    QCOMPARE(causes.at(0).kind, FailureCause::Exception);
    QCOMPARE(causes.at(0).code, 2);
    QCOMPARE(causes.at(0).address, Dev::OverSpeedThreshold);
    // The second never reached the device: the run ended with the first, and its
    // answer names no request.
    QCOMPARE(causes.at(1).deviceId, -1);
    QCOMPARE(causes.at(1).error, ICommunication::ConnectionError);
    QVERIFY(waitEnded(session));

    bool answered = false;
    session.readRegisters(1, Dev::PidFirst, 4, [&](bool ok, const QVector<quint16> &,
                                                   const FailureCause &) {
        answered = !ok;
    });
    QVERIFY(answered);
}

// The device goes away and comes back: the run ends with the cause, and connecting
// again reaches the new device with fresh knowledge.
void TestDeviceSession::reconnectAfterDeviceRestart()
{
    Device device;
    QVERIFY(device.start(QStringLiteral("tcp")));
    DeviceSession session;
    QSignalSpy failures(&session, &DeviceSession::failureOccurred);
    QVERIFY(session.connectDevice(device.settings));
    QVERIFY(waitOperational(session));
    QCOMPARE(device.sim->stop(SIGKILL), -1);
    QVERIFY(waitEnded(session));
    QVERIFY(!failures.isEmpty());
    QVERIFY(!session.isKnown(Dev::DriveEnable));
    QVERIFY(!session.reconnect() || waitEnded(session)); // nobody listens: it fails

    QVERIFY(device.start(QStringLiteral("tcp")));
    QVERIFY(session.reconnect());
    QVERIFY(waitOperational(session));
    QTRY_VERIFY_WITH_TIMEOUT(session.isKnown(Dev::SlaveId), WaitMs);
    session.disconnectDevice();
    QVERIFY(waitEnded(session));
}

// The serial adapter is pulled out and plugged in again: the session waits for it and
// connects again by itself, unless the settings asked for meanwhile name another link.
void TestDeviceSession::adapterUnpluggedAndBack_data()
{
    QTest::addColumn<bool>("settingsChanged");
    QTest::newRow("same settings") << false;
    QTest::newRow("baud rate changed meanwhile") << true;
}

void TestDeviceSession::adapterUnpluggedAndBack()
{
    QFETCH(bool, settingsChanged);
    QTemporaryDir byId;
    const QString identity = byId.filePath(QStringLiteral("usb-Tarvik_Adapter-if00-port0"));
    auto line = std::make_unique<LineEmulator>();
    QVERIFY(line->start({"--baud", "9600"}));
    auto sim = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim->start({"--rtu", line->devicePath(), "--baud", "9600"}));
    QVERIFY(QFile::link(line->masterPath(), identity));

    DeviceSession session;
    SessionSettings wanted = rtuSettings(identity, 9600);
    session.setSettingsSource([&] { return wanted; });
    QSignalSpy otherSettings(&session, &DeviceSession::adapterBackWithOtherSettings);
    QVERIFY(session.connectDevice(rtuSettings(identity, 9600)));
    QVERIFY(waitOperational(session));

    line->stop();
    QCOMPARE(sim->stop(), 0);
    QVERIFY(QFile::remove(identity));
    QTRY_VERIFY_WITH_TIMEOUT(session.isWaitingForAdapter() && !session.isRunning(), WaitMs);
    QCOMPARE(session.adapterPort(), identity);
    if (settingsChanged)
        wanted = rtuSettings(identity, 115200);

    // Back, under the same name.
    line = std::make_unique<LineEmulator>();
    QVERIFY(line->start({"--baud", "9600"}));
    sim = std::make_unique<SimProcess>(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim->start({"--rtu", line->devicePath(), "--baud", "9600"}));
    QVERIFY(QFile::link(line->masterPath(), identity));
    QTRY_VERIFY_WITH_TIMEOUT(!session.isWaitingForAdapter(), WaitMs);
    if (settingsChanged) {
        QTRY_COMPARE(otherSettings.size(), 1);
        QCOMPARE(otherSettings.at(0).at(0).toString(), identity);
        QVERIFY(!session.isRunning());
        return;
    }
    QVERIFY(waitOperational(session));
    QVERIFY(session.isResumed());
    QVERIFY(otherSettings.isEmpty());
    session.disconnectDevice();
    QVERIFY(waitEnded(session));
}

// Disconnect while the connection-time reads still cross a slow line: the run ends, the
// requests made meanwhile are answered, and nothing counts as known.
void TestDeviceSession::disconnectDuringConnectionReads()
{
    Device device;
    QVERIFY(device.start(QStringLiteral("rtu9600")));
    DeviceSession session;
    QVERIFY(session.connectDevice(device.settings));
    QVERIFY(QTest::qWaitFor([&] { return session.isOperational(); }, WaitMs));
    bool answered = false;
    session.readRegisters(1, Dev::ZeroFuncFirst, 8,
                          [&](bool, const QVector<quint16> &, const FailureCause &) {
                              answered = true;
                          });
    // The image takes about 1.4 s at 9600: its last region is not there yet.
    QVERIFY(!session.isKnown(Dev::ProductId));
    session.disconnectDevice();
    QVERIFY(waitEnded(session));
    QVERIFY(answered);
    QVERIFY(!session.isKnown(Dev::DriveEnable));
    QVERIFY(session.isIdle());
}

// Disconnect and connect again twenty times in a row, at once and after 50, 200 and
// 500 ms, to a device that answers 100 ms late: every cycle reaches live polling.
void TestDeviceSession::reconnectCycles_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("rtu 9600") << "rtu9600";
}

void TestDeviceSession::reconnectCycles()
{
    QFETCH(QString, link);
    Device device;
    QVERIFY(device.start(link, {"--fault", "delay=100"}));
    DeviceSession session;
    int livePolls = 0;
    connect(&session, &DeviceSession::valuesRead, this, [&](int, int addr, int num) {
        if (addr == Dev::LiveBlockFirst && num == Dev::LiveBlockCount)
            ++livePolls;
    });
    QString lastFailure;
    connect(&session, &DeviceSession::failureOccurred, this,
            [&](const FailureCause &cause) { lastFailure = cause.text(); });
    const int pauses[] = {0, 50, 200, 500};
    QVERIFY(session.connectDevice(device.settings));
    for (int cycle = 0; cycle < 20; ++cycle) {
        const int before = livePolls;
        QVERIFY2(QTest::qWaitFor([&] { return livePolls > before; }, WaitMs),
                 qPrintable(QStringLiteral("cycle %1: phase %2, running %3, failure '%4'")
                                .arg(cycle)
                                .arg(int(session.phase()))
                                .arg(session.isRunning())
                                .arg(lastFailure)));
        session.disconnectDevice();
        bool asked = false;
        bool accepted = false;
        QTimer::singleShot(pauses[cycle % 4], this, [&] {
            asked = true;
            accepted = session.connectDevice(device.settings);
        });
        // Connect is accepted as soon as the engine has stopped, even when the session
        // has not heard the end of the run yet.
        QVERIFY(QTest::qWaitFor([&] { return asked && (accepted || session.canConnect()); },
                                WaitMs));
        if (!accepted)
            QVERIFY2(session.connectDevice(device.settings), qPrintable(QString::number(cycle)));
    }
    session.disconnectDevice();
    QVERIFY(waitEnded(session));
}

// A connection-time read answered with a bad CRC is sent once more after the line is
// quiet: the image fills, and the connection is not given up for it.
void TestDeviceSession::connectionReadRepeatedOnce()
{
    Device device;
    // Every fifth reply damaged: the 5th and 10th of the twelve connection-time reads.
    QVERIFY(device.start(QStringLiteral("rtu9600"), {"--fault", "bad-crc-every=5"}));
    DeviceSession session;
    session.setLiveReading(false, DeviceSession::TickIntervalMs);
    QList<FailureCause> failures;
    connect(&session, &DeviceSession::failureOccurred, this,
            [&](const FailureCause &cause) { failures << cause; });
    QVERIFY(session.connectDevice(device.settings));
    QVERIFY2(QTest::qWaitFor(
                 [&] { return session.isKnown(Dev::ProductId) || !session.isRunning(); }, WaitMs),
             "the connection-time reads did not end");
    QVERIFY2(session.isKnown(Dev::ProductId),
             qPrintable(failures.isEmpty() ? QString() : failures.first().text()));
    QVERIFY(session.isKnown(Dev::DriveEnable, 1 + Dev::MotionBlockCount));
    QVERIFY(session.isRunning());
    QVERIFY(failures.isEmpty());
    session.disconnectDevice();
    QVERIFY(waitEnded(session));
}

// The link's retries repeat a damaged answer, but a page's command (save, alarm reset)
// reaches the device once: the device's own log counts the writes.
void TestDeviceSession::commandWriteSentOnce_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("sent");
    QTest::newRow("save") << Dev::SaveParameters << 1;
    QTest::newRow("alarm reset") << Dev::AlarmReset << 1;
    QTest::newRow("a threshold") << Dev::OverSpeedThreshold << 3;
}

void TestDeviceSession::commandWriteSentOnce()
{
    QFETCH(int, address);
    QFETCH(int, sent);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("requests.jsonl"));
    Device device;
    QVERIFY(device.start(QStringLiteral("rtu9600"), {"--log", log}));
    RTUConnectParam p = device.settings.param.value<RTUConnectParam>();
    p.retries = 2;
    device.settings.param = QVariant::fromValue(p);
    DeviceSession session;
    session.setLiveReading(false, DeviceSession::TickIntervalMs);
    QVERIFY(session.connectDevice(device.settings));
    QVERIFY(waitOperational(session));
    QTRY_VERIFY_WITH_TIMEOUT(session.isKnown(Dev::ProductId) && session.isIdle(), WaitMs);
    // From now on every reply comes back damaged.
    QVERIFY(device.sim->stop() == 0);
    QVERIFY(device.sim->start({"--rtu", device.line->devicePath(), "--baud", "9600", "--log",
                               log, "--fault", "bad-crc-every=1"}));
    session.write(address, 1);
    QVERIFY(waitEnded(session));
    int writes = 0;
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject r = QJsonDocument::fromJson(line).object();
        writes += r.value("function").toInt() == 6 && r.value("address").toInt() == address;
    }
    QCOMPARE(writes, sent);
}

void TestDeviceSession::severalDevicesOnOneLine_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("rtu 9600") << "rtu9600";
}

// Three ids on one line, two of them answering: each device's words land in its own
// image, the pages' values follow the selected device, the light poll finds the silent
// one while the others go on answering, and a write to the ticked devices gets a result
// for each of them.
void TestDeviceSession::severalDevicesOnOneLine()
{
    QFETCH(QString, link);
    Device device;
    QVERIFY(device.start(link, {"--ids", "1-2"}));
    SessionSettings settings = device.settings;
    settings.deviceId = 1;
    settings.deviceNum = 3;
    DeviceSession session;
    session.setLiveReading(true, 100);
    QVERIFY(session.connectDevice(settings));
    QVERIFY(waitOperational(session));
    QTRY_VERIFY_WITH_TIMEOUT(session.isKnown(2, Dev::SlaveId, 1), 60000);
    QCOMPARE(session.image(1).registerValue(Dev::SlaveId), 1);
    QCOMPARE(session.image(2).registerValue(Dev::SlaveId), 2);
    QVERIFY(!session.isKnown(3, Dev::SlaveId, 1));
    QCOMPARE(session.image().registerValue(Dev::SlaveId), 1);

    // Selecting shows what is known of that device, again as reads of it.
    QList<int> shownIds;
    connect(&session, &DeviceSession::valuesRead, this, [&](int id, int addr, int num) {
        if (addr <= Dev::SlaveId && Dev::SlaveId < addr + num)
            shownIds << id;
    });
    session.selectDevice(2);
    QCOMPARE(session.selectedId(), 2);
    QCOMPARE(shownIds, QList<int>{2});
    QCOMPARE(session.image().registerValue(Dev::SlaveId), 2);
    QVERIFY(session.isKnown(Dev::SlaveId));

    // The silent id is found by the light poll; the others keep answering after that.
    QTRY_COMPARE_WITH_TIMEOUT(session.deviceState(3), DeviceSession::Silent, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(session.deviceState(1), DeviceSession::Answering, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(session.deviceState(2), DeviceSession::Answering, WaitMs);
    QSet<int> answered;
    connect(&session, &DeviceSession::deviceValuesRead, this,
            [&](int id, int, int) { answered.insert(id); });
    QTRY_VERIFY_WITH_TIMEOUT(answered.contains(1) && answered.contains(2), WaitMs);
    QVERIFY(session.isRunning());

    // One write to the ticked devices: verified where it was taken, failed where
    // nobody answers, and nothing at all for the device that is not ticked.
    session.setTicked(1, true);
    session.setTicked(3, true);
    QCOMPARE(session.targetIds(), (QList<int>{1, 3}));
    QHash<int, DeviceSession::WriteOutcome> results;
    connect(&session, &DeviceSession::deviceWriteResult, this,
            [&](int id, int addr, int, DeviceSession::WriteOutcome outcome, const QString &) {
                if (addr == Dev::MotionSpeed)
                    results.insert(id, outcome);
            });
    session.write(Dev::MotionSpeed, 55);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, WaitMs);
    QCOMPARE(results.value(1), DeviceSession::Verified);
    QCOMPARE(results.value(3), DeviceSession::WriteFailed);
    QTRY_COMPARE_WITH_TIMEOUT(session.image(1).registerValue(Dev::MotionSpeed), 55, WaitMs);
    QVERIFY(session.image(2).registerValue(Dev::MotionSpeed) != 55);
    session.disconnectDevice();
    QVERIFY(waitEnded(session));
}

// Three answering grippers; one of them dies during the run: its state turns silent
// within two rounds of the live poll and the other two go on being polled.
void TestDeviceSession::deviceDiesOthersGoOn()
{
    Device device;
    QVERIFY(device.start(QStringLiteral("rtu9600"), {"--ids", "1-3"}));
    SessionSettings settings = device.settings;
    settings.deviceNum = 3;
    DeviceSession session;
    session.setLiveReading(true, DeviceSession::TickIntervalMs);
    int rounds = 0;
    connect(&session, &DeviceSession::pollRoundFinished, this, [&] { ++rounds; });
    QVERIFY(session.connectDevice(settings));
    QTRY_VERIFY_WITH_TIMEOUT(session.deviceState(1) == DeviceSession::Answering
                                 && session.deviceState(2) == DeviceSession::Answering
                                 && session.deviceState(3) == DeviceSession::Answering,
                             60000);
    // Gripper 2 dies: the simulator is started again with that device silent.
    QVERIFY(device.sim->stop() == 0);
    QVERIFY(device.sim->start({"--rtu", device.line->devicePath(), "--baud", "9600", "--ids",
                               "1-3", "--fault", "silent-id=2"}));
    const int before = rounds;
    QTRY_COMPARE_WITH_TIMEOUT(session.deviceState(2), DeviceSession::Silent, WaitMs);
    QVERIFY2(rounds - before <= 2, qPrintable(QString::number(rounds - before)));
    QSet<int> answered;
    connect(&session, &DeviceSession::deviceValuesRead, this,
            [&](int id, int, int) { answered.insert(id); });
    QTRY_VERIFY_WITH_TIMEOUT(answered.contains(1) && answered.contains(3), WaitMs);
    QVERIFY(!answered.contains(2));
    QCOMPARE(session.deviceState(1), DeviceSession::Answering);
    QCOMPARE(session.deviceState(3), DeviceSession::Answering);
    session.disconnectDevice();
    QVERIFY(waitEnded(session));
}

QTEST_GUILESS_MAIN(TestDeviceSession)
#include "tst_devicesession.moc"
