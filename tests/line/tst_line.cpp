/*
 * Checks an emulated serial line from the outside: bytes written to one terminal end must come out
 * of the other with the right content, no earlier than their wire time, and match the counters the
 * line reports as JSON. Most cases start a LineEmulator, open its master and device paths as raw
 * Terminals, send, read until the expected length arrives, and only then ask for the counts. The
 * Modbus cases put mbpoll on the master path and a server or simulator on the device path instead.
 * Start-up refusals and shutdown are tested on the bare program, through QProcess. The emulator
 * must be started before its paths are used, and each test builds its own, so no state passes
 * between tests.
 */
#include "tests/support/lineemulator.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/pymodbusserver.h"
#include "tests/support/simprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// mbpoll's exit code and the register values it printed; exit code -1 if it hung.
QPair<int, QMap<int, int>> runMbpoll(const QStringList &args)
{
    // Merging the channels puts error output into the same text as the register lines; the pattern
    // below picks out just the latter.
    QProcess mbpoll;
    mbpoll.setProcessChannelMode(QProcess::MergedChannels);
    mbpoll.start("mbpoll", args);
    // This is also false when mbpoll could not be started, so -1 covers a missing program as well
    // as one that hung. The second wait lets the killed process end before the QProcess is
    // destroyed.
    if (!mbpoll.waitForFinished(20000)) {
        mbpoll.kill();
        mbpoll.waitForFinished(3000);
        return {-1, {}};
    }
    QMap<int, int> values;
    // A line such as "[256]: 11" gives key 256 and value 11. If an address is printed twice, the
    // later value replaces the earlier one.
    const QRegularExpression re("\\[(\\d+)\\]:\\s+(-?\\d+)");
    for (auto it = re.globalMatch(QString::fromUtf8(mbpoll.readAll())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        values.insert(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return {mbpoll.exitCode(), values};
}

// One end of the line, opened raw as a serial program opens it.
class Terminal
{
public:
    // A failed open leaves m_fd at -1, so callers can check isOpen(). On such an object write()
    // returns false, and read() waits out its timeout and returns nothing, because poll ignores a
    // negative descriptor.
    explicit Terminal(const QString &path)
    {
        // O_NOCTTY keeps the line from becoming the test's controlling terminal. O_NONBLOCK leaves
        // all waiting to poll, so the deadline in read() holds.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        // Without raw mode the terminal layer would act on some byte values, for example echoing
        // input, translating carriage returns or turning 0x03 into an interrupt, and binary frames
        // would not cross unchanged.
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
    bool isOpen() const { return m_fd >= 0; }
    bool write(const QByteArray &bytes)
    {
        // A partial write counts as failure and the rest is not sent later, so true means that the
        // terminal accepted the whole frame.
        return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // Reads until `count` bytes arrived or `timeoutMs` passed; with `chunks`, the clock's
    // time of every read that returned bytes.
    QByteArray read(int count, int timeoutMs, const QElapsedTimer *clock = nullptr,
                    QList<qint64> *chunks = nullptr)
    {
        QByteArray got;
        // One deadline covers the whole call, so a slow trickle of bytes does not extend it.
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, int(deadline.remainingTime())) <= 0)
                continue;
            char buf[4096];
            // Takes whatever is waiting, up to the buffer size, so the result can be longer than
            // `count`. Surplus bytes are kept, which makes a caller's comparison fail instead of
            // hiding them.
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            // An empty or failed read is retried until the deadline; the caller sees it only as a
            // short result.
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

// Test bytes that run 11, 48, 85, 122 and so on modulo 256. As 37 is odd, no value repeats within
// 256 bytes, so a lost, doubled or swapped byte shows up in a comparison.
QByteArray pattern(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char((i * 37 + 11) & 0xff));
    return bytes;
}

// Time in milliseconds that `chars` characters occupy the line: 100 characters of 10 bits at 9600
// baud take 1000 * 100 * 10 / 9600, about 104.2 ms.
double wireMs(int chars, int bitsPerChar, int baud)
{
    return 1000.0 * chars * bitsPerChar / baud;
}

// Sends `sent` from master to device over a fresh line and returns what arrived. `stats` must
// point to an object; it is filled from stop() after the read, and left untouched if the line does
// not start. The "no line" text then fails the caller's size check.
QByteArray carryOnce(const QStringList &options, const QByteArray &sent, QJsonObject *stats)
{
    LineEmulator line;
    if (!line.start(options))
        return "no line";
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    master.write(sent);
    const QByteArray got = device.read(sent.size(), 10000);
    *stats = line.stop();
    return got;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, or once if there
// is none.
class TestLine : public QObject
{
    Q_OBJECT

private slots:
    void pacing_data();
    void pacing();
    void halfDuplex();
    void echo_data();
    void echo();
    void latencyBatches();
    void bitErrorsFollowTheSeed();
    void corruptAllDamagesEveryReply();
    void mismatchedSettings_data();
    void mismatchedSettings();
    void endsWithItsParent();
    void refusesBadOptions_data();
    void refusesBadOptions();
    void mbpollReadsPymodbus_data();
    void mbpollReadsPymodbus();
    void mbpollDrivesTarvikSim_data();
    void mbpollDrivesTarvikSim();
};

void TestLine::pacing_data()
{
    // bitsPerChar counts the start bit, data bits, parity bit and stop bits: 8N1 is 1 + 8 + 0 + 1
    // = 10, 8E1 is 11, and 8O2 is 1 + 8 + 1 + 2 = 12.
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("bitsPerChar");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("fromDevice");
    QTest::addColumn<bool>("split");
    QTest::newRow("9600 8N1, 8-byte frame") << 9600 << "8N1" << 10 << 8 << false << false;
    QTest::newRow("9600 8N1, 100 bytes") << 9600 << "8N1" << 10 << 100 << false << false;
    QTest::newRow("9600 8E1, 100 bytes from the device")
        << 9600 << "8E1" << 11 << 100 << true << false;
    QTest::newRow("115200 8N1, 8-byte frame") << 115200 << "8N1" << 10 << 8 << false << false;
    QTest::newRow("115200 8O2, 100 bytes from the device")
        << 115200 << "8O2" << 12 << 100 << true << false;
    // Pauses of 1.25 character times after the 3rd and the 6th of 9 characters.
    QTest::newRow("9600 8N1, 9-byte frame split") << 9600 << "8N1" << 10 << 9 << false << true;
}

void TestLine::pacing()
{
    QFETCH(int, baud);
    QFETCH(QString, format);
    QFETCH(int, bitsPerChar);
    QFETCH(int, count);
    QFETCH(bool, fromDevice);
    QFETCH(bool, split);
    LineEmulator line;
    QStringList options{"--baud", QString::number(baud), "--format", format};
    if (split)
        options << "--split";
    QVERIFY(line.start(options));
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    QVERIFY(master.isOpen() && device.isOpen());
    Terminal &sender = fromDevice ? device : master;
    Terminal &receiver = fromDevice ? master : device;
    const QByteArray sent = pattern(count);
    QElapsedTimer clock;
    QList<qint64> chunks;
    // The clock starts before the write, so scheduling delays can only make the measured times
    // longer. That is why the timing checks are lower bounds: a busy machine cannot fail them.
    clock.start();
    QVERIFY(sender.write(sent));
    // This must pass before `chunks` is used: a full match of a non-empty frame proves that at
    // least one read was recorded.
    QCOMPARE(receiver.read(count, 10000, &clock, &chunks), sent);
    // Every character takes its wire time: the first arrives after one, the last after all.
    QVERIFY2(chunks.first() / 1e6 >= wireMs(1, bitsPerChar, baud),
             qPrintable(QString::number(chunks.first() / 1e6)));
    // Nine characters plus two pauses of 1.25 make 11.5 character times. At 9600 8N1 that is 9.375
    // ms * 11.5 / 9, about 11.98 ms.
    const double wire = wireMs(count, bitsPerChar, baud) * (split ? 11.5 / 9 : 1.0);
    QVERIFY2(chunks.last() / 1e6 >= wire, qPrintable(QString::number(chunks.last() / 1e6)));
    // Pauses shorter than 1.5 characters do not end the frame.
    const QJsonObject stats = line.stats();
    // The _bytes and _frames counters are named after the sender, the to_ counters after the
    // receiver; on a matched line both byte counts equal what was sent.
    const QString from = fromDevice ? "device" : "master";
    QCOMPARE(stats.value(from + "_bytes").toInt(), count);
    QCOMPARE(stats.value(from + "_frames").toInt(), 1);
    QCOMPARE(stats.value(fromDevice ? "to_master" : "to_device").toInt(), count);
}

void TestLine::halfDuplex()
{
    // Both ends send at once: on a half-duplex line one waits for the other, so the last
    // byte arrives after both frames' wire time, not after the longer one's.
    LineEmulator line;
    QVERIFY(line.start({"--baud", "9600"}));
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    const QByteArray request = pattern(50);
    // Bytes 10 to 59 of the pattern, so the reply differs from the request and a mix-up of the two
    // directions cannot pass.
    const QByteArray reply = pattern(60).right(50);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(master.write(request));
    QVERIFY(device.write(reply));
    QCOMPARE(device.read(50, 10000), request);
    QCOMPARE(master.read(50, 10000), reply);
    // Both frames one after the other need 100 characters, about 104.2 ms; if they crossed at the
    // same time, about 52.1 ms would do.
    QVERIFY2(clock.nsecsElapsed() / 1e6 >= wireMs(100, 10, 9600),
             qPrintable(QString::number(clock.nsecsElapsed() / 1e6)));
    const QJsonObject stats = line.stats();
    QCOMPARE(stats.value("master_frames").toInt(), 1);
    QCOMPARE(stats.value("device_frames").toInt(), 1);
}

void TestLine::echo_data()
{
    QTest::addColumn<bool>("echo");
    QTest::newRow("echoing adapter") << true;
    QTest::newRow("plain adapter") << false;
}

void TestLine::echo()
{
    QFETCH(bool, echo);
    LineEmulator line;
    QVERIFY(line.start(echo ? QStringList{"--baud", "19200", "--echo"}
                            : QStringList{"--baud", "19200"}));
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    const QByteArray request = QByteArray::fromHex("010301000008045b");
    const QByteArray reply = QByteArray::fromHex("01830180f0");
    QVERIFY(master.write(request));
    // The device waits for the whole request before it answers, which fixes the order in which the
    // master hears echo and reply.
    QCOMPARE(device.read(request.size(), 10000), request);
    QVERIFY(device.write(reply));
    // The master hears its own request first, then the device; without echo only the
    // device.
    const QByteArray expected = echo ? request + reply : reply;
    QCOMPARE(master.read(expected.size(), 10000), expected);
    const QJsonObject stats = line.stats();
    // Echoed bytes have their own counter. The master reads 8 + 5 = 13 bytes with echo, yet
    // to_master stays at the 5 bytes of the reply.
    QCOMPARE(stats.value("echo_bytes").toInt(), echo ? request.size() : 0);
    QCOMPARE(stats.value("to_device").toInt(), request.size());
    QCOMPARE(stats.value("to_master").toInt(), reply.size());
}

void TestLine::latencyBatches()
{
    // 100 bytes at 9600 take 104 ms on the wire; a 16 ms latency timer hands them to the
    // master in a handful of batches instead of one byte at a time.
    LineEmulator line;
    QVERIFY(line.start({"--baud", "9600", "--latency-ms", "16"}));
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    const QByteArray reply = pattern(100);
    QElapsedTimer clock;
    QList<qint64> chunks;
    clock.start();
    QVERIFY(device.write(reply));
    QCOMPARE(master.read(reply.size(), 10000, &clock, &chunks), reply);
    // Integer division gives 104 / 16 + 2 = 8 reads at most, where byte-by-byte delivery could
    // take up to 100.
    QVERIFY2(chunks.size() <= 104 / 16 + 2, qPrintable(QString::number(chunks.size())));
    // Batching may delay bytes but must not deliver the last one before it has crossed the wire.
    QVERIFY(chunks.last() / 1e6 >= wireMs(100, 10, 9600));
}

void TestLine::bitErrorsFollowTheSeed()
{
    const QByteArray sent = pattern(400);
    const QStringList options{"--baud", "115200", "--bit-errors", "0.01"};
    QJsonObject stats;
    const QByteArray first = carryOnce(options + QStringList{"--seed", "7"}, sent, &stats);
    // The sizes must match before the loop, which indexes both arrays by the length of `sent`.
    QCOMPARE(first.size(), sent.size());
    int bytes = 0;
    int bits = 0;
    for (int i = 0; i < sent.size(); ++i) {
        // The cast to uchar drops the sign extension of the XOR, so that popcount sees just the
        // eight bits of this byte.
        const unsigned diff = uchar(sent[i] ^ first[i]);
        bytes += diff != 0;
        bits += __builtin_popcount(diff);
    }
    // 3200 bits at 1 %: some flipped, and the line counted exactly what the device got.
    QVERIFY(bytes > 0);
    QCOMPARE(stats.value("bytes_flipped").toInt(), bytes);
    QCOMPARE(stats.value("bits_flipped").toInt(), bits);
    QJsonObject again;
    // The same seed must damage the same bits in a new process. `again` is only a place for the
    // counts, which are not compared here or in the run with seed 8.
    QCOMPARE(carryOnce(options + QStringList{"--seed", "7"}, sent, &again), first);
    const QByteArray other = carryOnce(options + QStringList{"--seed", "8"}, sent, &again);
    QCOMPARE(other.size(), sent.size());
    QVERIFY(other != first);
}

void TestLine::corruptAllDamagesEveryReply()
{
    LineEmulator line;
    QVERIFY(line.start({"--baud", "115200", "--corrupt-all", "--seed", "3"}));
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    // Requests cross intact; every byte of the reply arrives, each with one bit wrong.
    const QByteArray request = pattern(8);
    QVERIFY(master.write(request));
    QCOMPARE(device.read(request.size(), 10000), request);
    // Bytes 20 to 39 of the pattern, so none of them repeats a request byte.
    const QByteArray reply = pattern(40).right(20);
    QVERIFY(device.write(reply));
    const QByteArray got = master.read(reply.size(), 10000);
    QCOMPARE(got.size(), reply.size());
    for (int i = 0; i < reply.size(); ++i)
        QCOMPARE(__builtin_popcount(uchar(reply[i] ^ got[i])), 1);
    // The 8 request bytes crossed as well, so a count of exactly 20 confirms that only the reply
    // was damaged.
    QCOMPARE(line.stats().value("bytes_flipped").toInt(), reply.size());
}

void TestLine::mismatchedSettings_data()
{
    // Expected bytes worked out by hand from the bit timing: the receiver samples the
    // middle of its own bit times; a framing or parity error reads as 0x00.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("fromDevice");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("expected");
    const QStringList at9600{"--baud", "9600", "--format", "8N1"};
    // At twice the baud rate the 9600 start bit lasts two receiver bits: the first is taken as the
    // start bit, the second as a 0 in the lowest data bit. The remaining ones give 0xfe.
    QTest::newRow("faster device reads the start bit as data")
        << at9600 + QStringList{"--device-baud", "19200"} << false << QByteArray("\xff", 1)
        << QByteArray("\xfe", 1);
    // One receiver bit spans four sender bits. 0x00 holds the line low for nine of them; the
    // samples fall at 2 (start), 6 (low, bit 0) and 10 (high, bit 1 onwards), giving 0xfe. The
    // explicit lengths are needed because a zero byte would end a C string.
    QTest::newRow("slower device")
        << at9600 + QStringList{"--device-baud", "2400"} << false << QByteArray("\x00", 1)
        << QByteArray("\xfe", 1);
    // Each sent bit lasts four receiver bits, so 0x55 falls at 0, 8, 16, 24 and 32. Characters
    // started at 0 and 16 find the line low at their stop bit and read as 0x00. The one started at
    // 32 sees three zeros, then ones: 0xf8.
    QTest::newRow("faster device reads one character as three")
        << QStringList{"--baud", "2400", "--device-baud", "9600"} << false
        << QByteArray("\x55", 1) << QByteArray::fromHex("0000f8");
    // The sender's stop bit, a 1, lands where the receiver expects parity. 0x01 has one set bit,
    // so even parity wants a 1 and the byte passes; 0x03 in the next row has two, wants a 0 and
    // fails.
    QTest::newRow("even parity expected, stop bit fits")
        << at9600 + QStringList{"--device-format", "8E1"} << false << QByteArray("\x01", 1)
        << QByteArray("\x01", 1);
    QTest::newRow("even parity expected, parity error")
        << at9600 + QStringList{"--device-format", "8E1"} << false << QByteArray("\x03", 1)
        << QByteArray("\x00", 1);
    // The receiver takes the low seven bits, 0x01, and finds the eighth, a 1, where it expects the
    // stop bit, so there is no framing error.
    QTest::newRow("seven data bits")
        << at9600 + QStringList{"--device-format", "7N1"} << false << QByteArray("\x81", 1)
        << QByteArray("\x01", 1);
    // The device's start bit and the 0 in bit 0 together last one master bit, so the master sees a
    // plain start bit followed by ones.
    QTest::newRow("reply from a faster device")
        << at9600 + QStringList{"--device-baud", "19200"} << true << QByteArray("\xfe", 1)
        << QByteArray("\xff", 1);
}

void TestLine::mismatchedSettings()
{
    QFETCH(QStringList, options);
    QFETCH(bool, fromDevice);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, expected);
    LineEmulator line;
    QVERIFY(line.start(options));
    Terminal master(line.masterPath());
    Terminal device(line.devicePath());
    QVERIFY((fromDevice ? device : master).write(sent));
    QCOMPARE((fromDevice ? master : device).read(expected.size(), 10000).toHex(),
             expected.toHex());
    // Nothing more than that arrived.
    const QJsonObject stats = line.stop();
    // The counter follows the characters the receiver makes out, not those sent: the 0x55 row
    // sends one byte and expects three.
    QCOMPARE(stats.value(fromDevice ? "to_master" : "to_device").toInt(),
             int(expected.size()));
}

void TestLine::endsWithItsParent()
{
    // The end of stdin ends the line, with its counts.
    {
        QProcess line;
        line.start(TARVIK_LINE_PROGRAM, {});
        QVERIFY(line.waitForStarted(5000));
        line.closeWriteChannel();
        QVERIFY(line.waitForFinished(5000));
        QCOMPARE(line.exitCode(), 0);
        QVERIFY(line.readAll().contains("\"final\":true"));
    }
    // So does its parent's end, even when stdin stays open.
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    QProcess parent;
    // With /dev/null as stdin and --ignore-stdin, the end of input cannot be what stops the line.
    // The shell prints the line's process id, then exec replaces it with sleep under the same id,
    // so the process killed below is still the line's parent.
    parent.start("/bin/sh", {"-c", QString("'%1' --ignore-stdin </dev/null >'%2' & "
                                           "echo $!; exec sleep 60")
                                       .arg(TARVIK_LINE_PROGRAM, out)});
    QVERIFY(parent.waitForStarted(5000));
    QVERIFY(parent.waitForReadyRead(5000));
    const QString pid = QString::fromLatin1(parent.readLine()).trimmed();
    const QString status = "/proc/" + pid + "/status";
    // "ready" comes after it asked to follow its parent.
    const auto ready = [&] {
        QFile file(out);
        return file.open(QIODevice::ReadOnly) && file.readAll().startsWith("ready ");
    };
    // Killing the parent before this point could come too early for the line to notice, and the
    // test would then fail by chance.
    QTRY_VERIFY_WITH_TIMEOUT(ready(), 5000);
    ::kill(pid_t(parent.processId()), SIGKILL);
    parent.waitForFinished(5000);
    // An orphan that has exited can remain as a zombie until its new parent collects it, so state
    // Z counts as ended, just like a missing status file.
    const auto ended = [&] {
        QFile file(status);
        return !file.open(QIODevice::ReadOnly) || file.readAll().contains("State:\tZ");
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 5000);
}

void TestLine::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("nine data bits") << QStringList{"--format", "9N1"};
    QTest::newRow("mark parity") << QStringList{"--device-format", "8M1"};
    QTest::newRow("no baud rate") << QStringList{"--baud", "0"};
    QTest::newRow("baud rate with junk") << QStringList{"--baud", "96x"};
    QTest::newRow("error rate above 1") << QStringList{"--bit-errors", "1.5"};
    QTest::newRow("negative seed") << QStringList{"--seed", "-1"};
    QTest::newRow("stray argument") << QStringList{"9600"};
}

void TestLine::refusesBadOptions()
{
    // A typo must not quietly give a perfect line.
    QFETCH(QStringList, options);
    QProcess line;
    line.start(TARVIK_LINE_PROGRAM, options);
    // A program that accepted the options would keep running, since stdin stays open here, and
    // this wait would fail.
    QVERIFY(line.waitForFinished(5000));
    QCOMPARE(line.exitCode(), 2);
    QVERIFY(!line.readAllStandardOutput().contains("ready"));
}

void TestLine::mbpollReadsPymodbus_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("baud");
    QTest::newRow("9600") << QStringList{} << 9600;
    QTest::newRow("115200") << QStringList{} << 115200;
    QTest::newRow("9600, split frames") << QStringList{"--split"} << 9600;
    QTest::newRow("115200, 16 ms latency timer") << QStringList{"--latency-ms", "16"} << 115200;
}

void TestLine::mbpollReadsPymodbus()
{
    QFETCH(QStringList, options);
    QFETCH(int, baud);
    LineEmulator line;
    QVERIFY(line.start(options + QStringList{"--baud", QString::number(baud)}));
    // Declared after the line, so it is destroyed first, while the line's device end still exists.
    PyModbusServer server;
    QVERIFY(server.startSerial(line.devicePath(), baud));
    // With -0 the reference 256 is the address sent on the wire, not one above it, and -1 makes
    // mbpoll poll once and exit instead of repeating.
    const QStringList common{"-m", "rtu", "-b", QString::number(baud), "-P", "none", "-a", "1",
                             "-0", "-r", "256", "-1"};
    // Values after the port make mbpoll write; without them, as in the next call, it reads the -c
    // registers.
    QCOMPARE(runMbpoll(common + QStringList{line.masterPath(), "11", "12", "13"}).first, 0);
    const auto [exitCode, values] = runMbpoll(common + QStringList{"-c", "8", line.masterPath()});
    QCOMPARE(exitCode, 0);
    const QMap<int, int> expected{{256, 11}, {257, 12}, {258, 13}, {259, 0},
                                  {260, 0},  {261, 0},  {262, 0},  {263, 0}};
    QCOMPARE(values, expected);
    // Write 3 registers (15 bytes, reply 8), read 8 (8 bytes, reply 3 + 16 + 2).
    const QJsonObject stats = line.stats();
    // Two frames each way must hold for the split row too: pauses inside a frame must not be
    // counted as frame ends.
    QCOMPARE(stats.value("master_frames").toInt(), 2);
    QCOMPARE(stats.value("master_bytes").toInt(), 15 + 8);
    QCOMPARE(stats.value("device_frames").toInt(), 2);
    QCOMPARE(stats.value("device_bytes").toInt(), 8 + 21);
}

void TestLine::mbpollDrivesTarvikSim_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("baud");
    QTest::newRow("9600") << QStringList{} << 9600;
    QTest::newRow("19200, split frames") << QStringList{"--split"} << 19200;
    QTest::newRow("115200, 16 ms latency timer") << QStringList{"--latency-ms", "16"} << 115200;
}

void TestLine::mbpollDrivesTarvikSim()
{
    QFETCH(QStringList, options);
    QFETCH(int, baud);
    LineEmulator line;
    QVERIFY(line.start(options + QStringList{"--baud", QString::number(baud)}));
    SimProcess sim(QStringLiteral(TARVIK_SIM_PROGRAM));
    QVERIFY(sim.start({"--rtu", line.devicePath(), "--baud", QString::number(baud)}));
    // The port closes the shared options, so -r and -c are put in front of them and the values to
    // write are added behind.
    const QStringList common{"-m", "rtu", "-b", QString::number(baud), "-P", "none", "-a", "1",
                             "-0", "-1", line.masterPath()};
    const auto id = runMbpoll(QStringList{"-r", QString::number(Dev::SlaveId)} + common);
    QCOMPARE(id.first, 0);
    QCOMPARE(id.second.value(Dev::SlaveId), 1);
    QCOMPARE(runMbpoll(QStringList{"-r", "2304"} + common + QStringList{"11", "22", "33"}).first,
             0);
    const auto back = runMbpoll(QStringList{"-r", "2304", "-c", "3"} + common);
    QCOMPARE(back.first, 0);
    const QMap<int, int> expected{{2304, 11}, {2305, 22}, {2306, 33}};
    QCOMPARE(back.second, expected);
    const QJsonObject stats = line.stats();
    // One frame each way for the id read, the write and the read-back; a retry or a broken-up
    // frame would raise the count.
    QCOMPARE(stats.value("master_frames").toInt(), 3);
    QCOMPARE(stats.value("device_frames").toInt(), 3);
    QCOMPARE(sim.stop(), 0);
}

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestLine)
#include "tst_line.moc"
