// The YMODEM engine driven poll by poll with byte vectors: wire format, block choice
// and numbering, answers to every kind of peer behaviour, and the poll-counted
// timeouts and repeats.
#include "scriptedymodem.h"

#include <QTest>

#include <string>

using Bytes = ScriptedYmodem::Bytes;
Q_DECLARE_METATYPE(Bytes)

namespace {

constexpr uint8_t SOH = 0x01, STX = 0x02, EOT = 0x04, ACK = 0x06, NAK = 0x15, CAN = 0x18,
                  C = 0x43;
// One time unit of the engine in polls, and the silence after which it gives up.
constexpr int Unit = 500;
// 3000 polls: the first try and five repeats are each given one unit of 500.
constexpr int GiveUp = 6 * Unit;

// Same seed, same bytes, and a shorter pattern is the beginning of a longer one: pattern(3) equals
// the first three bytes of pattern(128), which receiverCutsToAnnouncedSize relies on. Another seed
// gives other content.
Bytes pattern(size_t size, uint32_t seed = 1)
{
    Bytes bytes(size);
    for (auto &b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// Builds a block as it stands on the wire: start byte, number, complement, data filled up with
// zeros, CRC with the high byte first. The CRC covers the padding too. Data longer than blockSize
// would be cut by the resize, so callers keep within it. The CRC comes from the engine itself; the
// crc test pins that function to known values.
Bytes packet(uint8_t number, const Bytes &data, uint32_t blockSize)
{
    Bytes p{blockSize == 128 ? SOH : STX, number, static_cast<uint8_t>(~number)};
    Bytes padded = data;
    padded.resize(blockSize, 0);
    p.insert(p.end(), padded.begin(), padded.end());
    const uint16_t crc = Ymodem::crc16(padded.data(), padded.size());
    p.push_back(static_cast<uint8_t>(crc >> 8));
    p.push_back(static_cast<uint8_t>(crc));
    return p;
}

// Block 0 holds the name, a zero byte, then the text after it, such as 1500 0 0, and zeros up to
// 128. Name, zero and text together must fit in those 128 bytes.
Bytes headerPacket(const std::string &name, const std::string &rest)
{
    Bytes data(name.begin(), name.end());
    data.push_back(0);
    data.insert(data.end(), rest.begin(), rest.end());
    return packet(0, data, 128);
}

Bytes cancels()
{
    // Round brackets matter: Bytes{5, CAN} would be two bytes, 0x05 and 0x18. Five CANs are what
    // the engine sends when it gives up.
    return Bytes(5, CAN);
}

// Splits what a sender wrote into its units: blocks whole, other bytes one by one.
std::vector<Bytes> units(const Bytes &wire)
{
    std::vector<Bytes> out;
    for (size_t i = 0; i < wire.size();) {
        // A block is 3 bytes in front, the data and 2 of CRC: 133 or 1029. Outside blocks a sender
        // writes EOT or CAN, which differ from SOH and STX, so the first byte decides. The min
        // below keeps a block cut short at the end of the wire from running past it.
        size_t n = wire[i] == SOH ? 133 : wire[i] == STX ? 1029 : 1;
        n = std::min(n, wire.size() - i);
        out.emplace_back(wire.begin() + i, wire.begin() + i + n);
        i += n;
    }
    return out;
}

void poll(ScriptedYmodem &engine, int count)
{
    for (int i = 0; i < count; ++i)
        engine.transmitStep();
}

// Runs a sender and a receiver against each other until both have ended.
void runPair(ScriptedYmodem &tx, ScriptedYmodem &rx, Bytes *wire, int maxPolls = 200000)
{
    // Stops after maxPolls without reporting it, so callers check lastEvent. In each round the
    // receiver gets what the sender has just written, and its answer reaches the sender in the
    // next round.
    for (int i = 0; i < maxPolls && !(tx.hasFinalEvent() && rx.hasFinalEvent()); ++i) {
        // An ended engine is back at StageIdle and would begin a new transfer when stepped again,
        // so it is left alone while the other side finishes.
        if (!tx.hasFinalEvent())
            tx.transmitStep();
        const Bytes out = tx.take();
        if (wire)
            wire->insert(wire->end(), out.begin(), out.end());
        rx.feed(out);
        if (!rx.hasFinalEvent())
            rx.receiveStep();
        tx.feed(rx.take());
    }
}

// A sender that has sent its header, got the ACK and the C, and sent block 1.
void startSending(ScriptedYmodem &tx)
{
    tx.transmitStep(); // stage 0 -> 1, nothing sent
    tx.feed(C);
    tx.transmitStep(); // header
    tx.feed(ACK);
    tx.transmitStep(); // block 1 prepared
    tx.feed(C);
    tx.take();
    tx.transmitStep(); // block 1 sent
}

} // namespace

// QTest runs the private slots in the order of their declaration. A slot whose name ends in _data
// fills the table for the slot named before the suffix, which then runs once per row.
class TestYmodem : public QObject
{
    Q_OBJECT

private slots:
    void crc_data();
    void crc();
    void parseHeader_data();
    void parseHeader();
    void safeFileName_data();
    void safeFileName();
    void buildHeaderLimits();

    void loopback_data();
    void loopback();
    void blockChoice_data();
    void blockChoice();
    void blockNumbersWrap();
    void emptyFileSendsEotOnC();
    void nakRepeatsBlockUnchanged();
    void senderIgnoresNoise_data();
    void senderIgnoresNoise();
    void cancelByPeer_data();
    void cancelByPeer();
    void noCTimesOutByPollCount();
    void silentReceiverRepeatsThenFails();
    void headerAckWithoutC();
    void errorLimit();
    void fileCannotBeOpened();
    void restartsAfterEnd();

    void receiverAsksAndTimesOut();
    void receiverAnswers();
    void receiverRefusesUnsafeNames_data();
    void receiverRefusesUnsafeNames();
    void receiverCutsToAnnouncedSize();
    void receiverCancelled();
    void receiverResynchronises_data();
    void receiverResynchronises();
};

void TestYmodem::crc_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("crc");
    QTest::newRow("check string") << QByteArray("123456789") << 0x31c3;
    // The CRC starts at zero, and zero bytes leave it there, so an empty input and a block of
    // zeros both give 0.
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("zero block") << QByteArray(128, '\0') << 0;
    QTest::newRow("one byte") << QByteArray("A") << 0x58e5;
}

void TestYmodem::crc()
{
    QFETCH(QByteArray, data);
    QFETCH(int, crc);
    QCOMPARE(Ymodem::crc16(reinterpret_cast<const uint8_t *>(data.constData()),
                           static_cast<size_t>(data.size())),
             crc);
}

void TestYmodem::parseHeader_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasSize");
    QTest::addColumn<qulonglong>("size");
    // The literal is split after the zero because \0 followed by 12 would be read as one octal
    // escape. The length is given since the text would otherwise end at the zero: 6 + 1 + 4 = 11.
    QTest::newRow("name and size") << QByteArray("fw.bin\0" "1234", 11) << "fw.bin" << true
                                   << 1234ull;
    QTest::newRow("more fields") << QByteArray("a\0" "77 1445 100644", 16) << "a" << true
                                 << 77ull;
    QTest::newRow("no size") << QByteArray("a\0", 2) << "a" << false << 0ull;
    QTest::newRow("not a number") << QByteArray("a\0" "12x", 5) << "a" << false << 0ull;
    // 23 digits do not fit in 64 bits. The size is then reported as missing, not as a wrapped or
    // clamped number.
    QTest::newRow("too big")
        << QByteArray("a\0" "99999999999999999999999", 25) << "a" << false << 0ull;
    QTest::newRow("no terminator") << QByteArray("abc") << "abc" << false << 0ull;
    QTest::newRow("empty") << QByteArray(8, '\0') << "" << false << 0ull;
}

void TestYmodem::parseHeader()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, name);
    QFETCH(bool, hasSize);
    QFETCH(qulonglong, size);
    const auto header = Ymodem::parseHeader(reinterpret_cast<const uint8_t *>(data.constData()),
                                            static_cast<uint32_t>(data.size()));
    QCOMPARE(QString::fromStdString(header.name), name);
    QCOMPARE(header.hasSize, hasSize);
    QCOMPARE(header.size, size);
}

// The rows fix the rule: take what follows the last slash or backslash, and return an empty string
// when that is empty, a dot, two dots or holds a control character. Empty means refused. Dots
// within a longer name are allowed.
void TestYmodem::safeFileName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("safe");
    QTest::newRow("plain") << QByteArray("fw.bin") << QByteArray("fw.bin");
    QTest::newRow("relative up") << QByteArray("../../etc/passwd") << QByteArray("passwd");
    QTest::newRow("absolute") << QByteArray("/tmp/x.bin") << QByteArray("x.bin");
    QTest::newRow("backslashes") << QByteArray("C:\\fw\\x.bin") << QByteArray("x.bin");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("dot") << QByteArray(".") << QByteArray();
    QTest::newRow("dot dot") << QByteArray("..") << QByteArray();
    QTest::newRow("ends in dot dot") << QByteArray("a/..") << QByteArray();
    QTest::newRow("folder") << QByteArray("a/") << QByteArray();
    QTest::newRow("newline") << QByteArray("a\nb") << QByteArray();
    QTest::newRow("escape") << QByteArray("a\x1b[2Jb") << QByteArray();
    QTest::newRow("delete") << QByteArray("a\x7f") << QByteArray();
    QTest::newRow("dots inside") << QByteArray("...a..") << QByteArray("...a..");
}

void TestYmodem::safeFileName()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, safe);
    QCOMPARE(QByteArray::fromStdString(Ymodem::safeFileName(name.toStdString())), safe);
}

void TestYmodem::buildHeaderLimits()
{
    uint8_t data[128];
    // 120 characters, terminator, "12345" and a closing zero: 127 bytes fit.
    QVERIFY(Ymodem::buildHeader(data, std::string(120, 'n'), 12345));
    QCOMPARE(data[120], uint8_t(0));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(data + 121), 5), QByteArray("12345"));
    // data starts uninitialised, so the zeros at 126 and 127 have to come from buildHeader, which
    // must fill the tail of the block as well.
    QCOMPARE(data[126], uint8_t(0));
    QCOMPARE(data[127], uint8_t(0));
    // 122 + 1 + 5 + 1 = 129 bytes, one more than the block holds.
    QVERIFY(!Ymodem::buildHeader(data, std::string(122, 'n'), 12345));
    // An empty name has to be refused, because a block 0 with a zero in front is the closing
    // block.
    QVERIFY(!Ymodem::buildHeader(data, std::string(), 1));
}

void TestYmodem::loopback_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("chunk");
    const int sizes[] = {0, 1, 127, 128, 129, 1024, 1025, 5000};
    for (int size : sizes)
        QTest::addRow("%d bytes", size) << size << INT_MAX;
    // With 8 bytes per read a block of 1029 takes 129 polls, well below the 500 of one time unit.
    QTest::newRow("small pieces") << 3000 << 8;
    QTest::newRow("odd pieces") << 3000 << 100;
    QTest::newRow("300 KiB") << 300 * 1024 + 7 << INT_MAX;
}

void TestYmodem::loopback()
{
    QFETCH(int, size);
    QFETCH(int, chunk);
    ScriptedYmodem tx;
    ScriptedYmodem rx;
    rx.isReceiver = true;
    tx.file = pattern(static_cast<size_t>(size));
    tx.readChunk = static_cast<uint32_t>(chunk);
    rx.readChunk = static_cast<uint32_t>(chunk);
    runPair(tx, rx, nullptr);
    QCOMPARE(tx.lastEvent(), Ymodem::Finished);
    QCOMPARE(rx.lastEvent(), Ymodem::Finished);
    QCOMPARE(rx.safeName, tx.fileName);
    QVERIFY(rx.header.hasSize);
    QCOMPARE(rx.header.size, uint64_t(size));
    QVERIFY(rx.received == tx.file);
    QCOMPARE(tx.stage(), Ymodem::StageIdle);
    QCOMPARE(rx.stage(), Ymodem::StageIdle);
}

void TestYmodem::blockChoice_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("blocks"); // block sizes on the wire
    // Up to 128 bytes left go in a short block, anything more in a long one. 1153 leaves 129 after
    // the first block, so its second is long too; 2100 leaves 52 after two and ends short.
    QTest::newRow("1") << 1 << QList<int>{128};
    QTest::newRow("128") << 128 << QList<int>{128};
    QTest::newRow("129") << 129 << QList<int>{1024};
    QTest::newRow("1024") << 1024 << QList<int>{1024};
    QTest::newRow("1025") << 1025 << QList<int>{1024, 128};
    QTest::newRow("1153") << 1153 << QList<int>{1024, 1024};
    QTest::newRow("2100") << 2100 << QList<int>{1024, 1024, 128};
}

void TestYmodem::blockChoice()
{
    QFETCH(int, size);
    QFETCH(QList<int>, blocks);
    ScriptedYmodem tx;
    ScriptedYmodem rx;
    rx.isReceiver = true;
    tx.file = pattern(static_cast<size_t>(size));
    Bytes wire;
    runPair(tx, rx, &wire);
    QCOMPARE(tx.lastEvent(), Ymodem::Finished);

    std::vector<Bytes> blocksSeen;
    for (const Bytes &u : units(wire)) {
        // Header and closing block both carry number 0 and are left out. Data block 256 would be
        // lost here as well, but the sizes in the table need three blocks at most.
        if (u.size() > 1 && u[1] != 0)
            blocksSeen.push_back(u);
    }
    QCOMPARE(int(blocksSeen.size()), blocks.size());
    size_t offset = 0;
    for (int i = 0; i < blocks.size(); ++i) {
        const Bytes &u = blocksSeen[size_t(i)];
        const size_t blockSize = size_t(blocks[i]);
        QCOMPARE(u.size(), blockSize + 5);
        QCOMPARE(u[0], blockSize == 128 ? SOH : STX);
        QCOMPARE(int(u[1]), i + 1);
        // Data bytes in this block: 1024 and then 129 for the size 1153, so 895 zeros follow in
        // the second.
        const size_t n = std::min(blockSize, size_t(size) - offset);
        // data, then zero padding
        QVERIFY(std::equal(u.begin() + 3, u.begin() + 3 + long(n),
                           tx.file.begin() + long(offset)));
        QVERIFY(std::all_of(u.begin() + 3 + long(n), u.end() - 2, [](uint8_t b) { return !b; }));
        offset += n;
    }
}

void TestYmodem::blockNumbersWrap()
{
    ScriptedYmodem tx;
    ScriptedYmodem rx;
    rx.isReceiver = true;
    tx.file = pattern(300 * 1024);
    Bytes wire;
    runPair(tx, rx, &wire);
    QCOMPARE(rx.lastEvent(), Ymodem::Finished);
    QVERIFY(rx.received == tx.file);

    std::vector<int> numbers;
    for (const Bytes &u : units(wire)) {
        if (u.size() > 1) {
            QCOMPARE(uint8_t(u[1] ^ u[2]), uint8_t(0xff));
            numbers.push_back(u[1]);
        }
    }
    // header, 300 data blocks, closing block
    QCOMPARE(numbers.size(), size_t(302));
    QCOMPARE(numbers.front(), 0);
    QCOMPARE(numbers.back(), 0);
    // The number is one byte: block 255 is followed by 0 and then 1, so data block 256 has the
    // number of a header and must still be stored.
    for (size_t i = 1; i <= 300; ++i)
        QCOMPARE(numbers[i], int(i % 256));
}

void TestYmodem::emptyFileSendsEotOnC()
{
    ScriptedYmodem tx;
    tx.transmitStep();
    tx.feed(C);
    tx.transmitStep();
    const Bytes header = tx.take();
    QCOMPARE(header, headerPacket("firmware.bin", "0"));
    tx.feed(ACK);
    tx.transmitStep();
    QVERIFY(tx.take().empty());
    // the EOT goes out on the receiver's C, like a first block would
    tx.feed(C);
    tx.transmitStep();
    QCOMPARE(tx.take(), Bytes{EOT});
    tx.feed(NAK);
    tx.transmitStep();
    QCOMPARE(tx.take(), Bytes{EOT});
    // Two answers, two polls: the ACK settles the EOT and the C calls for the closing block.
    tx.feed({ACK, C});
    poll(tx, 2);
    QCOMPARE(tx.take(), packet(0, Bytes(), 128));
    tx.feed(ACK);
    tx.transmitStep();
    QCOMPARE(tx.lastEvent(), Ymodem::Finished);
    QCOMPARE(tx.stage(), Ymodem::StageIdle);
}

void TestYmodem::nakRepeatsBlockUnchanged()
{
    ScriptedYmodem tx;
    tx.file = pattern(10 * 1024);
    startSending(tx);
    tx.take();
    Bytes block5;
    for (int n = 2; n <= 5; ++n) {
        tx.feed(ACK);
        tx.transmitStep();
        block5 = tx.take();
        QCOMPARE(int(block5[1]), n);
    }
    QCOMPARE(block5, packet(5, Bytes(tx.file.begin() + 4096, tx.file.begin() + 5120), 1024));
    // sendData moves on with each call, so the repeats must come from the block the engine keeps
    // and not from another Transferring event. The ACK afterwards brings block 6, so nothing was
    // skipped.
    for (int i = 0; i < 3; ++i) {
        tx.feed(NAK);
        tx.transmitStep();
        QCOMPARE(tx.take(), block5);
    }
    tx.feed(ACK);
    tx.transmitStep();
    QCOMPARE(int(tx.take()[1]), 6);
}

void TestYmodem::senderIgnoresNoise_data()
{
    QTest::addColumn<Bytes>("noise");
    QTest::newRow("ACK with one bit flipped (STX)") << Bytes{0x02};
    QTest::newRow("SOH") << Bytes{0x01};
    QTest::newRow("zero and high bytes") << Bytes{0x00, 0xFF, 0x86};
    // The lower-case c must not pass for C. A and a cannot stand here, as they end a transfer; see
    // cancelByPeer_data.
    QTest::newRow("EOT and letters") << Bytes{EOT, 'B', 'c'};
}

void TestYmodem::senderIgnoresNoise()
{
    QFETCH(Bytes, noise);
    ScriptedYmodem tx;
    tx.file = pattern(5000);
    startSending(tx);
    tx.take();
    // Noise alone is silence: nothing goes out and nothing ends.
    tx.feed(noise);
    poll(tx, 3);
    QVERIFY(tx.take().empty());
    QVERIFY(!tx.hasFinalEvent());
    // The ACK after it moves the transfer on at once, with the right block.
    tx.feed(noise);
    // Noise and ACK lie in the input together, and one step has to get past the one to the other.
    tx.feed(ACK);
    tx.transmitStep();
    QCOMPARE(tx.take(), packet(2, Bytes(tx.file.begin() + 1024, tx.file.begin() + 2048), 1024));
    // And a NAK after noise repeats that block.
    tx.feed(noise);
    tx.feed(NAK);
    tx.transmitStep();
    QCOMPARE(tx.take(), packet(2, Bytes(tx.file.begin() + 1024, tx.file.begin() + 2048), 1024));
    QVERIFY(!tx.hasFinalEvent());
}

void TestYmodem::cancelByPeer_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("code");
    // In each of the stages 1 to 5 a single CAN, A or a must end the transfer, which gives 15
    // rows.
    for (int stage = 1; stage <= 5; ++stage) {
        for (int code : {0x18, 0x41, 0x61})
            QTest::addRow("stage %d, 0x%02x", stage, code) << stage << code;
    }
}

void TestYmodem::cancelByPeer()
{
    QFETCH(int, stage);
    QFETCH(int, code);
    ScriptedYmodem tx;
    tx.file = pattern(3000);
    tx.transmitStep();
    // steps[s - 1] leads from stage s to s + 1, one poll per byte. 3000 bytes make three blocks,
    // so the three ACKs bring block 2, block 3 and the EOT. After a NAK has repeated the EOT, a C
    // in place of the ACK still leads to stage 5.
    const Bytes steps[] = {{C}, {ACK, C}, {ACK, ACK, ACK}, {NAK, C}};
    for (int s = 1; s < stage; ++s) {
        tx.feed(steps[s - 1]);
        poll(tx, int(steps[s - 1].size()));
    }
    QCOMPARE(int(tx.stage()), stage);
    QVERIFY(!tx.hasFinalEvent());
    tx.take();
    tx.feed(uint8_t(code));
    tx.transmitStep();
    QCOMPARE(tx.lastEvent(), Ymodem::Aborted);
    QCOMPARE(tx.stage(), Ymodem::StageIdle);
}

void TestYmodem::noCTimesOutByPollCount()
{
    ScriptedYmodem tx;
    tx.transmitStep();
    // Noise that is not a C does not start the transfer and resets nothing.
    tx.feed({ACK, NAK, 0x00, 0x7f});
    // The poll that reads the noise counts too: after 2999 the sender still waits, and the next
    // one ends it. No Establishing event appears, as the header is first asked for when a C
    // arrives.
    poll(tx, GiveUp - 1);
    QVERIFY(tx.events.empty());
    QVERIFY(tx.take().empty()); // the sender never repeats anything while it waits
    tx.transmitStep();
    QCOMPARE(tx.events, std::vector<Ymodem::Status>{Ymodem::TimedOut});
    QCOMPARE(tx.take(), cancels());
    QCOMPARE(tx.stage(), Ymodem::StageIdle);
}

void TestYmodem::silentReceiverRepeatsThenFails()
{
    ScriptedYmodem tx;
    tx.file = pattern(3000);
    startSending(tx);
    const Bytes block1 = tx.take();
    // Repeats come at polls 500, 1000 and so on to 2500, then the end at 3000. It is Failed and
    // not TimedOut, since the receiver had answered before.
    for (int repeat = 1; repeat <= 5; ++repeat) {
        poll(tx, Unit - 1);
        QVERIFY(tx.take().empty());
        tx.transmitStep();
        QCOMPARE(tx.take(), block1);
    }
    poll(tx, Unit - 1);
    QVERIFY(!tx.hasFinalEvent());
    tx.transmitStep();
    QCOMPARE(tx.lastEvent(), Ymodem::Failed);
    QCOMPARE(tx.take(), cancels());
}

void TestYmodem::headerAckWithoutC()
{
    ScriptedYmodem tx;
    tx.file = pattern(3000);
    tx.transmitStep();
    tx.feed(C);
    tx.transmitStep();
    tx.feed(ACK);
    tx.transmitStep();
    tx.take();
    // The ACK came but the C did not. After one unit of silence block 1 goes out all the same, and
    // this must count as its first sending.
    poll(tx, Unit - 1);
    QVERIFY(tx.take().empty());
    tx.transmitStep();
    const Bytes block1 = tx.take();
    QCOMPARE(block1, packet(1, Bytes(tx.file.begin(), tx.file.begin() + 1024), 1024));
    // The receiver takes it: the next piece goes out as block 2, not as block 1 again.
    tx.feed(ACK);
    tx.transmitStep();
    QCOMPARE(tx.take(),
             packet(2, Bytes(tx.file.begin() + 1024, tx.file.begin() + 2048), 1024));
}

void TestYmodem::errorLimit()
{
    ScriptedYmodem tx;
    tx.file = pattern(3000);
    startSending(tx);
    const Bytes block1 = tx.take();
    // By default 999 refused sends are borne, and the 1000th NAK ends the transfer with cancels in
    // place of another repeat.
    for (int i = 0; i < 999; ++i) {
        tx.feed(NAK);
        tx.transmitStep();
    }
    QVERIFY(!tx.hasFinalEvent());
    QCOMPARE(tx.take().size(), 999 * block1.size());
    tx.feed(NAK);
    tx.transmitStep();
    QCOMPARE(tx.lastEvent(), Ymodem::Failed);
    QCOMPARE(tx.take(), cancels());

    // A lower limit set on the engine applies.
    ScriptedYmodem low;
    low.setErrorLimit(2);
    low.file = pattern(3000);
    startSending(low);
    low.feed({NAK, NAK, NAK});
    poll(low, 3);
    QCOMPARE(low.lastEvent(), Ymodem::Failed);
}

void TestYmodem::fileCannotBeOpened()
{
    ScriptedYmodem tx;
    tx.openFails = true;
    tx.transmitStep();
    tx.feed(C);
    tx.transmitStep();
    QCOMPARE(tx.lastEvent(), Ymodem::Failed);
    QCOMPARE(tx.take(), cancels());
    QCOMPARE(tx.stage(), Ymodem::StageIdle);
}

void TestYmodem::restartsAfterEnd()
{
    ScriptedYmodem tx;
    ScriptedYmodem rx;
    rx.isReceiver = true;
    tx.file = pattern(2000);
    runPair(tx, rx, nullptr);
    QCOMPARE(tx.lastEvent(), Ymodem::Finished);
    // The same objects run a second transfer at once.
    tx.events.clear();
    // Old events must go, or hasFinalEvent would be true at once and runPair would do nothing.
    // sent and received are reset because the file is read from sent on and data is appended to
    // received.
    rx.events.clear();
    tx.sent = 0;
    rx.received.clear();
    tx.input.clear();
    rx.input.clear();
    tx.file = pattern(5000, 7);
    runPair(tx, rx, nullptr);
    QCOMPARE(rx.lastEvent(), Ymodem::Finished);
    QVERIFY(rx.received == tx.file);
}

void TestYmodem::receiverAsksAndTimesOut()
{
    ScriptedYmodem rx;
    rx.isReceiver = true;
    rx.receiveStep();
    QCOMPARE(rx.take(), Bytes{C});
    // C is sent at the first step and after each of the next five units, six times in all. The
    // sixth unit without a header ends the wait, 3000 steps after the first C.
    for (int repeat = 1; repeat <= 5; ++repeat) {
        for (int i = 0; i < Unit; ++i)
            rx.receiveStep();
        QCOMPARE(rx.take(), Bytes{C});
    }
    for (int i = 0; i < Unit - 1; ++i)
        rx.receiveStep();
    QVERIFY(rx.events.empty());
    rx.receiveStep();
    QCOMPARE(rx.lastEvent(), Ymodem::TimedOut);
    QCOMPARE(rx.take(), cancels());
}

void TestYmodem::receiverAnswers()
{
    ScriptedYmodem rx;
    rx.isReceiver = true;
    rx.readChunk = 50; // blocks arrive over several polls
    auto step = [&rx](const Bytes &in) {
        rx.feed(in);
        // A block of 1029 needs 21 reads of 50 bytes, so 30 steps are enough. When no answer comes
        // the result is empty and the comparison fails.
        for (int i = 0; i < 30 && rx.output.empty(); ++i)
            rx.receiveStep();
        return rx.take();
    };
    rx.receiveStep();
    rx.take();
    const Bytes data = pattern(1500);
    QCOMPARE(step(headerPacket("fw.bin", "1500 0 0")), (Bytes{ACK, C}));
    QCOMPARE(step(headerPacket("fw.bin", "1500 0 0")), (Bytes{ACK, C})); // header again
    const Bytes b1 = packet(1, Bytes(data.begin(), data.begin() + 1024), 1024);
    // 476 bytes of data in a block of 1024; the final comparison shows that the padding was cut.
    const Bytes b2 = packet(2, Bytes(data.begin() + 1024, data.end()), 1024);
    Bytes bad = b1;
    bad[500] ^= 0x10;
    QCOMPARE(step(bad), Bytes{NAK});
    Bytes badComplement = b1;
    // The complement of 1 is 0xFE. The CRC covers just the data and still matches, so only the
    // number check can refuse this block.
    badComplement[2] = 0;
    QCOMPARE(step(badComplement), Bytes{NAK});
    QCOMPARE(step(packet(3, Bytes(), 128)), Bytes{NAK}); // out of order
    QCOMPARE(step(b1), Bytes{ACK});
    QCOMPARE(step(b1), Bytes{ACK}); // our ACK was lost
    QCOMPARE(step(b2), Bytes{ACK});
    QCOMPARE(step({EOT}), Bytes{NAK});
    QCOMPARE(step({EOT}), (Bytes{ACK, C}));
    // The third EOT gets the same answer as the second, in case that answer was lost.
    QCOMPARE(step({EOT}), (Bytes{ACK, C}));
    QCOMPARE(step(packet(0, Bytes(), 128)), Bytes{ACK});
    QCOMPARE(rx.lastEvent(), Ymodem::Finished);
    QVERIFY(rx.received == data);
    QCOMPARE(rx.stage(), Ymodem::StageIdle);
}

void TestYmodem::receiverRefusesUnsafeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("stored"); // empty: refused
    // A path is cut to its last part and accepted; the other three names leave nothing usable and
    // are refused with cancels.
    QTest::newRow("path up") << QByteArray("../../x.bin") << QByteArray("x.bin");
    QTest::newRow("dot dot") << QByteArray("..") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("control") << QByteArray("a\rb") << QByteArray();
}

void TestYmodem::receiverRefusesUnsafeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, stored);
    ScriptedYmodem rx;
    rx.isReceiver = true;
    rx.receiveStep();
    rx.take();
    rx.feed(headerPacket(name.toStdString(), "10"));
    rx.receiveStep();
    if (stored.isEmpty()) {
        QCOMPARE(rx.lastEvent(), Ymodem::Failed);
        QCOMPARE(rx.take(), cancels());
        QCOMPARE(rx.stage(), Ymodem::StageIdle);
    } else {
        QCOMPARE(rx.take(), (Bytes{ACK, C}));
        QCOMPARE(QByteArray::fromStdString(rx.safeName), stored);
    }
}

void TestYmodem::receiverCutsToAnnouncedSize()
{
    ScriptedYmodem rx;
    rx.isReceiver = true;
    rx.receiveStep();
    rx.feed(headerPacket("a", "3"));
    rx.receiveStep();
    rx.feed(packet(1, pattern(128), 128));
    rx.receiveStep();
    QCOMPARE(rx.received, Bytes(pattern(3)));
}

void TestYmodem::receiverCancelled()
{
    ScriptedYmodem rx;
    rx.isReceiver = true;
    rx.receiveStep();
    rx.feed(headerPacket("a", "3000"));
    rx.receiveStep();
    rx.feed(CAN);
    rx.receiveStep();
    QCOMPARE(rx.lastEvent(), Ymodem::Aborted);
    QCOMPARE(rx.stage(), Ymodem::StageIdle);
}

void TestYmodem::receiverResynchronises_data()
{
    // Where the resend of block 1 arrives: right behind the short block (the sender
    // timed out while the receiver still waited for the lost byte), or only after the
    // receiver gave up on the short block and asked again.
    QTest::addColumn<bool>("resendBehind");
    QTest::newRow("resend right behind") << true;
    QTest::newRow("resend after the receiver asked") << false;
}

void TestYmodem::receiverResynchronises()
{
    QFETCH(bool, resendBehind);
    // Data full of cancel bytes: read out of step, any of them would end the transfer.
    Bytes data(2048);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (i % 3 == 0) ? CAN : (i % 3 == 1) ? uint8_t('A') : uint8_t('a');
    ScriptedYmodem rx;
    rx.isReceiver = true;
    rx.receiveStep();
    rx.feed(headerPacket("fw.bin", "2048"));
    rx.receiveStep();
    // The first C is from the step before the header, since output was not emptied in between.
    QCOMPARE(rx.take(), (Bytes{C, ACK, C}));

    const Bytes b1 = packet(1, Bytes(data.begin(), data.begin() + 1024), 1024);
    const Bytes b2 = packet(2, Bytes(data.begin() + 1024, data.end()), 1024);
    Bytes shortBlock = b1;
    // Index 700 lies in the data, so the start bytes stay right and the receiver waits with 1028
    // of 1029 bytes.
    shortBlock.erase(shortBlock.begin() + 700); // one byte lost on the line
    rx.feed(shortBlock);
    rx.receiveStep();
    QVERIFY(rx.take().empty());
    if (resendBehind) {
        rx.feed(b1);
        // The short block completes with the resend's first byte and is bad; the rest
        // of the resend is dropped, and only a quiet line gets the NAK.
        rx.receiveStep();
        QVERIFY(rx.take().empty());
        int polls = 0;
        while (rx.output.empty() && polls < 10) {
            rx.receiveStep();
            ++polls;
            // Nothing is answered while any of the resend is still arriving.
            QVERIFY(rx.output.empty() || rx.input.empty());
        }
        QCOMPARE(rx.take(), Bytes{NAK});
        // At least two more polls pass, so the NAK does not come in the first step after the short
        // block was found bad.
        QVERIFY(polls > 1);
    } else {
        // After a whole time unit the half block is dropped and the block asked again.
        for (int i = 0; i < Unit && rx.output.empty(); ++i)
            rx.receiveStep();
        QCOMPARE(rx.take(), Bytes{NAK});
    }
    // The bad block did not move the expected number on, so the resend is taken as block 1.
    rx.feed(b1);
    rx.receiveStep();
    QCOMPARE(rx.take(), Bytes{ACK});
    rx.feed(b2);
    rx.receiveStep();
    QCOMPARE(rx.take(), Bytes{ACK});
    rx.feed(EOT);
    rx.receiveStep();
    rx.feed(EOT);
    rx.receiveStep();
    rx.feed(packet(0, Bytes(), 128));
    rx.receiveStep();
    QCOMPARE(rx.lastEvent(), Ymodem::Finished);
    QVERIFY(rx.received == data);
}

// No QCoreApplication is made: the engine is stepped by hand and time is counted in polls, so no
// event loop is needed.
QTEST_APPLESS_MAIN(TestYmodem)
#include "tst_ymodem.moc"
