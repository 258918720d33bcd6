// Frames of a monitored bus decoded with the register table, and the per-device
// counts. The expected names, units and bits are the device documentation's, typed in.
#include "model/busframedecoder.h"
#include "model/busstatistics.h"
#include "tests/support/deviceregisters.h"

#include <QJsonArray>
#include <QtTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

RtuStreamFrame frame(RtuStreamFrame::Kind kind, const char *bytes, const char *request = "")
{
    RtuStreamFrame f;
    f.kind = kind;
    f.bytes = hex(bytes);
    f.request = hex(request);
    return f;
}

const char rq03[] = "03 03 04 01 00 05 D4 DB";

BusRow row(BusRow::Kind kind, int id, qint64 replyUs = -1, int transaction = -1)
{
    BusRow r;
    r.kind = kind;
    r.id = id;
    r.replyUs = replyUs;
    r.transaction = transaction;
    return r;
}

} // namespace

class TestBusFrameDecoder : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void json();
    void statistics();
    void replyTimes();
};

void TestBusFrameDecoder::text_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("expected");
    const int Q = RtuStreamFrame::Request, R = RtuStreamFrame::Reply,
              E = RtuStreamFrame::ExceptionReply;

    QTest::newRow("read request") << Q << rq03 << "" << "id 3 read 0x0401, 5 registers";
    // Status word, alarm words, an address the table does not name, a scaled value.
    QTest::newRow("read reply with names")
        << R << "03 03 0A 00 11 00 80 00 00 12 34 09 F6 A0 CC" << rq03
        << "id 3 read Status Bits = 0x0011 → Pos Reached, Ready, "
           "Alarm Code A = 0x0080 → Over Temp, Alarm Code B = 0x0000, 0x0404 = 0x1234, "
           "Env Temperature = 25.50 °C";
    QTest::newRow("read reply, request unseen")
        << R << "03 03 0A 00 11 00 80 00 00 12 34 09 F6 A0 CC" << ""
        << "id 3 read 5 registers: 0x0011 0x0080 0x0000 0x1234 0x09F6";
    // A two-word register split by the block's end is shown raw.
    QTest::newRow("two-word register cut by the block")
        << R << "03 03 02 00 00 C1 84" << "03 03 04 14 00 01 C4 DC"
        << "id 3 read 0x0414 = 0x0000";
    QTest::newRow("write several") << Q << "03 10 02 02 00 02 04 00 00 09 C4 67 6D" << ""
                                   << "id 3 write Pos 1 = 2500";
    QTest::newRow("write several, reply") << R << "03 10 02 02 00 02 E0 52"
                                          << "03 10 02 02 00 02 04 00 00 09 C4 67 6D"
                                          << "id 3 write ok 0x0202, 2 registers";
    QTest::newRow("write one with a code") << Q << "01 06 01 01 00 01 18 36" << ""
                                           << "id 1 write Motion Mode = 1 (Relative)";
    QTest::newRow("signed, scaled") << Q << "01 06 04 16 FF 9C 28 A7" << ""
                                    << "id 1 write Act Motor Spd = -1.00 r/s";
    QTest::newRow("exception") << E << "03 83 02 61 31" << rq03
                               << "id 3 exception 02 (illegal data address) to read "
                                  "holding registers";
    QTest::newRow("coils read") << R << "01 01 02 CD 01 2C AC" << "01 01 00 00 00 0A BC 0D"
                                << "id 1 read 0x0000, 10 bits: 1 0 1 1 0 0 1 1 1 0";
    QTest::newRow("coil write") << Q << "01 05 00 03 FF 00 7C 3A" << ""
                                << "id 1 write 0x0003, 1 bits = 1";
    QTest::newRow("read/write") << Q << "03 17 04 01 00 02 01 01 00 01 02 00 01 87 DD" << ""
                                << "id 3 read/write Motion Mode = 1 (Relative); read "
                                   "0x0401, 2 registers";
    QTest::newRow("read/write reply") << R << "03 17 04 00 11 00 80 8B 42"
                                      << "03 17 04 01 00 02 01 01 00 01 02 00 01 87 DD"
                                      << "id 3 read/write Status Bits = 0x0011 → Pos "
                                         "Reached, Ready, Alarm Code A = 0x0080 → Over Temp";
}

void TestBusFrameDecoder::text()
{
    QFETCH(int, kind);
    QFETCH(QString, bytes);
    QFETCH(QString, request);
    QFETCH(QString, expected);
    const BusRow row = BusFrameDecoder::decode(
        frame(RtuStreamFrame::Kind(kind), qPrintable(bytes), qPrintable(request)));
    QCOMPARE(row.text(), expected);
}

void TestBusFrameDecoder::json()
{
    RtuStreamFrame f = frame(RtuStreamFrame::Reply,
                             "03 03 0A 00 11 00 80 00 00 12 34 09 F6 A0 CC", rq03);
    f.timeUs = 1700000000123456;
    f.endUs = f.timeUs + 200;
    f.requestEndUs = f.timeUs - 4000;
    const QJsonObject o = BusFrameDecoder::decode(f).json();
    QCOMPARE(o["time"].toDouble(), 1700000000.123456);
    QCOMPARE(o["dir"].toString(), "reply");
    QCOMPARE(o["kind"].toString(), "reply");
    QCOMPARE(o["id"].toInt(), 3);
    QCOMPARE(o["function"].toInt(), 3);
    QCOMPARE(o["address"].toInt(), Dev::StatusBits);
    QCOMPARE(o["count"].toInt(), 5);
    QCOMPARE(o["values"].toArray(), (QJsonArray{0x11, 0x80, 0, 0x1234, 2550}));
    QCOMPARE(o["addresses"].toArray(),
             (QJsonArray{Dev::StatusBits, Dev::AlarmWordA, Dev::AlarmWordB, 0x0404,
                         Dev::EnvTemperature}));
    QCOMPARE(o["names"].toArray(), (QJsonArray{"Status Bits", "Alarm Code A", "Alarm Code B",
                                               "", "Env Temperature"}));
    QCOMPARE(o["scaled"].toArray().last().toString(), "25.50");
    QCOMPARE(o["units"].toArray().last().toString(), "°C");
    QCOMPARE(o["meanings"].toArray().at(1).toString(), "Over Temp");
    QCOMPARE(o["reply_ms"].toDouble(), 4.2);
    QCOMPARE(o["cause"].toString(), "");

    const QJsonObject ex = BusFrameDecoder::decode(
        frame(RtuStreamFrame::ExceptionReply, "03 83 02 61 31", rq03)).json();
    QCOMPARE(ex["kind"].toString(), "exception");
    QCOMPARE(ex["exception"].toInt(), 2);
    QCOMPARE(ex["cause"].toString(), "exception_02");
    RtuStreamFrame garbled = frame(RtuStreamFrame::Garbled, "03 03 0A 00 11");
    garbled.cause = RtuStreamFrame::Truncated;
    const QJsonObject g = BusFrameDecoder::decode(garbled).json();
    QCOMPARE(g["kind"].toString(), "garbled");
    QCOMPARE(g["cause"].toString(), "incomplete");
    QCOMPARE(g["bytes"].toString(), "03 03 0A 00 11");
    QCOMPARE(g["id"].toInt(), -1);
}

void TestBusFrameDecoder::statistics()
{
    BusStatistics stats;
    stats.add(row(BusRow::Request, 1));
    stats.add(row(BusRow::Reply, 1, 4000));
    stats.add(row(BusRow::Request, 1));        // never answered
    stats.add(row(BusRow::Request, 2));
    stats.add(row(BusRow::Exception, 2, 3000));
    stats.add(row(BusRow::Request, 3));
    stats.add(row(BusRow::Garbled, -1));       // where id 3's reply was due
    stats.add(row(BusRow::Garbled, -1));       // nothing was due
    stats.add(row(BusRow::Request, 0));        // a broadcast waits for nothing
    stats.add(row(BusRow::Request, 2));        // still waiting at the end
    stats.finish();
    const BusStatistics::Device one = stats.device(1);
    QCOMPARE(one.requests, 2);
    QCOMPARE(one.replies, 1);
    QCOMPARE(one.noReply, 1);
    QCOMPARE(one.garbled, 0);
    QCOMPARE(one.medianMs, 4.0);
    const BusStatistics::Device two = stats.device(2);
    QCOMPARE(two.requests, 2);
    QCOMPARE(two.replies, 1);
    QCOMPARE(two.exceptions, 1);
    QCOMPARE(two.noReply, 1);
    const BusStatistics::Device three = stats.device(3);
    QCOMPARE(three.garbled, 1);
    QCOMPARE(three.noReply, 0);
    QCOMPARE(stats.device(-1).garbled, 1);
    QCOMPARE(stats.device(0).noReply, 0);
    QCOMPARE(stats.devices().first().id, -1);
    QCOMPARE(stats.summaryLines().at(2),
             "id 1: 2 requests, 1 replies (0 exceptions), 1 no reply, 0 garbled, "
             "reply 4.00 ms median, 4.00 ms p95");

    // On Modbus TCP requests wait by transaction: two outstanding at once are fine.
    BusStatistics tcp;
    tcp.add(row(BusRow::Request, 1, -1, 7));
    tcp.add(row(BusRow::Request, 1, -1, 8));
    tcp.add(row(BusRow::Reply, 1, 100, 8));
    tcp.add(row(BusRow::Reply, 1, 100, 7));
    tcp.finish();
    QCOMPARE(tcp.device(1).noReply, 0);
    QCOMPARE(tcp.device(1).replies, 2);
}

void TestBusFrameDecoder::replyTimes()
{
    // 1..100 ms: the median is 50 ms, the 95th percentile 95 ms (nearest rank).
    BusStatistics stats;
    for (int i = 100; i >= 1; --i) {
        stats.add(row(BusRow::Request, 5));
        stats.add(row(BusRow::Reply, 5, qint64(i) * 1000));
    }
    const BusStatistics::Device d = stats.device(5);
    QCOMPARE(d.samples, 100);
    QCOMPARE(d.medianMs, 50.0);
    QCOMPARE(d.p95Ms, 95.0);
    // Past the sample limit the figures still describe what was seen.
    BusStatistics many;
    for (int i = 0; i < BusStatistics::MaxSamples * 2; ++i)
        many.add(row(BusRow::Reply, 6, i % 2 ? 2000 : 1000));
    QCOMPARE(many.device(6).samples, BusStatistics::MaxSamples * 2);
    QVERIFY(many.device(6).p95Ms == 2.0);
}

QTEST_APPLESS_MAIN(TestBusFrameDecoder)
#include "tst_busframedecoder.moc"
