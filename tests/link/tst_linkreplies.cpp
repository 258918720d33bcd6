/*
 * Runs the Modbus clients against a pymodbus peer that answers late, twice or with a damaged CRC,
 * and checks what a read returns, which failure cause it names and whether the link stays up. Most
 * tests follow one path: start a Bench, take a client from it, connect, read. The bench must be
 * started before the client is made, because starting it settles the port or serial line that the
 * client is pointed at. The expected values follow one pattern, address plus 0x1000, so 0x0113
 * holds 0x1113, and a value alone shows which request a reply belongs to.
 */
#include "comm/communicationinterface.h"
#include "comm/failurecause.h"
#include "comm/idatamodel.h"
#include "comm/private/modbusrot.h"
#include "comm/private/modbusrtu.h"
#include "comm/private/modbustcp.h"
#include "linkpeer.h"
#include "tests/support/freeport.h"
#include "tests/support/ptypair.h"
#include "tests/support/testmodbusserver.h"

#include <QtTest>

#include <memory>

namespace {

// Keeps the delivered registers by address, so a test can look up what a read through
// CommunicationInterface brought in. An address that was never delivered reads as 0 through
// value(), which cannot be mistaken for an expected value such as 0x1101.
class Image : public IDataModel
{
public:
    int modelType() const override { return 0; }
    void setRegisters(int addr, int num, const unsigned short *values) override
    {
        // The first value belongs to addr itself: addr 0x0100 with num 2 fills 0x0100 and 0x0101.
        for (int i = 0; i < num; ++i)
            words[addr + i] = values[i];
    }
    QHash<int, unsigned short> words;
};

// The serial transport has a fixed response timeout; the tests need a short one.
class QuickRTU : public ModbusRTU
{
public:
    // Bench::client() replaces this with the test's own timeout before the client connects.
    int timeoutMs = 1000;

protected:
    int settingsTimeoutMs() const override { return timeoutMs; }
};

// Decides whether a missing peer fails the run or only skips it. The variable merely has to exist,
// so CI=0 counts as set too.
bool peerRequired()
{
    return qEnvironmentVariableIsSet("CI");
}

// The device and the client's view of it, over one of the three framings.
struct Bench
{
    // Declared before the peer and so destroyed after it: the serial line outlives the process
    // object that uses it.
    PtyPair line;
    LinkPeer peer;
    // Stays 0 in serial mode; otherwise start() sets it and client() reads it.
    int port = 0;

    // The peer gets one end of the link and client() the other: end B against end A of the serial
    // pair, or the same TCP port number. False means that the line or the peer did not start, and
    // the test should stop there.
    bool start(const QString &mode, const QStringList &options)
    {
        QString target;
        if (mode == QLatin1String("rtu")) {
            if (!line.start())
                return false;
            target = line.endB();
        } else {
            port = freeTcpPort();
            target = QString::number(port);
        }
        return peer.start(mode, target, options);
    }

    // Returns a configured but unconnected client that the caller owns. A mode other than "rtu" or
    // "tcp" gives RTU over TCP. Retries default to 0 so that a single bad or missing reply shows
    // up as a failure instead of being covered by a repeated request.
    std::unique_ptr<ICommunication> client(const QString &mode, int timeoutMs,
                                           int retries = 0)
    {
        std::unique_ptr<ICommunication> t;
        if (mode == QLatin1String("rtu")) {
            auto *rtu = new QuickRTU;
            rtu->timeoutMs = timeoutMs;
            // The parameters come back as the base type and the cast is unchecked, so each branch
            // must name the type that belongs to its own transport.
            static_cast<RTUConnectParam *>(rtu->connectParam())->portName = line.endA();
            t.reset(rtu);
        } else if (mode == QLatin1String("tcp")) {
            auto *tcp = new ModbusTCP;
            auto *p = static_cast<TCPConnectParam *>(tcp->connectParam());
            p->ip = QStringLiteral("127.0.0.1");
            p->port = port;
            p->timeout = timeoutMs;
            t.reset(tcp);
        } else {
            auto *rot = new ModbusROT;
            auto *p = static_cast<ROTCPConnectParam *>(rot->connectParam());
            p->ip = QStringLiteral("127.0.0.1");
            p->port = port;
            p->timeout = timeoutMs;
            t.reset(rot);
        }
        // Retries sit in the common parameter type, so one assignment serves all three transports.
        t->connectParam()->retries = retries;
        return t;
    }
};

void addModes()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("rtu on a serial line") << QStringLiteral("rtu");
    QTest::newRow("rtu over tcp") << QStringLiteral("rot");
    QTest::newRow("tcp") << QStringLiteral("tcp");
}

} // namespace

class TestLinkReplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lateReplyAfterReconnect_data();
    void lateReplyAfterReconnect();
    void extraReplyOnLiveLink_data();
    void extraReplyOnLiveLink();
    void causeTexts_data();
    void causeTexts();
    void refusedConnection();
    void rejectedTimeout();
    void callerErrorKeepsLink();
    void retriesRepeatSilence_data();
    void retriesRepeatSilence();
};

void TestLinkReplies::initTestCase()
{
    // A failure or skip here, in initTestCase, keeps every other test from running, including
    // those that need no peer.
    if (!LinkPeer::available()) {
        if (peerRequired())
            QFAIL("python3-pymodbus with serial support is required");
        QSKIP("python3-pymodbus is not installed");
    }
}

void TestLinkReplies::lateReplyAfterReconnect_data()
{
    addModes();
}

// A reply that comes after the request gave up waits on the line (or in the
// socket); the next request must get its own answer, not that one.
void TestLinkReplies::lateReplyAfterReconnect()
{
    QFETCH(QString, mode);
    Bench bench;
    // The reply is held back 600 ms against a client timeout of 200 ms, so the first read has
    // given up long before it arrives.
    QVERIFY(bench.start(mode, {QStringLiteral("--late"), QStringLiteral("0x0113:600")}));
    auto t = bench.client(mode, 200);
    QVERIFY(t->connectDevice());
    unsigned short value = 0;
    QCOMPARE(t->read(1, 0x0113, 1, &value), -1);
    QCOMPARE(t->failureCause().kind, FailureCause::Timeout);
    // Without this wait the second read could run before the stale reply exists, and the test
    // would prove nothing.
    QVERIFY(bench.peer.waitForLine(QStringLiteral("late-sent")));

    QVERIFY(t->connectDevice());
    // A different address makes a mix-up visible: the stale reply would give 0x1113. RTU replies
    // carry neither an address nor a transaction number, so a leftover one-register reply is
    // otherwise well formed.
    QCOMPARE(t->read(1, 0x0114, 1, &value), 1);
    QCOMPARE(value, 0x1114);
}

void TestLinkReplies::extraReplyOnLiveLink_data()
{
    addModes();
}

// A device that answers twice leaves a whole reply waiting on a link that stays up.
void TestLinkReplies::extraReplyOnLiveLink()
{
    QFETCH(QString, mode);
    Bench bench;
    QVERIFY(bench.start(mode, {QStringLiteral("--twice"), QStringLiteral("0x0113")}));
    auto t = bench.client(mode, 1000);
    QVERIFY(t->connectDevice());
    unsigned short value = 0;
    QCOMPARE(t->read(1, 0x0113, 1, &value), 1);
    QCOMPARE(value, 0x1113);
    // The second copy of the first reply may still be waiting here; taking it would yield 0x1113
    // instead of 0x1114.
    QCOMPARE(t->read(1, 0x0114, 1, &value), 1);
    QCOMPARE(value, 0x1114);
    QCOMPARE(t->state(), ICommunication::ConnectedState);
}

void TestLinkReplies::causeTexts_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The text quotes the 200 ms that causeTexts() gives its client, so the two must change
    // together.
    QTest::newRow("timeout") << "tcp" << QStringList{"--late", "0x0113:600"} << 0x0113
                             << int(FailureCause::Timeout)
                             << "Failed to read data. Device 1, function 03, address 0x0113: "
                                "no answer within 200 ms.";
    // Bad CRC is tried on the two RTU framings only, since Modbus TCP frames have no CRC field.
    QTest::newRow("bad CRC, serial") << "rtu" << QStringList{"--bad-crc", "0x0113"} << 0x0113
                                     << int(FailureCause::BadCrc)
                                     << "Failed to read data. Device 1, function 03, "
                                        "address 0x0113: bad CRC in the reply.";
    QTest::newRow("bad CRC, rtu over tcp") << "rot" << QStringList{"--bad-crc", "0x0113"}
                                           << 0x0113 << int(FailureCause::BadCrc)
                                           << "Failed to read data. Device 1, function 03, "
                                              "address 0x0113: bad CRC in the reply.";
    // The device serves 3072 registers; 3100 lies beyond them.
    QTest::newRow("exception 02") << "tcp" << QStringList{} << 3100
                                  << int(FailureCause::Exception)
                                  << "Failed to read data. Device 1, function 03, "
                                     "address 0x0C1C: exception 02 (illegal data address).";
}

void TestLinkReplies::causeTexts()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, options);
    QFETCH(int, addr);
    QFETCH(int, kind);
    QFETCH(QString, text);
    Bench bench;
    QVERIFY(bench.start(mode, options));
    auto t = bench.client(mode, 200);
    QVERIFY(t->connectDevice());
    unsigned short value = 0;
    QCOMPARE(t->read(1, addr, 1, &value), -1);
    QCOMPARE(t->error(), ICommunication::ReadError);
    // The kind is compared before the text, so a wrong classification is reported as such and not
    // as a wording difference.
    QCOMPARE(int(t->failureCause().kind), kind);
    QCOMPARE(t->failureCause().text(), text);
}

void TestLinkReplies::refusedConnection()
{
    // Nothing is started on this port, so the loopback connection is refused at once.
    const int port = freeTcpPort();
    ModbusTCP t;
    auto *p = static_cast<TCPConnectParam *>(t.connectParam());
    p->ip = QStringLiteral("127.0.0.1");
    p->port = port;
    QVERIFY(!t.connectDevice());
    QCOMPARE(t.error(), ICommunication::ConnectionError);
    QCOMPARE(t.failureCause().kind, FailureCause::SystemError);
    const QString text = t.failureCause().text();
    // Only the beginning is fixed; whatever follows the reason is left open.
    QVERIFY2(text.startsWith(QStringLiteral("Error occurred during connection. 127.0.0.1:%1: "
                                            "connection refused")
                                 .arg(port)),
             qPrintable(text));
}

// A timeout the protocol layer will not take must not leave another one in force.
void TestLinkReplies::rejectedTimeout()
{
    // A server is really listening, so the failed connection can only be put down to the timeout.
    TestModbusServer server;
    QVERIFY(server.startTcp());
    ModbusTCP t;
    auto *p = static_cast<TCPConnectParam *>(t.connectParam());
    p->ip = QStringLiteral("127.0.0.1");
    p->port = server.port();
    p->timeout = 0;
    QVERIFY(!t.connectDevice());
    QCOMPARE(t.state(), ICommunication::UnconnectedState);
    QCOMPARE(t.failureCause().kind, FailureCause::BadTimeout);
    QCOMPARE(t.failureCause().reasonText(),
             QStringLiteral("a response timeout of 0 ms is not accepted"));
}

// A request the protocol cannot carry is the caller's mistake, not the device's: it
// is refused before the wire, and the link stays up for the next one.
void TestLinkReplies::callerErrorKeepsLink()
{
    Bench bench;
    QVERIFY(bench.start(QStringLiteral("tcp"), {}));
    // release() keeps the temporary unique_ptr from deleting the client at the end of this
    // statement.
    auto *t = bench.client(QStringLiteral("tcp"), 1000).release();
    CommunicationInterface iface(t, nullptr);
    auto *image = new Image;
    iface.setDataModel(image);
    QVERIFY(t->connectDevice());
    // The spies are attached after connecting, so state changes from the connection itself are not
    // counted.
    QSignalSpy errors(&iface, &CommunicationInterface::errorOccurred);
    QSignalSpy states(&iface, &CommunicationInterface::stateChanged);
    // Modbus allows at most 125 registers in one read, so 126 is one too many.
    QVERIFY(!iface.readInterface(1, 0x0100, 126));
    // Two registers from 0xFFFF would need address 0x10000, which does not fit the 16-bit address
    // field.
    QVERIFY(!iface.readInterface(1, 0xFFFF, 2));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(states.count(), 0);
    QCOMPARE(t->state(), ICommunication::ConnectedState);
    QCOMPARE(t->failureCause().kind, FailureCause::BadArgument);
    // No reconnect comes first: the read succeeds only if the refused requests left the link
    // usable.
    QVERIFY(iface.readInterface(1, 0x0100, 2));
    QCOMPARE(image->words.value(0x0101), 0x1101);
}

void TestLinkReplies::retriesRepeatSilence_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("retries");
    QTest::addColumn<bool>("answered");
    QTest::newRow("serial, no retry") << "rtu" << 0 << false;
    QTest::newRow("serial, one retry") << "rtu" << 1 << true;
    QTest::newRow("rtu over tcp, no retry") << "rot" << 0 << false;
    QTest::newRow("rtu over tcp, one retry") << "rot" << 1 << true;
}

// The first read comes 300 ms late, after the 200 ms timeout; a repeated request
// gets an answer (the device's late one is the same answer).
void TestLinkReplies::retriesRepeatSilence()
{
    QFETCH(QString, mode);
    QFETCH(int, retries);
    QFETCH(bool, answered);
    Bench bench;
    // With one retry, the request is repeated at about 200 ms and may wait until about 400 ms, so
    // even the reply due at 300 ms falls inside the second window.
    QVERIFY(bench.start(mode, {"--late", "0x0113:300", "--late-once"}));
    auto t = bench.client(mode, 200, retries);
    QVERIFY(t->connectDevice());
    unsigned short value = 0;
    QCOMPARE(t->read(1, 0x0113, 1, &value), answered ? 1 : -1);
    if (answered) {
        QCOMPARE(value, 0x1113);
        QCOMPARE(t->state(), ICommunication::ConnectedState);
    } else {
        // The answer lands at the end of the serial transport's watch for late replies
        // (timeout plus 100 ms): silence, or a late reply seen and discarded, both name
        // what the wire did; never a value.
        const FailureCause::Kind kind = t->failureCause().kind;
        // For serial, 200 + 100 = 300 ms is just when the reply is due, so either cause can win;
        // RTU over TCP must report a timeout.
        QVERIFY2(kind == FailureCause::Timeout
                     || (mode == QLatin1String("rtu") && kind == FailureCause::LateReply),
                 qPrintable(t->failureCause().reasonText()));
        // Unlike a refused argument, a read that fails for lack of an answer takes the link down,
        // and the caller has to connect again.
        QCOMPARE(t->state(), ICommunication::UnconnectedState);
    }
}

// Provides a QCoreApplication without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestLinkReplies)
#include "tst_linkreplies.moc"
