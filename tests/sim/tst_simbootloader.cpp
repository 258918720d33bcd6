// The virtual gripper's boot loader on a socat pty pair: a software restart written
// over Modbus RTU, a firmware file sent with lrzsz's sb or with the program's own
// YMODEM sender, and Modbus again afterwards. Addresses are the device's documented
// ones: 2872 software restart, 282 save to power-off storage, 277 motor direction,
// 2848..2855 driver version (two ASCII characters a register, first in the high byte).

#include "simtestsupport.h"
#include "tests/support/simprocess.h"
#include "transfer/ymodemfiletransmit.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <modbus.h>

#include <memory>

namespace {

constexpr int kRestart = 2872;
constexpr int kSave = 282;
constexpr int kDirection = 277;
constexpr int kVersion = 2848;

// Closes the port before freeing the context. It also runs when rtuClient() drops a context whose
// connection failed.
struct ModbusDeleter
{
    void operator()(modbus_t *ctx) const
    {
        modbus_close(ctx);
        modbus_free(ctx);
    }
};
using Modbus = std::unique_ptr<modbus_t, ModbusDeleter>;

Modbus rtuClient(const QString &tty)
{
    Modbus ctx(modbus_new_rtu(tty.toLocal8Bit().constData(), 115200, 'N', 8, 1));
    if (!ctx)
        return ctx;
    modbus_set_slave(ctx.get(), 1);
    // 0 s plus 300000 µs is 300 ms. The short limit lets a silent device fail quickly, so
    // readWhenBack() gets many tries into its 6 s.
    modbus_set_response_timeout(ctx.get(), 0, 300000);
    // A failed connection turns into a null pointer, so callers have just one thing to test.
    if (modbus_connect(ctx.get()) != 0)
        ctx.reset();
    return ctx;
}

// Reads registers with a fresh connection; empty when the device does not answer.
QVector<quint16> readRegs(const QString &tty, int addr, int count)
{
    // The connection ends when this function returns, which leaves the port free for the firmware
    // sender between requests.
    Modbus ctx = rtuClient(tty);
    QVector<quint16> words(count);
    // A short answer counts as none, so callers see either all the registers they asked for or an
    // empty list.
    if (!ctx || modbus_read_registers(ctx.get(), addr, count, words.data()) != count)
        return {};
    return words;
}

bool writeReg(const QString &tty, int addr, int value)
{
    Modbus ctx = rtuClient(tty);
    return ctx && modbus_write_register(ctx.get(), addr, uint16_t(value)) == 1;
}

// The device answers again after its boot loader (bounded wait).
QVector<quint16> readWhenBack(const QString &tty, int addr, int count)
{
    QVector<quint16> words;
    // Each poll overwrites words, so on success it holds the first complete answer. After a
    // timeout the result is empty, which callers notice by its size.
    const bool back = QTest::qWaitFor([&] {
        words = readRegs(tty, addr, count);
        return !words.isEmpty();
    }, 6000);
    return back ? words : QVector<quint16>();
}

QString versionText(const QVector<quint16> &words)
{
    QByteArray bytes;
    // Splits each register into two characters, high byte first: 0x5632 gives 'V' and then '2'.
    for (quint16 w : words)
        bytes.append(char(w >> 8)).append(char(w & 0xFF));
    // The text ends at the first zero byte. Without one, all the bytes are text, 16 of them for
    // eight registers.
    return QString::fromLatin1(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size()
                                                                   : bytes.indexOf('\0')));
}

QJsonObject lastEnd(const QString &logPath)
{
    QFile f(logPath);
    QJsonObject last;
    if (!f.open(QIODevice::ReadOnly))
        return last;
    // The log holds one JSON object per line. The empty piece after the last newline parses to an
    // empty object and matches no event; of several matching lines the last wins.
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (o.value("event").toString() == "boot-loader-end")
            last = o;
    }
    return last;
}

QByteArray firmware(int size, const QByteArray &version)
{
    QByteArray data;
    // The pattern runs 3, 10, 17 and so on. As 7 is odd, each run of 256 bytes holds every byte
    // value once, including those the transfer protocol uses as control characters.
    for (int i = 0; i < size; ++i)
        data.append(char((i * 7 + 3) & 0xFF));
    // A replaced length of 0 inserts the marker without overwriting anything, so the file grows:
    // size 129 with "V9" gives 129 + 26 = 155 bytes. Compare with data.size(), not with size.
    if (!version.isEmpty())
        data.replace(size / 2, 0, "\nTARVIK-DRIVER-VERSION=" + version + "\n");
    return data;
}

} // namespace

// Each case starts its own pty pair and simulator process, so a changed register or a restart in
// one can't reach the next.
class TestSimBootLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firmwareUpdate_data();
    void firmwareUpdate();
    void cancelledTransferKeepsEverything();
    void noSenderReturnsToModbus();
};

void TestSimBootLoader::initTestCase()
{
    // A missing tool fails here, before any case runs, rather than later as a timeout that is hard
    // to explain.
    for (const char *program : {"socat", "sb"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed").arg(program)));
}

void TestSimBootLoader::firmwareUpdate_data()
{
    QTest::addColumn<bool>("useSb");
    QTest::addColumn<bool>("resets");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("size");
    // The rows cross both senders with parameters kept and reset. The last one sends a file
    // without a version marker, for which the old version must remain.
    QTest::newRow("sb, parameters kept") << true << false << QByteArray("V2.7.0") << 5000;
    QTest::newRow("sb, parameters reset") << true << true << QByteArray("V3.0.1-rc2") << 40000;
    QTest::newRow("own sender, kept") << false << false << QByteArray("V2.7.0") << 3000;
    QTest::newRow("own sender, reset") << false << true << QByteArray("V9") << 129;
    QTest::newRow("no marker keeps version") << false << false << QByteArray() << 2000;
}

void TestSimBootLoader::firmwareUpdate()
{
    QFETCH(bool, useSb);
    QFETCH(bool, resets);
    QFETCH(QByteArray, version);
    QFETCH(int, size);

    // Destruction runs in reverse order of declaration: the simulator goes first, then its pty
    // pair, then the folder with the log.
    QTemporaryDir dir;
    SimPtyPair pty;
    QVERIFY(pty.start());
    const QString log = dir.filePath("requests.jsonl");
    QStringList args{"--rtu", pty.a(), "--boot-loader", "--log", log};
    if (resets)
        args << "--boot-loader-resets";
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start(args));

    const QVector<quint16> oldVersion = readRegs(pty.b(), kVersion, 8);
    QCOMPARE(oldVersion.size(), 8);
    const QVector<quint16> before = readRegs(pty.b(), kDirection, 1);
    QCOMPARE(before.size(), 1);
    // Picks the value the device doesn't hold, so the write is a real change whatever the profile
    // says.
    const int changed = before.at(0) == 0 ? 1 : 0;
    QVERIFY(writeReg(pty.b(), kDirection, changed));
    // Saving has to come between the change and the restart: the rows that keep parameters expect
    // the changed value after the device has started again.
    QVERIFY(writeReg(pty.b(), kSave, 1));
    QVERIFY(writeReg(pty.b(), kRestart, 1));

    const QByteArray data = firmware(size, version);
    const QString path = dir.filePath("fw.bin");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    // Closing flushes the data; the sender opens the file by name and would otherwise find it
    // incomplete.
    f.close();

    if (useSb) {
        QProcess sb;
        sb.setWorkingDirectory(dir.path());
        // sb speaks the protocol on its standard input and output, so both are tied to the pty.
        // The path goes in as $1 and needs no quoting, "sh" fills $0, and exec replaces the shell
        // so that the exit code is sb's own.
        sb.start("/bin/sh", {"-c", "exec sb --ymodem -k fw.bin <\"$1\" >\"$1\" 2>/dev/null",
                             "sh", pty.b()});
        QVERIFY(sb.waitForFinished(30000));
        QCOMPARE(sb.exitCode(), 0);
    } else {
        YmodemFileTransmit sender;
        sender.setFile(path);
        sender.setSerialPortName(pty.b());
        QVERIFY(sender.begin());
        QCOMPARE(sender.exec(), Ymodem::Finished);
    }

    const QVector<quint16> newVersion = readWhenBack(pty.b(), kVersion, 8);
    QCOMPARE(newVersion.size(), 8);
    if (version.isEmpty())
        QCOMPARE(newVersion, oldVersion);
    else
        QCOMPARE(versionText(newVersion), QString::fromLatin1(version));
    const QVector<quint16> after = readRegs(pty.b(), kDirection, 1);
    // With a reset the direction returns to its first value; without one, the saved change
    // survives the update.
    QCOMPARE(after, QVector<quint16>{quint16(resets ? before.at(0) : changed)});

    const QJsonObject end = lastEnd(log);
    QCOMPARE(end.value("result").toString(), QStringLiteral("received"));
    // YMODEM pads its last block, so size and checksum together show that the padding was cut off
    // and the content arrived unchanged.
    QCOMPARE(end.value("size").toInt(), data.size());
    QCOMPARE(end.value("md5").toString(),
             QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5)
                                     .toHex()));
    QCOMPARE(sim.stop(), 0);
}

void TestSimBootLoader::cancelledTransferKeepsEverything()
{
    QTemporaryDir dir;
    SimPtyPair pty;
    QVERIFY(pty.start());
    const QString log = dir.filePath("requests.jsonl");
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    // The reset option is on as well: if a broken transfer were taken for a finished update, the
    // direction would go back to its first value and the check below would fail.
    QVERIFY(sim.start({"--rtu", pty.a(), "--boot-loader", "--boot-loader-resets",
                       "--fault", "boot-cancel-after=3", "--log", log}));

    const QVector<quint16> oldVersion = readRegs(pty.b(), kVersion, 8);
    const QVector<quint16> before = readRegs(pty.b(), kDirection, 1);
    QCOMPARE(before.size(), 1);
    const int changed = before.at(0) == 0 ? 1 : 0;
    QVERIFY(writeReg(pty.b(), kDirection, changed));
    QVERIFY(writeReg(pty.b(), kSave, 1));
    QVERIFY(writeReg(pty.b(), kRestart, 1));

    const QString path = dir.filePath("fw.bin");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is long enough for the cancel to fall inside the transfer, which the progress check
    // below confirms.
    f.write(firmware(20000, "V4.0"));
    f.close();
    YmodemFileTransmit sender;
    sender.setFile(path);
    sender.setSerialPortName(pty.b());
    QVERIFY(sender.begin());
    QCOMPARE(sender.exec(), Ymodem::Aborted);
    QVERIFY(sender.progress() < 100);

    // Two things must outlast the cancel: the old version, since no new firmware was taken, and
    // the saved direction.
    QCOMPARE(readWhenBack(pty.b(), kVersion, 8), oldVersion);
    QCOMPARE(readRegs(pty.b(), kDirection, 1), QVector<quint16>{quint16(changed)});
    QCOMPARE(lastEnd(log).value("result").toString(), QStringLiteral("cancelled"));
    QCOMPARE(sim.stop(), 0);
}

void TestSimBootLoader::noSenderReturnsToModbus()
{
    QTemporaryDir dir;
    SimPtyPair pty;
    QVERIFY(pty.start());
    const QString log = dir.filePath("requests.jsonl");
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    // The short boot loader wait lets the device give up well within the 6 s that readWhenBack()
    // allows.
    QVERIFY(sim.start({"--rtu", pty.a(), "--boot-loader", "--boot-loader-wait", "1",
                       "--log", log}));
    QVERIFY(writeReg(pty.b(), kRestart, 1));
    // In its boot loader the device does not answer Modbus, and it asks for a file.
    QVERIFY(readRegs(pty.b(), kVersion, 8).isEmpty());
    // No sender is ever started, so the device has to return to Modbus by itself.
    QCOMPARE(readWhenBack(pty.b(), kVersion, 8).size(), 8);
    QCOMPARE(lastEnd(log).value("result").toString(), QStringLiteral("no-sender"));
    QCOMPARE(sim.stop(), 0);
}

QTEST_GUILESS_MAIN(TestSimBootLoader)
#include "tst_simbootloader.moc"
