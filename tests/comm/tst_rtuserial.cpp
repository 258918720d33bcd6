#include "comm/communicationinterface.h"
#include "comm/failurecause.h"
#include "comm/idatamodel.h"
#include "comm/private/modbusrtu.h"
#include "comm/private/rtuserialcontext.h"
#include "tests/support/faultyline.h"
#include "tests/support/lineemulator.h"
#include "tests/support/pymodbusserver.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The serial RTU transport on a line that echoes, changes the echo or flips bits,
// against the independent pymodbus device. The line is a relay between two pty pairs;
// the tests only need its two port paths, so another line can stand in for it.
namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Read 4 registers at 0x0100 from device 1 and the answer when they hold
// 0x1000..0x1003 (CRCs computed outside the code under test).
const char *const ReadRequest = "01 03 01 00 00 04 45 f5";
const char *const ReadAnswer = "01 03 08 10 00 10 01 10 02 10 03 43 4a";

struct SerialBench
{
    FaultyLine line;
    PyModbusServer device;

    bool start()
    {
        if (!PyModbusServer::available())
            return false;
        return line.start() && device.startSerial(line.devicePort(), 115200, 1);
    }

    std::unique_ptr<ModbusRTU> client(RTUConnectParam::Echo echo, int retries = 0)
    {
        auto t = std::make_unique<ModbusRTU>();
        auto *p = static_cast<RTUConnectParam *>(t->connectParam());
        p->portName = line.clientPort();
        p->echo = echo;
        p->retries = retries;
        return t;
    }
};

const unsigned short Words[4] = {0x1000, 0x1001, 0x1002, 0x1003};
// The same words as the device's preset (decimal, from 0x0100).
const char *const WordsPreset = "256=4096,4097,4098,4099";

// One adapter with a device behind it: the relay of pty pairs at 115200 or the emulated
// line at its baud rate, echoing or not.
struct Adapter
{
    FaultyLine relay;
    LineEmulator emulated;
    PyModbusServer device;
    QString port;

    bool start(bool emulate, int baud, bool echo)
    {
        if (!PyModbusServer::available())
            return false;
        QString devicePort;
        if (emulate) {
            QStringList options{QStringLiteral("--baud"), QString::number(baud)};
            if (echo)
                options << QStringLiteral("--echo");
            if (!emulated.start(options))
                return false;
            port = emulated.masterPath();
            devicePort = emulated.devicePath();
        } else {
            if (!relay.start())
                return false;
            relay.setEcho(echo);
            port = relay.clientPort();
            devicePort = relay.devicePort();
        }
        return device.startSerial(devicePort, baud, 1, QString::fromLatin1(WordsPreset));
    }
};

class Image : public IDataModel
{
public:
    int modelType() const override { return 0; }
    void setRegisters(int, int, const unsigned short *) override {}
};

} // namespace

class TestRtuSerial : public QObject
{
    Q_OBJECT

private slots:
    void frameGap_data();
    void frameGap();
    void echoSettings_data();
    void echoSettings();
    void echoThatDiffers_data();
    void echoThatDiffers();
    void bitErrors_data();
    void bitErrors();
    void trafficShowsTheLine();
    void lateReply();
    void echoLearnedAgainOnReconnect_data();
    void echoLearnedAgainOnReconnect();
};

void TestRtuSerial::frameGap_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QChar>("parity");
    QTest::addColumn<int>("gapUs");
    // 3.5 characters of 10 or 11 bits, or the floor that covers a USB adapter's
    // 16 ms batches.
    QTest::newRow("1200 8N1") << 1200 << QChar('N') << 29169;
    QTest::newRow("1200 8E1") << 1200 << QChar('E') << 32084;
    QTest::newRow("9600 8N1: floor") << 9600 << QChar('N') << 20000;
    QTest::newRow("115200 8N1: floor") << 115200 << QChar('N') << 20000;
}

void TestRtuSerial::frameGap()
{
    QFETCH(int, baud);
    QFETCH(QChar, parity);
    QFETCH(int, gapUs);
    QCOMPARE(RtuSerialContext::frameGapUs(baud, parity.toLatin1(), 8, 1), int64_t(gapUs));
}

void TestRtuSerial::echoSettings_data()
{
    QTest::addColumn<bool>("echoingLine");
    QTest::addColumn<int>("echo");
    QTest::addColumn<int>("failure"); // NoCause: every request works
    QTest::newRow("plain line, auto") << false << int(RTUConnectParam::EchoAuto)
                                      << int(FailureCause::NoCause);
    QTest::newRow("plain line, off") << false << int(RTUConnectParam::EchoOff)
                                     << int(FailureCause::NoCause);
    QTest::newRow("plain line, remove") << false << int(RTUConnectParam::EchoRemove)
                                        << int(FailureCause::EchoMissing);
    QTest::newRow("echoing line, auto") << true << int(RTUConnectParam::EchoAuto)
                                        << int(FailureCause::NoCause);
    QTest::newRow("echoing line, remove") << true << int(RTUConnectParam::EchoRemove)
                                          << int(FailureCause::NoCause);
    QTest::newRow("echoing line, off") << true << int(RTUConnectParam::EchoOff)
                                       << int(FailureCause::EchoPresent);
}

void TestRtuSerial::echoSettings()
{
    QFETCH(bool, echoingLine);
    QFETCH(int, echo);
    QFETCH(int, failure);
    SerialBench bench;
    QVERIFY2(bench.start(), "socat and python3-pymodbus with serial support are needed");
    bench.line.setEcho(echoingLine);
    auto t = bench.client(RTUConnectParam::Echo(echo));
    QVERIFY(t->connectDevice());
    unsigned short dest[8] = {};

    if (failure != FailureCause::NoCause) {
        QCOMPARE(t->read(1, 0x0100, 4, dest), -1);
        QCOMPARE(int(t->failureCause().kind), failure);
        QCOMPARE(t->state(), ICommunication::UnconnectedState);
        // The cause names the echo, not the CRC.
        QVERIFY2(t->failureCause().text().contains(QLatin1String("echo")),
                 qPrintable(t->failureCause().text()));
        return;
    }
    int notices = 0;
    QCOMPARE(t->write(1, 0x0100, 4, Words), 4);
    notices += t->takeNotices();
    QCOMPARE(t->read(1, 0x0100, 4, dest), 4);
    notices += t->takeNotices();
    QCOMPARE(QVector<quint16>(dest, dest + 4), (QVector<quint16>{0x1000, 0x1001, 0x1002, 0x1003}));
    // Every byte the line delivered is visible, the echo too.
    const QByteArray reply = echoingLine ? hex(ReadRequest) + hex(ReadAnswer) : hex(ReadAnswer);
    QCOMPARE(t->lastReply().toHex(' '), reply.toHex(' '));
    // A single write's reply is its request: the echo must not pass for it.
    QCOMPARE(t->write(1, 0x0102, 0x2222), 1);
    notices += t->takeNotices();
    const unsigned short more[1] = {0x3333};
    QCOMPARE(t->writeAndRead(1, 0x0103, 1, more, 0x0102, 2, dest), 2);
    notices += t->takeNotices();
    QCOMPARE(dest[0], 0x2222);
    QCOMPARE(dest[1], 0x3333);
    QCOMPARE(t->state(), ICommunication::ConnectedState);
    // Auto tells once that it removes an echo; the other settings never do.
    const bool told = echoingLine && echo == RTUConnectParam::EchoAuto;
    QCOMPARE(notices, told ? int(ICommunication::EchoRemovedNotice) : 0);
}

void TestRtuSerial::echoThatDiffers_data()
{
    QTest::addColumn<int>("echo");
    QTest::newRow("auto") << int(RTUConnectParam::EchoAuto);
    QTest::newRow("remove") << int(RTUConnectParam::EchoRemove);
}

// A copy of the request that comes back changed: another sender on the bus, or noise.
void TestRtuSerial::echoThatDiffers()
{
    QFETCH(int, echo);
    SerialBench bench;
    QVERIFY2(bench.start(), "socat and python3-pymodbus with serial support are needed");
    bench.line.setEcho(true);
    auto t = bench.client(RTUConnectParam::Echo(echo));
    QVERIFY(t->connectDevice());
    unsigned short dest[8] = {};
    QCOMPARE(t->read(1, 0x0100, 4, dest), 4);
    bench.line.setEchoCorrupted(true);
    QCOMPARE(t->read(1, 0x0100, 4, dest), -1);
    QCOMPARE(t->failureCause().kind, FailureCause::EchoMismatch);
    QVERIFY2(t->failureCause().text().contains(QLatin1String("collision or noise")),
             qPrintable(t->failureCause().text()));
    // The damage is repeatable, so a retry on a line that recovered succeeds.
    bench.line.setEchoCorrupted(false);
    QVERIFY(t->connectDevice());
    QCOMPARE(t->read(1, 0x0100, 4, dest), 4);
}

void TestRtuSerial::bitErrors_data()
{
    QTest::addColumn<bool>("echoingLine");
    QTest::addColumn<int>("retries");
    QTest::newRow("plain line") << false << 0;
    QTest::newRow("echoing line") << true << 0;
    QTest::newRow("plain line, three retries") << false << 3;
}

// Bit errors on the device's replies (fixed seed): a value read is always the device's
// value, and a failure names damage, never silence, since the device always answered.
void TestRtuSerial::bitErrors()
{
    QFETCH(bool, echoingLine);
    QFETCH(int, retries);
    SerialBench bench;
    QVERIFY2(bench.start(), "socat and python3-pymodbus with serial support are needed");
    bench.line.setEcho(echoingLine);
    auto t = bench.client(RTUConnectParam::EchoAuto, retries);
    QVERIFY(t->connectDevice());
    unsigned short values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<unsigned short>(0xA500 + 17 * i);
    QCOMPARE(t->write(1, 0x0200, 16, values), 16);

    bench.line.setBitErrors(15, 20261214);
    int failures = 0;
    int garbled = 0;
    for (int round = 0; round < 120; ++round) {
        if (t->state() != ICommunication::ConnectedState)
            QVERIFY(t->connectDevice());
        unsigned short dest[16] = {};
        if (t->read(1, 0x0200, 16, dest) == 16) {
            QCOMPARE(QVector<quint16>(dest, dest + 16), QVector<quint16>(values, values + 16));
            continue;
        }
        ++failures;
        const FailureCause cause = t->failureCause();
        QVERIFY2(cause.kind == FailureCause::Garbled || cause.kind == FailureCause::BadCrc,
                 qPrintable(QStringLiteral("round %1: %2 (%3 bytes: %4)")
                                .arg(round)
                                .arg(cause.text())
                                .arg(t->lastReply().size())
                                .arg(QString::fromLatin1(t->lastReply().toHex(' ')))));
        QVERIFY(!t->lastReply().isEmpty());
        garbled += cause.kind == FailureCause::Garbled;
    }
    qInfo("%d of 120 reads failed (%d garbled, %d bad CRC), %d bytes corrupted", failures,
          garbled, failures - garbled, bench.line.corruptedBytes());
    QVERIFY(bench.line.corruptedBytes() > 0);
    if (retries == 0)
        QVERIFY(failures > 0);
}

// What the traffic view and the window get: the reply bytes as the line delivered
// them, a failure's bytes too, and the echo notice once.
void TestRtuSerial::trafficShowsTheLine()
{
    SerialBench bench;
    QVERIFY2(bench.start(), "socat and python3-pymodbus with serial support are needed");
    bench.line.setEcho(true);
    auto *t = bench.client(RTUConnectParam::EchoAuto).release();
    CommunicationInterface iface(t, nullptr);
    iface.setDataModel(new Image);
    iface.setTrafficEnabled(true);
    QSignalSpy records(&iface, &CommunicationInterface::trafficRecorded);
    QSignalSpy notices(&iface, &CommunicationInterface::noticeOccurred);
    QVERIFY(iface.connectInterface());
    QVERIFY(iface.writeInterface(1, 0x0100, 4, Words));
    QVERIFY(iface.readInterface(1, 0x0100, 4));
    QVERIFY(iface.readInterface(1, 0x0100, 4));
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.at(0).at(0).toString(),
             QStringLiteral("The adapter echoes what it sends; the echo is removed."));
    QCOMPARE(records.size(), 3);
    const TrafficRecord read = records.at(2).at(0).value<TrafficRecord>();
    QCOMPARE(read.reply.toHex(' '), (hex(ReadRequest) + hex(ReadAnswer)).toHex(' '));

    // Damage on the line: the record keeps the bytes that came and the cause.
    bench.line.setBitErrors(1000, 1);
    QVERIFY(!iface.readInterface(1, 0x0100, 4));
    const TrafficRecord bad = records.last().at(0).value<TrafficRecord>();
    QVERIFY(!bad.ok);
    QVERIFY(bad.reply.startsWith(hex(ReadRequest)));
    QVERIFY(bad.reply.size() > 8);
    QVERIFY(bad.cause.kind == FailureCause::BadCrc || bad.cause.kind == FailureCause::Garbled);
}

// A reply that comes just after the response time is reported as late, with its
// bytes, not as silence; the line is clean for the next request.
void TestRtuSerial::lateReply()
{
    SerialBench bench;
    QVERIFY2(bench.start(), "socat and python3-pymodbus with serial support are needed");
    auto t = bench.client(RTUConnectParam::EchoAuto);
    t->setResponseTimeoutOverride(400);
    QVERIFY(t->connectDevice());
    QCOMPARE(t->write(1, 0x0100, 4, Words), 4);
    bench.line.setReplyDelayMs(450);
    unsigned short dest[8] = {};
    QCOMPARE(t->read(1, 0x0100, 4, dest), -1);
    const FailureCause cause = t->failureCause();
    QCOMPARE(cause.kind, FailureCause::LateReply);
    QCOMPARE(cause.code, 13);
    QVERIFY2(cause.text().contains(QLatin1String("no answer within 400 ms; 13 byte(s) that "
                                                 "came later were discarded")),
             qPrintable(cause.text()));
    QCOMPARE(t->lastReply().toHex(' '), hex(ReadAnswer).toHex(' '));

    bench.line.setReplyDelayMs(0);
    QVERIFY(t->connectDevice());
    QCOMPARE(t->read(1, 0x0100, 4, dest), 4);
    QCOMPARE(dest[3], 0x1003);
}

void TestRtuSerial::echoLearnedAgainOnReconnect_data()
{
    QTest::addColumn<bool>("emulate");
    QTest::addColumn<int>("baud");
    QTest::addColumn<bool>("wholeTransport");

    QTest::newRow("pty relay, context opened again") << false << 115200 << false;
    QTest::newRow("pty relay, transport connected again") << false << 115200 << true;
    QTest::newRow("emulated line 9600, context opened again") << true << 9600 << false;
    QTest::newRow("emulated line 9600, transport connected again") << true << 9600 << true;
}

// One port name, first an adapter that echoes, then another one that does not (a USB
// adapter swapped under the same name). Auto has learned the echo on the first; on the
// second it must start from scratch, not wait for an echo that never comes.
void TestRtuSerial::echoLearnedAgainOnReconnect()
{
    QFETCH(bool, emulate);
    QFETCH(int, baud);
    QFETCH(bool, wholeTransport);

    Adapter echoing;
    Adapter plain;
    QVERIFY2(echoing.start(emulate, baud, true) && plain.start(emulate, baud, false),
             "socat, tarvik-line and python3-pymodbus with serial support are needed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("ttyUSB0"));
    QVERIFY(QFile::link(echoing.port, name));

    constexpr int TimeoutMs = 1000;
    std::unique_ptr<ModbusRTU> t;
    std::unique_ptr<RtuSerialContext> ctx;
    // One read through the port; its reply bytes as the line delivered them.
    auto readFour = [&](unsigned short *dest) -> int {
        if (wholeTransport)
            return t->read(1, 0x0100, 4, dest);
        return ctx->readRegisters(0x0100, 4, dest);
    };
    auto lastReply = [&]() -> QByteArray {
        if (wholeTransport)
            return t->lastReply();
        const uint8_t *bytes = nullptr;
        const int length = ctx->lastReply(&bytes);
        return QByteArray(reinterpret_cast<const char *>(bytes), length);
    };
    if (wholeTransport) {
        t = std::make_unique<ModbusRTU>();
        auto *p = static_cast<RTUConnectParam *>(t->connectParam());
        p->portName = name;
        p->baudRate = baud;
        p->echo = RTUConnectParam::EchoAuto;
        QVERIFY(t->connectDevice());
    } else {
        ctx = RtuSerialContext::create(QFile::encodeName(name).constData(), baud, 'N', 8, 1);
        QVERIFY(ctx);
        ctx->setEcho(RTUConnectParam::EchoAuto);
        QCOMPARE(ctx->setSlave(1), 0);
        QCOMPARE(ctx->setResponseTimeout(TimeoutMs / 1000, 0), 0);
        QCOMPARE(ctx->connect(), 0);
    }
    unsigned short dest[4] = {};
    QCOMPARE(readFour(dest), 4);
    QCOMPARE(QVector<quint16>(dest, dest + 4), QVector<quint16>(Words, Words + 4));
    QCOMPARE(lastReply().toHex(' '), (hex(ReadRequest) + hex(ReadAnswer)).toHex(' '));

    if (wholeTransport)
        t->disconnectDevice();
    else
        ctx->close();
    QVERIFY(QFile::remove(name));
    QVERIFY(QFile::link(plain.port, name));
    if (wholeTransport)
        QVERIFY(t->connectDevice());
    else
        QCOMPARE(ctx->connect(), 0);

    std::fill(dest, dest + 4, 0);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(readFour(dest), 4);
    QCOMPARE(QVector<quint16>(dest, dest + 4), QVector<quint16>(Words, Words + 4));
    QCOMPARE(lastReply().toHex(' '), hex(ReadAnswer).toHex(' '));
    // Answered as soon as the reply was whole, not after waiting out the timeout.
    QVERIFY2(clock.elapsed() < TimeoutMs / 2, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(TestRtuSerial)
#include "tst_rtuserial.moc"
