/*
 * Compares the Modbus requests built by IModbus, byte for byte, with fixed RTU and TCP frames, and
 * checks the CRC helpers separately. Each row of the frame table names an operation; build() maps
 * it to the matching builder method and bytes() turns the result into a byte array, or into the
 * word "refused" for a negative length. A builder must be given a protocol before it produces
 * frames, and for TCP it keeps a transaction counter from one request to the next.
 */
#include "comm/imodbus.h"
#include "comm/modbuscrc.h"

#include <QtTest>

namespace {

// The builder returns the frame length, or a negative number when it rejects a request. Mapping
// that to a fixed word lets refused requests share one table with real frames.
QByteArray bytes(const unsigned char *frame, int length)
{
    return length < 0 ? QByteArray("refused")
                      : QByteArray(reinterpret_cast<const char *>(frame), length);
}

// Builds one request with the builder; op selects the function.
QByteArray build(IModbus &builder, const QString &op, int id, int addr, int num,
                 const QList<int> &values, int readAddr, int readNum)
{
    unsigned char frame[300];
    // The builder gets a bare pointer to the words and the count separately, so a row must supply
    // at least num values for the multi-register writes.
    QVector<unsigned short> words;
    for (int v : values)
        words.append(static_cast<unsigned short>(v));
    // An op that matches no branch keeps -1 and comes out as "refused", so a misspelt op in a row
    // expecting a frame shows up as a failure.
    int n = -1;
    if (op == QLatin1String("read"))
        n = builder.modbus_read_registers(id, addr, num, frame);
    else if (op == QLatin1String("write"))
        n = builder.modbus_write_register(id, addr, static_cast<unsigned short>(values.value(0)),
                                          frame);
    else if (op == QLatin1String("writeMultiple"))
        n = builder.modbus_write_registers(id, addr, num, words.constData(), frame);
    else if (op == QLatin1String("writeAndRead"))
        n = builder.modbus_write_and_read_registers(id, addr, num, words.constData(), readAddr,
                                                    readNum, frame);
    return bytes(frame, n);
}

} // namespace

class TestFrameBuilder : public QObject
{
    Q_OBJECT

private slots:
    void crc_data();
    void crc();
    void frames_data();
    void frames();
    void tcpTransactionIds();
    void protocolSelection();
};

void TestFrameBuilder::crc_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("crc");
    // The unit is the frame without its checksum, and the CRC is listed in the order it is sent,
    // low byte first.
    QTest::newRow("read") << QByteArray::fromHex("010300000001") << QByteArray::fromHex("840a");
    QTest::newRow("write") << QByteArray::fromHex("010600101234") << QByteArray::fromHex("8578");
    QTest::newRow("exception") << QByteArray::fromHex("018302") << QByteArray::fromHex("c0f1");
}

void TestFrameBuilder::crc()
{
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, crc);
    // append() puts the checksum right behind the unit in the same buffer, so two spare bytes are
    // added first and the size passed leaves them out.
    QByteArray framed = unit + QByteArray(2, '\0');
    ModbusCrc::append(reinterpret_cast<uint8_t *>(framed.data()), size_t(unit.size()));
    QCOMPARE(framed.right(2), crc);
    QVERIFY(ModbusCrc::check(reinterpret_cast<const uint8_t *>(framed.constData()),
                             size_t(framed.size())));
    // Flipping a single bit of the first byte must make the check fail, which shows that check()
    // covers the data and does not merely accept a well-sized frame.
    framed[0] = char(framed[0] ^ 1);
    QVERIFY(!ModbusCrc::check(reinterpret_cast<const uint8_t *>(framed.constData()),
                              size_t(framed.size())));
}

void TestFrameBuilder::frames_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("num");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("readAddr");
    QTest::addColumn<int>("readNum");
    QTest::addColumn<QByteArray>("frame");

    const int rtu = IModbus::RTUProtocol;
    const int tcp = IModbus::TCPProtocol;
    // fromHex skips characters that are not hex digits, so the spaces in the frames below are free
    // grouping.
    auto hex = [](const char *h) { return QByteArray::fromHex(h); };

    QTest::newRow("rtu read 1 at 0") << rtu << "read" << 1 << 0 << 1 << QList<int>{} << 0 << 0
                                     << hex("01030000000184 0a");
    QTest::newRow("rtu read 10 at 0x100")
        << rtu << "read" << 1 << 0x100 << 10 << QList<int>{} << 0 << 0
        << hex("01 03 01 00 00 0a c4 31");
    QTest::newRow("rtu write 0x1234 at 0x10")
        << rtu << "write" << 1 << 0x10 << 1 << QList<int>{0x1234} << 0 << 0
        << hex("01 06 00 10 12 34 85 78");
    // The byte count before the data is twice the register count: 2 registers give 04, followed by
    // 0001 and ffff with the high byte first.
    QTest::newRow("rtu write multiple")
        << rtu << "writeMultiple" << 1 << 0x100 << 2 << QList<int>{1, 0xFFFF} << 0 << 0
        << hex("01 10 01 00 00 02 04 00 01 ff ff ae 4f");
    // The call takes the write range first, but the frame carries the read range first: 0101 0003
    // to read three, then 0101 0001 to write one, then 02 data bytes holding 0005.
    QTest::newRow("rtu write and read")
        << rtu << "writeAndRead" << 2 << 0x101 << 1 << QList<int>{5} << 0x101 << 3
        << hex("02 17 01 01 00 03 01 01 00 01 02 00 05 54 9f");
    // Id 0 is accepted by the builder and framed like any other; 272 is 0x0110.
    QTest::newRow("rtu broadcast write") << rtu << "write" << 0 << 272 << 1 << QList<int>{1}
                                         << 0 << 0 << hex("00 06 01 10 00 01 49 e2");
    // The TCP header is transaction id, a zero protocol id and the number of bytes that follow.
    // Here that is 6: one each for unit and function, two each for address and count. There is no
    // CRC.
    QTest::newRow("tcp read") << tcp << "read" << 1 << 0x400 << 36 << QList<int>{} << 0 << 0
                              << hex("0001 0000 0006 01 03 0400 0024");
    // The length 000b is 11: unit, function, two for the address, two for the count, one for the
    // byte count and four for the data.
    QTest::newRow("tcp write multiple")
        << tcp << "writeMultiple" << 3 << 0x101 << 2 << QList<int>{0xABCD, 2} << 0 << 0
        << hex("0001 0000 000b 03 10 0101 0002 04 abcd 0002");
    // The length 000f is 15: unit and function, eight for the two ranges, one for the byte count
    // and four for the data.
    QTest::newRow("tcp write and read")
        << tcp << "writeAndRead" << 1 << 0x500 << 2 << QList<int>{7, 8} << 0x500 << 2
        << hex("0001 0000 000f 01 17 0500 0002 0500 0002 04 0007 0008");

    // Requests outside the protocol are refused rather than built.
    QTest::newRow("read 126") << rtu << "read" << 1 << 0 << 126 << QList<int>{} << 0 << 0
                              << QByteArray("refused");
    QTest::newRow("read 0") << rtu << "read" << 1 << 0 << 0 << QList<int>{} << 0 << 0
                            << QByteArray("refused");
    QTest::newRow("negative address") << rtu << "read" << 1 << -1 << 1 << QList<int>{} << 0 << 0
                                      << QByteArray("refused");
    QTest::newRow("negative id") << tcp << "write" << -1 << 0 << 1 << QList<int>{1} << 0 << 0
                                 << QByteArray("refused");
    // One more than the 123 registers that Modbus allows in a multiple write. The combined request
    // has room for fewer, 121, because it also carries the read range, so 122 is refused below.
    QTest::newRow("write 124 values")
        << rtu << "writeMultiple" << 1 << 0 << 124 << QList<int>(124, 1) << 0 << 0
        << QByteArray("refused");
    QTest::newRow("write-and-read 122 values")
        << tcp << "writeAndRead" << 1 << 0 << 122 << QList<int>(122, 1) << 0 << 1
        << QByteArray("refused");
    // The read part of the combined request has its own limit of 125, the same as for a plain
    // read, even when the write part is small.
    QTest::newRow("write-and-read 126 back")
        << tcp << "writeAndRead" << 1 << 0 << 1 << QList<int>{1} << 0 << 126
        << QByteArray("refused");
}

void TestFrameBuilder::frames()
{
    QFETCH(int, protocol);
    QFETCH(QString, op);
    QFETCH(int, id);
    QFETCH(int, addr);
    QFETCH(int, num);
    QFETCH(QList<int>, values);
    QFETCH(int, readAddr);
    QFETCH(int, readNum);
    QFETCH(QByteArray, frame);

    // A new builder for each row keeps the transaction id at 1 in every TCP frame of the table,
    // whatever rows ran before.
    IModbus builder;
    QVERIFY(builder.setProtocol(protocol));
    // Must come before the build, since the message is logged during it. The condition looks at
    // num, so it does not apply to the combined request that asks for 126 back.
    if (op == QLatin1String("read") && num > 125)
        QTest::ignoreMessage(QtCriticalMsg, "ERROR Too many registers requested (126 > 125)");
    const QByteArray built = build(builder, op, id, addr, num, values, readAddr, readNum);
    // Both sides are turned to hex so that a mismatch prints readable bytes; the word "refused" is
    // converted on both sides too and still compares equal.
    QCOMPARE(built.toHex(' '), frame.toHex(' '));
    // Besides matching the table, each RTU frame must pass the checksum test. TCP frames and
    // refused requests carry no CRC to test.
    if (protocol == IModbus::RTUProtocol && built != "refused")
        QVERIFY(ModbusCrc::check(reinterpret_cast<const uint8_t *>(built.constData()),
                                 size_t(built.size())));
}

void TestFrameBuilder::tcpTransactionIds()
{
    IModbus builder;
    builder.setProtocol(IModbus::TCPProtocol);
    unsigned char frame[260];
    // 12 bytes are the 7-byte TCP header including the unit id, then the function, the address and
    // the count. The length field counts from the unit id on, hence 6.
    QCOMPARE(builder.modbus_read_registers(1, 0, 1, frame), 12);
    QCOMPARE(bytes(frame, 6).toHex(), QByteArray("000100000006"));
    QCOMPARE(builder.modbus_read_registers(1, 0, 1, frame), 12);
    QCOMPARE(bytes(frame, 2).toHex(), QByteArray("0002"));

    // The counter wraps to 0 after 65535.
    for (int i = 3; i <= 0xFFFF; ++i)
        builder.modbus_write_register(1, 0, 0, frame);
    // Two requests came before the loop, so starting at 3 makes i equal to the id of the frame
    // being built, and the last one gets 0xFFFF. Reads and writes draw from the same counter.
    QCOMPARE(bytes(frame, 2).toHex(), QByteArray("ffff"));
    builder.modbus_write_register(1, 0, 0, frame);
    QCOMPARE(bytes(frame, 2).toHex(), QByteArray("0000"));
    builder.modbus_write_register(1, 0, 0, frame);
    QCOMPARE(bytes(frame, 2).toHex(), QByteArray("0001"));

    // Installing the builder again starts a new counter.
    builder.setProtocol(IModbus::TCPProtocol);
    // Choosing the protocol that is already active is enough for the reset: the id goes back to 1
    // instead of continuing with 2.
    builder.modbus_read_registers(1, 0, 1, frame);
    QCOMPARE(bytes(frame, 2).toHex(), QByteArray("0001"));
}

void TestFrameBuilder::protocolSelection()
{
    IModbus builder;
    unsigned char frame[260];
    // A new builder has no protocol, and until one is set it refuses even a valid request with -1.
    QCOMPARE(builder.protocolType(), IModbus::NoProtocol);
    QCOMPARE(builder.modbus_read_registers(1, 0, 1, frame), -1);
    QVERIFY(builder.setProtocol(IModbus::RTUProtocol));
    QCOMPARE(builder.protocolType(), IModbus::RTUProtocol);
    // An unknown number is rejected and the protocol chosen before stays in force, so a failed
    // call does not leave the builder unusable.
    QVERIFY(!builder.setProtocol(7));
    QCOMPARE(builder.protocolType(), IModbus::RTUProtocol);
    QVERIFY(builder.setProtocol(IModbus::TCPProtocol));
    QCOMPARE(builder.protocolType(), IModbus::TCPProtocol);
    // NoProtocol is the starting state but not a valid choice, so setProtocol() cannot switch a
    // builder back to it.
    QVERIFY(!builder.setProtocol(IModbus::NoProtocol));
    QCOMPARE(builder.protocolType(), IModbus::TCPProtocol);
}

// The APPLESS main creates no application object, which is enough here: frames are built in
// memory, with no sockets and no event loop.
QTEST_APPLESS_MAIN(TestFrameBuilder)
#include "tst_framebuilder.moc"
