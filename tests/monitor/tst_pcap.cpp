// Capture files as byte vectors: the pcap the monitor writes, pcap and pcapng as other
// tools write them, and Modbus TCP taken out of Ethernet captures.
#include "comm/buscapture.h"
#include "comm/pcapcodec.h"

#include <QtTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray be16(int v)
{
    return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF));
}

QByteArray be32(quint32 v)
{
    return be16(int(v >> 16)) + be16(int(v & 0xFFFF));
}

// An Ethernet frame with IPv4 and TCP around payload (checksums left zero, as a
// capture with offloading shows them).
QByteArray tcpPacket(int sourcePort, int destinationPort, quint32 seq, const QByteArray &payload,
                     bool syn = false, bool vlan = false)
{
    QByteArray tcp = be16(sourcePort) + be16(destinationPort) + be32(seq) + be32(0)
                     + QByteArray(1, char(0x50)) + QByteArray(1, char(syn ? 0x02 : 0x18))
                     + be16(65535) + be16(0) + be16(0) + payload;
    QByteArray ip = hex("45 00") + be16(20 + int(tcp.size())) + hex("00 01 40 00 40 06 00 00")
                    + hex("C0 A8 01 0A") + hex("C0 A8 01 14");
    if (sourcePort == 502)
        ip = ip.left(12) + hex("C0 A8 01 14") + hex("C0 A8 01 0A");
    QByteArray eth = hex("00 11 22 33 44 55 66 77 88 99 AA BB");
    if (vlan)
        eth += hex("81 00 00 05");
    eth += hex("08 00");
    return eth + ip + tcp;
}

PcapCodec::Packet packet(const QByteArray &data, qint64 timeUs,
                         quint32 linkType = PcapCodec::LinkTypeEthernet)
{
    PcapCodec::Packet p;
    p.data = data;
    p.timeUs = timeUs;
    p.linkType = linkType;
    p.originalLength = quint32(data.size());
    return p;
}

} // namespace

class TestPcap : public QObject
{
    Q_OBJECT

private slots:
    void writesClassicPcap();
    void readsOtherForms_data();
    void readsOtherForms();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void readsOurRtuCapture();
    void readsModbusTcp();
};

void TestPcap::writesClassicPcap()
{
    QCOMPARE(PcapCodec::fileHeader(),
             hex("D4 C3 B2 A1 02 00 04 00 00 00 00 00 00 00 00 00 FF FF 00 00 93 00 00 00"));
    QCOMPARE(PcapCodec::packetRecord(1700000001000042, hex("01 02 03")),
             hex("01 F1 53 65 2A 00 00 00 03 00 00 00 03 00 00 00 01 02 03"));
}

void TestPcap::readsOtherForms_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("timeUs");
    QTest::addColumn<quint32>("linkType");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("little-endian, microseconds")
        << hex("D4 C3 B2 A1 02 00 04 00 00 00 00 00 00 00 00 00 FF FF 00 00 93 00 00 00"
               "01 F1 53 65 2A 00 00 00 02 00 00 00 02 00 00 00 AB CD")
        << qint64(1700000001000042) << 147u << hex("AB CD");
    QTest::newRow("big-endian, nanoseconds")
        << hex("A1 B2 3C 4D 00 02 00 04 00 00 00 00 00 00 00 00 00 00 FF FF 00 00 00 01"
               "65 53 F1 01 00 00 A4 10 00 00 00 01 00 00 00 01 EE")
        << qint64(1700000001000042) << 1u << hex("EE");
    // Section header, an interface with the default microsecond stamps, one packet.
    QTest::newRow("pcapng")
        << hex("0A 0D 0D 0A 1C 00 00 00 4D 3C 2B 1A 01 00 00 00 FF FF FF FF FF FF FF FF"
               "1C 00 00 00"
               "01 00 00 00 14 00 00 00 01 00 00 00 FF FF 00 00 14 00 00 00"
               "06 00 00 00 24 00 00 00 00 00 00 00 24 0A 06 00 6A 82 2D 18 03 00 00 00"
               "03 00 00 00 01 02 03 00 24 00 00 00")
        << qint64(1700000001000042) << 1u << hex("01 02 03");
    // The same packet with nanosecond stamps (option if_tsresol 9).
    QTest::newRow("pcapng, nanoseconds")
        << hex("0A 0D 0D 0A 1C 00 00 00 4D 3C 2B 1A 01 00 00 00 FF FF FF FF FF FF FF FF"
               "1C 00 00 00"
               "01 00 00 00 20 00 00 00 01 00 00 00 FF FF 00 00 09 00 01 00 09 00 00 00"
               "00 00 00 00 20 00 00 00"
               "06 00 00 00 24 00 00 00 00 00 00 00 FE 9C 97 17 10 6E C5 71 03 00 00 00"
               "03 00 00 00 01 02 03 00 24 00 00 00")
        << qint64(1700000001000042) << 1u << hex("01 02 03");
}

void TestPcap::readsOtherForms()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, timeUs);
    QFETCH(quint32, linkType);
    QFETCH(QByteArray, data);
    const PcapCodec::File f = PcapCodec::decode(file);
    QVERIFY2(f.ok, qPrintable(f.error));
    QCOMPARE(f.packets.size(), 1);
    QCOMPARE(f.packets[0].timeUs, timeUs);
    QCOMPARE(f.packets[0].linkType, linkType);
    QCOMPARE(f.packets[0].data, data);
}

void TestPcap::refusesBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("packets");
    const QByteArray header = PcapCodec::fileHeader();
    const QByteArray one = PcapCodec::packetRecord(1, hex("01 02 03"));
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("text") << QByteArray("id 3 read Status Bits = 0x0011\n") << 0;
    QTest::newRow("cut in a packet header") << header + one + one.left(10) << 1;
    QTest::newRow("cut in a packet") << header + one + one.left(17) << 1;
    // A length field that points far past the end must not be followed.
    QTest::newRow("huge length") << header + hex("00 00 00 00 00 00 00 00 FF FF FF 7F FF FF FF 7F")
                                 << 0;
    QTest::newRow("pcapng block of length 0")
        << hex("0A 0D 0D 0A 00 00 00 00 4D 3C 2B 1A") << 0;
}

void TestPcap::refusesBrokenFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, packets);
    const PcapCodec::File f = PcapCodec::decode(file);
    QVERIFY(!f.ok);
    QVERIFY(!f.error.isEmpty());
    QCOMPARE(f.packets.size(), packets);
    QVERIFY(!BusCapture::read(file).ok);
}

void TestPcap::readsOurRtuCapture()
{
    QByteArray file = PcapCodec::fileHeader();
    file += PcapCodec::packetRecord(1000, hex("03 03 04 01 00 05 D4 DB"));
    file += PcapCodec::packetRecord(5000, hex("03 03 0A 00 11 00 80 00 00 12 34 09 F6 A0 CC"));
    file += PcapCodec::packetRecord(9000, hex("03 03 0A 00"));
    file += PcapCodec::packetRecord(9500, hex("02 04 00 00 00 01 31 F9"));
    const BusCapture::Result r = BusCapture::read(file);
    QVERIFY(r.ok);
    QCOMPARE(r.packets, 4);
    QCOMPARE(r.frames.size(), 4);
    QCOMPARE(r.frames[0].kind, RtuStreamFrame::Request);
    QCOMPARE(r.frames[1].kind, RtuStreamFrame::Reply);
    QCOMPARE(r.frames[1].request, hex("03 03 04 01 00 05 D4 DB"));
    QCOMPARE(r.frames[1].requestEndUs, 1000);
    QCOMPARE(r.frames[1].timeUs, 5000);
    // A packet is one unit: a piece of one is garbled, never joined to the next packet.
    QCOMPARE(r.frames[2].kind, RtuStreamFrame::Garbled);
    QCOMPARE(r.frames[2].bytes, hex("03 03 0A 00"));
    QCOMPARE(r.frames[3].kind, RtuStreamFrame::Request);
}

void TestPcap::readsModbusTcp()
{
    // A read of two registers and its reply, the reply in two segments, a repeated
    // segment, a second request in a VLAN-tagged frame answered by an exception, and a
    // packet of another protocol.
    const QByteArray request = hex("00 07 00 00 00 06 03 03 04 01 00 02");
    const QByteArray reply = hex("00 07 00 00 00 07 03 03 04 00 11 00 80");
    const QByteArray request2 = hex("00 08 00 00 00 06 03 03 FF 00 00 01");
    const QByteArray exception = hex("00 08 00 00 00 03 03 83 02");
    PcapCodec::File file;
    file.ok = true;
    file.packets << packet(tcpPacket(40000, 502, 99, QByteArray(), true), 10);
    file.packets << packet(tcpPacket(40000, 502, 100, request), 1000);
    file.packets << packet(tcpPacket(40000, 502, 100, request), 1100); // retransmitted
    file.packets << packet(tcpPacket(502, 40000, 5000, reply.left(8)), 2000);
    file.packets << packet(tcpPacket(502, 40000, 5008, reply.mid(8)), 2500);
    file.packets << packet(tcpPacket(40000, 502, 112, request2, false, true), 3000);
    file.packets << packet(tcpPacket(502, 40000, 5013, exception), 3400);
    file.packets << packet(hex("00 11 22 33 44 55 66 77 88 99 AA BB 08 06 00 01"), 3500);
    const BusCapture::Result r = BusCapture::frames(file);
    QVERIFY(r.ok);
    QCOMPARE(r.skipped, 1);
    QCOMPARE(r.frames.size(), 4);
    // Each unit comes out as an RTU unit with its CRC.
    QCOMPARE(r.frames[0].kind, RtuStreamFrame::Request);
    QCOMPARE(r.frames[0].bytes, hex("03 03 04 01 00 02 95 19"));
    QCOMPARE(r.frames[0].transaction, 7);
    QCOMPARE(r.frames[1].kind, RtuStreamFrame::Reply);
    QCOMPARE(r.frames[1].bytes, hex("03 03 04 00 11 00 80 88 56"));
    QCOMPARE(r.frames[1].request, r.frames[0].bytes);
    QCOMPARE(r.frames[1].timeUs, 2500);
    QCOMPARE(r.frames[1].requestEndUs, 1000);
    QCOMPARE(r.frames[2].kind, RtuStreamFrame::Request);
    QCOMPARE(r.frames[3].kind, RtuStreamFrame::ExceptionReply);
    QCOMPARE(r.frames[3].exceptionCode(), 2);
    QCOMPARE(r.frames[3].bytes, hex("03 83 02 61 31"));
    QCOMPARE(r.frames[3].request, r.frames[2].bytes);

    // Two requests outstanding at once, answered the other way round: each reply finds
    // its own request by transaction id.
    PcapCodec::File pipelined;
    pipelined.ok = true;
    const QByteArray asked = hex("00 0A 00 00 00 06 01 03 01 00 00 01")
                             + hex("00 0B 00 00 00 06 01 03 02 00 00 01");
    const QByteArray answered = hex("00 0B 00 00 00 05 01 03 02 00 02")
                                + hex("00 0A 00 00 00 05 01 03 02 00 01");
    pipelined.packets << packet(tcpPacket(40001, 502, 1, asked), 10);
    pipelined.packets << packet(tcpPacket(502, 40001, 1, answered), 20);
    const BusCapture::Result p = BusCapture::frames(pipelined);
    QCOMPARE(p.frames.size(), 4);
    QCOMPARE(p.frames[2].transaction, 0x0B);
    QCOMPARE(p.frames[2].request, p.frames[1].bytes);
    QCOMPARE(p.frames[3].request, p.frames[0].bytes);
}

QTEST_APPLESS_MAIN(TestPcap)
#include "tst_pcap.moc"
