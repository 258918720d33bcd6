/*
 * Tests the simulator's protocol pieces in memory, without sockets, serial lines or a running
 * device. Bytes written as hex text go through PDU decoding and reply building, then through the
 * RTU and MBAP stream parsers, which are fed piecemeal or with damaged data. Further tests cover
 * the fault option syntax, the version marker in firmware files and the JSON profiles and state
 * snapshots that fill the registers. The table driven tests take their rows from the function of
 * the same name ending in _data, which Qt Test runs first.
 */
#include "model/registermap.h"
#include "sim/mbapframeparser.h"
#include "sim/modbuspdu.h"
#include "sim/rtuframeparser.h"
#include "sim/simbootloader.h"
#include "sim/simfault.h"
#include "sim/simprofile.h"
#include "tests/support/deviceregisters.h"

#include "comm/idatamodel.h"

#include <QtTest>

namespace {

// The spaces in the text serve to group the bytes for the reader and are removed before
// conversion.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Takes the first byte as the device address and the rest as the PDU, and lets rtuFrame append the
// CRC. The text must hold at least one byte, since at(0) is read unchecked.
QByteArray withCrc(const char *text)
{
    return ModbusPdu::rtuFrame(quint8(hex(text).at(0)), hex(text).mid(1));
}

} // namespace

class TestSimProtocol : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void replies();
    void rtuLengthByFunction_data();
    void rtuLengthByFunction();
    void rtuParserResyncs();
    void rtuParserHandlesSplitsAndUnknownFunctions();
    void rtuParserFlushesTruncatedFrames();
    void mbapParser();
    void faultSyntax_data();
    void faultSyntax();
    void firmwareVersionMarker_data();
    void firmwareVersionMarker();
    void defaultProfileCoversTheMap();
    void profileRejectsBadValues_data();
    void profileRejectsBadValues();
    void stateSnapshot();
};

void TestSimProtocol::decode_data()
{
    // The columns after the PDU are the expected decoding. Exception 0 means a valid request; 1, 2
    // and 3 are the Modbus codes for illegal function, illegal data address and illegal data
    // value.
    QTest::addColumn<QByteArray>("pdu");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("exception");

    const QList<int> none;
    QTest::newRow("read 8 from 0x100") << hex("03 0100 0008") << 3 << 256 << 8 << none << 0;
    // 0x0B83 is 2947, and 2947 + 125 = 3072, so this largest read ends exactly on the last
    // register, 3071.
    QTest::newRow("read 125 at the end") << hex("03 0B83 007D") << 3 << 2947 << 125 << none
                                         << 0;
    QTest::newRow("read 126") << hex("03 0100 007E") << 3 << 256 << 126 << none << 3;
    QTest::newRow("read 0") << hex("03 0100 0000") << 3 << 256 << 0 << none << 3;
    // Both words are a legal count, but the second would be register 3072, so the answer is 2 and
    // not 3.
    QTest::newRow("read past 3071") << hex("03 0BFF 0002") << 3 << 3071 << 2 << none << 2;
    QTest::newRow("read at 3072") << hex("03 0C00 0001") << 3 << 3072 << 1 << none << 2;
    QTest::newRow("read truncated") << hex("03 0100 00") << 3 << 0 << 0 << none << 3;
    QTest::newRow("write single") << hex("06 0010 1234") << 6 << 16 << 1
                                  << QList<int>{0x1234} << 0;
    QTest::newRow("write single at 0xFFFF") << hex("06 FFFF 0001") << 6 << 0xFFFF << 1
                                            << QList<int>{1} << 2;
    QTest::newRow("write multiple") << hex("10 0101 0002 04 0001 FFFE") << 16 << 257 << 2
                                    << QList<int>{1, 0xFFFE} << 0;
    // Two words need 4 data bytes. The byte count says 3, and it is refused even though 3 bytes do
    // follow.
    QTest::newRow("write multiple bad byte count") << hex("10 0101 0002 03 0001 FF") << 16
                                                   << 257 << 2 << none << 3;
    QTest::newRow("write multiple short data") << hex("10 0101 0002 04 0001") << 16 << 257
                                               << 2 << none << 3;
    // F8 is 248, the right byte count for 124 words, but function 16 carries at most 123.
    QTest::newRow("write multiple 124") << hex("10 0101 007C F8") << 16 << 257 << 124 << none
                                        << 3;
    // Function 23 names the read range first (0x0400, 36 words) and the write range second. The
    // decoded address, count and values are those of the write: 256, 1 and {1}.
    QTest::newRow("write and read")
        << hex("17 0400 0024 0100 0001 02 0001") << 23 << 256 << 1 << QList<int>{1} << 0;
    // The write half of function 23 ends at 121 words, fewer than function 16 allows, because its
    // PDU also carries the read range.
    QTest::newRow("write and read 122 words")
        << hex("17 0400 0001 0100 007A F4") << 23 << 256 << 122 << none << 3;
    // The write range is fine, but the read covers 0x0BF0 + 0x20 = 3088, beyond 3072. One bad
    // range is enough to refuse the whole request.
    QTest::newRow("write and read, read range out")
        << hex("17 0BF0 0020 0100 0001 02 0001") << 23 << 256 << 1 << QList<int>{1} << 2;
    QTest::newRow("unknown function") << hex("04 0000 0001") << 4 << 0 << 0 << none << 1;
    QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << none << 3;
}

void TestSimProtocol::decode()
{
    QFETCH(QByteArray, pdu);
    QFETCH(QList<int>, values);
    const ModbusRequest r = ModbusPdu::decode(1, pdu);
    QTEST(r.function, "function");
    QTEST(r.exception, "exception");
    // Address and count are compared for valid requests and for address errors. Rows with
    // exception 1 or 3 carry numbers in those columns that are not checked.
    if (r.exception == 0 || r.exception == 2) {
        QTEST(r.address, "address");
        QTEST(r.count, "count");
    }
    // Values count for accepted requests alone; a row such as the write at 0xFFFF lists them
    // without having them compared.
    if (r.exception == 0) {
        // The decoded words are quint16 while the column holds int, so they are copied into a
        // matching list before the comparison.
        QList<int> got;
        for (quint16 v : r.values)
            got << v;
        QCOMPARE(got, values);
    }
}

void TestSimProtocol::replies()
{
    // Two registers make 4 data bytes, which is the count after the function code.
    QCOMPARE(ModbusPdu::readReply(3, {0x1234, 0x0001}), hex("03 04 1234 0001"));
    QCOMPARE(ModbusPdu::writeSingleReply(0x10, 0x1234), hex("06 0010 1234"));
    QCOMPARE(ModbusPdu::writeMultipleReply(0x101, 8), hex("10 0101 0008"));
    // An exception reply sets the top bit of the function code: 0x03 becomes 0x83 and 0x17 becomes
    // 0x97.
    QCOMPARE(ModbusPdu::exceptionReply(3, 2), hex("83 02"));
    QCOMPARE(ModbusPdu::exceptionReply(0x17, 3), hex("97 03"));
    // The write of 0x1234 to register 0x10 of device 1 is echoed with this CRC.
    QCOMPARE(ModbusPdu::rtuFrame(1, hex("06 0010 1234")), hex("01 06 0010 1234 8578"));
    // The length field counts the unit id and the PDU: 1 + 2 = 3.
    QCOMPARE(ModbusPdu::mbapFrame(0x0102, 1, hex("83 02")), hex("0102 0000 0003 01 83 02"));
}

void TestSimProtocol::rtuLengthByFunction_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("length");
    // The length covers the whole frame from address to CRC. 0 means that more bytes are needed to
    // tell, and -1 that the function's length is not known.
    QTest::newRow("one byte") << hex("01") << 0;
    QTest::newRow("read") << hex("01 03") << 8;
    QTest::newRow("write single") << hex("01 06") << 8;
    QTest::newRow("multiple, no count yet") << hex("01 10 0101 00") << 0;
    // Address, function, start, count and byte count take 7 bytes, the data 16 and the CRC 2,
    // which makes 25.
    QTest::newRow("multiple, 8 words") << hex("01 10 0101 0008 10") << 25;
    QTest::newRow("write-read, no count yet") << hex("01 17 0400 0024 0101") << 0;
    // The byte count comes as the 11th byte here: 11 + 2 data bytes + 2 CRC bytes = 15.
    QTest::newRow("write-read, 1 word") << hex("01 17 0400 0024 0101 0001 02") << 15;
    QTest::newRow("unknown") << hex("01 2B") << -1;
}

void TestSimProtocol::rtuLengthByFunction()
{
    QFETCH(QByteArray, head);
    QTEST(ModbusPdu::rtuRequestLength(head), "length");
}

void TestSimProtocol::rtuParserResyncs()
{
    RtuFrameParser p;
    const QByteArray good = withCrc("01 03 0100 0008");
    QByteArray broken = good;
    // Flipping the bits of the last CRC byte gives a frame of the right shape and length that must
    // still be thrown away.
    broken[7] = char(broken.at(7) ^ 0xFF);
    p.feed(hex("FF 00 13") + broken + good + good);
    QByteArray unit;
    // A parsed unit is the device address and the PDU, with the CRC already checked and removed.
    QVERIFY(p.next(&unit));
    QCOMPARE(unit, hex("01 03 0100 0008"));
    QVERIFY(p.next(&unit));
    QCOMPARE(unit, hex("01 03 0100 0008"));
    QVERIFY(!p.next(&unit));
    QCOMPARE(p.pendingBytes(), 0);
    // At least the 3 stray bytes and the 8 bytes of the broken frame must have been counted as
    // discarded.
    QVERIFY(p.discardedBytes() >= 3 + 8);
}

void TestSimProtocol::rtuParserHandlesSplitsAndUnknownFunctions()
{
    RtuFrameParser p;
    const QByteArray frame = withCrc("02 10 0101 0002 04 0001 0002");
    QByteArray unit;
    // The frame has 13 bytes. After each of the first 12 the parser must hold back, and the last
    // one completes the frame.
    for (int i = 0; i < frame.size() - 1; ++i) {
        p.feed(frame.mid(i, 1));
        QVERIFY(!p.next(&unit));
    }
    p.feed(frame.right(1));
    QVERIFY(p.next(&unit));
    QCOMPARE(unit, hex("02 10 0101 0002 04 0001 0002"));

    // An unsupported function still ends at its CRC so that it can be answered.
    p.feed(withCrc("01 2B 0E 01 00"));
    QVERIFY(p.next(&unit));
    QCOMPARE(unit, hex("01 2B 0E 01 00"));
}

void TestSimProtocol::rtuParserFlushesTruncatedFrames()
{
    RtuFrameParser p;
    QByteArray unit;
    // A write-multiple header whose byte count promises more than ever arrives.
    p.feed(hex("01 10 0101 0040 80 0001"));
    QVERIFY(!p.next(&unit));
    QVERIFY(p.flushStale().isEmpty());
    QCOMPARE(p.pendingBytes(), 0);
    // After the flush the line is in step again.
    p.feed(withCrc("01 03 0400 0024"));
    QVERIFY(p.next(&unit));
    QCOMPARE(unit, hex("01 03 0400 0024"));
    // A truncated read directly followed by a good one: the good one survives.
    p.feed(hex("01 03 04") + withCrc("01 06 0100 0001"));
    const QList<QByteArray> rest = p.flushStale();
    // The good frame may come out of flushStale() or stay queued for next(); the test accepts
    // either way.
    QVERIFY(p.next(&unit) || rest.size() == 1);
    QCOMPARE(rest.isEmpty() ? unit : rest.first(), hex("01 06 0100 0001"));
}

void TestSimProtocol::mbapParser()
{
    MbapFrameParser p;
    int tid = 0, unit = 0;
    QByteArray pdu;
    // Length 6 covers the unit id and 5 PDU bytes, of which 2 are still missing. The next feed
    // brings them together with a second whole frame, so both frames must come out of one buffer.
    p.feed(hex("0007 0000 0006 01 03 0100"));
    QCOMPARE(p.next(&tid, &unit, &pdu), MbapFrameParser::NeedMore);
    p.feed(hex("0008 0009 0000 0006 02 03 0400 0024"));
    QCOMPARE(p.next(&tid, &unit, &pdu), MbapFrameParser::Frame);
    QCOMPARE(tid, 7);
    QCOMPARE(unit, 1);
    QCOMPARE(pdu, hex("03 0100 0008"));
    QCOMPARE(p.next(&tid, &unit, &pdu), MbapFrameParser::Frame);
    QCOMPARE(tid, 9);
    QCOMPARE(unit, 2);
    QCOMPARE(p.next(&tid, &unit, &pdu), MbapFrameParser::NeedMore);

    MbapFrameParser q;
    // Bytes 2 and 3 must be zero, the protocol id of Modbus. Here they are the letter T and a
    // space.
    q.feed(QByteArray("GET / HTTP/1.1\r\n"));
    QCOMPARE(q.next(&tid, &unit, &pdu), MbapFrameParser::Garbage);
    MbapFrameParser r;
    // A length of 0x0400 = 1024 is far above the 254 bytes of a unit id with the largest PDU, so
    // it is refused without waiting for the data.
    r.feed(hex("0001 0000 0400 01 03"));
    QCOMPARE(r.next(&tid, &unit, &pdu), MbapFrameParser::Garbage);
}

void TestSimProtocol::faultSyntax_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("code");
    // The code column shows 4 as the default, also for kinds whose text gives no code.
    QTest::newRow("silent") << "silent-after=5" << true << int(SimFault::SilentAfter) << 5
                            << 4;
    QTest::newRow("crc") << "bad-crc-every=3" << true << int(SimFault::BadCrcEvery) << 3 << 4;
    QTest::newRow("crc 0") << "bad-crc-every=0" << false << 0 << 0 << 0;
    QTest::newRow("exception") << "exception-at=1044" << true << int(SimFault::ExceptionAt)
                               << 1044 << 4;
    // Numbers may be hex, and the part after the colon replaces the default code: 0x400 is 1024
    // with code 6.
    QTest::newRow("exception hex code") << "exception-at=0x400:6" << true
                                        << int(SimFault::ExceptionAt) << 1024 << 6;
    QTest::newRow("exception code 0") << "exception-at=5:0" << false << 0 << 0 << 0;
    QTest::newRow("drop") << "drop-after=2" << true << int(SimFault::DropAfter) << 2 << 4;
    QTest::newRow("delay") << "delay=250" << true << int(SimFault::Delay) << 250 << 4;
    // Zero is a valid value for this kind, whereas bad-crc-every=0 is refused.
    QTest::newRow("boot cancel") << "boot-cancel-after=0" << true
                                 << int(SimFault::BootCancelAfter) << 0 << 4;
    QTest::newRow("keep") << "keep-at=0x050A" << true << int(SimFault::KeepAt) << 1290 << 4;
    // Register addresses have 16 bits, so 65535 would be the last possible one.
    QTest::newRow("keep past the end") << "keep-at=65536" << false << 0 << 0 << 0;
    QTest::newRow("refuse write") << "refuse-write-at=2561:3" << true
                                  << int(SimFault::RefuseWriteAt) << 2561 << 3;
    QTest::newRow("negative") << "delay=-1" << false << 0 << 0 << 0;
    QTest::newRow("unknown") << "explode=1" << false << 0 << 0 << 0;
    QTest::newRow("no value") << "delay" << false << 0 << 0 << 0;
}

void TestSimProtocol::faultSyntax()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    SimFault f;
    QString error;
    QCOMPARE(SimFault::parse(text, &f, &error), valid);
    // Refused texts must come with a message. The remaining columns of such rows are fillers and
    // are not compared.
    if (!valid) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QTEST(int(f.kind), "kind");
    QTEST(f.value, "value");
    QTEST(f.code, "code");
    SimFault again;
    // The text made by toString() must parse again to the same value.
    QVERIFY(SimFault::parse(f.toString(), &again, &error));
    QCOMPARE(again.value, f.value);
}

void TestSimProtocol::firmwareVersionMarker_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("version");
    // The literal is split because the f of firmware is a hex digit and would otherwise be taken
    // into the \x02 escape.
    QTest::newRow("none") << QByteArray("\x01\x02" "firmware") << QString();
    QTest::newRow("line") << QByteArray("ab\nTARVIK-DRIVER-VERSION=V2.1.0\ncd")
                          << QStringLiteral("V2.1.0");
    // The length is given because the data holds a zero byte, at which the plain constructor would
    // stop: 1 + 22 marker characters + 2 + 2 = 27.
    QTest::newRow("binary around") << QByteArray("\xffTARVIK-DRIVER-VERSION=X9\0\xff", 27)
                                   << QStringLiteral("X9");
    QTest::newRow("ends at space") << QByteArray("TARVIK-DRIVER-VERSION=V1 beta")
                                   << QStringLiteral("V1");
    // The text has 18 characters, and the last two, G and H, are cut off.
    QTest::newRow("16 at most") << QByteArray("TARVIK-DRIVER-VERSION=0123456789ABCDEFGH")
                                << QStringLiteral("0123456789ABCDEF");
    QTest::newRow("empty text") << QByteArray("TARVIK-DRIVER-VERSION=\n") << QString();
    QTest::newRow("at the end") << QByteArray("xxTARVIK-DRIVER-VERSION=") << QString();
    QTest::newRow("first one") << QByteArray("TARVIK-DRIVER-VERSION=A TARVIK-DRIVER-VERSION=B")
                               << QStringLiteral("A");
}

void TestSimProtocol::firmwareVersionMarker()
{
    QFETCH(QByteArray, file);
    QTEST(SimBootLoader::versionIn(file), "version");
}

void TestSimProtocol::defaultProfileCoversTheMap()
{
    const QByteArray json = SimProfile::defaultProfileJson();
    QVERIFY(!json.isEmpty());
    SimProfile::WordMap words;
    QString error;
    QVERIFY2(SimProfile::parseWords(json, &words, &error), qPrintable(error));
    // Every register of the regions needs a value in the default profile. Of the page registers
    // just the text ones are required here.
    for (int r = RegisterMap::FirstRegion; r <= RegisterMap::LastRegion; ++r)
        for (const RegisterConfig &c : RegisterMap::regionRegisters(r))
            QVERIFY2(words.contains(c.address), qPrintable(c.name));
    for (const RegisterConfig &c : RegisterMap::pageRegisters())
        if (c.encoding == RegisterEncoding::Str || c.encoding == RegisterEncoding::HexText)
            QVERIFY2(words.contains(c.address), qPrintable(c.name));

    QVector<quint16> image;
    QVERIFY(SimProfile::parseProfile(json, &image, &error));
    QCOMPARE(image.size(), Dev::RegisterCount);
    char text[40] = {};
    const unsigned short *w = reinterpret_cast<const unsigned short *>(image.constData());
    IDataModel::ascii2Str(w, Dev::ProductModel, Dev::ProductModelCount, text);
    QVERIFY(QByteArray(text).startsWith("TVK"));
    // The buffer is used a second time; the 24 characters and their terminator fit into its 40
    // bytes.
    IDataModel::spliceStr(w, Dev::ProductId, Dev::ProductIdCount, text);
    QCOMPARE(QByteArray(text).size(), 24);
    // Mapping ranges that make the motion pages usable.
    QVERIFY(IDataModel::getLongABCD(w + Dev::PosMappingMax)
            > IDataModel::getLongABCD(w + Dev::PosMappingMin));
    QVERIFY(image.at(Dev::SpdMappingMax) > image.at(Dev::SpdMappingMin));
    QVERIFY(image.at(Dev::CurMappingMax) > image.at(Dev::CurMappingMin));
    QVERIFY(IDataModel::getFloatABCD(w + 1792) > 0.0f);
}

void TestSimProtocol::profileRejectsBadValues_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not json") << QByteArray("{");
    QTest::newRow("unknown name") << QByteArray(R"({"registers":{"Nope":1}})");
    // The limits follow from the register type: 70000 is above 65535, and -40000 below is under
    // the signed minimum of -32768.
    QTest::newRow("u16 too big") << QByteArray(R"({"registers":{"Slave ID":70000}})");
    QTest::newRow("s16 too small") << QByteArray(R"({"registers":{"Under Temp Thrd":-40000}})");
    QTest::newRow("fraction for u16") << QByteArray(R"({"registers":{"Slave ID":1.5}})");
    // 17 characters, one more than the 16 this text can hold.
    QTest::newRow("text too long")
        << QByteArray(R"({"registers":{"Hardware Version":"12345678901234567"}})");
    QTest::newRow("bad hex") << QByteArray(R"({"registers":{"Product ID":"12G4"}})");
    // Values the device does not take: slave ids 1..255, speed max 1..10000, encoder
    // types 0..2, directions -1 and 1.
    QTest::newRow("slave id 0") << QByteArray(R"({"registers":{"Slave ID":0}})");
    QTest::newRow("speed max 10001") << QByteArray(R"({"registers":{"Motor Spd Max":10001}})");
    QTest::newRow("encoder type 3") << QByteArray(R"({"registers":{"Enco Type":3}})");
    QTest::newRow("homing direction 0") << QByteArray(R"({"registers":{"Homing Direction":0}})");
    QTest::newRow("word address") << QByteArray(R"({"words":{"3072":1}})");
    // 3071 itself is valid, but the second value would land on 3072.
    QTest::newRow("words run past") << QByteArray(R"({"words":{"3071":[1,2]}})");
}

void TestSimProtocol::profileRejectsBadValues()
{
    QFETCH(QByteArray, json);
    QVector<quint16> image;
    QString error;
    QVERIFY(!SimProfile::parseProfile(json, &image, &error));
    QVERIFY(!error.isEmpty());
}

void TestSimProtocol::stateSnapshot()
{
    QMap<int, SimProfile::WordMap> state;
    // Values given at the top level are stored under id 0, those of a single device under its own
    // id.
    QString error;
    const QByteArray json = R"({"registers":{"Act Motor Pos":-2,"Alarm Code A":4},
        "words":{"2563":[7,8]},
        "devices":{"2":{"registers":{"Product SN":"AB"}}}})";
    QVERIFY2(SimProfile::parseState(json, &state, &error), qPrintable(error));
    // -2 as a 32-bit number is 0xFFFFFFFE and is stored with the high word first.
    QCOMPARE(state.value(0).value(1044), quint16(0xFFFF));
    QCOMPARE(state.value(0).value(1045), quint16(0xFFFE));
    QCOMPARE(state.value(0).value(1026), quint16(4));
    // An array fills consecutive registers, so 8 goes to the one after 2563.
    QCOMPARE(state.value(0).value(2564), quint16(8));
    // Text is packed two characters to a word with the first one in the high byte: A is 0x41 and B
    // is 0x42.
    QCOMPARE(state.value(2).value(2840), quint16(0x4142));
    QCOMPARE(state.value(2).value(2841), quint16(0));
    // Id 0 already stands for the shared values, so it is refused as the key of a device.
    QVERIFY(!SimProfile::parseState(R"({"devices":{"0":{}}})", &state, &error));
}

// These tests run without an application object, so what they call must not depend on an event
// loop.
QTEST_APPLESS_MAIN(TestSimProtocol)
#include "tst_simprotocol.moc"
