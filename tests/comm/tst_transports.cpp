/*
 * Runs the Modbus TCP and RTU transports against servers on the loopback address and on a pty
 * pair, and checks results, states and errors after success and failure. A test sets the connect
 * parameters, connects, issues requests and then compares both what the transport returned and
 * what the server stored or logged. The results follow one scheme: a register count on success, 0
 * for a broadcast, -1 for a failure. A failed request also closes the connection, so a test has to
 * connect again before it can go on. A last test repeats the main operations against pymodbus,
 * which shares no code with the transport.
 */
#include "comm/private/modbusrtu.h"
#include "comm/private/modbustcp.h"
#include "tests/support/freeport.h"
#include "tests/support/ptypair.h"
#include "tests/support/pymodbusserver.h"
#include "tests/support/testmodbusserver.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

namespace {

// Returns a transport that is set up but not connected, so that a test can still change the server
// first. The timeout is the response time in milliseconds.
std::unique_ptr<ModbusTCP> tcpTo(int port, int timeout = 1000)
{
    auto t = std::make_unique<ModbusTCP>();
    auto *p = static_cast<TCPConnectParam *>(t->connectParam());
    p->ip = QStringLiteral("127.0.0.1");
    p->port = port;
    p->timeout = timeout;
    return t;
}

// Runs one operation of the named kind; returns the transport's result.
int runOp(ICommunication &t, const QString &op, int id, int addr, unsigned short *dest)
{
    // Two words are written or read back, so dest needs room for at least two registers.
    const unsigned short words[2] = {0x1111, 0x2222};
    if (op == QLatin1String("read"))
        return t.read(id, addr, 2, dest);
    if (op == QLatin1String("write"))
        return t.write(id, addr, 0x1234);
    if (op == QLatin1String("writeMultiple"))
        return t.write(id, addr, 2, words);
    // Any name not matched above ends here. The same address is written and read back in one
    // request.
    return t.writeAndRead(id, addr, 2, words, addr, 2, dest);
}

} // namespace

// The tests share no state: servers, lines and transports are locals, so a connection closed by
// one failure cannot affect the next test.
class TestTransports : public QObject
{
    Q_OBJECT

private slots:
    void tcpRoundTrip();
    void tcpConnectTwice();
    void tcpBroadcast();
    void tcpFailedRequest_data();
    void tcpFailedRequest();
    void tcpResponseTimeoutFromParameters();
    void tcpConnectFailures_data();
    void tcpConnectFailures();
    void noContext();
    void argumentsOutsideTheProtocol_data();
    void argumentsOutsideTheProtocol();
    void rtuOverPty();
    void rtuParameters_data();
    void rtuParameters();
    void independentServer();
};

// Sends each kind of request once and checks it from both ends: values in the server's registers
// for writes, dest for reads, and the log for what really went over the line.
void TestTransports::tcpRoundTrip()
{
    TestModbusServer server;
    QVERIFY(server.startTcp());
    auto t = tcpTo(server.port());
    QVERIFY(t->connectDevice());
    QCOMPARE(t->state(), ICommunication::ConnectedState);
    QCOMPARE(t->error(), ICommunication::NoError);

    server.setRegister(0x100, 0xBEEF);
    server.setRegister(0x101, 7);
    // 125 is the most registers one read can return, and the last read below fills the whole
    // array.
    unsigned short dest[125] = {};
    QCOMPARE(t->read(1, 0x100, 2, dest), 2);
    QCOMPARE(dest[0], 0xBEEF);
    QCOMPARE(dest[1], 7);

    QCOMPARE(t->write(1, 0x110, 0x12345), 1); // only the low 16 bits travel
    QCOMPARE(server.registerValue(0x110), 0x2345);

    const unsigned short words[3] = {1, 2, 0xFFFF};
    QCOMPARE(t->write(1, 0x120, 3, words), 3);
    QCOMPARE(server.registerValue(0x122), 0xFFFF);

    const unsigned short more[2] = {9, 8};
    // Writes two registers at 0x130 and reads four from 0x120, so dest starts with the 1, 2,
    // 0xFFFF written just before.
    QCOMPARE(t->writeAndRead(1, 0x130, 2, more, 0x120, 4, dest), 4);
    QCOMPARE(dest[0], 1);
    QCOMPARE(dest[2], 0xFFFF);
    QCOMPARE(server.registerValue(0x131), 8);

    // The whole 125-register maximum in one request.
    QCOMPARE(t->read(1, 0, 125, dest), 125);

    const auto log = server.requests();
    // Five calls give five requests; a write-and-read that was split into a separate write and
    // read would make it six.
    QCOMPARE(log.size(), 5);
    QCOMPARE(log[0].function, 0x03);
    QCOMPARE(log[1].function, 0x06);
    QCOMPARE(log[2].function, 0x10);
    QCOMPARE(log[3].function, 0x17);
    // For function 0x17 addr is the address written and readAddr the one read; different values
    // here expose swapped arguments.
    QCOMPARE(log[3].addr, 0x130);
    QCOMPARE(log[3].readAddr, 0x120);
    QCOMPARE(log[3].values, (QVector<int>{9, 8}));
    t->disconnectDevice();
    QCOMPARE(t->state(), ICommunication::UnconnectedState);
}

void TestTransports::tcpConnectTwice()
{
    TestModbusServer server;
    QVERIFY(server.startTcp());
    auto t = tcpTo(server.port());
    QVERIFY(t->connectDevice());
    server.stop(); // a second connect must not need the server
    // Success with the server gone shows that a connected transport keeps its connection and does
    // not dial again.
    QVERIFY(t->connectDevice());
    QCOMPARE(t->state(), ICommunication::ConnectedState);
}

// Id 0 addresses every device and none replies, so a request counts as done once it is sent: the
// result is 0, and neither state nor error changes.
void TestTransports::tcpBroadcast()
{
    TestModbusServer server;
    QVERIFY(server.startTcp());
    server.setSilent(true); // nobody answers a broadcast
    auto t = tcpTo(server.port(), 2000);
    QVERIFY(t->connectDevice());
    unsigned short dest[4];
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(t->read(0, 0x100, 2, dest), 0);
    QCOMPARE(t->write(0, 272, 1), 0);
    // Two broadcasts wait 100 ms each, far less than the 2 s response timeout.
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(t->state(), ICommunication::ConnectedState);
    QCOMPARE(t->error(), ICommunication::NoError);
    // With no reply to wait for, the calls can return before the server has logged the requests,
    // hence the polling compare.
    QTRY_COMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().at(1).slave, 0);
}

// The error tells which operation failed; both forms of write share WriteError.
void TestTransports::tcpFailedRequest_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("error");
    QTest::newRow("read") << "read" << int(ICommunication::ReadError);
    QTest::newRow("write") << "write" << int(ICommunication::WriteError);
    QTest::newRow("write multiple") << "writeMultiple" << int(ICommunication::WriteError);
    QTest::newRow("write and read") << "writeAndRead" << int(ICommunication::ReadAndWriteError);
}

// Follows one operation through the whole failure cycle: no answer, closed connection, refused
// request, new connect, success.
void TestTransports::tcpFailedRequest()
{
    QFETCH(QString, op);
    QFETCH(int, error);
    TestModbusServer server;
    QVERIFY(server.startTcp());
    auto t = tcpTo(server.port(), 200);
    QVERIFY(t->connectDevice());
    // Silenced only after the connect, so that the request fails and not the connection.
    server.setSilent(true);
    unsigned short dest[4];
    QCOMPARE(runOp(*t, op, 1, 0x100, dest), -1);
    // Two states follow each other: Unconnected right after the failure, then NoContext once a
    // request is tried without a new connect.
    QCOMPARE(t->state(), ICommunication::UnconnectedState);
    QCOMPARE(int(t->error()), error);
    // The transport closed itself: the next request has no context.
    QCOMPARE(runOp(*t, op, 1, 0x100, dest), -1);
    QCOMPARE(t->state(), ICommunication::NoContextState);
    QCOMPARE(t->error(), ICommunication::NoContextError);
    // And a new connect works again and resets the error.
    server.setSilent(false);
    QVERIFY(t->connectDevice());
    QCOMPARE(t->error(), ICommunication::NoError);
    QVERIFY(runOp(*t, op, 1, 0x100, dest) > 0);
}

void TestTransports::tcpResponseTimeoutFromParameters()
{
    TestModbusServer server;
    QVERIFY(server.startTcp());
    server.setSilent(true);
    auto t = tcpTo(server.port(), 1500);
    QVERIFY(t->connectDevice());
    unsigned short dest[2];
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(t->read(1, 0, 1, dest), -1);
    // Whole seconds plus microseconds: 1500 ms must not be cut to 1 s or to 500 ms.
    QVERIFY2(clock.elapsed() >= 1400, qPrintable(QString::number(clock.elapsed())));
}

void TestTransports::tcpConnectFailures_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("error");
    QTest::newRow("closed port") << "127.0.0.1" << true << int(ICommunication::UnconnectedState)
                                 << int(ICommunication::ConnectionError);
    QTest::newRow("empty address") << "" << false << int(ICommunication::NoContextState)
                                   << int(ICommunication::NoContextError);
    QTest::newRow("16 characters") << "127.000.000.0001" << false
                                   << int(ICommunication::NoContextState)
                                   << int(ICommunication::NoContextError);
    // 15 characters are taken; glibc then refuses the leading zeros at connect time.
    QTest::newRow("15 characters") << "127.000.000.001" << true
                                   << int(ICommunication::UnconnectedState)
                                   << int(ICommunication::ConnectionError);
}

void TestTransports::tcpConnectFailures()
{
    QFETCH(QString, ip);
    QFETCH(bool, closedPort);
    QFETCH(int, state);
    QFETCH(int, error);
    ModbusTCP t;
    auto *p = static_cast<TCPConnectParam *>(t.connectParam());
    p->ip = ip;
    // A port that was just found free has no listener, so the connect is refused at once. 502 is
    // not reached in the rows that use it, since their address is already refused.
    p->port = closedPort ? freeTcpPort() : 502;
    QVERIFY(!t.connectDevice());
    QCOMPARE(int(t.state()), state);
    QCOMPARE(int(t.error()), error);
}

// All four operations on a transport that was never connected must return -1. Disconnecting is
// allowed even then and leaves UnconnectedState.
void TestTransports::noContext()
{
    ModbusTCP t;
    unsigned short dest[2];
    const unsigned short words[1] = {1};
    QCOMPARE(t.read(1, 0, 1, dest), -1);
    QCOMPARE(t.state(), ICommunication::NoContextState);
    QCOMPARE(t.error(), ICommunication::NoContextError);
    QCOMPARE(t.write(1, 0, 1), -1);
    QCOMPARE(t.write(1, 0, 1, words), -1);
    QCOMPARE(t.writeAndRead(1, 0, 1, words, 0, 1, dest), -1);
    QCOMPARE(t.error(), ICommunication::NoContextError);
    t.disconnectDevice();
    QCOMPARE(t.state(), ICommunication::UnconnectedState);
}

// Each row lies just outside a limit, or far outside it: 125 registers for a read, 123 for a
// multiple write, 121 written and 125 read for the combined request, addresses 0 to 65535, ids 0
// to 255. A range must also end inside the address space: 65535 with a count of 2 would need
// register 65536. A single write ignores num, and only writeAndRead uses readNum.
void TestTransports::argumentsOutsideTheProtocol_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("readNum");
    QTest::newRow("negative count") << "read" << 1 << 0 << -1 << 0;
    QTest::newRow("zero count") << "read" << 1 << 0 << 0 << 0;
    QTest::newRow("126 registers") << "read" << 1 << 0 << 126 << 0;
    QTest::newRow("huge count") << "read" << 1 << 0 << 100000 << 0;
    QTest::newRow("negative address") << "read" << 1 << -5 << 1 << 0;
    QTest::newRow("address past 65535") << "write" << 1 << 65536 << 1 << 0;
    QTest::newRow("range past 65535") << "read" << 1 << 65535 << 2 << 0;
    QTest::newRow("negative id") << "write" << -1 << 0 << 1 << 0;
    QTest::newRow("id 256") << "read" << 256 << 0 << 1 << 0;
    QTest::newRow("124 values") << "writeMultiple" << 1 << 0 << 124 << 0;
    QTest::newRow("122 values") << "writeAndRead" << 1 << 0 << 122 << 1;
    QTest::newRow("126 read back") << "writeAndRead" << 1 << 0 << 1 << 126;
    QTest::newRow("negative read back") << "writeAndRead" << 1 << 0 << 1 << -1;
}

// Bad arguments must be refused before anything is sent: -1 as the result, dest untouched and no
// request at the server.
void TestTransports::argumentsOutsideTheProtocol()
{
    QFETCH(QString, op);
    QFETCH(int, id);
    QFETCH(int, addr);
    QFETCH(int, num);
    QFETCH(int, readNum);
    TestModbusServer server;
    QVERIFY(server.startTcp());
    auto t = tcpTo(server.port(), 300);
    QVERIFY(t->connectDevice());
    // Guard words around the destination catch any write outside it.
    QVector<unsigned short> buffer(300, 0xA5A5);
    // 200 words cover the largest count passed to a write, 124, so the source array is long enough
    // even if a check were missing.
    QVector<unsigned short> words(200, 1);
    int r = 0;
    if (op == QLatin1String("read"))
        r = t->read(id, addr, num, buffer.data() + 10);
    else if (op == QLatin1String("write"))
        r = t->write(id, addr, 1);
    else if (op == QLatin1String("writeMultiple"))
        r = t->write(id, addr, num, words.constData());
    else
        r = t->writeAndRead(id, addr, num, words.constData(), addr, readNum, buffer.data() + 10);
    QCOMPARE(r, -1);
    QVERIFY(buffer.count(0xA5A5) == buffer.size());
    // Gives a request sent by mistake time to arrive; without the wait the empty log could be read
    // too early and prove nothing.
    QTest::qWait(50);
    QVERIFY(server.requests().isEmpty());
}

// The pty pair stands in for a serial cable: the transport opens one end and the server, as device
// 1, the other.
void TestTransports::rtuOverPty()
{
    PtyPair line;
    QVERIFY(line.start());
    TestModbusServer server;
    QVERIFY(server.startRtu(line.endB(), 1));
    ModbusRTU t;
    static_cast<RTUConnectParam *>(t.connectParam())->portName = line.endA();
    QVERIFY(t.connectDevice());
    QCOMPARE(t.communicationType(), ICommunication::ModbusRTUType);

    server.setRegister(0x400, 42);
    unsigned short dest[125] = {};
    QCOMPARE(t.read(1, 0x400, 1, dest), 1);
    QCOMPARE(dest[0], 42);
    QCOMPARE(t.write(1, 0x100, 1), 1);
    QCOMPARE(server.registerValue(0x100), 1);
    const unsigned short words[2] = {0x3FC0, 0};
    // The registers read are the ones written by the same request. Modbus does the write first, so
    // the new values come back.
    QCOMPARE(t.writeAndRead(1, 0x500, 2, words, 0x500, 2, dest), 2);
    QCOMPARE(dest[0], 0x3FC0);

    // A broadcast write reaches the device but has no answer.
    QCOMPARE(t.write(0, 0x101, 5), 0);
    // A broadcast gives no sign of having been carried out, so the register is polled until the
    // value shows up.
    QTRY_COMPARE(server.registerValue(0x101), 5);
    QCOMPARE(t.state(), ICommunication::ConnectedState);

    // Another device id on the line: nobody answers within the fixed 1 s.
    QElapsedTimer clock;
    clock.start();
    // The server is device 1 and stays silent for id 2. The bound of 900 ms below leaves a margin
    // under the one second.
    QCOMPARE(t.read(2, 0x400, 1, dest), -1);
    QVERIFY(clock.elapsed() >= 900);
    QCOMPARE(t.state(), ICommunication::UnconnectedState);
    QCOMPARE(t.error(), ICommunication::ReadError);
}

// /dev/null exists, so the baud and parity rows fail through their own value and not through a
// missing path; all three NoContext rows stop before a port is opened. The last row has valid
// settings and fails on opening.
void TestTransports::rtuParameters_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QChar>("parity");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("error");
    const int noContext = ICommunication::NoContextState;
    const int noContextError = ICommunication::NoContextError;
    QTest::newRow("empty port") << "" << 115200 << QChar('N') << noContext << noContextError;
    QTest::newRow("baud 0") << "/dev/null" << 0 << QChar('N') << noContext << noContextError;
    QTest::newRow("parity X") << "/dev/null" << 9600 << QChar('X') << noContext
                              << noContextError;
    QTest::newRow("no such port") << "/nonexistent/ttyTarvik" << 9600 << QChar('E')
                                  << int(ICommunication::UnconnectedState)
                                  << int(ICommunication::ConnectionError);
}

void TestTransports::rtuParameters()
{
    QFETCH(QString, port);
    QFETCH(int, baud);
    QFETCH(QChar, parity);
    QFETCH(int, state);
    QFETCH(int, error);
    ModbusRTU t;
    auto *p = static_cast<RTUConnectParam *>(t.connectParam());
    p->portName = port;
    p->baudRate = baud;
    p->parity = parity;
    QVERIFY(!t.connectDevice());
    QCOMPARE(int(t.state()), state);
    QCOMPARE(int(t.error()), error);
}

// Checks the transport against another implementation, so an error made alike in the transport and
// in the test server would still show.
void TestTransports::independentServer()
{
    // A missing package fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    if (!PyModbusServer::available())
        QFAIL("python3-pymodbus is not installed (scripts/deps.sh installs it)");
    PyModbusServer server;
    QVERIFY(server.start(PyModbusServer::Tcp, 1));
    auto t = tcpTo(server.port(), 2000);
    QVERIFY(t->connectDevice());

    const unsigned short words[3] = {0xFE0C, 0xFFFF, 0xFFFF};
    QCOMPARE(t->write(1, 0x600, 3, words), 3);
    QCOMPARE(t->write(1, 0x603, 65531), 1);
    unsigned short dest[125] = {};
    // Reads across both writes: 0x600 to 0x602 came from the multiple write, 0x603 from the single
    // one.
    QCOMPARE(t->read(1, 0x600, 4, dest), 4);
    QCOMPARE(dest[0], 0xFE0C);
    QCOMPARE(dest[3], 65531);
    const unsigned short more[1] = {0x4142};
    QCOMPARE(t->writeAndRead(1, 0xB00, 1, more, 0x600, 2, dest), 2);
    QCOMPARE(dest[1], 0xFFFF);
    // The combined request returned only what it read at 0x600, so its write to 0xB00 needs a read
    // of its own.
    QCOMPARE(t->read(1, 0xB00, 1, dest), 1);
    QCOMPARE(dest[0], 0x4142);

    // The server's exception for registers past its end fails the request.
    QCOMPARE(t->read(1, 3071, 2, dest), -1);
    QCOMPARE(t->error(), ICommunication::ReadError);
    QCOMPARE(t->state(), ICommunication::UnconnectedState);
}

QTEST_GUILESS_MAIN(TestTransports)
#include "tst_transports.moc"
