// The blocking form of the device session (what tarvikctl, the doctor and the update
// use) and the engine's client runs beneath it, against tarvik-sim processes and the
// emulated serial line at 9600 baud. Addresses and words are typed in
// (tests/support/deviceregisters.h).
#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"
#include "model/blockingsession.h"
#include "model/devicesession.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/freeport.h"
#include "tests/support/lineemulator.h"
#include "tests/support/sessiondevice.h"
#include "tests/support/simprocess.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

constexpr int WaitMs = 15000;

SessionSettings tcpSettings(int port, int timeoutMs)
{
    return tcpSessionSettings(port, timeoutMs);
}

using Device = SessionDevice;

QVector<quint16> words(std::initializer_list<quint16> w)
{
    return QVector<quint16>(w);
}

} // namespace

class TestBlockingSession : public QObject
{
    Q_OBJECT

private slots:
    void failedRequestDoesNotEndTheRun_data();
    void failedRequestDoesNotEndTheRun();
    void lineOpensAgainAfterTheDeviceRestarts();
    void linesDoNotWaitForEachOther();
    void callsFromSeveralThreads();
    void connectFailureNamesNoRequest();
};

void TestBlockingSession::failedRequestDoesNotEndTheRun_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("tcp") << QStringLiteral("tcp");
    QTest::newRow("rtu 9600") << QStringLiteral("rtu9600");
}

// A silent id among answering ones (a scan, a batch): its request fails alone, and the
// ids after it are read in the same run.
void TestBlockingSession::failedRequestDoesNotEndTheRun()
{
    QFETCH(QString, link);
    Device device;
    QVERIFY(device.start(link, {"--ids", "1-2"}));
    BlockingSession session(device.settings);
    session.setResponseTimeoutMs(300);
    QVERIFY(session.open());

    QVector<quint16> got;
    QVERIFY(!session.read(9, Dev::SlaveId, 1, &got));
    QCOMPARE(int(session.failureCause().kind), int(FailureCause::Timeout));
    QCOMPARE(session.failureCause().deviceId, 9);
    QVERIFY(session.isOpen());

    QVERIFY(session.read(2, Dev::SlaveId, 1, &got));
    QCOMPARE(got, words({2}));
    QVERIFY(session.read(1, Dev::SlaveId, 1, &got));
    QCOMPARE(got, words({1}));
    QVERIFY(session.write(2, Dev::MotionSpeed, {37}, false));
    QVERIFY(session.read(2, Dev::MotionSpeed, 1, &got));
    QCOMPARE(got, words({37}));
}

// The device goes away and comes back on the same port: the request after its return
// opens the connection again by itself.
void TestBlockingSession::lineOpensAgainAfterTheDeviceRestarts()
{
    Device device;
    QVERIFY(device.start(QStringLiteral("tcp")));
    BlockingSession session(device.settings);
    session.setResponseTimeoutMs(500);
    QVERIFY(session.open());
    QVector<quint16> got;
    QVERIFY(session.read(1, Dev::SlaveId, 1, &got));

    QCOMPARE(device.sim->stop(SIGKILL), -1);
    QVERIFY(!session.read(1, Dev::SlaveId, 1, &got));
    QVERIFY(device.start(QStringLiteral("tcp")));
    QVERIFY(session.read(1, Dev::SlaveId, 1, &got));
    QCOMPARE(got, words({1}));
}

// Two runs on two lines: a request waiting on a silent host does not hold back the
// other line's requests.
void TestBlockingSession::linesDoNotWaitForEachOther()
{
    QTcpServer silent; // accepts and never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> kept;
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection())
            kept.append(s);
    });
    Device device;
    QVERIFY(device.start(QStringLiteral("tcp")));

    DeviceSession slow;
    DeviceSession quick;
    for (DeviceSession *s : {&slow, &quick}) {
        s->setUse(DeviceSession::Client);
        s->setResponseTimeoutMs(4000);
    }
    QVERIFY(slow.connectDevice(tcpSettings(silent.serverPort(), 4000)));
    QVERIFY(quick.connectDevice(device.settings));
    QTRY_VERIFY_WITH_TIMEOUT(slow.isOperational() && quick.isOperational(), WaitMs);

    bool slowDone = false;
    int quickDone = 0;
    slow.readRegisters(1, Dev::SlaveId, 1,
                       [&](bool, const QVector<quint16> &, const FailureCause &) {
                           slowDone = true;
                       });
    QTRY_VERIFY_WITH_TIMEOUT(!kept.isEmpty(), WaitMs);
    for (int i = 0; i < 5; ++i) {
        quick.readRegisters(1, Dev::SlaveId, 1,
                            [&](bool ok, const QVector<quint16> &w, const FailureCause &) {
                                if (ok && w == words({1}))
                                    ++quickDone;
                            });
    }
    QTRY_VERIFY_WITH_TIMEOUT(quickDone == 5 || slowDone, WaitMs);
    QCOMPARE(quickDone, 5);
    QVERIFY(!slowDone);
    QTRY_VERIFY_WITH_TIMEOUT(slowDone, WaitMs);
    slow.disconnectDevice();
    quick.disconnectDevice();
    QTRY_VERIFY_WITH_TIMEOUT(!slow.isRunning() && !quick.isRunning(), WaitMs);
}

// The update opens in one worker, reads in another and closes in a third.
void TestBlockingSession::callsFromSeveralThreads()
{
    Device device;
    QVERIFY(device.start(QStringLiteral("tcp")));
    BlockingSession session(device.settings);
    session.setResponseTimeoutMs(500);
    bool opened = false;
    std::unique_ptr<QThread> first(QThread::create([&] { opened = session.open(); }));
    first->start();
    QVERIFY(first->wait(WaitMs));
    QVERIFY(opened);
    QVector<quint16> got;
    QVERIFY(session.read(1, Dev::SlaveId, 1, &got));
    QCOMPARE(got, words({1}));
    std::unique_ptr<QThread> last(QThread::create([&] { session.close(); }));
    last->start();
    QVERIFY(last->wait(WaitMs));
    QVERIFY(!session.isOpen());
}

void TestBlockingSession::connectFailureNamesNoRequest()
{
    BlockingSession session(tcpSettings(freeTcpPort(), 500));
    QVERIFY(!session.open());
    const FailureCause cause = session.failureCause();
    QVERIFY(!cause.isNull());
    QCOMPARE(cause.deviceId, -1);
    QVector<quint16> got;
    QVERIFY(!session.read(1, Dev::SlaveId, 1, &got));
    QCOMPARE(session.failureCause().deviceId, -1);
}

QTEST_MAIN(TestBlockingSession)
#include "tst_blockingsession.moc"
