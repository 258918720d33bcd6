#include "comm/private/modbusrotcontext.h"
#include "comm/private/rtuserialcontext.h"
#include "tests/support/ptypair.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QtTest>

#include <cerrno>
#include <memory>

// The response timeout, which both RTU contexts (serial line, RTU over TCP) keep alike:
// every check runs on each of them. The device id range is the same code for both, and
// tst_rotreply checks it.
namespace {

std::unique_ptr<RtuSerialContext> serialContext(const QString &device = "/dev/null")
{
    return RtuSerialContext::create(device.toLocal8Bit().constData(), 9600, 'N', 8, 1);
}

std::unique_ptr<ModbusRotContext> rotContext(int port = 502)
{
    return ModbusRotContext::create("127.0.0.1", port);
}

// Runs check on a new context of each kind.
template <typename Check>
void onBothContexts(const Check &check)
{
    const auto serial = serialContext();
    QVERIFY(serial);
    check(*serial);
    if (QTest::currentTestFailed())
        return;
    const auto rot = rotContext();
    QVERIFY(rot);
    check(*rot);
}

} // namespace

class TestRtuClient : public QObject
{
    Q_OBJECT

private slots:
    void newContextAndTimeoutSetting();
    void responseTimeoutIsWaited_data();
    void responseTimeoutIsWaited();
};

void TestRtuClient::newContextAndTimeoutSetting()
{
    const auto check = [](auto &ctx) {
        QCOMPARE(ctx.slave(), 255); // a new context addresses no particular device
        uint32_t sec = 9, usec = 9;
        QCOMPARE(ctx.responseTimeout(&sec, &usec), 0);
        QCOMPARE(sec, 0u);
        QCOMPARE(usec, 500000u);
        QCOMPARE(ctx.setResponseTimeout(2, 250000), 0);
        QCOMPARE(ctx.responseTimeout(&sec, &usec), 0);
        QCOMPARE(sec, 2u);
        QCOMPARE(usec, 250000u);
        // Refused settings keep the one before.
        errno = 0;
        QCOMPARE(ctx.setResponseTimeout(0, 0), -1);
        QCOMPARE(errno, EINVAL);
        errno = 0;
        QCOMPARE(ctx.setResponseTimeout(1, 1000000), -1);
        QCOMPARE(errno, EINVAL);
        QCOMPARE(ctx.setResponseTimeout(0, 999999), 0);
        QCOMPARE(ctx.responseTimeout(&sec, &usec), 0);
        QCOMPARE(sec, 0u);
        QCOMPARE(usec, 999999u);
        QCOMPARE(ctx.responseTimeout(nullptr, &usec), -1);
    };
    onBothContexts(check);
}

void TestRtuClient::responseTimeoutIsWaited_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<uint>("sec");
    QTest::addColumn<uint>("usec");
    QTest::newRow("serial 0.3 s") << true << 0u << 300000u;
    QTest::newRow("serial 1 s") << true << 1u << 0u;
    QTest::newRow("rot 0.3 s") << false << 0u << 300000u;
    QTest::newRow("rot 1 s") << false << 1u << 0u;
}

// A request to a peer that never answers fails after the response timeout, not sooner
// and not much later (the serial line then watches a short while for a late reply).
void TestRtuClient::responseTimeoutIsWaited()
{
    QFETCH(bool, serial);
    QFETCH(uint, sec);
    QFETCH(uint, usec);
    const qint64 timeoutMs = qint64(sec) * 1000 + usec / 1000;

    uint16_t word = 0;
    int rc = 0;
    int code = 0;
    qint64 elapsed = -1;
    const auto ask = [&](auto &ctx) {
        QCOMPARE(ctx.setSlave(1), 0);
        QCOMPARE(ctx.setResponseTimeout(sec, usec), 0);
        QCOMPARE(ctx.connect(), 0);
        QElapsedTimer clock;
        clock.start();
        rc = ctx.readRegisters(256, 1, &word);
        code = errno;
        elapsed = clock.elapsed();
    };
    if (serial) {
        PtyPair line;
        QVERIFY2(line.start(), "socat is needed for a pty pair");
        const auto ctx = serialContext(line.endA());
        QVERIFY(ctx);
        ask(*ctx);
    } else {
        QTcpServer silent; // accepted by the system, never answered
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const auto ctx = rotContext(silent.serverPort());
        QVERIFY(ctx);
        ask(*ctx);
    }
    QCOMPARE(rc, -1);
    QCOMPARE(code, ETIMEDOUT);
    QVERIFY2(elapsed >= timeoutMs - 5, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < timeoutMs + 700, qPrintable(QString::number(elapsed)));
}

QTEST_GUILESS_MAIN(TestRtuClient)
#include "tst_rtuclient.moc"
