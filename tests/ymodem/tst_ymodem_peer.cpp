// The serial file sender and receiver against lrzsz's rb and sb over socat pty pairs,
// and the receiver against a hand-written sender that names files outside its folder.
#include "scriptedreceiver.h"
#include "tests/support/ptypair.h"
#include "transfer/ymodemfilereceive.h"
#include "transfer/ymodemfiletransmit.h"
#include "ymodempeer.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Upper bound for a whole transfer with a real peer. The waits return as soon as the outcome is
// known, so a large value costs time only when a test fails.
constexpr int TransferWaitMs = 120000;

// Fills the array from a linear congruential generator, so the same size and seed always give the
// same bytes and a failure can be repeated. The arithmetic relies on quint32 wrapping. Bits 16 to
// 23 are used because the lowest bits of such a generator repeat after very few steps: seed 1
// becomes 1103527590, whose first byte is 0xC6.
QByteArray pattern(int size, quint32 seed = 1)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 16);
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // A short write counts as failure. The destructor closes the file before the caller goes on,
    // so a peer started afterwards sees all the bytes.
    return file.open(QFile::WriteOnly) && file.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields a marker instead of an empty array; otherwise the 0-byte
    // row of sendToRb would pass with no file received.
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString logText(const QString &path)
{
    // Only the tail is kept, so a long log does not swamp the failure message.
    return QString::fromLocal8Bit(readFile(path)).right(2000);
}

// Waits for a final status in `spy` (a transmitStatus or receiveStatus spy).
int finalStatus(QSignalSpy &spy, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Each round rescans the spy from its first entry, so the earliest final status recorded
        // is the one returned, even if it arrived before the call.
        for (const auto &args : spy) {
            const int status = args.at(0).value<Ymodem::Status>();
            if (status != Ymodem::Establishing && status != Ymodem::Transferring)
                return status;
        }
        // Waiting through the event loop lets signals and the serial port handlers of this thread
        // run. A plain sleep would stall the relay in receiverResynchronisesAfterLostByte.
        QTest::qWait(20);
    }
    // A timeout is reported as -1, not as one of the statuses.
    return -1;
}

// Builds one frame: start byte, block number, its complement, padded data and CRC. Block 1 with
// 128 data bytes starts 0x01 0x01 0xFE and is 133 bytes long; with 1024 bytes it starts with 0x02
// and is 1029 long.
QByteArray block(quint8 number, QByteArray data, int size)
{
    // Shorter data is padded with zeros and longer data would be cut. The receiver can tell
    // padding from content only by the length given in the header block.
    data.resize(size, '\0');
    QByteArray p;
    p.append(char(size == 128 ? 0x01 : 0x02)).append(char(number)).append(char(~number));
    p.append(data);
    // The checksum covers the padding but not the three leading bytes, so it must be taken after
    // the resize.
    const quint16 crc = Ymodem::crc16(reinterpret_cast<const uint8_t *>(data.constData()),
                                      size_t(data.size()));
    // The CRC goes out high byte first.
    p.append(char(crc >> 8)).append(char(crc & 0xff));
    return p;
}

} // namespace

// Qt Test runs the private slots in the order declared, once per row where a matching _data slot
// exists. Each transfer test makes its own temporary folder and pty pairs, so the tests share no
// state.
class TestYmodemPeer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sendToRb_data();
    void sendToRb();
    void receiveFromSb_data();
    void receiveFromSb();
    void receiverKeepsToItsFolder_data();
    void receiverKeepsToItsFolder();
    void senderToNoReceiverCanBeCancelled();
    void senderAgainstScriptedReceiver_data();
    void senderAgainstScriptedReceiver();
    void senderEndsWhenLineVanishes();
    void receiverResynchronisesAfterLostByte();
    void receiverRemovesPartialFile();
};

void TestYmodemPeer::initTestCase()
{
    // A failure in initTestCase keeps the other tests from running. QFAIL returns at once, so only
    // the first missing program is named.
    for (const char *program : {"socat", "rb", "sb"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed").arg(program)));
    }
}

void TestYmodemPeer::sendToRb_data()
{
    QTest::addColumn<int>("size");
    // The sizes cover an empty file and both sides of the 128 and 1024 byte block limits. The last
    // is 307533 bytes, which needs 301 blocks even at 1024 bytes each, so the one-byte block
    // number has to wrap past 255.
    for (int size : {0, 1, 128, 129, 1024, 1025, 300 * 1024 + 333})
        QTest::addRow("%d bytes", size) << size;
}

void TestYmodemPeer::sendToRb()
{
    QFETCH(int, size);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("in")));
    // The received copy has the same name as the source, so it needs a folder of its own;
    // otherwise the final comparison could read the source file itself.
    const QString inbox = work.filePath(QStringLiteral("in"));
    const QString name = QStringLiteral("fw_%1.bin").arg(size);
    const QByteArray data = pattern(size, quint32(size) + 3);
    QVERIFY(writeFile(work.filePath(name), data));

    PtyPair pty;
    QVERIFY(pty.start());
    YmodemPeer rb;
    const QString log = work.filePath(QStringLiteral("rb.log"));
    QVERIFY(rb.start(QStringLiteral("rb"), {QStringLiteral("--ymodem"), QStringLiteral("-b")},
                     pty.endB(), inbox, log));

    YmodemFileTransmit sender;
    QSignalSpy statusSpy(&sender, &YmodemFileTransmit::transmitStatus);
    // File and port are set before begin(), whose result tells whether the transfer started.
    sender.setFile(work.filePath(name));
    sender.setSerialPortName(pty.endA());
    QVERIFY(sender.begin());

    // rb's answer to the closing block is often lost on a pty although the file is
    // complete: its exit status and the bytes are what count.
    QVERIFY2(rb.waitForExit(TransferWaitMs), qPrintable(logText(log)));
    QVERIFY2(rb.exitedCleanly(), qPrintable(logText(log)));
    // Comparing whole contents also catches padding left at the end, such as a 129-byte file
    // stored with the rest of its last block.
    QCOMPARE(readFile(QDir(inbox).filePath(name)), data);

    // The sender may still be waiting for the lost answer. Cancelling ends that wait, which is why
    // Aborted is accepted below as well as Finished.
    if (sender.isRunning())
        sender.cancel();
    const int status = finalStatus(statusSpy, 5000);
    QVERIFY(status == Ymodem::Finished || status == Ymodem::Aborted);
    QVERIFY(!sender.isRunning());
}

void TestYmodemPeer::receiveFromSb_data()
{
    QTest::addColumn<bool>("longBlocks");
    QTest::addColumn<int>("size");
    // 301 blocks of 1 KiB, and 321 blocks in the 40 KiB row below, so the block number wraps with
    // both block sizes.
    QTest::newRow("1 KiB blocks, 300 KiB") << true << 300 * 1024 + 5;
    QTest::newRow("1 KiB blocks, 1000 bytes") << true << 1000;
    QTest::newRow("1 KiB blocks, 1 byte") << true << 1;
    QTest::newRow("128-byte blocks, 40 KiB") << false << 40 * 1024 + 1;
    // Fills one block exactly, so there is no padding to cut off.
    QTest::newRow("128-byte blocks, 128 bytes") << false << 128;
}

void TestYmodemPeer::receiveFromSb()
{
    QFETCH(bool, longBlocks);
    QFETCH(int, size);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("in")));
    const QString inbox = work.filePath(QStringLiteral("in"));
    const QString name = QStringLiteral("sent_%1.bin").arg(size);
    const QByteArray data = pattern(size, quint32(size) * 7);
    QVERIFY(writeFile(work.filePath(name), data));

    PtyPair pty;
    QVERIFY(pty.start());
    YmodemPeer sb;
    const QString log = work.filePath(QStringLiteral("sb.log"));
    QStringList args{QStringLiteral("--ymodem")};
    // Without -k, sb sends 128-byte blocks.
    if (longBlocks)
        args << QStringLiteral("-k");
    args << name;
    QVERIFY(sb.start(QStringLiteral("sb"), args, pty.endB(), work.path(), log));

    YmodemFileReceive receiver;
    QSignalSpy statusSpy(&receiver, &YmodemFileReceive::receiveStatus);
    receiver.setDirectory(inbox);
    receiver.setSerialPortName(pty.endA());
    QVERIFY(receiver.begin());

    QCOMPARE(finalStatus(statusSpy, TransferWaitMs), int(Ymodem::Finished));
    QCOMPARE(readFile(QDir(inbox).filePath(name)), data);
    // The exact listing also fails if the receiver leaves a second file, such as a temporary one,
    // beside the result.
    QCOMPARE(QDir(inbox).entryList(QDir::Files), QStringList{name});
    QVERIFY2(sb.waitForExit(30000), qPrintable(logText(log)));
    QVERIFY2(sb.exitedCleanly(), qPrintable(logText(log)));
}

void TestYmodemPeer::receiverKeepsToItsFolder_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("stored"); // empty: the transfer is refused
    // Only the last part of the offered path is expected to survive, inside the receive folder.
    QTest::newRow("up and out") << QByteArray("../escape.bin") << QStringLiteral("escape.bin");
    QTest::newRow("absolute") << QByteArray("/tmp/../escape2.bin")
                              << QStringLiteral("escape2.bin");
    QTest::newRow("parent itself") << QByteArray("..") << QString();
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the b would become part of the escape.
    QTest::newRow("control character") << QByteArray("a\x1b" "b") << QString();
}

void TestYmodemPeer::receiverKeepsToItsFolder()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, stored);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("in")));
    const QString inbox = work.filePath(QStringLiteral("in"));

    PtyPair pty;
    QVERIFY(pty.start());
    QSerialPort line;
    line.setPortName(pty.endB());
    QVERIFY(line.open(QSerialPort::ReadWrite));

    YmodemFileReceive receiver;
    QSignalSpy statusSpy(&receiver, &YmodemFileReceive::receiveStatus);
    receiver.setDirectory(inbox);
    receiver.setSerialPortName(pty.endA());
    QVERIFY(receiver.begin());

    // Plays the sender: each unit waits for the receiver's answer.
    QByteArray answers;
    // Sends one unit and collects input until answerBytes have arrived or 10 seconds pass. It
    // returns everything read, so a missing byte, and an extra one that came along, both fail the
    // comparison at the call.
    auto send = [&](const QByteArray &unit, int answerBytes) {
        line.write(unit);
        line.flush();
        QDeadlineTimer deadline(10000);
        QByteArray got;
        while (got.size() < answerBytes && !deadline.hasExpired()) {
            QTest::qWait(5);
            got += line.readAll();
        }
        answers += got;
        return got;
    };
    // The receiver opens with "C", asking for blocks with a CRC. It is read here so that it does
    // not count as part of the first answer in send().
    QTRY_VERIFY_WITH_TIMEOUT(line.bytesAvailable() > 0 || line.waitForReadyRead(10), 10000);
    QCOMPARE(line.readAll(), QByteArray("C"));

    const QByteArray content("hello");
    QByteArray header = name;
    // The header holds the name, a zero byte and the length in decimal. The zero is appended as a
    // char because an empty C string would add nothing. The length 5 makes the receiver drop the
    // 123 padding bytes after "hello".
    header.append('\0').append("5");
    if (stored.isEmpty()) {
        // A refused name is answered with five cancel bytes (0x18) and no acknowledgement.
        QCOMPARE(send(block(0, header, 128), 5), QByteArray(5, '\x18'));
        QCOMPARE(finalStatus(statusSpy, 5000), int(Ymodem::Failed));
    } else {
        // The header is answered with ACK and a new "C", a data block with ACK alone. The first
        // end-of-file byte (0x04) gets a NAK and only its repeat is accepted; an all-zero block 0
        // then closes the session.
        QCOMPARE(send(block(0, header, 128), 2), QByteArray("\x06" "C"));
        QCOMPARE(send(block(1, content, 128), 1), QByteArray("\x06"));
        QCOMPARE(send(QByteArray("\x04"), 1), QByteArray("\x15"));
        QCOMPARE(send(QByteArray("\x04"), 2), QByteArray("\x06" "C"));
        QCOMPARE(send(block(0, QByteArray(), 128), 1), QByteArray("\x06"));
        QCOMPARE(finalStatus(statusSpy, 5000), int(Ymodem::Finished));
        QCOMPARE(readFile(QDir(inbox).filePath(stored)), content);
    }
    // Nothing was written anywhere but the receive folder.
    QCOMPARE(QDir(inbox).entryList(QDir::Files | QDir::Hidden),
             stored.isEmpty() ? QStringList() : QStringList{stored});
    // A name starting with "../" would land here, one level above the inbox.
    QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/escape2.bin")));
}

void TestYmodemPeer::senderToNoReceiverCanBeCancelled()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(writeFile(work.filePath(QStringLiteral("a.bin")), pattern(100)));
    PtyPair pty;
    QVERIFY(pty.start());
    QSerialPort line;
    line.setPortName(pty.endB());
    // The far end is open but stays silent, so the sender remains waiting for a receiver.
    QVERIFY(line.open(QSerialPort::ReadWrite));

    YmodemFileTransmit sender;
    QSignalSpy statusSpy(&sender, &YmodemFileTransmit::transmitStatus);
    sender.setFile(work.filePath(QStringLiteral("a.bin")));
    sender.setSerialPortName(pty.endA());
    QVERIFY(sender.begin());
    QVERIFY(!sender.begin()); // one transfer at a time
    QTest::qWait(200);
    sender.cancel();
    QCOMPARE(finalStatus(statusSpy, 5000), int(Ymodem::Aborted));
    // The abort is the only status: none is reported while no receiver has answered, and the abort
    // comes just once.
    QCOMPARE(statusSpy.size(), 1);
    // The receiver side is told, so it does not wait out its own timeout.
    QByteArray told;
    // The macro evaluates its expression again on each try, so the bytes add up in told until all
    // five cancel bytes are there.
    QTRY_COMPARE_WITH_TIMEOUT((told += line.readAll()), QByteArray(5, '\x18'), 5000);
    // The port is free again and the object can start over.
    QVERIFY(sender.begin());
    sender.cancel();
    QCOMPARE(finalStatus(statusSpy, 5000), int(Ymodem::Aborted));
}

void TestYmodemPeer::senderAgainstScriptedReceiver_data()
{
    QTest::addColumn<int>("quirk");
    QTest::addColumn<int>("status");
    QTest::newRow("plain") << int(ScriptedReceiver::Plain) << int(Ymodem::Finished);
    // The file has fully arrived by then, yet a cancel in answer to the closing block still counts
    // as Aborted.
    QTest::newRow("closing block cancelled")
        << int(ScriptedReceiver::CancelClosingBlock) << int(Ymodem::Aborted);
    QTest::newRow("block 3 refused once")
        << int(ScriptedReceiver::NakBlockThree) << int(Ymodem::Finished);
    QTest::newRow("ACK with a flipped bit")
        << int(ScriptedReceiver::FlippedAck) << int(Ymodem::Finished);
}

void TestYmodemPeer::senderAgainstScriptedReceiver()
{
    QFETCH(int, quirk);
    QFETCH(int, status);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // 6000 bytes make six blocks of 1024 or more of 128, so there is a block 3 to refuse with
    // either size.
    const QByteArray data = pattern(6000, 77);
    QVERIFY(writeFile(work.filePath(QStringLiteral("fw.bin")), data));
    PtyPair pty;
    QVERIFY(pty.start());
    ScriptedReceiver receiver{ScriptedReceiver::Quirk(quirk)};
    QVERIFY(receiver.open(pty.endB()));

    YmodemFileTransmit sender;
    QSignalSpy statusSpy(&sender, &YmodemFileTransmit::transmitStatus);
    sender.setFile(work.filePath(QStringLiteral("fw.bin")));
    sender.setSerialPortName(pty.endA());
    QVERIFY(sender.begin());
    // Far below the 30 s after which a sender out of step would give up.
    QCOMPARE(finalStatus(statusSpy, 20000), status);
    QVERIFY(receiver.closingSeen);
    QCOMPARE(receiver.name, QByteArray("fw.bin"));
    // Checked for the cancelled row too, and a repeated block must not appear twice in the data.
    QCOMPARE(receiver.data, data);
    // Just the row that refuses block 3 may show a NAK here; the flipped ACK must not lead to one.
    QCOMPARE(receiver.naks, quirk == ScriptedReceiver::NakBlockThree ? 1 : 0);
    if (status == Ymodem::Finished)
        QVERIFY(sender.errorString().isEmpty());
    else
        QVERIFY2(sender.errorString().contains(QStringLiteral("cancelled")),
                 qPrintable(sender.errorString()));
}

void TestYmodemPeer::senderEndsWhenLineVanishes()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(writeFile(work.filePath(QStringLiteral("fw.bin")), pattern(50000)));
    PtyPair pty;
    QVERIFY(pty.start());
    ScriptedReceiver receiver(ScriptedReceiver::StallAfterHeader);
    QVERIFY(receiver.open(pty.endB()));
    YmodemFileTransmit sender;
    QSignalSpy statusSpy(&sender, &YmodemFileTransmit::transmitStatus);
    sender.setFile(work.filePath(QStringLiteral("fw.bin")));
    sender.setSerialPortName(pty.endA());
    QVERIFY(sender.begin());
    // Waiting for a first status makes the line vanish during a transfer, not before one has
    // begun.
    QTRY_VERIFY_WITH_TIMEOUT(!statusSpy.isEmpty(), 10000); // the header went out
    pty.stop();
    // At once, not after the half minute of silence the engine would wait out.
    QCOMPARE(finalStatus(statusSpy, 5000), int(Ymodem::Failed));
    QVERIFY2(sender.errorString().contains(QStringLiteral("went away")),
             qPrintable(sender.errorString()));
}

void TestYmodemPeer::receiverResynchronisesAfterLostByte()
{
    // sb on one pty pair, our receiver on another, and a relay between them that
    // loses one byte in the middle of a data block.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("in")));
    const QString inbox = work.filePath(QStringLiteral("in"));
    const QByteArray data = pattern(20 * 1024, 4242);
    QVERIFY(writeFile(work.filePath(QStringLiteral("lossy.bin")), data));
    PtyPair sbSide, ourSide;
    QVERIFY(sbSide.start());
    QVERIFY(ourSide.start());
    QSerialPort toSb, toUs;
    toSb.setPortName(sbSide.endA());
    toUs.setPortName(ourSide.endA());
    QVERIFY(toSb.open(QSerialPort::ReadWrite));
    QVERIFY(toUs.open(QSerialPort::ReadWrite));
    qint64 relayed = 0;
    bool dropped = false;
    // Zero-based offset in the stream from sb, counting frame bytes as well as file content.
    constexpr qint64 Lost = 5000; // inside block 4
    connect(&toSb, &QSerialPort::readyRead, this, [&] {
        QByteArray bytes = toSb.readAll();
        // Offset of this chunk's first byte. With 4900 bytes already seen and a chunk of 256,
        // relayed becomes 5156 and the byte at index 100 is removed. The dropped flag limits this
        // to one loss, so the repeated block passes whole.
        const qint64 seen = relayed;
        relayed += bytes.size();
        if (!dropped && relayed > Lost) {
            bytes.remove(int(Lost - seen), 1);
            dropped = true;
        }
        toUs.write(bytes);
    });
    // Answers travel back unharmed. Both handlers run only while the event loop does, which
    // finalStatus() sees to.
    connect(&toUs, &QSerialPort::readyRead, this, [&] { toSb.write(toUs.readAll()); });

    YmodemPeer sb;
    const QString log = work.filePath(QStringLiteral("sb.log"));
    QVERIFY(sb.start(QStringLiteral("sb"), {QStringLiteral("--ymodem"), QStringLiteral("-k"),
                                             QStringLiteral("lossy.bin")},
                     sbSide.endB(), work.path(), log));
    YmodemFileReceive receiver;
    QSignalSpy statusSpy(&receiver, &YmodemFileReceive::receiveStatus);
    receiver.setDirectory(inbox);
    receiver.setSerialPortName(ourSide.endB());
    QVERIFY(receiver.begin());
    QCOMPARE(finalStatus(statusSpy, TransferWaitMs), int(Ymodem::Finished));
    // Without this check the test could pass although nothing had been lost.
    QVERIFY(dropped);
    QCOMPARE(readFile(QDir(inbox).filePath(QStringLiteral("lossy.bin"))), data);
    // The result is ignored: the received file decides this test, and sb merely gets time to end.
    sb.waitForExit(30000);
}

void TestYmodemPeer::receiverRemovesPartialFile()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("in")));
    const QString inbox = work.filePath(QStringLiteral("in"));
    PtyPair pty;
    QVERIFY(pty.start());
    QSerialPort line;
    line.setPortName(pty.endB());
    QVERIFY(line.open(QSerialPort::ReadWrite));
    YmodemFileReceive receiver;
    QSignalSpy statusSpy(&receiver, &YmodemFileReceive::receiveStatus);
    receiver.setDirectory(inbox);
    receiver.setSerialPortName(pty.endA());
    QVERIFY(receiver.begin());
    QByteArray got;
    // Returns the first bytes of the input and keeps any surplus in got for the next call, so
    // answers that arrive together can still be checked one by one. After 10 seconds it returns
    // what there is.
    auto await = [&](int bytes) {
        (void)QTest::qWaitFor([&] {
            got += line.readAll();
            return got.size() >= bytes;
        }, 10000);
        const QByteArray out = got.left(bytes);
        got.remove(0, bytes);
        return out;
    };
    QCOMPARE(await(1), QByteArray("C"));
    QByteArray header("part.bin");
    // Announces 4096 bytes while only 1024 are sent, so the file is still incomplete when the
    // cancel arrives.
    header.append('\0').append("4096");
    line.write(block(0, header, 128));
    QCOMPARE(await(2), QByteArray("\x06" "C"));
    line.write(block(1, pattern(1024), 1024));
    QCOMPARE(await(1), QByteArray("\x06"));
    // The file must be seen to exist first; otherwise the empty folder at the end would not prove
    // that it was removed.
    QTRY_VERIFY(QFile::exists(QDir(inbox).filePath(QStringLiteral("part.bin"))));
    // The sender gives up half way.
    line.write(QByteArray(2, '\x18'));
    // Two cancel bytes in a row are enough, and the result is Aborted, not Failed.
    QCOMPARE(finalStatus(statusSpy, 5000), int(Ymodem::Aborted));
    QCOMPARE(QDir(inbox).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Supplies a core application without a GUI, so the tests have an event loop but need no display.
QTEST_GUILESS_MAIN(TestYmodemPeer)
#include "tst_ymodem_peer.moc"
