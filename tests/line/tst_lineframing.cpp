// The serial transport's reply framing through the emulated line, as users' adapters
// deliver replies: in two pieces with a pause between them, with stale bytes in front
// (the tail of an earlier reply), with the rest of a reply the master stopped reading
// when it closed the port, with bit errors, and with an echoing adapter. The devices
// are the independent pymodbus server and tarvik-sim, each behind the line; the values
// are the test's own, written at a literal address and read back, and the line's own
// counts (stale bytes it put in front, bytes it kept over a close) are the oracle for
// the statistics.

#include "comm/icommunication.h"
#include "comm/linestatistics.h"
#include "comm/rtuconnectparam.h"
#include "comm/transportfactory.h"
#include "tests/support/lineemulator.h"
#include "tests/support/pymodbusserver.h"
#include "tests/support/simprocess.h"

#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

namespace {

enum class Peer { PyModbus, Sim };

// 43 words at 0x0200 (the multi-position program, writable on both devices): a reply of
// 91 bytes, 95 ms on the wire at 9600 baud.
constexpr int First = 0x0200;
constexpr int Count = 43;

QVector<quint16> pattern(int salt)
{
    QVector<quint16> words;
    for (int i = 0; i < Count; ++i)
        words << quint16(0x1100 + 37 * i + salt);
    return words;
}

// The line, the device behind it and a transport to it, with its statistics.
struct Line
{
    LineEmulator line;
    PyModbusServer pymodbus;
    SimProcess sim{QStringLiteral(TARVIK_SIM_PROGRAM)};
    std::unique_ptr<ICommunication> t;
    std::shared_ptr<LineStatistics> stats = std::make_shared<LineStatistics>();

    bool start(Peer peer, int baud, const QStringList &options,
               RTUConnectParam::Echo echo = RTUConnectParam::EchoAuto)
    {
        const QString rate = QString::number(baud);
        if (!line.start(QStringList{"--baud", rate} + options))
            return false;
        const bool device = peer == Peer::PyModbus
                                ? pymodbus.startSerial(line.devicePath(), baud, 1)
                                : sim.start({"--rtu", line.devicePath(), "--baud", rate});
        if (!device)
            return false;
        RTUConnectParam p;
        p.portName = line.masterPath();
        p.baudRate = baud;
        p.echo = echo;
        t = TransportFactory::create(ICommunication::ModbusRTUType, QVariant::fromValue(p));
        if (!t)
            return false;
        t->setLineStatistics(stats);
        t->setResponseTimeoutOverride(1000);
        return true;
    }

    // A read of the block; its words, or empty after a failure (the transport is
    // connected again for the next request).
    QVector<quint16> read()
    {
        if (t->state() != ICommunication::ConnectedState && !t->connectDevice())
            return {};
        unsigned short dest[Count] = {};
        if (t->read(1, First, Count, dest) != Count)
            return {};
        return QVector<quint16>(dest, dest + Count);
    }

    bool write(const QVector<quint16> &words)
    {
        if (t->state() != ICommunication::ConnectedState && !t->connectDevice())
            return false;
        return t->write(1, First, Count, words.constData()) == Count;
    }

    QString seen() const
    {
        const LineStatistics::Snapshot s = stats->snapshot();
        return QStringLiteral("requests %1 answered %2 silent %3 garbled %4 crc %5 late %6 "
                              "stale %7, last: %8")
            .arg(s.requests).arg(s.answered).arg(s.noAnswer).arg(s.garbled).arg(s.badCrc)
            .arg(s.lateReplies).arg(s.staleBytes).arg(t ? t->failureCause().text() : "");
    }
};

// A read request for the block from device 1, CRC computed outside the code under test.
const QByteArray ReadBlock = QByteArray::fromHex("01030200002b046d");

void addPeerRows(const char *name, const QStringList &options, int baud)
{
    for (Peer peer : {Peer::PyModbus, Peer::Sim}) {
        const char *who = peer == Peer::PyModbus ? "pymodbus" : "tarvik-sim";
        QTest::addRow("%s, %d, %s", who, baud, name) << peer << baud << options;
    }
}

} // namespace

Q_DECLARE_METATYPE(Peer)

class TestLineFraming : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pausedRepliesReadRight_data();
    void pausedRepliesReadRight();
    void staleBytesNeverFailARead_data();
    void staleBytesNeverFailARead();
    void replyStillOnTheWireAtReopen_data();
    void replyStillOnTheWireAtReopen();
    void bitErrorsNeverGiveAWrongValue_data();
    void bitErrorsNeverGiveAWrongValue();
    void echoStillRemoved_data();
    void echoStillRemoved();
};

void TestLineFraming::initTestCase()
{
    if (!PyModbusServer::available())
        QFAIL("python3-pymodbus is not installed");
}

void TestLineFraming::pausedRepliesReadRight_data()
{
    QTest::addColumn<Peer>("peer");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QStringList>("options");
    for (int baud : {9600, 115200}) {
        for (const char *ms : {"30", "120", "500"})
            addPeerRows(qPrintable(QStringLiteral("%1 ms after 3 bytes").arg(ms)),
                        {"--pause-ms", ms}, baud);
    }
    // The pause before the byte count is known, and inside the words.
    addPeerRows("120 ms after 2 bytes", {"--pause-ms", "120", "--pause-after", "2"}, 9600);
    addPeerRows("120 ms after 40 bytes", {"--pause-ms", "120", "--pause-after", "40"}, 9600);
}

// Every write and read comes back right, each reply in two pieces; the round trip
// counts the pause.
void TestLineFraming::pausedRepliesReadRight()
{
    QFETCH(Peer, peer);
    QFETCH(int, baud);
    QFETCH(QStringList, options);
    const int pauseMs = options.at(1).toInt();
    Line l;
    QVERIFY(l.start(peer, baud, options));
    QVERIFY(l.t->connectDevice());
    const QVector<quint16> words = pattern(baud / 100 + pauseMs);
    QVERIFY2(l.write(words), qPrintable(l.seen()));
    for (int i = 0; i < 3; ++i)
        QVERIFY2(l.read() == words, qPrintable(l.seen()));
    const LineStatistics::Snapshot s = l.stats->snapshot();
    QCOMPARE(s.answered, qint64(4));
    QCOMPARE(s.requests, qint64(4));
    QCOMPARE(s.staleBytes, qint64(0));
    QVERIFY2(s.medianUs >= qint64(pauseMs) * 1000, qPrintable(QString::number(s.medianUs)));
    QVERIFY2(s.maxUs < qint64(pauseMs + 400) * 1000, qPrintable(QString::number(s.maxUs)));
}

void TestLineFraming::staleBytesNeverFailARead_data()
{
    QTest::addColumn<Peer>("peer");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QStringList>("options");
    for (int baud : {9600, 115200}) {
        addPeerRows("3 stale bytes", {"--stale", "3"}, baud);
        addPeerRows("40 stale bytes", {"--stale", "40"}, baud);
    }
    addPeerRows("5 stale bytes, 120 ms pause", {"--stale", "5", "--pause-ms", "120"}, 9600);
}

// The tail of the device's previous reply in front of every reply: each request still
// gets its own reply, and the bytes passed over are exactly the ones the line added.
void TestLineFraming::staleBytesNeverFailARead()
{
    QFETCH(Peer, peer);
    QFETCH(int, baud);
    QFETCH(QStringList, options);
    Line l;
    QVERIFY(l.start(peer, baud, options));
    QVERIFY(l.t->connectDevice());
    const QVector<quint16> words = pattern(baud / 100 + 7);
    QVERIFY2(l.write(words), qPrintable(l.seen()));
    for (int i = 0; i < 4; ++i)
        QVERIFY2(l.read() == words, qPrintable(l.seen()));
    l.t->disconnectDevice();
    const QJsonObject wire = l.line.stop();
    const LineStatistics::Snapshot s = l.stats->snapshot();
    QCOMPARE(s.answered, qint64(5));
    QCOMPARE(s.requests, qint64(5));
    QCOMPARE(s.staleBytes, qint64(5) * options.at(1).toInt());
    QCOMPARE(s.staleBytes, qint64(wire.value("stale_bytes").toDouble(-1)));
}

void TestLineFraming::replyStillOnTheWireAtReopen_data()
{
    QTest::addColumn<Peer>("peer");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QStringList>("options");
    addPeerRows("closed after 10 bytes", {"--reopen-stale"}, 9600);
    addPeerRows("closed after 10 bytes", {"--reopen-stale"}, 115200);
}

// A master that closes the port while a long reply is still coming, and opens it again:
// the rest of that reply arrives in front of the next one, and the next read is right.
void TestLineFraming::replyStillOnTheWireAtReopen()
{
    QFETCH(Peer, peer);
    QFETCH(int, baud);
    QFETCH(QStringList, options);
    Line l;
    QVERIFY(l.start(peer, baud, options));
    QVERIFY(l.t->connectDevice());
    const QVector<quint16> words = pattern(baud / 100 + 3);
    QVERIFY2(l.write(words), qPrintable(l.seen()));
    l.t->disconnectDevice();
    for (int cycle = 0; cycle < 3; ++cycle) {
        // The earlier session: a read whose reply it stops taking after a few bytes.
        const int fd = ::open(QFile::encodeName(l.line.masterPath()).constData(),
                              O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        termios tio{};
        ::tcgetattr(fd, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
        QCOMPARE(::write(fd, ReadBlock.constData(), size_t(ReadBlock.size())),
                 ssize_t(ReadBlock.size()));
        int got = 0;
        QDeadlineTimer deadline(5000);
        while (got < 10 && !deadline.hasExpired()) {
            pollfd p{fd, POLLIN, 0};
            char buf[16];
            if (::poll(&p, 1, 100) > 0) {
                const ssize_t n = ::read(fd, buf, size_t(10 - got));
                got += n > 0 ? int(n) : 0;
            }
        }
        ::close(fd);
        QCOMPARE(got, 10);
        // The next session: a new connection, its first read.
        QVERIFY(l.t->connectDevice());
        QVERIFY2(l.read() == words, qPrintable(l.seen()));
        l.t->disconnectDevice();
    }
    const QJsonObject wire = l.line.stop();
    const LineStatistics::Snapshot s = l.stats->snapshot();
    QCOMPARE(s.answered, s.requests);
    QCOMPARE(s.staleBytes, qint64(wire.value("kept_bytes").toDouble(-1)));
    // At 9600 the rest of the reply takes 80 ms: the line kept some of it (what reached
    // the port before the close, the next connection throws away).
    if (baud == 9600)
        QVERIFY2(s.staleBytes > 0, qPrintable(l.seen()));
}

void TestLineFraming::bitErrorsNeverGiveAWrongValue_data()
{
    QTest::addColumn<Peer>("peer");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QStringList>("options");
    const QStringList faults{"--pause-ms", "30", "--stale", "5", "--bit-errors", "0.0015"};
    addPeerRows("seed 7", faults + QStringList{"--seed", "7"}, 9600);
    addPeerRows("seed 11", faults + QStringList{"--seed", "11"}, 9600);
    addPeerRows("seed 3", faults + QStringList{"--seed", "3"}, 115200);
}

// Bit errors on a line that also pauses and puts stale bytes in front: reads fail now
// and then, but a value read is always the device's, and a failure says what came.
void TestLineFraming::bitErrorsNeverGiveAWrongValue()
{
    QFETCH(Peer, peer);
    QFETCH(int, baud);
    QFETCH(QStringList, options);
    Line l;
    QVERIFY(l.start(peer, baud, options));
    QVERIFY(l.t->connectDevice());
    // Written through the noisy line until one write is acknowledged.
    const QVector<quint16> words = pattern(baud / 100 + 11);
    bool written = false;
    for (int i = 0; i < 20 && !written; ++i)
        written = l.write(words);
    QVERIFY2(written, qPrintable(l.seen()));
    int good = 0;
    for (int i = 0; i < 20; ++i) {
        const int before = l.line.stats().value("device_bytes").toInt();
        const QVector<quint16> got = l.read();
        if (got.isEmpty()) {
            // A request the noise damaged gets no answer; a reply that came is named
            // for what it was, not as silence.
            const FailureCause c = l.t->failureCause();
            if (l.line.stats().value("device_bytes").toInt() > before)
                QVERIFY2(c.kind == FailureCause::Garbled || c.kind == FailureCause::BadCrc,
                         qPrintable(c.text()));
            continue;
        }
        QCOMPARE(got, words); // never a wrong value
        ++good;
    }
    const QJsonObject wire = l.line.stop();
    qInfo("%d of 20 read right; %s; line: %d byte(s) flipped", good, qPrintable(l.seen()),
          wire.value("bytes_flipped").toInt());
    QVERIFY(good > 0);
    QVERIFY(wire.value("bytes_flipped").toInt() > 0);
}

void TestLineFraming::echoStillRemoved_data()
{
    QTest::addColumn<Peer>("peer");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("echo");
    for (int echo : {int(RTUConnectParam::EchoAuto), int(RTUConnectParam::EchoRemove)}) {
        const char *mode = echo == RTUConnectParam::EchoAuto ? "auto" : "remove";
        for (int baud : {9600, 115200}) {
            QTest::addRow("pymodbus, %d, %s, 120 ms pause, 4 stale bytes", baud, mode)
                << Peer::PyModbus << baud
                << QStringList{"--echo", "--pause-ms", "120", "--stale", "4"} << echo;
        }
        QTest::addRow("tarvik-sim, 9600, %s, 120 ms pause, 4 stale bytes", mode)
            << Peer::Sim << 9600 << QStringList{"--echo", "--pause-ms", "120", "--stale", "4"}
            << echo;
    }
}

// An echoing adapter, replies in pieces with stale bytes in front: the echo is taken
// off every reply, the stale bytes are passed over, every value is right.
void TestLineFraming::echoStillRemoved()
{
    QFETCH(Peer, peer);
    QFETCH(int, baud);
    QFETCH(QStringList, options);
    QFETCH(int, echo);
    Line l;
    QVERIFY(l.start(peer, baud, options, RTUConnectParam::Echo(echo)));
    QVERIFY(l.t->connectDevice());
    const QVector<quint16> words = pattern(baud / 100 + echo);
    QVERIFY2(l.write(words), qPrintable(l.seen()));
    for (int i = 0; i < 3; ++i)
        QVERIFY2(l.read() == words, qPrintable(l.seen()));
    const LineStatistics::Snapshot s = l.stats->snapshot();
    QCOMPARE(s.answered, qint64(4));
    QCOMPARE(s.echoesRemoved, qint64(4));
    QCOMPARE(s.staleBytes, qint64(4 * 4));
}

QTEST_GUILESS_MAIN(TestLineFraming)
#include "tst_lineframing.moc"
