// The RTU-over-TCP client against a peer that sends exact, scripted bytes: what goes
// on the wire, and how every kind of bad or missing reply ends a request.
#include "comm/linestatistics.h"
#include "comm/modbuscrc.h"
#include "comm/private/modbusrot.h"
#include "comm/private/modbusrotcontext.h"
#include "scriptedpeer.h"

#include <modbus.h>

#include <QElapsedTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The unit given in hex followed by its CRC.
QByteArray withCrc(const char *text)
{
    QByteArray unit = hex(text);
    const int length = unit.size();
    unit.resize(length + 2);
    ModbusCrc::append(reinterpret_cast<uint8_t *>(unit.data()), static_cast<size_t>(length));
    return unit;
}

using Ctx = std::unique_ptr<ModbusRotContext>;

Ctx connectedContext(const ScriptedPeer &peer, int slave = 1)
{
    Ctx ctx = ModbusRotContext::create("127.0.0.1", peer.port());
    if (!ctx || ctx->connect() != 0 || ctx->setSlave(slave) != 0)
        return nullptr;
    return ctx;
}

// A port on 127.0.0.1 that nothing listens on: bound once by us, then released.
int closedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &length);
    ::close(s);
    return ntohs(addr.sin_port);
}

enum class Op { Read, Write, WriteMultiple, WriteAndRead };

} // namespace

Q_DECLARE_METATYPE(Op)

class TestRotScripted : public QObject
{
    Q_OBJECT

private slots:
    void singleWriteSendsExactUnit();
    void readSendsExactUnitAndDecodes();
    void badReplyFails_data();
    void badReplyFails();
    void truncatedReplyEndsAfterByteTimeout();
    void staleBytesInFrontArePassedOver_data();
    void staleBytesInFrontArePassedOver();
    void peerClosingFailsAtOnce();
    void connectToClosedPortFails();
    void addressLength_data();
    void addressLength();
    void transportBroadcastReturnsZero();
    void transportFailureClosesItself_data();
    void transportFailureClosesItself();
    void transportConnectionError();
    void transportDropsStaleBytes_data();
    void transportDropsStaleBytes();
};

void TestRotScripted::singleWriteSendsExactUnit()
{
    ScriptedPeer peer;
    QVERIFY(peer.isListening());
    const QByteArray unit = hex("01 06 00 10 12 34 85 78");
    peer.start(unit.size(), {unit});

    ModbusROT rot;
    auto *param = static_cast<ROTCPConnectParam *>(rot.connectParam());
    param->ip = QStringLiteral("127.0.0.1");
    param->port = peer.port();
    QVERIFY(rot.connectDevice());
    QCOMPARE(rot.write(1, 0x0010, 0x1234), 1);
    QCOMPARE(rot.state(), ICommunication::ConnectedState);
    QCOMPARE(rot.error(), ICommunication::NoError);
    rot.disconnectDevice();
    QCOMPARE(peer.finish(), unit);
}

void TestRotScripted::readSendsExactUnitAndDecodes()
{
    ScriptedPeer peer;
    peer.start(8, {withCrc("01 03 04 12 34 AB CD")});
    Ctx ctx = connectedContext(peer);
    QVERIFY(ctx);
    uint16_t words[2] = {0, 0};
    QCOMPARE(ctx->readRegisters(0x0100, 2, words), 2);
    QCOMPARE(words[0], uint16_t(0x1234));
    QCOMPARE(words[1], uint16_t(0xABCD));
    ctx->close();
    QCOMPARE(peer.finish(), withCrc("01 03 01 00 00 02"));
}

void TestRotScripted::badReplyFails_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("expectedErrno");

    QTest::newRow("other slave") << withCrc("02 03 02 12 34") << int(EMBBADSLAVE);
    QByteArray badCrc = withCrc("01 03 02 12 34");
    badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 0x01);
    QTest::newRow("bad crc") << badCrc << int(EMBBADCRC);
    QTest::newRow("illegal data address") << withCrc("01 83 02") << int(EMBXILADD);
    QTest::newRow("illegal function") << withCrc("01 83 01") << int(EMBXILFUN);
    QTest::newRow("undefined exception") << withCrc("01 83 09") << int(EMBBADEXC);
    QTest::newRow("byte count too small") << withCrc("01 03 00") << int(EMBBADDATA);
    QTest::newRow("wrong function") << withCrc("01 04 02 12 34") << int(EMBBADDATA);
    QTest::newRow("longest unit, wrong count")
        << withCrc(QByteArray("01 03 FF" + QByteArray(255, 'A').toHex()).constData())
        << int(EMBBADDATA);
}

void TestRotScripted::badReplyFails()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, expectedErrno);
    ScriptedPeer peer;
    peer.start(8, {reply});
    Ctx ctx = connectedContext(peer);
    QVERIFY(ctx);
    uint16_t words[2] = {0x5555, 0x5555};
    errno = 0;
    QCOMPARE(ctx->readRegisters(0, 1, words), -1);
    QCOMPARE(errno, expectedErrno);
    // Nothing of a rejected reply reaches the caller.
    QCOMPARE(words[0], uint16_t(0x5555));
    QVERIFY(QByteArray(modbus_strerror(expectedErrno)).size() > 0);
    ctx->close();
    peer.finish();
}

void TestRotScripted::truncatedReplyEndsAfterByteTimeout()
{
    ScriptedPeer peer;
    peer.start(8, {hex("01 03 02")});
    Ctx ctx = connectedContext(peer);
    QVERIFY(ctx);
    QCOMPARE(ctx->setResponseTimeout(3, 0), 0);
    uint16_t word = 0;
    QElapsedTimer timer;
    timer.start();
    errno = 0;
    QCOMPARE(ctx->readRegisters(0, 1, &word), -1);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(errno, ETIMEDOUT);
    // The reply had begun, so the 0.5 s byte timeout ends it, not the 3 s response one.
    QVERIFY2(elapsed >= 400, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));
    ctx->close();
    peer.finish();
}

void TestRotScripted::staleBytesInFrontArePassedOver_data()
{
    QTest::addColumn<QByteArray>("front");
    // In front of the reply to a read of 2 at 0x0100 from device 1.
    QTest::newRow("tail of an earlier reply") << hex("10 03 43 4a");
    QTest::newRow("another request's whole reply") << withCrc("01 03 02 00 2a");
    QTest::newRow("another device's whole reply") << withCrc("02 03 04 12 34 ab cd");
    QTest::newRow("a damaged copy of the reply") << hex("01 03 04 12 34 ab cd 00 21");
}

// Bytes a gateway delivers in front of the reply (a late answer to an earlier request,
// the end of one): the reply behind them is taken, the words are its own, and the
// transport counts what it passed over.
void TestRotScripted::staleBytesInFrontArePassedOver()
{
    QFETCH(QByteArray, front);
    const QByteArray reply = hex("01 03 04 12 34 ab cd 00 20");
    ScriptedPeer peer;
    peer.start(8, {front + reply, front + reply});
    Ctx ctx = connectedContext(peer);
    QVERIFY(ctx);
    uint16_t words[2] = {0, 0};
    QCOMPARE(ctx->readRegisters(0x0100, 2, words), 2);
    QCOMPARE(words[0], uint16_t(0x1234));
    QCOMPARE(words[1], uint16_t(0xABCD));
    QCOMPARE(ctx->lastStaleDiscarded(), int(front.size()));
    const uint8_t *got = nullptr;
    const int length = ctx->lastReply(&got);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(got), length), front + reply);
    ctx->close();
    peer.finish();

    // Through the transport: counted in its line statistics.
    ScriptedPeer second;
    second.start(8, {front + reply});
    ModbusROT rot;
    auto *param = static_cast<ROTCPConnectParam *>(rot.connectParam());
    param->ip = QStringLiteral("127.0.0.1");
    param->port = second.port();
    auto stats = std::make_shared<LineStatistics>();
    rot.setLineStatistics(stats);
    QVERIFY(rot.connectDevice());
    unsigned short dest[2] = {0, 0};
    QCOMPARE(rot.read(1, 0x0100, 2, dest), 2);
    QCOMPARE(dest[1], 0xABCD);
    QCOMPARE(stats->snapshot().staleBytes, qint64(front.size()));
    QCOMPARE(stats->snapshot().answered, qint64(1));
    rot.disconnectDevice();
    second.finish();
}

void TestRotScripted::peerClosingFailsAtOnce()
{
    ScriptedPeer peer;
    peer.start(8, {}, ScriptedPeer::After::Close);
    Ctx ctx = connectedContext(peer);
    QVERIFY(ctx);
    QCOMPARE(ctx->setResponseTimeout(3, 0), 0);
    uint16_t word = 0;
    QElapsedTimer timer;
    timer.start();
    errno = 0;
    QCOMPARE(ctx->readRegisters(0, 1, &word), -1);
    QCOMPARE(errno, ECONNRESET);
    QVERIFY(timer.elapsed() < 2000);
    // A further request on the dead connection fails too, without killing the process.
    errno = 0;
    QCOMPARE(ctx->writeRegister(0, 1), -1);
    QVERIFY(errno != 0);
    peer.finish();
}

void TestRotScripted::connectToClosedPortFails()
{
    Ctx ctx = ModbusRotContext::create("127.0.0.1", closedPort());
    QVERIFY(ctx);
    errno = 0;
    QCOMPARE(ctx->connect(), -1);
    QCOMPARE(errno, ECONNREFUSED);
    QCOMPARE(ctx->socket(), -1);
}

void TestRotScripted::addressLength_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    // Leading zeros keep these on 127.0.0.1 while reaching the length limit.
    QTest::newRow("15 characters") << QStringLiteral("127.000.000.001") << true;
    QTest::newRow("16 characters") << QStringLiteral("127.0000.000.001") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestRotScripted::addressLength()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    ScriptedPeer peer;
    peer.start(8, {withCrc("01 03 02 00 07")});
    ModbusROT rot;
    auto *param = static_cast<ROTCPConnectParam *>(rot.connectParam());
    param->ip = address;
    param->port = peer.port();
    QCOMPARE(rot.connectDevice(), accepted);
    if (accepted) {
        uint16_t word = 0;
        QCOMPARE(rot.read(1, 0, 1, &word), 1);
        QCOMPARE(word, uint16_t(7));
        rot.disconnectDevice();
    } else {
        QCOMPARE(rot.state(), ICommunication::NoContextState);
        QCOMPARE(rot.error(), ICommunication::NoContextError);
    }
}

void TestRotScripted::transportBroadcastReturnsZero()
{
    ScriptedPeer peer;
    peer.start(8, {QByteArray()});
    ModbusROT rot;
    auto *param = static_cast<ROTCPConnectParam *>(rot.connectParam());
    param->ip = QStringLiteral("127.0.0.1");
    param->port = peer.port();
    QVERIFY(rot.connectDevice());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(rot.write(0, 0x0010, 0x1234), 0);
    const qint64 elapsed = timer.elapsed();
    // It waits out the short broadcast timeout, not the 3 s of ordinary requests.
    QVERIFY2(elapsed >= 80 && elapsed < 2000, qPrintable(QString::number(elapsed)));
    QCOMPARE(rot.state(), ICommunication::ConnectedState);
    QCOMPARE(rot.error(), ICommunication::NoError);
    rot.disconnectDevice();
    QCOMPARE(peer.finish(), withCrc("00 06 00 10 12 34"));
}

void TestRotScripted::transportFailureClosesItself_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("requestLength");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<ICommunication::Error>("error");

    QTest::newRow("read, other slave")
        << Op::Read << 8 << withCrc("02 03 02 00 01") << ICommunication::ReadError;
    QTest::newRow("read, exception")
        << Op::Read << 8 << withCrc("01 83 02") << ICommunication::ReadError;
    QTest::newRow("write, bad crc")
        << Op::Write << 8 << hex("01 06 00 10 12 34 85 79") << ICommunication::WriteError;
    QTest::newRow("write multiple, wrong count")
        << Op::WriteMultiple << 13 << withCrc("01 10 00 10 00 01")
        << ICommunication::WriteError;
    QTest::newRow("write and read, exception")
        << Op::WriteAndRead << 17 << withCrc("01 97 03") << ICommunication::ReadAndWriteError;
    QTest::newRow("write and read, short reply")
        << Op::WriteAndRead << 17 << hex("01 17 04 00") << ICommunication::ReadAndWriteError;
}

void TestRotScripted::transportFailureClosesItself()
{
    QFETCH(Op, op);
    QFETCH(int, requestLength);
    QFETCH(QByteArray, reply);
    QFETCH(ICommunication::Error, error);

    ScriptedPeer peer;
    peer.start(requestLength, {reply});
    ModbusROT rot;
    auto *param = static_cast<ROTCPConnectParam *>(rot.connectParam());
    param->ip = QStringLiteral("127.0.0.1");
    param->port = peer.port();
    param->timeout = 1000;
    QVERIFY(rot.connectDevice());
    uint16_t values[2] = {0x0102, 0x0304};
    uint16_t dest[2] = {0, 0};
    int result = 0;
    switch (op) {
    case Op::Read:
        result = rot.read(1, 0, 1, dest);
        break;
    case Op::Write:
        result = rot.write(1, 0x0010, 0x1234);
        break;
    case Op::WriteMultiple:
        result = rot.write(1, 0x0010, 2, values);
        break;
    case Op::WriteAndRead:
        result = rot.writeAndRead(1, 0x0010, 2, values, 0x0020, 2, dest);
        break;
    }
    QCOMPARE(result, -1);
    QCOMPARE(rot.state(), ICommunication::UnconnectedState);
    QCOMPARE(rot.error(), error);
    // The transport let go of the connection, so the peer sees it close.
    peer.finish();
    // And it connects again on request.
    ScriptedPeer second;
    second.start(8, {withCrc("01 03 02 00 09")});
    param->port = second.port();
    QVERIFY(rot.connectDevice());
    QCOMPARE(rot.read(1, 0, 1, dest), 1);
    QCOMPARE(dest[0], uint16_t(9));
    rot.disconnectDevice();
}

void TestRotScripted::transportConnectionError()
{
    ModbusROT rot;
    auto *param = static_cast<ROTCPConnectParam *>(rot.connectParam());
    param->ip = QStringLiteral("127.0.0.1");
    param->port = closedPort();
    QVERIFY(!rot.connectDevice());
    QCOMPARE(rot.state(), ICommunication::UnconnectedState);
    QCOMPARE(rot.error(), ICommunication::ConnectionError);
    uint16_t word = 0;
    QCOMPARE(rot.read(1, 0, 1, &word), -1);
    QCOMPARE(rot.state(), ICommunication::NoContextState);
    QCOMPARE(rot.error(), ICommunication::NoContextError);
}

void TestRotScripted::transportDropsStaleBytes_data()
{
    QTest::addColumn<QByteArray>("stale");

    // A device that answered twice: one whole reply is left over.
    QTest::newRow("one extra reply") << withCrc("01 03 02 00 07");
    // More than one read of the socket holds: every byte must go, not just the first read.
    QByteArray many;
    while (many.size() < 700)
        many += withCrc("01 03 02 00 07");
    QTest::newRow("700 bytes of extra replies") << many;
    QTest::newRow("700 bytes of noise") << QByteArray(700, char(0x5A));
}

// Bytes that arrived after a reply are still in the socket when the next request goes
// out; that request must get its own answer.
void TestRotScripted::transportDropsStaleBytes()
{
    QFETCH(QByteArray, stale);

    ScriptedPeer peer;
    // Sent in one write with the first reply, so they wait in the client's socket as
    // soon as that reply has been read.
    peer.start(8, {withCrc("01 03 02 00 05") + stale, withCrc("01 03 02 00 09")});
    ModbusROT rot;
    auto *param = static_cast<ROTCPConnectParam *>(rot.connectParam());
    param->ip = QStringLiteral("127.0.0.1");
    param->port = peer.port();
    param->timeout = 1000;
    param->retries = 0;
    QVERIFY(rot.connectDevice());
    uint16_t word = 0;
    QCOMPARE(rot.read(1, 0x0100, 1, &word), 1);
    QCOMPARE(word, uint16_t(5));
    QCOMPARE(rot.read(1, 0x0101, 1, &word), 1);
    QCOMPARE(word, uint16_t(9));
    QCOMPARE(rot.state(), ICommunication::ConnectedState);
    rot.disconnectDevice();
    QCOMPARE(peer.finish(), withCrc("01 03 01 00 00 01") + withCrc("01 03 01 01 00 01"));
}

QTEST_GUILESS_MAIN(TestRotScripted)
#include "tst_rotscripted.moc"
