// The widget-free parts of the diagnosis tools, from data: the snapshot taken at
// connection, the comparison of the image with a parameter file and the file of the
// differing entries, and the decoding of register values.
#include "model/connectsnapshot.h"
#include "model/liverecorder.h"
#include "model/parametercomparison.h"
#include "model/registermap.h"
#include "model/registervaluetext.h"
#include "model/tarvikdatamodel.h"
#include "model/trafficlog.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Malformed JSON gives an empty object here, not an error, so a slip in a test's text shows up
// later as missing entries.
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Takes the word count from the vector itself, so the words land at addr, addr + 1 and so on, and
// length and data cannot disagree.
void put(TarvikDataModel &image, int addr, QVector<unsigned short> words)
{
    image.setRegisters(addr, int(words.size()), words.constData());
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test: it
// fills the table for the slot of the same name without the suffix, which then runs once for each
// row.
class TestDiagModel : public QObject
{
    Q_OBJECT

private slots:
    void snapshotKeepsTheFirstRead();
    void comparisonWithFile();
    void comparisonNamesRefusedValues_data();
    void comparisonNamesRefusedValues();
    void differencesFileHoldsOnlyDifferingEntries();
    void snapshotComparison();
    void valueText_data();
    void valueText();
    void trafficRingDropsTheOldest();
    void trafficFilter_data();
    void trafficFilter();
    void trafficTexts();
    void recorderByHand();
    void recorderTriggerKeepsPreTriggerRows();
    void recorderThresholdAndStopTrigger();
    void recorderRefusesWhatItCannotRecord();
};

// Captures overlapping blocks and checks that the word taken first stays. has() answers for a
// whole range, so one missing word is enough to make it false.
void TestDiagModel::snapshotKeepsTheFirstRead()
{
    ConnectSnapshot s;
    QVERIFY(s.isEmpty());
    s.capture(1280, {1, 2, 3});
    s.capture(1281, {9, 9, 9}); // 1281 and 1282 already taken, 1283 new
    QCOMPARE(s.words(1280, 4), QVector<quint16>({1, 2, 3, 9}));
    QVERIFY(s.has(1280, 4));
    // Five words from 1280 reach 1284, which no capture has touched.
    QVERIFY(!s.has(1280, 5));
    // Three words from 3070 would fill 3070, 3071 and 3072. The first two are kept although the
    // block as a whole runs over the end.
    s.capture(3070, {7, 7, 7}); // the last word falls outside the image
    QVERIFY(s.has(3070, 2));
    QVERIFY(!s.has(3071, 2));
    // The captured marks must go too. If they stayed, the first read after a reset would be
    // refused as already taken.
    s.reset();
    QVERIFY(s.isEmpty());
    QVERIFY(!s.has(1280, 1));
}

// Region 0x05 of a file: Motor Pos Min (0x0500, two words) as the device holds it,
// Motor Spd Max (0x0521) different, one entry not marked for import and one whose
// key is not an address.
static const char *const FileText = R"({
  "metadata": {"device_type": "Tarvik", "timestamp": "2024-03-05T09:41:07", "version": "1.0"},
  "registers": {
    "0x05": {
      "0x0500": {"config": {"import": true}, "value": [65535, 65526]},
      "0x0521": {"config": {"import": true}, "value": [2500]},
      "0x0523": {"config": {"import": false}, "value": [1]},
      "0xZZ": {"config": {"import": true}, "value": [1]}
    },
    "0x07": {
      "0x0700": {"config": {"import": true}, "value": [5]}
    }
  }
})";

// Compares one chosen region of the file with an image that holds one equal and one different
// entry, and checks where the entries that cannot be compared are reported.
void TestDiagModel::comparisonWithFile()
{
    TarvikDataModel image;
    // 0xFFFF and 0xFFF6 are the 65535 and 65526 of the file text, so this entry must come out as
    // equal.
    put(image, 1280, {0xFFFF, 0xFFF6});
    // 1313 is 0x0521; the file has 2500 there.
    put(image, 1313, {3000});
    QStringList skipped;
    const QList<ParameterDifference> all =
        ParameterComparison::withDocument(parse(FileText), {5}, &image, &skipped);
    QCOMPARE(all.size(), 2); // region 0x07 not chosen
    // Equal entries stay in the list. They are removed only by differing(), so the size of this
    // list does not tell how many values differ.
    QCOMPARE(all[0].address, 1280);
    QCOMPARE(all[0].region, 5);
    QCOMPARE(all[0].name, QStringLiteral("Motor Pos Min"));
    QVERIFY(!all[0].differs());
    QCOMPARE(all[1].address, 1313);
    QCOMPARE(all[1].name, QStringLiteral("Motor Spd Max"));
    QCOMPARE(all[1].deviceWords, QVector<quint16>({3000}));
    QCOMPARE(all[1].otherWords, QVector<quint16>({2500}));
    QVERIFY(all[1].differs());
    // The two are 0x0523, not marked for import, and the unreadable key 0xZZ. The entry of region
    // 0x07 is left out without being reported, because its region was not asked for.
    QCOMPARE(skipped.size(), 2);
    QCOMPARE(ParameterComparison::differing(all).size(), 1);
    // Without an image there is nothing to compare with, and the result is an empty list. The list
    // of skipped entries may be left out of the call.
    QVERIFY(ParameterComparison::withDocument(parse(FileText), {5}, nullptr).isEmpty());
}

// "Motor Profile Type" at 0x0800 (2048) takes the codes 0, 1 and 2 only.
void TestDiagModel::comparisonNamesRefusedValues_data()
{
    // Equality and refusal are separate columns because they are independent. Two refused values
    // can be equal or different, and the first two rows hold both cases with 8231 and 8232, far
    // outside the codes 0 to 2.
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("file");
    QTest::addColumn<bool>("differs");
    QTest::addColumn<bool>("deviceRefused");
    QTest::addColumn<bool>("fileRefused");
    QTest::newRow("both refused, different") << 8231 << 8232 << true << true << true;
    QTest::newRow("both refused, equal") << 8231 << 8231 << false << true << true;
    QTest::newRow("device refused") << 8231 << 1 << true << true << false;
    QTest::newRow("file refused") << 1 << 7 << true << false << true;
    QTest::newRow("both valid") << 1 << 2 << true << false << false;
}

// Puts one value in the image and one in the file, and checks that a value the register does not
// take is still compared and has a refusal text on its own side only.
void TestDiagModel::comparisonNamesRefusedValues()
{
    QFETCH(int, device);
    QFETCH(int, file);
    QFETCH(bool, differs);
    QFETCH(bool, deviceRefused);
    QFETCH(bool, fileRefused);
    TarvikDataModel image;
    put(image, 2048, {quint16(device)});
    // The raw string is cut in two around the number. With file = 8232 the entry ends in "value":
    // [8232], followed by the four closing braces.
    const QByteArray text = R"({"registers": {"0x08": {"0x0800": {"config": {"import": true},
        "value": [)" + QByteArray::number(file) + "]}}}}";
    QStringList skipped;
    const QList<ParameterDifference> all =
        ParameterComparison::withDocument(parse(text.constData()), {8}, &image, &skipped);
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].address, 2048);
    QCOMPARE(all[0].differs(), differs);
    // Only the presence of a refusal text is checked, not its wording, so the text can change
    // without touching the table.
    QCOMPARE(!all[0].deviceRefusal.isEmpty(), deviceRefused);
    QCOMPARE(!all[0].otherRefusal.isEmpty(), fileRefused);
    QVERIFY(skipped.isEmpty()); // compared, not skipped
}

// Turns the differing entries into a parameter file, once with the words of the device and once
// with those of the other side.
void TestDiagModel::differencesFileHoldsOnlyDifferingEntries()
{
    TarvikDataModel image;
    // Same words as the file, so 0x0500 must be missing from the document written below.
    put(image, 1280, {0xFFFF, 0xFFF6});
    put(image, 1313, {3000});
    // Both regions are chosen here, unlike in the plain comparison. Nothing was put at 0x0700,
    // where the image therefore holds 0 against the 5 of the file, which makes it the second
    // difference.
    const auto diff = ParameterComparison::differing(
        ParameterComparison::withDocument(parse(FileText), {5, 7}, &image));
    QCOMPARE(diff.size(), 2); // 0x0521 and 0x0700
    // The flag true selects the device's words. The time is passed in, not taken from the clock,
    // so that the timestamp can be compared as fixed text.
    const QJsonObject doc = ParameterComparison::document(
        diff, true, QDateTime(QDate(2024, 3, 5), QTime(9, 41, 7)));
    const QJsonObject regs = doc.value("registers").toObject();
    // QJsonObject returns its keys sorted, so the expected list does not depend on the order of
    // insertion.
    QCOMPARE(regs.keys(), QStringList({"0x05", "0x07"}));
    QCOMPARE(regs.value("0x05").toObject().keys(), QStringList({"0x0521"}));
    const QJsonObject e = regs.value("0x05").toObject().value("0x0521").toObject();
    QCOMPARE(e.value("value").toArray(), QJsonArray({3000}));
    // The address is also stored as a number: 0x0521 is 5 * 256 + 33 = 1313.
    QCOMPARE(e.value("config").toObject().value("addr").toInt(), 1313);
    QCOMPARE(e.value("config").toObject().value("import").toBool(), true);
    QCOMPARE(regs.value("0x07").toObject().value("0x0700").toObject().value("value")
                 .toArray(),
             QJsonArray({0}));
    QCOMPARE(doc.value("metadata").toObject().value("timestamp").toString(),
             QStringLiteral("2024-03-05T09:41:07"));
    // The other side's words when asked for.
    const QJsonObject fileSide = ParameterComparison::document(diff, false, {});
    // The same list of differences serves both directions: 3000 above came from the device words,
    // 2500 here comes from the file words.
    QCOMPARE(fileSide.value("registers").toObject().value("0x05").toObject()
                 .value("0x0521").toObject().value("value").toArray(),
             QJsonArray({2500}));
}

// Uses the snapshot in place of a file as the other side of the comparison.
void TestDiagModel::snapshotComparison()
{
    TarvikDataModel image;
    ConnectSnapshot s;
    // Four words cover two entries of two words each, at 1280 and 1282. Entries of the region
    // beyond 1283 have no words in the snapshot and do not appear.
    s.capture(1280, {0, 100, 0, 200}); // 0x0500..0x0503
    put(image, 1280, {0, 100, 0, 250});
    const auto all = ParameterComparison::withSnapshot(s, {5}, &image);
    // Only entries the snapshot holds entirely.
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].address, 1280);
    QVERIFY(!all[0].differs());
    QCOMPARE(all[1].address, 1282);
    // Only the low word changed, from 200 to 250, but the entry carries both words, as they form
    // one value.
    QCOMPARE(all[1].otherWords, QVector<quint16>({0, 200}));
    QCOMPARE(all[1].deviceWords, QVector<quint16>({0, 250}));
}

// Each row gives raw words and the exact text expected. The encoding travels as an int and is cast
// back to the enum in the test.
void TestDiagModel::valueText_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QVector<quint16>>("words");
    QTest::addColumn<QString>("text");
    // 0xFFF6 is -10 as a signed 16-bit number. At 0.01 r/s per step that is -0.10.
    QTest::newRow("s16 speed") << 1046 << int(RegisterEncoding::S16)
                               << QVector<quint16>{0xFFF6} << QStringLiteral("-0.10 r/s");
    QTest::newRow("i32 negative") << 1280 << int(RegisterEncoding::I32)
                                  << QVector<quint16>{0xFFFF, 0xFFFE} << QStringLiteral("-2");
    // With the high word first this is 1 * 65536 + 0. Read in the other order it would be 1, so
    // the row fixes the word order, which the negative row alone does less plainly.
    QTest::newRow("i32 high word first") << 1280 << int(RegisterEncoding::I32)
                                         << QVector<quint16>{0x0001, 0x0000}
                                         << QStringLiteral("65536");
    // 500 steps of 0.01 A.
    QTest::newRow("u16 current max") << 1331 << int(RegisterEncoding::U16)
                                     << QVector<quint16>{500} << QStringLiteral("5.00 A");
    // Each word holds two characters, high byte first: 4B 56 is "KV" and 41 00 is "A" followed by
    // a zero byte, which must not show in the text.
    QTest::newRow("text") << 2816 << int(RegisterEncoding::Str)
                          << QVector<quint16>{0x4B56, 0x4100} << QStringLiteral("KVA");
    // Leading zeros are kept, so each word has four digits, and a space separates the words.
    QTest::newRow("hex") << 2832 << int(RegisterEncoding::HexText)
                         << QVector<quint16>{0x00AB, 0x1234} << QStringLiteral("00AB 1234");
}

void TestDiagModel::valueText()
{
    QFETCH(int, address);
    QFETCH(int, encoding);
    QFETCH(QVector<quint16>, words);
    QFETCH(QString, text);
    QCOMPARE(RegisterValueText::withUnit(address, RegisterEncoding(encoding), words), text);
}

namespace {

// Sets only the read side of the record. The write address and words keep their defaults, so the
// record stands for a pure read.
TrafficRecord readRecord(int addr, int count, bool ok = true)
{
    TrafficRecord r;
    r.function = 0x03;
    r.deviceId = 1;
    r.readAddress = addr;
    r.readCount = count;
    r.ok = ok;
    return r;
}

// The counterpart for writes. A record that does both is made from this one by filling in the read
// fields afterwards.
TrafficRecord writeRecord(int function, int addr, QVector<quint16> words)
{
    TrafficRecord r;
    r.function = function;
    r.deviceId = 1;
    r.writeAddress = addr;
    r.written = words;
    r.ok = true;
    return r;
}

} // namespace

void TestDiagModel::trafficRingDropsTheOldest()
{
    TrafficLog log(3);
    // Appends reads of 1024 to 1028 to a log of three. The first two fall out, so index 0 is 1026,
    // the oldest one kept, and index 2 is 1028.
    for (int i = 0; i < 5; ++i)
        log.append({readRecord(1024 + i, 1), {}});
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.dropped(), 2);
    // Counts the dropped ones as well: 3 kept + 2 dropped = 5.
    QCOMPARE(log.appended(), 5);
    QCOMPARE(log.at(0).record.readAddress, 1026);
    QCOMPARE(log.at(2).record.readAddress, 1028);
    log.clear();
    QCOMPARE(log.size(), 0);
    QCOMPARE(TrafficLog().capacity(), 10000);
}

void TestDiagModel::trafficFilter_data()
{
    // A function of 0 lets every function through, and both ends of the address range belong to
    // it.
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("failuresOnly");
    QTest::addColumn<QList<int>>("kept"); // indices of the records below

    // 0: read 0x0400..0x0423, 1: write 0x0110, 2: failed read 0x0B00 x16,
    // 3: write-and-read writing 0x0101..0x0108 and reading 0x0101.
    QTest::newRow("everything") << 0 << 0 << 0xFFFF << false << QList<int>{0, 1, 2, 3};
    QTest::newRow("reads") << 0x03 << 0 << 0xFFFF << false << QList<int>{0, 2};
    QTest::newRow("failures") << 0 << 0 << 0xFFFF << true << QList<int>{2};
    // The read of 36 registers from 0x0400 ends at 0x0400 + 35 = 0x0423. Touching one register of
    // a range is enough to match; the next row starts one register later and must find nothing.
    QTest::newRow("range meets the end of a read") << 0 << 0x0423 << 0x0423 << false
                                                   << QList<int>{0};
    QTest::newRow("range just past a read") << 0 << 0x0424 << 0x0AFF << false << QList<int>{};
    // 0x0105 lies inside the written range of record 3 but outside its read range, so the match
    // must come from the write side.
    QTest::newRow("write range") << 0 << 0x0105 << 0x0105 << false << QList<int>{3};
    QTest::newRow("single write") << 0x06 << 0x0110 << 0x0110 << false << QList<int>{1};
}

void TestDiagModel::trafficFilter()
{
    QFETCH(int, function);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, failuresOnly);
    QFETCH(QList<int>, kept);
    // Function 0x17 writes and reads in one request, so this record needs both ranges set.
    TrafficRecord wr = writeRecord(0x17, 0x0101, {1, 2, 3, 4, 5, 6, 7, 8});
    wr.readAddress = 0x0101;
    wr.readCount = 1;
    const QList<TrafficRecord> records = {readRecord(0x0400, 36),
                                          writeRecord(0x06, 0x0110, {1}),
                                          readRecord(0x0B00, 16, false), wr};
    TrafficLog::Filter f;
    f.function = function;
    f.first = first;
    f.last = last;
    f.failuresOnly = failuresOnly;
    // The indices of the matching records are gathered, not their number, so that a wrong record
    // cannot stand in for the right one.
    QList<int> got;
    for (int i = 0; i < records.size(); ++i) {
        if (f.matches(records[i]))
            got << i;
    }
    QCOMPARE(got, kept);
}

// Checks the texts made from traffic records: range, decoded values, outcome and the complete line
// with the frame.
void TestDiagModel::trafficTexts()
{
    QCOMPARE(TrafficLog::rangeText(1313, 1), QStringLiteral("0x0521 (1313) Motor Spd Max"));
    // Only the start is compared, because the names of the other registers in the range follow.
    QVERIFY(TrafficLog::rangeText(1024, 36).startsWith(
        QStringLiteral("0x0400-0x0423 (1024-1059) Params Changed, Status Bits")));
    // Two neighbouring registers are decoded from one block, each with its own name and unit: -10
    // gives -0.10 r/s at 1046 and 150 gives 1.50 A at 1047.
    QCOMPARE(TrafficLog::valuesText(1046, {0xFFF6, 150}),
             QStringLiteral("Act Motor Spd = -0.10 r/s; Act Motor Cur = 1.50 A"));
    TrafficRecord r = readRecord(3100, 1, false);
    r.cause.kind = FailureCause::Exception;
    r.cause.code = 2;
    const QString outcome = TrafficLog::outcomeText(r);
    QVERIFY2(outcome.startsWith(QStringLiteral("exception 02 (")), qPrintable(outcome));
    QVERIFY(outcome.contains(FailureCause::exceptionName(2)));
    // fromHex skips characters that are not hex digits, so the space in the text does no harm and
    // the frame has eight bytes.
    TrafficEntry e{writeRecord(0x06, 0x0110, {1}), QByteArray::fromHex("010601100001 4833")};
    const QString line = TrafficLog::line(e);
    QVERIFY2(line.contains(QStringLiteral("01 06 01 10 00 01 48 33")), qPrintable(line));
    QVERIFY(line.contains(QStringLiteral("06 Write")));
}

namespace {

constexpr qint64 T0 = 1700000000000; // 2023-11-14T22:13:20Z

// The live block with the status word (1025) and the speed (1046) set.
QVector<quint16> block(quint16 status, quint16 speed = 0)
{
    // The block begins at address 1024, so an address becomes an index by subtracting 1024: 1025
    // is word 1 and 1046 is word 22. All other words are 0.
    QVector<quint16> b(LiveRecorder::SampleCount, 0);
    b[1025 - 1024] = status;
    b[1046 - 1024] = speed;
    return b;
}

// The order of the addresses is kept and becomes the order of the columns in the recording. Each
// address must be one that registerAt() knows, since its result is dereferenced at once.
QList<RegisterConfig> channels(std::initializer_list<int> addresses)
{
    QList<RegisterConfig> out;
    for (int a : addresses)
        out << *RegisterMap::registerAt(a);
    return out;
}

// Drops the three bytes of the UTF-8 byte order mark. The empty piece behind the last line end is
// skipped, so the size of the list is the header plus the rows.
QStringList csvLines(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

// Records without any trigger: start() goes straight to Recording and stop() ends it.
void TestDiagModel::recorderByHand()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    LiveRecorder rec;
    LiveRecorder::Settings s;
    // Deliberately not in address order; the header below must follow this order.
    s.channels = channels({1046, 1044, 1025});
    QString error;
    QVERIFY(rec.start(&out, s, &error));
    QCOMPARE(rec.state(), LiveRecorder::Recording);
    rec.addSample(T0, block(0x0011, 0xFFF6));
    rec.addSample(T0 + 50, block(0x0011, 20));
    rec.stop();
    rec.addSample(T0 + 100, block(0, 0)); // after stop: not written
    QCOMPARE(rec.rows(), 2);
    QCOMPARE(rec.state(), LiveRecorder::Finished);
    const QByteArray bytes = out.data();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The byte count includes the byte order mark and the header line, not just the rows.
    QCOMPARE(rec.bytes(), qint64(bytes.size()));
    const QStringList lines = csvLines(bytes);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral(
        "Time,Elapsed (s),Act Motor Spd (0.01 r/s),Act Motor Pos,Status Bits"));
    // The time column is in local time. Building the expected text in the same way keeps the test
    // independent of the time zone of the machine.
    const QString t0 = QDateTime::fromMSecsSinceEpoch(T0).toString("yyyy-MM-ddTHH:mm:ss.zzz");
    // Values are written raw: 0xFFF6 appears as -10, and the header names the step of 0.01 r/s. 17
    // is the status word 0x0011.
    QCOMPARE(lines[1], t0 + QStringLiteral(",0.000,-10,0,17"));
    QVERIFY(lines[2].endsWith(QStringLiteral(".050,0.050,20,0,17")));
}

// A start trigger on one bit, with samples kept from before it. Sample times are passed in, so the
// result does not depend on how fast the test runs.
void TestDiagModel::recorderTriggerKeepsPreTriggerRows()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    LiveRecorder rec;
    LiveRecorder::Settings s;
    s.channels = channels({1025});
    s.start.kind = LiveRecorder::BitChange;
    s.start.address = 1025;
    s.start.mask = 0x0010; // ready bit
    // Pre-trigger time and duration are both measured from the trigger sample, so the file covers
    // -200 ms to +100 ms.
    s.preTriggerMs = 200;
    s.durationMs = 100;
    QString error;
    QVERIFY(rec.start(&out, s, &error));
    QCOMPARE(rec.state(), LiveRecorder::Armed);
    // Ten samples 50 ms apart; other bits change at 150 ms, the ready bit at 500 ms.
    for (int i = 0; i < 10; ++i)
        rec.addSample(T0 + 50 * i, block(i >= 3 ? 0x0001 : 0));
    QCOMPARE(rec.state(), LiveRecorder::Armed);
    // Samples held back while armed do not count as rows until the trigger comes.
    QCOMPARE(rec.rows(), 0);
    rec.addSample(T0 + 500, block(0x0011));
    QCOMPARE(rec.state(), LiveRecorder::Recording);
    rec.addSample(T0 + 550, block(0x0011));
    rec.addSample(T0 + 600, block(0x0011)); // 100 ms after the trigger: the last row
    QCOMPARE(rec.state(), LiveRecorder::Finished);
    rec.addSample(T0 + 650, block(0x0011));
    const QStringList lines = csvLines(out.data());
    // Header, the samples at 300..450 ms (within 200 ms before the trigger), the
    // trigger row and two more.
    QStringList elapsed, status;
    for (const QString &l : lines.mid(1)) {
        elapsed << l.section(',', 1, 1);
        status << l.section(',', 2, 2);
    }
    // The trigger is time zero. 300 ms is exactly 200 ms earlier and still belongs to the
    // recording; the sample at 250 ms does not.
    QCOMPARE(elapsed, QStringList({"-0.200", "-0.150", "-0.100", "-0.050", "0.000", "0.050",
                                   "0.100"}));
    QCOMPARE(status, QStringList({"1", "1", "1", "1", "17", "17", "17"}));
}

// Starts and stops by level, and checks on which side of the level the sample itself falls.
void TestDiagModel::recorderThresholdAndStopTrigger()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    LiveRecorder rec;
    LiveRecorder::Settings s;
    s.channels = channels({1046});
    s.start.kind = LiveRecorder::RisingAbove;
    s.start.address = 1046;
    s.start.level = 100;
    s.stop.kind = LiveRecorder::FallingBelow;
    s.stop.address = 1046;
    s.stop.level = -5;
    QString error;
    QVERIFY(rec.start(&out, s, &error));
    // Signed: 0xFFF6 is -10, not 65526, so it does not cross 100 upwards.
    const QList<quint16> speeds = {0, 0xFFF6, 99, 100, 50, 0, 0xFFFB, 0xFFF0};
    for (int i = 0; i < speeds.size(); ++i)
        rec.addSample(T0 + 50 * i, block(0, speeds[i]));
    QCOMPARE(rec.state(), LiveRecorder::Finished);
    QStringList values;
    for (const QString &l : csvLines(out.data()).mid(1))
        values << l.section(',', 2, 2);
    QCOMPARE(values, QStringList({"100", "50", "0", "-5"}));
}

// Each refusal is provoked with the other settings in order, so that only one reason can apply at
// a time.
void TestDiagModel::recorderRefusesWhatItCannotRecord()
{
    LiveRecorder rec;
    LiveRecorder::Settings s;
    QString error;
    // Never opened, so it cannot be written to.
    QBuffer closed;
    s.channels = channels({1046});
    QVERIFY(!rec.start(&closed, s, &error));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    s.channels.clear();
    QVERIFY(!rec.start(&out, s, &error));
    s.channels = channels({1313}); // not polled
    QVERIFY(!rec.start(&out, s, &error));
    // A refused start leaves the recorder as it was, not half started.
    QCOMPARE(rec.state(), LiveRecorder::Idle);
    QCOMPARE(LiveRecorder::liveChannels().first().address, 1024);
}

// Runs with a QCoreApplication and needs no display, so code tested here must not create widgets.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDiagModel)
#include "tst_diagmodel.moc"
