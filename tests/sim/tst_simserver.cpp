/*
 * Runs the simulator inside the test process and drives it over real connections, with libmodbus
 * as an ordinary client and raw sockets where exact bytes or malformed data matter. A test starts
 * a TarvikSimulator, connects to the port it reports, and compares the replies with what
 * registers() and requests() show from inside. Faults are passed in the configuration or set while
 * it runs. The libmodbus calls block the test thread without running its event loop, so the tests
 * depend on the simulator answering independently of that thread.
 */
#include "sim/tarviksimulator.h"
#include "simtestsupport.h"
#include "tests/support/deviceregisters.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpSocket>
#include <QtTest>

#include <modbus.h>

#include <cerrno>
#include <memory>

namespace {

// Owns a libmodbus context through unique_ptr. Closing comes before freeing because modbus_close
// still uses the context.
struct ModbusDeleter
{
    void operator()(modbus_t *ctx) const
    {
        modbus_close(ctx);
        modbus_free(ctx);
    }
};
using Modbus = std::unique_ptr<modbus_t, ModbusDeleter>;

// The result is null when the context cannot be made or the connection fails, so callers check it
// before use. The id is the device addressed by later calls.
Modbus tcpClient(quint16 port, int id = 1, int timeoutMs = 1000)
{
    Modbus ctx(modbus_new_tcp("127.0.0.1", port));
    if (!ctx)
        return ctx;
    modbus_set_slave(ctx.get(), id);
    modbus_set_response_timeout(ctx.get(), 0, uint32_t(timeoutMs) * 1000);
    if (modbus_connect(ctx.get()) != 0)
        ctx.reset();
    return ctx;
}

// One Modbus TCP request as raw bytes; the reply PDU, or empty when none came in time.
QByteArray rawRequest(QTcpSocket &s, int unit, const QByteArray &pdu, int waitMs = 2000)
{
    // Shared by the calls of all tests, so that consecutive requests carry different transaction
    // ids.
    static int tid = 0;
    ++tid;
    QByteArray frame;
    frame.append(char(tid >> 8)).append(char(tid & 0xFF)).append(2, '\0');
    // The length field counts the unit id and the PDU: a 5 byte read request gives 6.
    frame.append(char((pdu.size() + 1) >> 8)).append(char((pdu.size() + 1) & 0xFF));
    frame.append(char(unit)).append(pdu);
    s.write(frame);
    s.waitForBytesWritten(1000);
    QByteArray reply;
    QElapsedTimer t;
    t.start();
    // One read may bring just part of the reply. The loop goes on until the 6 bytes before the
    // unit id and the number of bytes given by the length field are there, or the time is up.
    while (t.elapsed() < waitMs) {
        if (reply.size() >= 7 && reply.size() >= 6 + ((quint8(reply.at(4)) << 8)
                                                       | quint8(reply.at(5))))
            break;
        // The remaining time is passed on, so several partial reads together stay near waitMs. A
        // closed connection ends the wait early.
        if (!s.waitForReadyRead(int(waitMs - t.elapsed())))
            break;
        reply += s.readAll();
    }
    // Up to 7 bytes are at most a header without a PDU, which counts as no reply.
    if (reply.size() < 8)
        return QByteArray();
    return reply.mid(7);
}

// Failure gives -1, which no register can hold since values run from 0 to 65535. The reason is
// left in errno for the caller.
int readOne(modbus_t *ctx, int addr)
{
    uint16_t v = 0;
    if (modbus_read_registers(ctx, addr, 1, &v) != 1)
        return -1;
    return v;
}

} // namespace

class TestSimServer : public QObject
{
    Q_OBJECT

private slots:
    void readAndWriteFunctions();
    void exceptionsAtTheLimits_data();
    void exceptionsAtTheLimits();
    void severalIdsAndBroadcast();
    void motionOverTheNetwork();
    void requestLogShowsWhatWasSent();
    void faultSilentAfter();
    void faultExceptionAt();
    void faultDropAfter();
    void faultWritesThatDoNotTake();
    void faultDelay();
    void garbageClientIsDroppedOthersServed();
    void manyClientsAtOnce();
    void rtuOnPtyWithBadCrcFault();
    void busyPortIsReported();
};

void TestSimServer::readAndWriteFunctions()
{
    TarvikSimulator sim;
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    QVERIFY(sim.tcpPort() != 0);
    Modbus c = tcpClient(sim.tcpPort());
    QVERIFY(c);

    uint16_t model[16] = {};
    QCOMPARE(modbus_read_registers(c.get(), Dev::ProductModel, 16, model), 16);
    QCOMPARE(model[0], uint16_t(('T' << 8) | 'V'));

    QCOMPARE(modbus_write_register(c.get(), Dev::SpdWindow, 0x1234), 1);
    QCOMPARE(readOne(c.get(), Dev::SpdWindow), 0x1234);
    // Looks at the register inside the simulator, so that a write and a read that are wrong in the
    // same way do not go unnoticed.
    QCOMPARE(sim.registers(1, Dev::SpdWindow, 1).value(0), quint16(0x1234));

    const uint16_t words[3] = {7, 8, 9};
    QCOMPARE(modbus_write_registers(c.get(), 2304, 3, words), 3);
    uint16_t back[3] = {};
    QCOMPARE(modbus_read_registers(c.get(), 2304, 3, back), 3);
    QCOMPARE(back[2], uint16_t(9));

    // Function 23: the write happens before the read, as one request.
    const uint16_t on = 1;
    uint16_t live[36] = {};
    QCOMPARE(modbus_write_and_read_registers(c.get(), Dev::DriveEnable, 1, &on,
                                             Dev::LiveBlockFirst, 36, live), 36);
    // Ready in the reply shows that the enable sent in the same request had already taken effect.
    QVERIFY(live[Dev::StatusBits - Dev::LiveBlockFirst] & Dev::StatusReady);
    QCOMPARE(live[0], uint16_t(1)); // parameters changed by the writes above
    QCOMPARE(modbus_write_register(c.get(), Dev::SaveParameters, 1), 1);
    // Saving clears the mark that the earlier writes had set.
    QCOMPARE(readOne(c.get(), Dev::ParamsChanged), 0);
}

void TestSimServer::exceptionsAtTheLimits_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    // 0x0BFF is 3071, the last register. Reading two words from there reaches 3072 and gives
    // exception 2 in the next row.
    QTest::newRow("read last register") << simHex("03 0BFF 0001") << simHex("03 02 0000");
    QTest::newRow("read past the end") << simHex("03 0BFF 0002") << simHex("83 02");
    QTest::newRow("read 126") << simHex("03 0100 007E") << simHex("83 03");
    QTest::newRow("read 0") << simHex("03 0100 0000") << simHex("83 03");
    QTest::newRow("write at 3072") << simHex("06 0C00 0001") << simHex("86 02");
    // 0x0402 is 1026, an alarm code that the device reports itself, so a client cannot write it.
    QTest::newRow("write live value") << simHex("06 0402 0001") << simHex("86 02");
    // 6 leading bytes and 240 data bytes make 246, within the 253 a PDU may have. The full 248
    // data bytes would make 254 and exceed it.
    QTest::newRow("write 124 words") << simHex("10 0100 007C F8") + QByteArray(240, '\0')
                                     << simHex("90 03");
    QTest::newRow("write count mismatch") << simHex("10 0100 0002 02 0001") << simHex("90 03");
    // The same arithmetic with the longer head of function 23: 10 + 236 = 246.
    QTest::newRow("write-read 122 words") << simHex("17 0400 0001 0100 007A F4")
                                                 + QByteArray(236, '\0')
                                          << simHex("97 03");
    QTest::newRow("write-read past the end") << simHex("17 0BFF 0002 0100 0001 02 0000")
                                             << simHex("97 02");
    QTest::newRow("input registers") << simHex("04 0000 0001") << simHex("84 01");
    QTest::newRow("coils") << simHex("01 0000 0008") << simHex("81 01");
    QTest::newRow("truncated read") << simHex("03 01") << simHex("83 03");
}

void TestSimServer::exceptionsAtTheLimits()
{
    QFETCH(QByteArray, request);
    TarvikSimulator sim;
    QVERIFY(sim.start());
    QTcpSocket s;
    s.connectToHost("127.0.0.1", sim.tcpPort());
    QVERIFY(s.waitForConnected(3000));
    QTEST(rawRequest(s, 1, request), "reply");
    // The connection stays usable after an exception.
    QCOMPARE(rawRequest(s, 1, simHex("03 0A00 0001")), simHex("03 02 0001"));
}

void TestSimServer::severalIdsAndBroadcast()
{
    SimConfig config;
    config.firstId = 2;
    config.lastId = 4;
    TarvikSimulator sim(config);
    QVERIFY(sim.start());
    QTcpSocket s;
    s.connectToHost("127.0.0.1", sim.tcpPort());
    QVERIFY(s.waitForConnected(3000));
    // Each device has its own registers and reports its own id.
    QCOMPARE(rawRequest(s, 3, simHex("03 0A00 0001")), simHex("03 02 0003"));
    // A single write is answered by an echo of the request.
    QCOMPARE(rawRequest(s, 2, simHex("06 0525 0011")), simHex("06 0525 0011"));
    QCOMPARE(rawRequest(s, 2, simHex("03 0525 0001")), simHex("03 02 0011"));
    // Device 3 must not show the 0x11 just written to device 2.
    QVERIFY(rawRequest(s, 3, simHex("03 0525 0001")) != simHex("03 02 0011"));
    // A device that is not on the bus stays silent.
    QVERIFY(rawRequest(s, 5, simHex("03 0A00 0001"), 300).isEmpty());
    // A broadcast write reaches every device and gets no answer.
    QVERIFY(rawRequest(s, 0, simHex("10 0525 0002 04 0022 0033"), 300).isEmpty());
    // With no reply to a broadcast, the registers are inspected directly; the wait above has given
    // the write time to arrive.
    for (int id = 2; id <= 4; ++id)
        QCOMPARE(sim.registers(id, Dev::SpdWindow, 2), (QVector<quint16>{0x22, 0x33}));
    QCOMPARE(rawRequest(s, 4, simHex("03 0525 0002")), simHex("03 04 0022 0033"));
}

void TestSimServer::motionOverTheNetwork()
{
    TarvikSimulator sim;
    QVERIFY(sim.start());
    Modbus c = tcpClient(sim.tcpPort());
    QVERIFY(c);
    QCOMPARE(modbus_write_register(c.get(), Dev::DriveEnable, 1), 1);
    // Word 2 is the target 600 in user units, checked again at the end of the test.
    const uint16_t block[8] = {0, 0, 600, 100, 80, 1000, 1000, 1};
    QCOMPARE(modbus_write_registers(c.get(), Dev::MotionMode, 8, block), 8);
    uint16_t live[36] = {};
    bool reached = false;
    // Up to 200 polls with 50 ms pauses give the move at least 10 s. A failed read ends the test
    // at once.
    for (int i = 0; i < 200 && !reached; ++i) {
        QTest::qWait(50);
        QCOMPARE(modbus_read_registers(c.get(), Dev::LiveBlockFirst, 36, live), 36);
        reached = live[Dev::StatusBits - Dev::LiveBlockFirst] & Dev::StatusPosReached;
    }
    QVERIFY(reached);
    QCOMPARE(live[Dev::ActUserPosition + 1 - Dev::LiveBlockFirst], uint16_t(600));
    // The motor position is 100 times the user position: 600 becomes 60000, which still fits into
    // the low word.
    QCOMPARE(live[Dev::ActMotorPosition + 1 - Dev::LiveBlockFirst], uint16_t(60000));
}

void TestSimServer::requestLogShowsWhatWasSent()
{
    TarvikSimulator sim;
    QVERIFY(sim.start());
    Modbus c = tcpClient(sim.tcpPort());
    QVERIFY(c);
    const uint16_t values[2] = {5, 6};
    uint16_t out[4];
    // libmodbus takes the write range first and the read range second.
    QCOMPARE(modbus_write_and_read_registers(c.get(), 2304, 2, values, 2304, 4, out), 4);
    const QList<QJsonObject> log = sim.requests();
    QCOMPARE(log.size(), 1);
    const QJsonObject r = log.first();
    QCOMPARE(r.value("function").toInt(), 23);
    QCOMPARE(r.value("id").toInt(), 1);
    QCOMPARE(r.value("address").toInt(), 2304);
    // Address and count describe the write half of function 23; the read half has fields of its
    // own.
    QCOMPARE(r.value("count").toInt(), 2);
    QCOMPARE(r.value("values").toArray(), (QJsonArray{5, 6}));
    QCOMPARE(r.value("read_address").toInt(), 2304);
    QCOMPARE(r.value("read_count").toInt(), 4);
    QCOMPARE(r.value("transport").toString(), QString("tcp"));
    QVERIFY(!r.value("time").toString().isEmpty());
}

void TestSimServer::faultSilentAfter()
{
    TarvikSimulator sim;
    QVERIFY(sim.start());
    SimFault f;
    // Two requests are answered on this connection, here a read and a write, and the third gets no
    // reply.
    QVERIFY(SimFault::parse("silent-after=2", &f, nullptr));
    sim.addFault(f);
    Modbus c = tcpClient(sim.tcpPort(), 1, 300);
    QVERIFY(c);
    QCOMPARE(readOne(c.get(), Dev::SlaveId), 1);
    QCOMPARE(modbus_write_register(c.get(), Dev::SpdWindow, 99), 1);
    QCOMPARE(modbus_write_register(c.get(), Dev::SpdWindow, 77), -1);
    QCOMPARE(errno, ETIMEDOUT);
    // The silent request must leave the register at 99 while still appearing in the log as the
    // third entry.
    QCOMPARE(sim.registers(1, Dev::SpdWindow, 1).value(0), quint16(99)); // not executed
    QCOMPARE(sim.requests().size(), 3); // but received
    sim.clearFaults();
    Modbus again = tcpClient(sim.tcpPort());
    // Reading 99 and not 77 confirms that the ignored write was not carried out later either.
    QCOMPARE(readOne(again.get(), Dev::SpdWindow), 99);
}

void TestSimServer::faultExceptionAt()
{
    SimConfig config;
    // The fault is parsed straight into a new list element. Its address is used during this call
    // only, since adding another element may move it.
    QVERIFY(SimFault::parse("exception-at=1045", &config.faults.emplace_back(), nullptr));
    TarvikSimulator sim(config);
    QVERIFY(sim.start());
    Modbus c = tcpClient(sim.tcpPort());
    QVERIFY(c);
    uint16_t live[36];
    // One faulty register inside the range makes the whole block read fail. No code was given, so
    // the default 4 applies, which libmodbus reports as EMBXSFAIL.
    QCOMPARE(modbus_read_registers(c.get(), Dev::LiveBlockFirst, 36, live), -1);
    QCOMPARE(errno, int(EMBXSFAIL));
    QCOMPARE(readOne(c.get(), Dev::SlaveId), 1);
    // A range starting right behind 1045 is not affected.
    QCOMPARE(modbus_read_registers(c.get(), 1046, 2, live), 2);

    SimFault code6;
    QVERIFY(SimFault::parse("exception-at=2561:6", &code6, nullptr));
    // setFaults replaces the list, so the fault at 1045 is gone and the block read below works
    // again.
    sim.setFaults({code6});
    QCOMPARE(modbus_write_register(c.get(), 2561, 3), -1);
    QCOMPARE(errno, int(EMBXSBUSY));
    QCOMPARE(modbus_read_registers(c.get(), Dev::LiveBlockFirst, 36, live), 36);
}

// keep-at answers a write and keeps the word; refuse-write-at refuses writes touching
// its register and lets reads pass. Neighbours of the register are written normally.
void TestSimServer::faultWritesThatDoNotTake()
{
    SimConfig config;
    QVERIFY(SimFault::parse("keep-at=1290", &config.faults.emplace_back(), nullptr));
    QVERIFY(SimFault::parse("refuse-write-at=0x0516:3", &config.faults.emplace_back(),
                            nullptr));
    TarvikSimulator sim(config);
    QVERIFY(sim.start());
    Modbus c = tcpClient(sim.tcpPort());
    QVERIFY(c);
    const int before = readOne(c.get(), 1290);
    // The middle value differs from the current one, so an unchanged register can only mean that
    // the write was not taken.
    const uint16_t block[3] = {7, uint16_t(before + 1), 9}; // 1289, 1290, 1291
    QCOMPARE(modbus_write_registers(c.get(), 1289, 3, block), 3);
    QCOMPARE(readOne(c.get(), 1289), 7);
    QCOMPARE(readOne(c.get(), 1290), before);
    QCOMPARE(readOne(c.get(), 1291), 9);
    // The kept register also answers a single write with success.
    QCOMPARE(modbus_write_register(c.get(), 1290, before + 2), 1);
    QCOMPARE(readOne(c.get(), 1290), before);

    const int encoder = readOne(c.get(), 0x0516);
    QVERIFY(encoder >= 0);
    // Picks a value other than the current one, so that the comparison afterwards can tell whether
    // the write got through.
    QCOMPARE(modbus_write_register(c.get(), 0x0516, encoder == 1 ? 2 : 1), -1);
    // Code 3 from the fault text arrives as an illegal data value.
    QCOMPARE(errno, int(EMBXILVAL));
    QCOMPARE(readOne(c.get(), 0x0516), encoder);
    // 0x0515 lies right next to the refused register and accepts its write.
    QCOMPARE(modbus_write_register(c.get(), 0x0515, 5), 1);
}

void TestSimServer::faultDropAfter()
{
    TarvikSimulator sim;
    QVERIFY(sim.start());
    SimFault f;
    QVERIFY(SimFault::parse("drop-after=2", &f, nullptr));
    sim.setFaults({f});
    QTcpSocket s;
    s.connectToHost("127.0.0.1", sim.tcpPort());
    QVERIFY(s.waitForConnected(3000));
    QCOMPARE(rawRequest(s, 1, simHex("03 0A00 0001")), simHex("03 02 0001"));
    QCOMPARE(rawRequest(s, 1, simHex("03 0A00 0001")), simHex("03 02 0001"));
    // The close may already have been noticed while the last reply was read. waitForDisconnected
    // fails on an unconnected socket, so the state is checked first.
    if (s.state() != QAbstractSocket::UnconnectedState)
        QVERIFY(s.waitForDisconnected(3000));
    // A new connection is served again, with its own count.
    Modbus c = tcpClient(sim.tcpPort());
    QVERIFY(c);
    QCOMPARE(readOne(c.get(), Dev::SlaveId), 1);
}

void TestSimServer::faultDelay()
{
    TarvikSimulator sim;
    QVERIFY(sim.start());
    SimFault f;
    QVERIFY(SimFault::parse("delay=400", &f, nullptr));
    sim.setFaults({f});
    // A client that gives up after 100 ms sees a timeout, as the reply is held back for 400 ms.
    Modbus impatient = tcpClient(sim.tcpPort(), 1, 100);
    QVERIFY(impatient);
    QCOMPARE(readOne(impatient.get(), Dev::SlaveId), -1);
    QCOMPARE(errno, ETIMEDOUT);
    Modbus patient = tcpClient(sim.tcpPort(), 1, 3000);
    QElapsedTimer t;
    t.start();
    QCOMPARE(readOne(patient.get(), Dev::SlaveId), 1);
    // The limit lies 50 ms below the configured delay to leave room for timer inaccuracy.
    QVERIFY(t.elapsed() >= 350);
}

void TestSimServer::garbageClientIsDroppedOthersServed()
{
    TarvikSimulator sim;
    QVERIFY(sim.start());
    Modbus good = tcpClient(sim.tcpPort());
    QVERIFY(good);

    QTcpSocket garbage;
    garbage.connectToHost("127.0.0.1", sim.tcpPort());
    QVERIFY(garbage.waitForConnected(3000));
    // The third and fourth bytes should be a zero protocol id, so this text cannot be a Modbus
    // frame and the connection is closed.
    garbage.write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(garbage.waitForDisconnected(3000));

    QTcpSocket stalled; // half a header, then nothing
    stalled.connectToHost("127.0.0.1", sim.tcpPort());
    QVERIFY(stalled.waitForConnected(3000));
    // 5 of the 7 header bytes are not yet wrong, just incomplete. This client stays connected and
    // must not hold up the others.
    stalled.write(simHex("0001 0000 00"));
    stalled.waitForBytesWritten(1000);

    QTcpSocket oversized; // a length field far above any request
    oversized.connectToHost("127.0.0.1", sim.tcpPort());
    QVERIFY(oversized.waitForConnected(3000));
    oversized.write(simHex("0001 0000 FFFF 01 03 0000 0001"));
    QVERIFY(oversized.waitForDisconnected(3000));

    QTcpSocket random;
    random.connectToHost("127.0.0.1", sim.tcpPort());
    QVERIFY(random.waitForConnected(3000));
    QByteArray noise;
    // The formula gives the same bytes in each run, so a failure can be repeated.
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 37 + 11) & 0xFF));
    random.write(noise);
    random.waitForBytesWritten(1000);

    // The client connected before the disturbance must still get its answers, and on the
    // connection it already had.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(readOne(good.get(), Dev::SlaveId), 1);
    QVERIFY(sim.isRunning());
}

void TestSimServer::manyClientsAtOnce()
{
    TarvikSimulator sim;
    QVERIFY(sim.start());
    std::vector<Modbus> clients;
    for (int i = 0; i < 6; ++i) {
        clients.push_back(tcpClient(sim.tcpPort()));
        QVERIFY(clients.back());
    }
    for (int round = 0; round < 10; ++round)
        for (size_t i = 0; i < clients.size(); ++i) {
            // Each client writes a register of its own, so the clients do not overwrite one
            // another: in round 3 client 4 writes 34 to 2308.
            const int addr = 2304 + int(i);
            QCOMPARE(modbus_write_register(clients[i].get(), addr, round * 10 + int(i)), 1);
            // The next client in the ring reads the value back, which shows that the connections
            // share one set of registers and that a write is visible once it has been answered.
            QCOMPARE(readOne(clients[(i + 1) % clients.size()].get(), addr),
                     round * 10 + int(i));
        }
}

void TestSimServer::rtuOnPtyWithBadCrcFault()
{
    // Declared before the simulator and the client, so it is destroyed after both have let go of
    // its two ends.
    SimPtyPair pty;
    QVERIFY(pty.start());
    SimConfig config;
    // -1 turns the TCP side off; the list of listeners below then holds the serial line alone.
    config.tcpPort = -1;
    config.rtuDevice = pty.a();
    config.baudRate = 19200;
    config.parity = 'E';
    QVERIFY(SimFault::parse("bad-crc-every=3", &config.faults.emplace_back(), nullptr));
    TarvikSimulator sim(config);
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    QCOMPARE(sim.listening(), QStringList{"rtu " + pty.a()});

    Modbus c(modbus_new_rtu(pty.b().toLocal8Bit().constData(), 19200, 'E', 8, 1));
    QVERIFY(c);
    modbus_set_slave(c.get(), 1);
    modbus_set_response_timeout(c.get(), 1, 0);
    QCOMPARE(modbus_connect(c.get()), 0);
    // The device reports the line settings it was started with.
    QCOMPARE(readOne(c.get(), Dev::BaudRate), 3);  // 19200
    QCOMPARE(readOne(c.get(), Dev::DataFormat), 3); // even parity, 1 stop bit
    uint16_t v = 0;
    // The third reply on the line, after the two reads above, so this is the one with the damaged
    // CRC.
    QCOMPARE(modbus_read_registers(c.get(), Dev::SlaveId, 1, &v), -1);
    QCOMPARE(errno, int(EMBBADCRC));
    // Clears what may be left of the bad reply, so that it is not taken for the start of the next
    // one.
    modbus_flush(c.get());
    QCOMPARE(modbus_write_register(c.get(), Dev::SpdWindow, 42), 1);
    QCOMPARE(readOne(c.get(), Dev::SpdWindow), 42);
    QCOMPARE(modbus_read_registers(c.get(), Dev::SlaveId, 1, &v), -1); // 6th reply
    sim.clearFaults();
    modbus_flush(c.get());
    // These are replies 7 to 11. Number 9 would have been damaged if the fault were still in
    // force.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(readOne(c.get(), Dev::SlaveId), 1);
    QCOMPARE(sim.requests().last().value("transport").toString(), QString("rtu"));
}

void TestSimServer::busyPortIsReported()
{
    TarvikSimulator first;
    QVERIFY(first.start());
    SimConfig config;
    // The first simulator holds this port for the whole test, so the second cannot open it.
    config.tcpPort = first.tcpPort();
    TarvikSimulator second(config);
    QString error;
    QVERIFY(!second.start(&error));
    QVERIFY(!error.isEmpty());
    // After a failed start the simulator must not count as running.
    QVERIFY(!second.isRunning());
}

// Creates a QCoreApplication without a GUI, as the sockets and QTest::qWait use Qt's event
// handling.
QTEST_GUILESS_MAIN(TestSimServer)
#include "tst_simserver.moc"
