// The line's tap: a listener's third terminal on the same two wires. It must hear every
// character either end put on the wire, once, in wire order, paced by the wire, batched by
// its own latency timer, damaged only by its own seeded errors, and it must count whatever
// a listener writes into it.
#include "tests/support/deviceregisters.h"
#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One end of the line, opened raw as a serial program opens it.
class Terminal
{
public:
    explicit Terminal(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        termios tio{};
        ::tcgetattr(m_fd, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_fd, TCSANOW, &tio);
    }
    ~Terminal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;
    bool isOpen() const { return m_fd >= 0; }
    bool write(const QByteArray &bytes)
    {
        return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // Reads until `count` bytes arrived or `timeoutMs` passed; with `chunks`, the clock's
    // time of every read that returned bytes.
    QByteArray read(int count, int timeoutMs, const QElapsedTimer *clock = nullptr,
                    QList<qint64> *chunks = nullptr)
    {
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, int(deadline.remainingTime())) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                continue;
            got.append(buf, int(n));
            if (chunks && clock)
                chunks->append(clock->nsecsElapsed());
        }
        return got;
    }

private:
    int m_fd = -1;
};

QByteArray pattern(int count, int salt = 0)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char((i * 37 + 11 + salt) & 0xff));
    return bytes;
}

double wireMs(int chars, int bitsPerChar, int baud)
{
    return 1000.0 * chars * bitsPerChar / baud;
}

} // namespace

class TestLineTap : public QObject
{
    Q_OBJECT

private slots:
    void hearsBothSidesInWireOrder_data();
    void hearsBothSidesInWireOrder();
    void pacedByTheWire();
    void latencyBatches();
    void countsWhatIsWrittenIntoIt();
    void ownBitErrorsFollowTheSeed();
    void listenerStartsWithTheNextCharacter();
    void refusesBadOptions_data();
    void refusesBadOptions();
    void hearsMbpollAndTarvikSim();
};

void TestLineTap::hearsBothSidesInWireOrder_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("9600") << QStringList{"--baud", "9600"};
    QTest::newRow("115200, echoing adapter, split frames")
        << QStringList{"--baud", "115200", "--echo", "--split"};
    QTest::newRow("115200, master's 16 ms timer, replies in pieces, stale bytes")
        << QStringList{"--baud", "115200", "--latency-ms", "16", "--pause-ms", "5", "--stale",
                       "2"};
}

void TestLineTap::hearsBothSidesInWireOrder()
{
    // What the master's adapter adds (its echo, stale bytes, pieces) is not on the wire:
    // the tap hears each frame once, as sent.
    QFETCH(QStringList, options);
    LineEmulator line;
    QVERIFY(line.startWithTap(options));
    Terminal tap(line.tapPath());
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    QVERIFY(tap.isOpen() && master.isOpen() && device.isOpen());
    QByteArray wire;
    for (int i = 0; i < 3; ++i) {
        const QByteArray request = pattern(8 + i, i);
        const QByteArray reply = pattern(21 - i, 100 + i);
        QVERIFY(master.write(request));
        QCOMPARE(device.read(request.size(), 10000), request);
        QVERIFY(device.write(reply));
        master.read(reply.size(), 10000); // whatever the master's adapter makes of it
        wire += request + reply;
    }
    QCOMPARE(tap.read(wire.size(), 10000).toHex(), wire.toHex());
    QCOMPARE(tap.read(1, 200), QByteArray()); // nothing more
    const QJsonObject stats = line.stats();
    QCOMPARE(stats.value("tap_bytes").toInt(), wire.size());
    QCOMPARE(stats.value("tap_missed").toInt(), 0);
    QCOMPARE(stats.value("tap_written").toInt(), 0);
}

void TestLineTap::pacedByTheWire()
{
    // 100 characters at 9600 8E1 take 114.6 ms: the tap gets each at the end of its wire
    // time, so not all at once and the last not before the wire time.
    LineEmulator line;
    QVERIFY(line.startWithTap({"--baud", "9600", "--format", "8E1"}));
    Terminal tap(line.tapPath());
    Terminal device(line.devicePath());
    Terminal master(line.masterPath());
    const QByteArray reply = pattern(100);
    QElapsedTimer clock;
    QList<qint64> chunks;
    clock.start();
    QVERIFY(device.write(reply));
    QCOMPARE(tap.read(reply.size(), 10000, &clock, &chunks), reply);
    QVERIFY2(chunks.first() / 1e6 >= wireMs(1, 11, 9600),
             qPrintable(QString::number(chunks.first() / 1e6)));
    QVERIFY2(chunks.last() / 1e6 >= wireMs(100, 11, 9600),
             qPrintable(QString::number(chunks.last() / 1e6)));
    QVERIFY2(chunks.size() >= 10, qPrintable(QString::number(chunks.size())));
}

void TestLineTap::latencyBatches()
{
    // The tap's own 20 ms timer: 100 bytes over 104 ms of wire come in a handful of
    // batches (without the timer they come in dozens of reads, see pacedByTheWire), and
    // the master, without a timer of its own, gets them all the same.
    LineEmulator line;
    QVERIFY(line.startWithTap({"--baud", "9600", "--tap-latency-ms", "20"}));
    Terminal tap(line.tapPath());
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    const QByteArray reply = pattern(100);
    QElapsedTimer clock;
    QList<qint64> chunks;
    clock.start();
    QVERIFY(device.write(reply));
    QCOMPARE(tap.read(reply.size(), 10000, &clock, &chunks), reply);
    QVERIFY2(chunks.size() <= 104 / 20 + 2, qPrintable(QString::number(chunks.size())));
    QVERIFY(chunks.last() / 1e6 >= wireMs(100, 10, 9600));
    QCOMPARE(master.read(reply.size(), 5000), reply);
}

void TestLineTap::countsWhatIsWrittenIntoIt()
{
    // A listener that transmits is caught: its bytes are counted and reach neither end.
    LineEmulator line;
    QVERIFY(line.startWithTap({"--baud", "115200"}));
    Terminal tap(line.tapPath());
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    QCOMPARE(line.tapWritten(), 0);
    QVERIFY(tap.write(QByteArray::fromHex("0103000000010a84")));
    QTRY_COMPARE_WITH_TIMEOUT(line.tapWritten(), 8, 5000);
    QVERIFY(tap.write("x"));
    QTRY_COMPARE_WITH_TIMEOUT(line.tapWritten(), 9, 5000);
    QCOMPARE(device.read(1, 300), QByteArray());
    QCOMPARE(master.read(1, 100), QByteArray());
    const QJsonObject final = line.stop();
    QCOMPARE(final.value("tap_written").toInt(), 9);
    QCOMPARE(final.value("master_bytes").toInt(), 0);
}

void TestLineTap::ownBitErrorsFollowTheSeed()
{
    // The tap's errors are its own: the device still gets every byte intact, the tap's
    // flips are counted, and the same seed damages the same bits.
    const QByteArray sent = pattern(400);
    auto listen = [&](const QString &seed, QJsonObject *stats) {
        LineEmulator line;
        if (!line.startWithTap({"--baud", "115200", "--tap-bit-errors", "0.01", "--tap-seed",
                                seed}))
            return QByteArray("no line");
        Terminal tap(line.tapPath());
        Terminal master(line.masterPath());
        Terminal device(line.devicePath());
        master.write(sent);
        if (device.read(sent.size(), 10000) != sent)
            return QByteArray("device got damaged bytes");
        const QByteArray heard = tap.read(sent.size(), 10000);
        *stats = line.stop();
        return heard;
    };
    QJsonObject stats;
    const QByteArray first = listen("7", &stats);
    QCOMPARE(first.size(), sent.size());
    int bits = 0;
    for (int i = 0; i < sent.size(); ++i)
        bits += __builtin_popcount(uchar(sent[i] ^ first[i]));
    QVERIFY(bits > 0);
    QCOMPARE(stats.value("tap_bits_flipped").toInt(), bits);
    QCOMPARE(stats.value("bits_flipped").toInt(), 0);
    QJsonObject again;
    QCOMPARE(listen("7", &again), first);
    const QByteArray other = listen("8", &again);
    QCOMPARE(other.size(), sent.size());
    QVERIFY(other != first);
}

void TestLineTap::listenerStartsWithTheNextCharacter()
{
    // What crossed the wire while nobody listened is gone, as on an adapter nobody has
    // open; a listener that opens, leaves bytes unread and closes leaves nothing for the
    // next one.
    LineEmulator line;
    QVERIFY(line.startWithTap({"--baud", "115200"}));
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    const QByteArray before = pattern(30);
    QVERIFY(master.write(before));
    QCOMPARE(device.read(before.size(), 5000), before);
    QTRY_COMPARE_WITH_TIMEOUT(line.stats().value("tap_missed").toInt(), 30, 5000);
    {
        Terminal first(line.tapPath());
        QTRY_COMPARE_WITH_TIMEOUT(line.stats().value("tap_listeners").toInt(), 1, 5000);
        QVERIFY(device.write(pattern(12, 5)));
        QCOMPARE(master.read(12, 5000), pattern(12, 5));
        QTRY_COMPARE_WITH_TIMEOUT(line.stats().value("tap_bytes").toInt(), 12, 5000);
    } // closed without reading
    QTRY_COMPARE_WITH_TIMEOUT(line.stats().value("tap_listeners").toInt(), 0, 5000);
    Terminal second(line.tapPath());
    const QByteArray after = pattern(9, 77);
    // The line has seen the second open before it carries the next character.
    QTRY_COMPARE_WITH_TIMEOUT(line.stats().value("tap_listeners").toInt(), 1, 5000);
    QVERIFY(master.write(after));
    QCOMPARE(device.read(after.size(), 5000), after);
    QCOMPARE(second.read(after.size(), 5000).toHex(), after.toHex());
    QCOMPARE(second.read(1, 200), QByteArray());
}

void TestLineTap::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("tap error rate above 1") << QStringList{"--tap-bit-errors", "2"};
    QTest::newRow("negative tap seed") << QStringList{"--tap-seed", "-3"};
    QTest::newRow("tap latency with junk") << QStringList{"--tap-latency-ms", "16ms"};
    QTest::newRow("empty tap link") << QStringList{"--tap-link", ""};
}

void TestLineTap::refusesBadOptions()
{
    QFETCH(QStringList, options);
    QProcess line;
    line.start(TARVIK_LINE_PROGRAM, options);
    QVERIFY(line.waitForFinished(5000));
    QCOMPARE(line.exitCode(), 2);
    QVERIFY(!line.readAllStandardOutput().contains("ready"));
}

void TestLineTap::hearsMbpollAndTarvikSim()
{
    // An independent master reading the simulator's id register: the tap hears the request
    // and the reply, byte for byte as the standard frames are (literal words and CRCs).
    LineEmulator line;
    QVERIFY(line.startWithTap({"--baud", "115200", "--tap-latency-ms", "16"}));
    Terminal tap(line.tapPath());
    SimProcess sim(QStringLiteral(TARVIK_SIM_PROGRAM));
    QVERIFY(sim.start({"--rtu", line.devicePath(), "--baud", "115200"}));
    QProcess mbpoll;
    mbpoll.start("mbpoll", {"-m", "rtu", "-b", "115200", "-P", "none", "-a", "1", "-0", "-r",
                            QString::number(Dev::SlaveId), "-1", line.masterPath()});
    QVERIFY(mbpoll.waitForFinished(20000));
    QCOMPARE(mbpoll.exitCode(), 0);
    // Request: id 1, function 03, the id register (0x0A00), count 1, CRC. Reply: id 1, 03,
    // 2 bytes, the register holding 1, CRC.
    static_assert(Dev::SlaveId == 0x0A00);
    const QByteArray heard = tap.read(8 + 7, 5000);
    QCOMPARE(heard.toHex(), QByteArray("01030a00000187d2" "01030200017984"));
    QCOMPARE(tap.read(1, 200), QByteArray());
    QCOMPARE(line.tapWritten(), 0);
    QCOMPARE(sim.stop(), 0);
}

QTEST_GUILESS_MAIN(TestLineTap)
#include "tst_linetap.moc"
