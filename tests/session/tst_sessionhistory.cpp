// What the device session records of its writes, against tarvik-sim over TCP: one
// record per register with the value before, the value sent, the value read back and
// the outcome; refusals of a read-only station that never reach the wire; a snapshot of
// the parameters at connection. The oracle is the simulator's own request log and
// registers, with addresses typed in (tests/support/deviceregisters.h).
#include "comm/tcpconnectparam.h"
#include "model/blockingsession.h"
#include "model/devicesession.h"
#include "model/memorywritejournal.h"
#include "model/tarvikdatamodel.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/simprocess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int WaitMs = 15000;

struct Device
{
    QTemporaryDir dir;
    SimProcess sim{QStringLiteral(TARVIK_SIM_EXE)};
    SessionSettings settings;

    QString log() const { return dir.filePath(QStringLiteral("requests.jsonl")); }
    bool start()
    {
        if (!sim.start({"--tcp", "127.0.0.1:0", "--log", log()}))
            return false;
        TCPConnectParam p;
        p.ip = QStringLiteral("127.0.0.1");
        p.port = sim.port(QStringLiteral("tcp"));
        p.timeout = 400;
        settings.link = SessionSettings::Tcp;
        settings.param = QVariant::fromValue(p);
        return p.port > 0;
    }
    // The writes (functions 06, 16, 23) the device received.
    QList<QPair<int, int>> writes() const
    {
        QList<QPair<int, int>> out;
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject r = QJsonDocument::fromJson(line).object();
            const int f = r.value("function").toInt();
            if (f == 6 || f == 16 || f == 23)
                out.append({f, r.value("address").toInt()});
        }
        return out;
    }
};

const WriteRecord *recordAt(const QList<WriteRecord> &records, int address)
{
    for (const WriteRecord &r : records) {
        if (r.address == address)
            return &r;
    }
    return nullptr;
}

} // namespace

class TestSessionHistory : public QObject
{
    Q_OBJECT

private slots:
    void everyWriteRecordedOnce();
    void readOnlyStationSendsNoWrite();
    void snapshotAtConnection();
    void clientWritesNameTheDevice();
};

void TestSessionHistory::everyWriteRecordedOnce()
{
    Device device;
    QVERIFY(device.start());
    MemoryWriteJournal journal;
    DeviceSession session;
    session.setLiveReading(false, DeviceSession::TickIntervalMs);
    session.setJournal(&journal);
    QVERIFY(session.connectDevice(device.settings));
    QTRY_VERIFY_WITH_TIMEOUT(session.isKnown(Dev::ProductId) && session.isIdle(), WaitMs);
    const int speedBefore = session.image().registerValue(Dev::MotionSpeed);

    // A page's Set: the write and its read-back in one request.
    session.writeAndRead(Dev::MotionSpeed, {77}, Dev::MotionSpeed, 1);
    // An apply's write of a two-word register, then its read-back.
    // Its path is the one set when it was sent, whatever the caller sets before the answer.
    bool written = false;
    session.setWritePath(QStringLiteral("apply"));
    session.writeRegisters(1, Dev::MotionPosition, {0x0001, 0x86A0},
                           [&](bool ok, const FailureCause &) { written = ok; });
    session.setWritePath(QStringLiteral("page"));
    QTRY_VERIFY_WITH_TIMEOUT(written, WaitMs);
    bool read = false;
    session.readRegisters(1, Dev::MotionPosition, 2,
                          [&](bool ok, const QVector<quint16> &, const FailureCause &) {
                              read = ok;
                          });
    QTRY_VERIFY_WITH_TIMEOUT(read, WaitMs);
    // A command: nothing reads it back.
    session.write(Dev::AlarmReset, 1);
    // A write to a device nobody answers for.
    bool failed = false;
    session.writeRegisters(9, Dev::MotionForce, {12},
                           [&](bool ok, const FailureCause &) { failed = !ok; });
    QTRY_VERIFY_WITH_TIMEOUT(failed, WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(journal.records().size(), 4, WaitMs);

    const QList<WriteRecord> records = journal.records();
    const WriteRecord *speed = recordAt(records, Dev::MotionSpeed);
    QVERIFY(speed);
    QCOMPARE(speed->outcome, WriteRecord::Outcome::Verified);
    QCOMPARE(speed->before, QVector<quint16>{quint16(speedBefore)});
    QCOMPARE(speed->written, QVector<quint16>{77});
    QCOMPARE(speed->readBack, QVector<quint16>{77});
    QCOMPARE(speed->deviceId, 1);
    QVERIFY(!speed->registerName.isEmpty());
    QVERIFY(!speed->productId.isEmpty());
    QVERIFY(speed->line.endsWith(QStringLiteral(":%1").arg(
        device.settings.param.value<TCPConnectParam>().port)));

    const WriteRecord *position = recordAt(records, Dev::MotionPosition);
    QVERIFY(position);
    QCOMPARE(position->written, (QVector<quint16>{0x0001, 0x86A0}));
    QCOMPARE(position->readBack, (QVector<quint16>{0x0001, 0x86A0}));
    QCOMPARE(position->outcome, WriteRecord::Outcome::Verified);
    QCOMPARE(position->path, QStringLiteral("apply"));
    QCOMPARE(speed->path, QStringLiteral("page"));

    const WriteRecord *reset = recordAt(records, Dev::AlarmReset);
    QVERIFY(reset);
    QCOMPARE(reset->outcome, WriteRecord::Outcome::Written);

    const WriteRecord *force = recordAt(records, Dev::MotionForce);
    QVERIFY(force);
    QCOMPARE(force->outcome, WriteRecord::Outcome::Failed);
    QCOMPARE(force->deviceId, 9);
    QVERIFY(!force->detail.isEmpty());

    // One record per register the device was sent, as its own log shows.
    const auto onWire = device.writes();
    QCOMPARE(onWire.count({23, Dev::MotionSpeed}), 1);
    QCOMPARE(onWire.count({16, Dev::MotionPosition}), 1);
    QCOMPARE(onWire.count({6, Dev::AlarmReset}), 1);
    session.disconnectDevice();
    QTRY_VERIFY_WITH_TIMEOUT(!session.isRunning(), WaitMs);
}

void TestSessionHistory::readOnlyStationSendsNoWrite()
{
    Device device;
    QVERIFY(device.start());
    MemoryWriteJournal journal;
    DeviceSession session;
    session.setLiveReading(false, DeviceSession::TickIntervalMs);
    session.setJournal(&journal);
    session.refuseWrites(QStringLiteral("changes need sign-in"));
    QVERIFY(session.connectDevice(device.settings));
    QTRY_VERIFY_WITH_TIMEOUT(session.isKnown(Dev::ProductId) && session.isIdle(), WaitMs);
    session.writeAndRead(Dev::MotionSpeed, {77}, Dev::MotionSpeed, 1);
    session.write(Dev::MotionStart, 1);
    FailureCause cause;
    bool answered = false;
    session.writeRegisters(1, Dev::MotionForce, {12}, [&](bool ok, const FailureCause &c) {
        answered = !ok;
        cause = c;
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, WaitMs);
    QCOMPARE(int(cause.kind), int(FailureCause::Refused));
    QTRY_COMPARE_WITH_TIMEOUT(journal.records().size(), 3, WaitMs);
    for (const WriteRecord &r : journal.records()) {
        QCOMPARE(r.outcome, WriteRecord::Outcome::Refused);
        QCOMPARE(r.detail, QStringLiteral("changes need sign-in"));
    }
    QVERIFY(device.writes().isEmpty());
    session.disconnectDevice();
    QTRY_VERIFY_WITH_TIMEOUT(!session.isRunning(), WaitMs);
}

// The parameters read at connection are kept once; a second connection to the same,
// unchanged device adds none, a changed one adds one.
void TestSessionHistory::snapshotAtConnection()
{
    Device device;
    QVERIFY(device.start());
    MemoryWriteJournal journal;
    DeviceSession session;
    session.setLiveReading(false, DeviceSession::TickIntervalMs);
    session.setJournal(&journal);
    for (int round = 0; round < 3; ++round) {
        if (round == 2) {
            BlockingSession other(device.settings);
            QVERIFY(other.open());
            QVERIFY(other.write(1, Dev::OverSpeedThreshold, {1234}, false));
        }
        QVERIFY(session.connectDevice(device.settings));
        QTRY_VERIFY_WITH_TIMEOUT(session.isKnown(Dev::ProductId) && session.isIdle(), WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(session.isKnown(Dev::OverSpeedThreshold), WaitMs);
        session.disconnectDevice();
        QTRY_VERIFY_WITH_TIMEOUT(!session.isRunning(), WaitMs);
    }
    const QList<DeviceSnapshot> snaps = journal.snapshots();
    QCOMPARE(snaps.size(), 2);
    QVERIFY(!snaps.at(0).productId.isEmpty());
    QCOMPARE(snaps.at(1).words.value(Dev::OverSpeedThreshold), quint16(1234));
    QVERIFY(snaps.at(0).words.value(Dev::OverSpeedThreshold) != 1234);
}

// The command line's session reads nothing at connection: the device is read before
// its first recorded write, so the record names it.
void TestSessionHistory::clientWritesNameTheDevice()
{
    Device device;
    QVERIFY(device.start());
    MemoryWriteJournal journal;
    BlockingSession session(device.settings);
    session.setJournal(&journal);
    session.setWritePath(QStringLiteral("cli write"));
    QVERIFY(session.open());
    QVERIFY(session.write(1, Dev::MotionSpeed, {91}, false));
    QVector<quint16> back;
    QVERIFY(session.read(1, Dev::MotionSpeed, 1, &back));
    session.close();
    const QList<WriteRecord> records = journal.records();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).path, QStringLiteral("cli write"));
    QCOMPARE(records.at(0).outcome, WriteRecord::Outcome::Verified);
    QVERIFY(!records.at(0).productId.isEmpty());
    QVERIFY(records.at(0).before.isEmpty()); // not read before: unknown
}

QTEST_GUILESS_MAIN(TestSessionHistory)
#include "tst_sessionhistory.moc"
