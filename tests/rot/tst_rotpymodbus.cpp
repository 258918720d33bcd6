// The RTU-over-TCP client and transport against an independent Modbus server that
// serves RTU units over TCP (a Python implementation, started per test case run).
#include "comm/private/modbusrot.h"
#include "comm/private/modbusrotcontext.h"
#include "comm/private/rtuframing.h"

#include <modbus.h>

#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <memory>

#ifndef ROT_SERVER_SCRIPT
#error "ROT_SERVER_SCRIPT must name the server script"
#endif

namespace {

// The server is expected to serve addresses 0 to 3071; limitsOfTheImage fails if the script's size
// differs.
constexpr int ImageRegisters = 3072;

using Ctx = std::unique_ptr<ModbusRotContext>;

} // namespace

// One server process serves all tests, while m_ctx is a new connection for each test and each data
// row. Values written by one test may still be there for the next, so the tests use separate
// address blocks: 0x0100, 0x0200, 0x0300 and 0x0400.
class TestRotPymodbus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void singleWriteReadsBack();
    void multipleWriteReadsBack();
    void writeAndReadInOneRequest();
    void limitsOfTheImage_data();
    void limitsOfTheImage();
    void transportRoundTrip();
    void transportExceptionClosesIt();
    void unservedDeviceTimesOut();

private:
    QProcess m_server;
    int m_port = 0;
    Ctx m_ctx;
};

// Starts the server and learns its port from the first line it prints, "PORT " followed by the
// number. A failed check here makes Qt Test skip the tests.
void TestRotPymodbus::initTestCase()
{
    m_server.setProgram(QStringLiteral("/usr/bin/python3"));
    m_server.setArguments({QStringLiteral(ROT_SERVER_SCRIPT)});
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start();
    QVERIFY2(m_server.waitForStarted(10000), qPrintable(m_server.errorString()));
    QByteArray line;
    // Waits up to 150 times 100 ms. readLine() may return part of a line, so the pieces are joined
    // until the newline arrives; canReadLine() catches a line that is already buffered when no new
    // data comes.
    for (int i = 0; i < 150 && !line.endsWith('\n'); ++i) {
        if (m_server.waitForReadyRead(100) || m_server.canReadLine())
            line += m_server.readLine();
        if (m_server.state() != QProcess::Running)
            break;
    }
    // The server's error output goes into the message, so a script that died at startup shows why.
    QVERIFY2(line.startsWith("PORT "),
             qPrintable(QString::fromLocal8Bit(line + m_server.readAllStandardError())));
    m_port = line.mid(5).trimmed().toInt();
    QVERIFY(m_port > 0);
}

void TestRotPymodbus::cleanupTestCase()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.closeWriteChannel(); // the server ends when its input closes
    // A server that does not end by itself within five seconds is killed, and the second wait
    // collects the process.
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

void TestRotPymodbus::init()
{
    m_ctx = ModbusRotContext::create("127.0.0.1", m_port);
    QVERIFY(m_ctx);
    QCOMPARE(m_ctx->connect(), 0);
    QCOMPARE(m_ctx->setSlave(1), 0);
    QCOMPARE(m_ctx->setResponseTimeout(2, 0), 0);
}

void TestRotPymodbus::cleanup()
{
    m_ctx.reset();
}

void TestRotPymodbus::singleWriteReadsBack()
{
    QCOMPARE(m_ctx->writeRegister(0x0100, 0xBEEF), 1);
    QCOMPARE(m_ctx->writeRegister(0x0101, 0x0042), 1);
    uint16_t words[2] = {};
    QCOMPARE(m_ctx->readRegisters(0x0100, 2, words), 2);
    QCOMPARE(words[0], uint16_t(0xBEEF));
    QCOMPARE(words[1], uint16_t(0x0042));
}

// Writes the largest block one request may carry and reads with the largest read. Each value
// differs from its neighbours by 7, so a shifted or swapped word shows up.
void TestRotPymodbus::multipleWriteReadsBack()
{
    uint16_t values[RtuFraming::MaxWriteCount];
    for (int i = 0; i < RtuFraming::MaxWriteCount; ++i)
        values[i] = uint16_t(0x1000 + 7 * i);
    QCOMPARE(m_ctx->writeRegisters(0x0200, RtuFraming::MaxWriteCount, values),
             RtuFraming::MaxWriteCount);
    uint16_t words[RtuFraming::MaxReadCount] = {};
    QCOMPARE(m_ctx->readRegisters(0x0200, RtuFraming::MaxReadCount, words),
             RtuFraming::MaxReadCount);
    for (int i = 0; i < RtuFraming::MaxWriteCount; ++i)
        QCOMPARE(words[i], values[i]);
}

// Reads one register more on each side than it writes: 0x0300 to 0x0304 around 0x0301 to 0x0303.
// The zeros at both ends show that the write did not spill over, which holds while no other test
// writes there.
void TestRotPymodbus::writeAndReadInOneRequest()
{
    const uint16_t values[3] = {11, 22, 33};
    uint16_t words[5] = {};
    // The write happens before the read, so the read sees the new values.
    QCOMPARE(m_ctx->writeAndReadRegisters(0x0301, 3, values, 0x0300, 5, words),
             5);
    QCOMPARE(words[0], uint16_t(0));
    QCOMPARE(words[1], uint16_t(11));
    QCOMPARE(words[2], uint16_t(22));
    QCOMPARE(words[3], uint16_t(33));
    QCOMPARE(words[4], uint16_t(0));
}

void TestRotPymodbus::limitsOfTheImage_data()
{
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("expectedErrno");
    QTest::newRow("last register") << ImageRegisters - 1 << 1 << 1 << 0;
    QTest::newRow("one past the end") << ImageRegisters << 1 << -1 << int(EMBXILADD);
    // Starts at 3062, so 11 registers reach 3072, one past the last.
    QTest::newRow("running over the end") << ImageRegisters - 10 << 11 << -1 << int(EMBXILADD);
}

void TestRotPymodbus::limitsOfTheImage()
{
    QFETCH(int, addr);
    QFETCH(int, count);
    QFETCH(int, result);
    QFETCH(int, expectedErrno);
    uint16_t words[16] = {};
    errno = 0;
    QCOMPARE(m_ctx->readRegisters(addr, count, words), result);
    if (result < 0)
        QCOMPARE(errno, expectedErrno);
    // An exception is a complete reply: the connection stays usable.
    QCOMPARE(m_ctx->readRegisters(0, 1, words), 1);
    errno = 0;
    // Writes to the last address of the row's range, 3062 + 10 = 3072 in the third row, so the
    // write fails exactly where the read did.
    QCOMPARE(m_ctx->writeRegister(addr + count - 1, 5), result < 0 ? -1 : 1);
    if (result < 0)
        QCOMPARE(errno, expectedErrno);
}

void TestRotPymodbus::transportRoundTrip()
{
    ModbusROT rot;
    auto *param = static_cast<ROTCPConnectParam *>(rot.connectParam());
    param->ip = QStringLiteral("127.0.0.1");
    param->port = m_port;
    QVERIFY(rot.connectDevice());
    QVERIFY(rot.connectDevice()); // already connected: nothing to do
    QCOMPARE(rot.write(1, 0x0400, 0x7777), 1);
    const unsigned short values[4] = {1, 2, 3, 4};
    QCOMPARE(rot.write(1, 0x0401, 4, values), 4);
    unsigned short words[5] = {};
    QCOMPARE(rot.read(1, 0x0400, 5, words), 5);
    QCOMPARE(words[0], uint16_t(0x7777));
    QCOMPARE(words[4], uint16_t(4));
    const unsigned short more[2] = {0xAAAA, 0xBBBB};
    unsigned short back[3] = {};
    // back[0] is the 1 stored at 0x0401 by the earlier write; the other two were written by this
    // same request.
    QCOMPARE(rot.writeAndRead(1, 0x0402, 2, more, 0x0401, 3, back), 3);
    QCOMPARE(back[0], uint16_t(1));
    QCOMPARE(back[1], uint16_t(0xAAAA));
    QCOMPARE(back[2], uint16_t(0xBBBB));
    QCOMPARE(rot.state(), ICommunication::ConnectedState);
    rot.disconnectDevice();
    QCOMPARE(rot.state(), ICommunication::UnconnectedState);
}

// The transport treats an exception differently from the context: limitsOfTheImage goes on using
// its connection, whereas here the read leaves the transport unconnected with ReadError.
// Connecting again clears the error.
void TestRotPymodbus::transportExceptionClosesIt()
{
    ModbusROT rot;
    auto *param = static_cast<ROTCPConnectParam *>(rot.connectParam());
    param->ip = QStringLiteral("127.0.0.1");
    param->port = m_port;
    QVERIFY(rot.connectDevice());
    unsigned short words[2] = {};
    QCOMPARE(rot.read(1, ImageRegisters, 2, words), -1);
    QCOMPARE(rot.state(), ICommunication::UnconnectedState);
    QCOMPARE(rot.error(), ICommunication::ReadError);
    QVERIFY(rot.connectDevice());
    QCOMPARE(rot.error(), ICommunication::NoError);
    QCOMPARE(rot.read(1, 0, 2, words), 2);
}

// The test counts on the server staying silent for unit 2. The timeout of 300000 microseconds
// replaces the two seconds from init(), which keeps the wait short.
void TestRotPymodbus::unservedDeviceTimesOut()
{
    QCOMPARE(m_ctx->setSlave(2), 0);
    QCOMPARE(m_ctx->setResponseTimeout(0, 300000), 0);
    uint16_t word = 0;
    errno = 0;
    QCOMPARE(m_ctx->readRegisters(0, 1, &word), -1);
    QCOMPARE(errno, ETIMEDOUT);
}

// Gives the tests a QCoreApplication without a GUI, in which QProcess can run.
QTEST_GUILESS_MAIN(TestRotPymodbus)
#include "tst_rotpymodbus.moc"
