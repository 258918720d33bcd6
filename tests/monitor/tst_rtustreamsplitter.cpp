// The splitter of a shared RTU line against byte vectors typed in with their CRCs
// (computed apart from the program): glued frames, frames in pieces, noise, bit errors,
// exceptions and the functions a master may send.
#include "comm/rtustreamsplitter.h"

#include <QtTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Frames of the stream as "Q:hex" (request), "R:hex" (reply paired with the request
// before it), "U:hex" (reply whose request was not seen), "E:hex" / "X:hex" (exception
// reply, paired or not) and "G/cause:hex" (garbled).
QString describe(const RtuStreamFrame &f)
{
    const QString bytes = QString::fromLatin1(f.bytes.toHex(' ')).toUpper();
    switch (f.kind) {
    case RtuStreamFrame::Request:
        return "Q:" + bytes;
    case RtuStreamFrame::Reply:
        return (f.request.isEmpty() ? "U:" : "R:") + bytes;
    case RtuStreamFrame::ExceptionReply:
        return (f.request.isEmpty() ? "X:" : "E:") + bytes;
    case RtuStreamFrame::Garbled:
        break;
    }
    return QStringLiteral("G/%1:%2").arg(QLatin1String(RtuStreamFrame::causeKey(f.cause)),
                                         bytes);
}

// Requests and replies, each with its CRC.
const char rq03[] = "03 03 04 01 00 05 D4 DB";
const char rp03[] = "03 03 0A 00 11 00 80 00 00 12 34 09 F6 A0 CC";
const char rp03Flipped[] = "03 03 0A 00 11 00 81 00 00 12 34 09 F6 A0 CC";
const char rq06[] = "01 06 01 01 00 01 18 36";
const char rq10[] = "03 10 02 02 00 02 04 00 00 09 C4 67 6D";
const char rp10[] = "03 10 02 02 00 02 E0 52";
const char rq04[] = "02 04 00 00 00 01 31 F9";
const char rp04[] = "02 04 02 12 34 F0 47";
const char rq01[] = "01 01 00 00 00 0A BC 0D";
const char rp01[] = "01 01 02 CD 01 2C AC";
const char rq02[] = "01 02 00 00 00 08 79 CC";
const char rp02[] = "01 02 01 AC A1 F5";
const char rq05[] = "01 05 00 03 FF 00 7C 3A";
const char rq0F[] = "01 0F 00 00 00 0A 02 CD 01 70 68";
const char rp0F[] = "01 0F 00 00 00 0A D5 CC";
const char rq17[] = "03 17 04 01 00 02 01 01 00 01 02 00 01 87 DD";
const char rp17[] = "03 17 04 00 11 00 80 8B 42";
const char rq2B[] = "01 2B 0E 01 00 70 77";
const char rp2B[] = "01 2B 0E 01 01 00 00 03 00 03 54 61 72 01 02 47 31 02 03 31 2E 30 B7 B3";
const char ex83[] = "03 83 02 61 31";
const char ex90[] = "03 90 04 EC 03";
const char broadcast06[] = "00 06 01 01 00 01 19 E7";

QString up(const char *text)
{
    return QString::fromLatin1(hex(text).toHex(' ')).toUpper();
}

} // namespace

class TestRtuStreamSplitter : public QObject
{
    Q_OBJECT

private slots:
    void splits_data();
    void splits();
    void keepsTimeStamps();
    void holdsBackOnlyWhatMayBecomeAFrame();
    void boundsGarbage();
};

void TestRtuStreamSplitter::splits_data()
{
    // chunks: the stream's chunks separated by '|', a leading '!' marks silence before
    // a chunk. expected: the frames, separated by ','.
    QTest::addColumn<QString>("chunks");
    QTest::addColumn<QStringList>("expected");
    const auto s = [](const char *a) { return QString::fromLatin1(a); };
    const auto cat = [](std::initializer_list<const char *> parts) {
        QString out;
        for (const char *p : parts)
            out += QLatin1Char(' ') + QLatin1String(p);
        return out;
    };

    QTest::newRow("request and reply glued") << cat({rq03, rp03})
                                             << QStringList{"Q:" + up(rq03), "R:" + up(rp03)};
    QTest::newRow("reply in three pieces")
        << s(rq03) + "|03 03 0A 00|11 00 80 00 00 12|34 09 F6 A0 CC"
        << QStringList{"Q:" + up(rq03), "R:" + up(rp03)};
    QString bytewise = s(rq10);
    for (const QString &b : s(rp10).split(' '))
        bytewise += "|" + b;
    QTest::newRow("reply byte by byte") << bytewise
                                        << QStringList{"Q:" + up(rq10), "R:" + up(rp10)};
    QTest::newRow("four frames in one chunk")
        << cat({rq06, rq06, rq03, rp03})
        << QStringList{"Q:" + up(rq06), "R:" + up(rq06), "Q:" + up(rq03), "R:" + up(rp03)};
    QTest::newRow("garbage before a frame")
        << "FF 00 12" + cat({rq03, rp03})
        << QStringList{"G/no_frame:FF 00 12", "Q:" + up(rq03), "R:" + up(rp03)};
    QTest::newRow("a bit error in a reply")
        << cat({rq03, rp03Flipped, rq03, rp03})
        << QStringList{"Q:" + up(rq03), "G/bad_crc:" + up(rp03Flipped), "Q:" + up(rq03),
                       "R:" + up(rp03)};
    QTest::newRow("a bit error in the last reply")
        << cat({rq03, rp03Flipped})
        << QStringList{"Q:" + up(rq03), "G/bad_crc:" + up(rp03Flipped)};
    QTest::newRow("a reply cut short, then silence")
        << s(rq03) + "|03 03 0A 00 11|!" + s(rq04) + " " + s(rp04)
        << QStringList{"Q:" + up(rq03), "G/incomplete:03 03 0A 00 11", "Q:" + up(rq04),
                       "R:" + up(rp04)};
    QTest::newRow("a reply cut short, no silence seen")
        << s(rq03) + "|03 03 0A 00 11|" + s(rq04) + " " + s(rp04)
        << QStringList{"Q:" + up(rq03), "G/incomplete:03 03 0A 00 11", "Q:" + up(rq04),
                       "R:" + up(rp04)};
    QTest::newRow("exception reply") << cat({rq03, ex83})
                                     << QStringList{"Q:" + up(rq03), "E:" + up(ex83)};
    QTest::newRow("exception to another function")
        << cat({rq03, ex90}) << QStringList{"Q:" + up(rq03), "X:" + up(ex90)};
    QTest::newRow("03 and 04") << cat({rq03, rp03, rq04, rp04})
                               << QStringList{"Q:" + up(rq03), "R:" + up(rp03),
                                              "Q:" + up(rq04), "R:" + up(rp04)};
    QTest::newRow("01 and 02") << cat({rq01, rp01, rq02, rp02})
                               << QStringList{"Q:" + up(rq01), "R:" + up(rp01),
                                              "Q:" + up(rq02), "R:" + up(rp02)};
    QTest::newRow("05 and 06 echoed") << cat({rq05, rq05, rq06, rq06})
                                      << QStringList{"Q:" + up(rq05), "R:" + up(rq05),
                                                     "Q:" + up(rq06), "R:" + up(rq06)};
    QTest::newRow("0F and 10") << cat({rq0F, rp0F, rq10, rp10})
                               << QStringList{"Q:" + up(rq0F), "R:" + up(rp0F),
                                              "Q:" + up(rq10), "R:" + up(rp10)};
    QTest::newRow("17") << cat({rq17, rp17}) << QStringList{"Q:" + up(rq17), "R:" + up(rp17)};
    QTest::newRow("2B device identification")
        << cat({rq2B, rp2B}) << QStringList{"Q:" + up(rq2B), "R:" + up(rp2B)};
    QTest::newRow("listening starts at a reply")
        << cat({rp03, rq04, rp04})
        << QStringList{"U:" + up(rp03), "Q:" + up(rq04), "R:" + up(rp04)};
    QTest::newRow("listening starts inside a reply")
        << "12 34 09 F6 A0 CC" + cat({rq04, rp04})
        << QStringList{"G/no_frame:12 34 09 F6 A0 CC", "Q:" + up(rq04), "R:" + up(rp04)};
    QTest::newRow("no reply, the next request") << cat({rq03, rq04, rp04})
                                                << QStringList{"Q:" + up(rq03),
                                                               "Q:" + up(rq04),
                                                               "R:" + up(rp04)};
    // Nobody answers a broadcast: the same bytes again are another request.
    QTest::newRow("broadcast") << cat({broadcast06, broadcast06})
                               << QStringList{"Q:" + up(broadcast06), "Q:" + up(broadcast06)};
    // A reply of another device where ours is due is not taken as ours.
    QTest::newRow("reply from another id") << cat({rq03, rp04})
                                           << QStringList{"Q:" + up(rq03), "U:" + up(rp04)};
    // A read reply whose byte count is not the one the request calls for.
    QTest::newRow("read reply of another count")
        << cat({rq03, "03 03 02 12 34 CC F3"})
        << QStringList{"Q:" + up(rq03), "U:03 03 02 12 34 CC F3"};
    // A write echo whose count differs from the request's is no reply to it.
    QTest::newRow("write echo of another count")
        << cat({rq10, "03 10 02 02 00 03 21 92"})
        << QStringList{"Q:" + up(rq10), "U:03 10 02 02 00 03 21 92"};
    // Noise that reads as the start of a long reply must not hold back the frames
    // behind it.
    QTest::newRow("noise claiming a long frame")
        << "05 03 F0" + cat({rq04, rp04})
        << QStringList{"G/incomplete:05 03 F0", "Q:" + up(rq04), "R:" + up(rp04)};
    QTest::newRow("noise between request and reply")
        << cat({rq03, "00", rp03}) << QStringList{"Q:" + up(rq03), "G/no_frame:00",
                                                  "R:" + up(rp03)};
    QTest::newRow("a lone partial frame at the end")
        << cat({rq03, "03 03"}) << QStringList{"Q:" + up(rq03), "G/incomplete:03 03"};
}

void TestRtuStreamSplitter::splits()
{
    QFETCH(QString, chunks);
    QFETCH(QStringList, expected);
    RtuStreamSplitter splitter;
    QStringList got;
    qint64 t = 1000;
    for (QString chunk : chunks.split(QLatin1Char('|'))) {
        const bool silence = chunk.startsWith(QLatin1Char('!'));
        if (silence)
            chunk.remove(0, 1);
        for (const RtuStreamFrame &f : splitter.feed(hex(qPrintable(chunk)), t, silence))
            got << describe(f);
        t += 1000;
    }
    for (const RtuStreamFrame &f : splitter.flush())
        got << describe(f);
    QCOMPARE(got, expected);
    QCOMPARE(splitter.pendingBytes(), 0);
}

void TestRtuStreamSplitter::keepsTimeStamps()
{
    RtuStreamSplitter splitter;
    QList<RtuStreamFrame> frames = splitter.feed(hex(rq03), 100);
    frames += splitter.feed(hex("03 03 0A 00"), 5000);
    frames += splitter.feed(hex("11 00 80 00 00 12 34 09 F6 A0 CC 02 04"), 6000);
    frames += splitter.feed(hex("00 00 00 01 31 F9"), 9000);
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames[0].timeUs, 100);
    QCOMPARE(frames[0].endUs, 100);
    // The reply began in the second chunk and ended in the third; the request before it
    // ended with the first.
    QCOMPARE(frames[1].timeUs, 5000);
    QCOMPARE(frames[1].endUs, 6000);
    QCOMPARE(frames[1].request, hex(rq03));
    QCOMPARE(frames[1].requestEndUs, 100);
    QCOMPARE(frames[2].kind, RtuStreamFrame::Request);
    QCOMPARE(frames[2].timeUs, 6000);
    QCOMPARE(frames[2].endUs, 9000);
}

void TestRtuStreamSplitter::holdsBackOnlyWhatMayBecomeAFrame()
{
    RtuStreamSplitter splitter;
    QVERIFY(splitter.feed(hex(rq03), 0).size() == 1);
    // Half a reply: nothing yet, the bytes wait.
    QVERIFY(splitter.feed(hex("03 03 0A 00 11"), 1).isEmpty());
    QCOMPARE(splitter.pendingBytes(), 5);
    // Bytes that start no frame of any function are not held.
    RtuStreamSplitter other;
    const QList<RtuStreamFrame> none = other.feed(hex("FF FE FD"), 0);
    QVERIFY(none.isEmpty());
    QCOMPARE(other.pendingBytes(), 0);
    const QList<RtuStreamFrame> flushed = other.flush();
    QCOMPARE(flushed.size(), 1);
    QCOMPARE(flushed[0].bytes, hex("FF FE FD"));
    QCOMPARE(flushed[0].cause, RtuStreamFrame::NoFrame);
}

void TestRtuStreamSplitter::boundsGarbage()
{
    // A line of noise: garbled frames come out while it lasts, never more than a
    // unit's worth each, and every byte is accounted for once.
    RtuStreamSplitter splitter;
    QByteArray noise(2000, char(0xFF));
    const QList<RtuStreamFrame> whileNoisy = splitter.feed(noise, 0);
    QVERIFY(!whileNoisy.isEmpty());
    int bytes = 0;
    for (const RtuStreamFrame &f : whileNoisy + splitter.flush()) {
        QCOMPARE(f.kind, RtuStreamFrame::Garbled);
        QVERIFY(f.bytes.size() <= 260);
        bytes += int(f.bytes.size());
    }
    QCOMPARE(bytes, 2000);
}

QTEST_APPLESS_MAIN(TestRtuStreamSplitter)
#include "tst_rtustreamsplitter.moc"
