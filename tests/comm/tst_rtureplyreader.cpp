/*
 * Plays scripted serial traffic into RtuReplyReader and checks how it classifies the result, with
 * no port, clock or device involved. Each data row gives a request, an echo setting, what is
 * already known about the line's echo, and a list of steps. The test functions turn these steps
 * into feed(), quiet() and timedOut() calls on a fresh reader, then compare its verdict, codes and
 * echo state. A verdict may not appear before the last step has run, so a row also fixes when the
 * reader decides. The first table covers echo handling and failure causes, the second covers
 * pauses inside a reply and leftover bytes in front of it.
 */
#include "comm/private/rtureplyreader.h"

#include <QtTest>

// What a serial line delivers after a request, byte by byte and silence by silence,
// and what the reader makes of it. Frames are literal bytes (CRCs computed outside the
// code under test), so a fault in the framing or the CRC shows here.
namespace {

// Read 4 registers at 0x0100 from device 1, and the device's answer.
const char *const ReadReq = "01 03 01 00 00 04 45 f5";
// Id 01, function 03, byte count 08 for four registers, the words high byte first, then two CRC
// bytes: 3 + 8 + 2 = 13 bytes. That 13 returns as the failure code in rows that spoil one byte of
// this frame.
const char *const ReadReply = "01 03 08 10 00 10 01 10 02 10 03 43 4a";
// Write 5 to 0x0100 of device 1; a device answers a single write with the same bytes.
const char *const WriteReq = "01 06 01 00 00 05 48 35";

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// One step of a script: hex bytes that arrive together, "quiet" (a frame gap of
// silence) or "timeout" (the response time ran out).
using Script = QStringList;

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first, to fill the rows
// of the slot with the same name. Renaming one of a pair without the other breaks that link.
class TestRtuReplyReader : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void wordsOfTheReply();
    void piecesAndStaleBytes_data();
    void piecesAndStaleBytes();
};

void TestRtuReplyReader::verdicts_data()
{
    // The << values of a row must follow this column order and have exactly these types. That is
    // why enum values are held in int constants or wrapped in int(...) below.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("known");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("verdict");
    // Compared for failed rows only; rows that end in Done carry 0 here as a filler.
    QTest::addColumn<int>("kind");
    // For a failure the meaning depends on the kind: a byte count for damage and echo faults, the
    // device's exception code for Exception, and 0 for Timeout and WrongDevice.
    QTest::addColumn<int>("code");
    // In this table only Auto rows change what is known about the echo. Whole replies teach it,
    // even an exception or one from another device, while damaged or cut ones leave EchoUnknown.
    QTest::addColumn<int>("knownAfter");
    QTest::addColumn<bool>("echoRemoved");

    const int Auto = RTUConnectParam::EchoAuto;
    const int Remove = RTUConnectParam::EchoRemove;
    const int Off = RTUConnectParam::EchoOff;
    const int Unknown = RtuReplyReader::EchoUnknown;
    const int Seen = RtuReplyReader::EchoSeen;
    const int Absent = RtuReplyReader::EchoAbsent;
    const int Done = RtuReplyReader::Done;
    const int Failed = RtuReplyReader::Failed;
    const QByteArray read = hex(ReadReq);
    const QByteArray write = hex(WriteReq);
    // Kept as QString so that rows can join frames with + and cut them with mid(). A byte takes
    // three characters, so a.mid(6) drops the first two bytes.
    const QString r = QString(ReadReq);
    const QString a = QString(ReadReply);
    const QString w = QString(WriteReq);

    // result() on Done, failureCode() on Failed
    QTest::newRow("reply in one piece, off")
        << Off << Unknown << read << Script{a} << Done << 0 << 4 << Unknown << false;
    // The first piece, 01 03, begins both the request and the reply. The third byte decides: 08
    // here, 01 in the request, so this is no echo.
    QTest::newRow("reply split in three, auto learns no echo")
        << Auto << Unknown << read << Script{"01 03", "08 10 00 10 01 10", "02 10 03 43 4a"}
        << Done << 0 << 4 << Absent << false;
    QTest::newRow("echo, pause, reply, auto")
        << Auto << Unknown << read << Script{r, "quiet", a} << Done << 0 << 4 << Seen << true;
    QTest::newRow("echo and reply together, remove")
        << Remove << Unknown << read << Script{r + " " + a} << Done << 0 << 4 << Unknown
        << true;
    // The second piece holds the last four bytes of the echo and the first two of the reply, so
    // the reader has to split inside one delivery.
    QTest::newRow("echo split across the reply's start, auto")
        << Auto << Unknown << read << Script{"01 03 01 00", "00 04 45 f5 01 03", a.mid(6)}
        << Done << 0 << 4 << Seen << true;
    // The fourth byte is 04 where the request has 00. The code counts what arrived, 8 + 13 = 21
    // bytes, and the verdict waits for the silence although a good reply follows the changed copy.
    QTest::newRow("echo that differs, remove")
        << Remove << Unknown << read << Script{"01 03 01 04 00 04 45 f5", a, "quiet"}
        << Failed << int(FailureCause::EchoMismatch) << 21 << Unknown << false;
    QTest::newRow("echo that differs, auto")
        << Auto << Unknown << read << Script{"01 03 01 04 00 04 45 f5 " + a, "quiet"}
        << Failed << int(FailureCause::EchoMismatch) << 21 << Unknown << false;
    QTest::newRow("echo with echo removal off")
        << Off << Unknown << read << Script{r, "quiet"} << Failed
        << int(FailureCause::EchoPresent) << 8 << Unknown << false;
    QTest::newRow("echo and reply with echo removal off")
        << Off << Unknown << read << Script{r + " " + a, "quiet"} << Failed
        << int(FailureCause::EchoPresent) << 21 << Unknown << false;
    // The reply itself is intact, but with Remove a line that returns no copy of the request is
    // reported as a fault of the setting, not accepted.
    QTest::newRow("no echo although remove is set")
        << Remove << Unknown << read << Script{a, "quiet"} << Failed
        << int(FailureCause::EchoMissing) << 13 << Unknown << false;
    QTest::newRow("garbage")
        << Off << Unknown << read << Script{"ff 00 fe 7a 13", "quiet"} << Failed
        << int(FailureCause::Garbled) << 5 << Unknown << false;
    // Byte count 0x28 is 40, so the frame would be 45 bytes long, while four registers need 8.
    // Trusting that count would mean waiting out the response time; the silence has to end it
    // instead.
    QTest::newRow("length byte damaged upwards: no wait for missing bytes")
        << Auto << Unknown << read << Script{"01 03 28 10 00 10 01 10 02 10 03 43 4a", "quiet"}
        << Failed << int(FailureCause::Garbled) << 13 << Unknown << false;
    QTest::newRow("length byte damaged downwards")
        << Auto << Unknown << read << Script{"01 03 02 10 00 10 01 10 02 10 03 43 4a", "quiet"}
        << Failed << int(FailureCause::Garbled) << 13 << Unknown << false;
    // A count of 255 would make a frame of 3 + 255 + 2 = 260 bytes, above the 256 that Modbus RTU
    // allows.
    QTest::newRow("length byte beyond any unit")
        << Auto << Unknown << read << Script{"01 03 ff 10 00", "quiet"} << Failed
        << int(FailureCause::Garbled) << 5 << Unknown << false;
    // Length and header fit the request and just the last byte is wrong, which separates BadCrc
    // from Garbled.
    QTest::newRow("bad CRC")
        << Auto << Unknown << read << Script{"01 03 08 10 00 10 01 10 02 10 03 43 4b", "quiet"}
        << Failed << int(FailureCause::BadCrc) << 13 << Unknown << false;
    // The code is 13, not 21: once the echo has been recognised and removed, its 8 bytes no longer
    // count towards the damaged reply.
    QTest::newRow("bit error in the data")
        << Auto << Seen << read << Script{r, "01 03 08 10 00 10 01 10 02 14 03 43 4a", "quiet"}
        << Failed << int(FailureCause::BadCrc) << 13 << Seen << true;
    // The silence must leave the verdict at Reading, since a timeout step follows. Because bytes
    // did arrive, running out of time then gives Garbled, not Timeout.
    QTest::newRow("reply cut short")
        << Auto << Unknown << read << Script{"01 03 08 10 00", "quiet", "timeout"} << Failed
        << int(FailureCause::Garbled) << 5 << Unknown << false;
    QTest::newRow("reply from another device")
        << Auto << Unknown << read << Script{"02 03 08 10 00 10 01 10 02 10 03 4c 0e"}
        << Failed << int(FailureCause::WrongDevice) << 0 << Absent << false;
    // Function 83 is 03 with the high bit set, and the next byte, 02, is the exception code that
    // failureCode() must return.
    QTest::newRow("exception reply")
        << Auto << Unknown << read << Script{"01 83 02 c0 f1"} << Failed
        << int(FailureCause::Exception) << 2 << Absent << false;
    QTest::newRow("silence") << Auto << Unknown << read << Script{"timeout"} << Failed
                             << int(FailureCause::Timeout) << 0 << Unknown << false;
    // A read request cannot be mistaken for its answer, so one copy is enough to learn the echo
    // even though no reply follows.
    QTest::newRow("echo, then silence")
        << Auto << Unknown << read << Script{r, "quiet", "timeout"} << Failed
        << int(FailureCause::Timeout) << 0 << Seen << true;
    QTest::newRow("half an echo")
        << Remove << Unknown << read << Script{"01 03 01 00", "quiet"} << Failed
        << int(FailureCause::Garbled) << 4 << Unknown << false;
    // One copy may be the echo or the reply, as both have the same bytes. Auto keeps waiting
    // through the silence, and when the time runs out it takes the copy as the reply, without
    // learning anything about the line.
    QTest::newRow("single write, one copy, auto not yet sure")
        << Auto << Unknown << write << Script{w, "quiet", "timeout"} << Done << 0 << 1
        << Unknown << false;
    // The second copy settles the doubt: the first was the echo, so the write is done without
    // waiting for a timeout.
    QTest::newRow("single write, echo and reply, auto")
        << Auto << Unknown << write << Script{w, "quiet", w} << Done << 0 << 1 << Seen << true;
    // With the echo known to be absent the first copy is the reply at once, so the script needs no
    // silence or timeout.
    QTest::newRow("single write on a line known not to echo")
        << Auto << Absent << write << Script{w} << Done << 0 << 1 << Absent << false;
    QTest::newRow("single write, echo off takes the first copy")
        << Off << Unknown << write << Script{w} << Done << 0 << 1 << Unknown << false;
    QTest::newRow("single write, echo and an exception, remove")
        << Remove << Unknown << write << Script{w, "01 86 02 c3 a1"} << Failed
        << int(FailureCause::Exception) << 2 << Unknown << true;
}

void TestRtuReplyReader::verdicts()
{
    QFETCH(int, mode);
    QFETCH(int, known);
    QFETCH(QByteArray, request);
    QFETCH(Script, script);
    QFETCH(int, verdict);
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(int, knownAfter);
    QFETCH(bool, echoRemoved);

    RtuReplyReader reader(reinterpret_cast<const uint8_t *>(request.constData()),
                          int(request.size()), RTUConnectParam::Echo(mode),
                          RtuReplyReader::EchoKnowledge(known));
    QByteArray delivered;
    for (const QString &step : script) {
        // A verdict reached before the last step fails the row. Where a script ends in "quiet",
        // this proves that the silence, not the bytes, brought the decision.
        QCOMPARE(int(reader.verdict()), int(RtuReplyReader::Reading));
        if (step == QLatin1String("quiet")) {
            // After the request's copy the reader waits for the reply, not a gap.
            if (reader.awaitingReply())
                continue;
            reader.quiet();
        } else if (step == QLatin1String("timeout")) {
            // Guards the script itself: running out of time makes sense only while the reader
            // waits for a reply or for the rest of one.
            QVERIFY(reader.awaitingReply() || reader.awaitingRest());
            reader.timedOut();
        } else {
            const QByteArray bytes = hex(step.toLatin1().constData());
            delivered += bytes;
            reader.feed(reinterpret_cast<const uint8_t *>(bytes.constData()), int(bytes.size()));
        }
    }
    QCOMPARE(int(reader.verdict()), verdict);
    if (verdict == RtuReplyReader::Done) {
        QCOMPARE(reader.result(), code);
    } else {
        QCOMPARE(int(reader.failureKind()), kind);
        QCOMPARE(reader.failureCode(), code);
    }
    QCOMPARE(int(reader.echoKnowledge()), knownAfter);
    QCOMPARE(reader.echoRemoved(), echoRemoved);
    // Every byte the line delivered stays visible, echo included.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(reader.bytes()), reader.length()),
             delivered);
}

void TestRtuReplyReader::wordsOfTheReply()
{
    const QByteArray request = hex(ReadReq);
    RtuReplyReader reader(reinterpret_cast<const uint8_t *>(request.constData()),
                          int(request.size()), RTUConnectParam::EchoAuto,
                          RtuReplyReader::EchoUnknown);
    // Echo and reply arrive as one block of 21 bytes, so words() must skip the 8 bytes of the echo
    // to find the registers.
    const QByteArray line = request + hex(ReadReply);
    reader.feed(reinterpret_cast<const uint8_t *>(line.constData()), int(line.size()));
    QCOMPARE(int(reader.verdict()), int(RtuReplyReader::Done));
    // result() counts registers, not bytes, so it also serves as the length of the words() range.
    const QVector<quint16> words(reader.words(), reader.words() + reader.result());
    QCOMPARE(words, (QVector<quint16>{0x1000, 0x1001, 0x1002, 0x1003}));
}

void TestRtuReplyReader::piecesAndStaleBytes_data()
{
    // A script as in verdicts, and two checks between steps: "rest?" (the reader waits
    // for the rest of a reply of known length, through silence) and "gap?" (a frame gap
    // of silence would end it).
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("known");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<Script>("script");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    // Bytes skipped in front of the accepted echo or reply, or between the two. Rows that fail
    // expect 0, even when noise came first, because no reply was found behind it.
    QTest::addColumn<int>("stale");
    QTest::addColumn<bool>("echoRemoved");

    const int Auto = RTUConnectParam::EchoAuto;
    const int Remove = RTUConnectParam::EchoRemove;
    const int Off = RTUConnectParam::EchoOff;
    const int Unknown = RtuReplyReader::EchoUnknown;
    const int Seen = RtuReplyReader::EchoSeen;
    const int Absent = RtuReplyReader::EchoAbsent;
    const int Done = RtuReplyReader::Done;
    const int Failed = RtuReplyReader::Failed;
    const QByteArray read = hex(ReadReq);
    const QByteArray write = hex(WriteReq);
    const QString r = QString(ReadReq);
    const QString a = QString(ReadReply);
    // Another request's whole reply (one register): a good CRC, but not this reply.
    const QString other = "01 03 02 12 34 b5 33";

    // result() on Done, failureCode() on Failed
    QTest::newRow("pause after the byte count")
        << Auto << Unknown << read
        << Script{"01 03 08", "rest?", "quiet", "10 00 10 01 10 02 10 03 43 4a"} << Done << 0
        << 4 << 0 << false;
    QTest::newRow("pause after id and function")
        << Off << Unknown << read << Script{"01 03", "rest?", "quiet", a.mid(6)} << Done << 0
        << 4 << 0 << false;
    // At the very start a matching id alone counts as a reply begun; behind noise it does not, as
    // a later row shows.
    QTest::newRow("pause after the id")
        << Off << Unknown << read << Script{"01", "rest?", "quiet", a.mid(3)} << Done << 0 << 4
        << 0 << false;
    // left(20) is seven whole bytes and mid(21) skips the space after them, so the pause falls
    // between the second and the third word.
    QTest::newRow("pause inside the words")
        << Auto << Absent << read << Script{a.left(20), "rest?", "quiet", a.mid(21)} << Done
        << 0 << 4 << 0 << false;
    // Echo removal is off here because under Auto the same three bytes could also be the start of
    // an echo.
    QTest::newRow("pause inside a single write's reply")
        << Off << Unknown << write << Script{"01 06 01", "rest?", "quiet", "00 00 05 48 35"}
        << Done << 0 << 1 << 0 << false;
    QTest::newRow("pause inside an exception reply")
        << Auto << Unknown << read << Script{"01 83", "rest?", "quiet", "02 c0 f1"} << Failed
        << int(FailureCause::Exception) << 2 << 0 << false;
    QTest::newRow("pause after the echo's copy and the reply's header, remove")
        << Remove << Unknown << read << Script{r + " 01 03 08", "rest?", "quiet", a.mid(9)}
        << Done << 0 << 4 << 0 << true;
    // Bytes whose length does not fit end at a silence, as before.
    QTest::newRow("damaged byte count ends at silence")
        << Auto << Unknown << read << Script{"01 03 28 10 00", "gap?", "quiet"} << Failed
        << int(FailureCause::Garbled) << 5 << 0 << false;
    // The id is 03 but the CRC still belongs to id 01, so this counts as damage and not as a reply
    // from another device.
    QTest::newRow("damaged id ends at silence")
        << Auto << Absent << read
        << Script{"03 03 08 10 00 10 01 10 02 10 03 43 4a", "gap?", "quiet"} << Failed
        << int(FailureCause::BadCrc) << 13 << 0 << false;
    QTest::newRow("damaged function ends at silence")
        << Auto << Absent << read << Script{"01 13 08 10 00", "gap?", "quiet"} << Failed
        << int(FailureCause::Garbled) << 5 << 0 << false;
    QTest::newRow("the rest never comes")
        << Auto << Absent << read << Script{"01 03 08 10 00", "rest?", "quiet", "timeout"}
        << Failed << int(FailureCause::Garbled) << 5 << 0 << false;
    // Stale bytes in front.
    QTest::newRow("tail of an earlier reply in front")
        << Auto << Absent << read << Script{"10 03 43 4a " + a} << Done << 0 << 4 << 4 << false;
    // Behind three bytes of noise, id, function and a byte count that fits the request are enough
    // to make the reader wait through the pause.
    QTest::newRow("noise in front, then the reply in pieces")
        << Off << Unknown << read << Script{"ff 00 ff 01 03 08 10", "rest?", "quiet", a.mid(12)}
        << Done << 0 << 4 << 3 << false;
    QTest::newRow("a lone id byte behind noise is not a reply begun")
        << Off << Unknown << read << Script{"ff 00 01", "gap?", "quiet"} << Failed
        << int(FailureCause::Garbled) << 3 << 0 << false;
    // Byte count 02 means one register where four were asked for. The whole 7-byte frame is set
    // aside as stale and the reader goes on waiting past the silence.
    QTest::newRow("another request's whole reply, silence, then the reply")
        << Auto << Absent << read << Script{other, "quiet", a} << Done << 0 << 4 << 7 << false;
    QTest::newRow("another request's whole reply, then nothing")
        << Auto << Absent << read << Script{other, "quiet", "timeout"} << Failed
        << int(FailureCause::Malformed) << 0 << 0 << false;
    // A bad CRC is not final while more bytes follow: the 13 damaged bytes become stale once the
    // good frame behind them is found.
    QTest::newRow("damaged reply in front of a good one")
        << Auto << Absent << read << Script{"01 03 08 10 00 10 01 10 02 14 03 43 4a " + a}
        << Done << 0 << 4 << 13 << false;
    // Behind noise only a frame that checks out is accepted, so the failure is Garbled over all 2
    // + 13 bytes, where the same frame at the front would give BadCrc.
    QTest::newRow("a damaged reply behind noise is not taken")
        << Auto << Absent << read
        << Script{"ff 00 01 03 08 10 00 10 01 10 02 14 03 43 4a", "gap?", "quiet"} << Failed
        << int(FailureCause::Garbled) << 15 << 0 << false;
    QTest::newRow("another device's reply behind noise is not taken")
        << Auto << Absent << read
        << Script{"ff ff 02 03 08 10 00 10 01 10 02 10 03 4c 0e", "gap?", "quiet"} << Failed
        << int(FailureCause::Garbled) << 15 << 0 << false;
    QTest::newRow("stale bytes in front of the echo, remove")
        << Remove << Unknown << read << Script{"4a ff " + r + " " + a} << Done << 0 << 4 << 2
        << true;
    QTest::newRow("stale bytes in front of the echo, auto learns the echo")
        << Auto << Unknown << read << Script{"4a ff " + r + " " + a} << Done << 0 << 4 << 2
        << true;
    QTest::newRow("stale bytes between echo and reply")
        << Auto << Seen << read << Script{r, "quiet", "00 ff " + a} << Done << 0 << 4 << 2
        << true;
}

void TestRtuReplyReader::piecesAndStaleBytes()
{
    QFETCH(int, mode);
    QFETCH(int, known);
    QFETCH(QByteArray, request);
    QFETCH(Script, script);
    QFETCH(int, verdict);
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(int, stale);
    QFETCH(bool, echoRemoved);

    RtuReplyReader reader(reinterpret_cast<const uint8_t *>(request.constData()),
                          int(request.size()), RTUConnectParam::Echo(mode),
                          RtuReplyReader::EchoKnowledge(known));
    QByteArray delivered;
    for (const QString &step : script) {
        QCOMPARE(int(reader.verdict()), int(RtuReplyReader::Reading));
        if (step == QLatin1String("rest?")) {
            QVERIFY(reader.awaitingRest());
            QCOMPARE(int(reader.wait()), int(RtuReplyReader::WaitRest));
        } else if (step == QLatin1String("gap?")) {
            QCOMPARE(int(reader.wait()), int(RtuReplyReader::WaitGap));
        } else if (step == QLatin1String("quiet")) {
            // Silence ends nothing the reader still waits for.
            const RtuReplyReader::Wait before = reader.wait();
            // Called even while a reply or its rest is awaited, unlike in verdicts(), which skips
            // the call while a reply is awaited. The wait is read beforehand because quiet() may
            // change it.
            reader.quiet();
            if (before != RtuReplyReader::WaitGap)
                QCOMPARE(int(reader.verdict()), int(RtuReplyReader::Reading));
        } else if (step == QLatin1String("timeout")) {
            QVERIFY(reader.wait() != RtuReplyReader::WaitGap);
            reader.timedOut();
        } else {
            const QByteArray bytes = hex(step.toLatin1().constData());
            delivered += bytes;
            reader.feed(reinterpret_cast<const uint8_t *>(bytes.constData()), int(bytes.size()));
        }
    }
    QCOMPARE(int(reader.verdict()), verdict);
    if (verdict == RtuReplyReader::Done) {
        QCOMPARE(reader.result(), code);
        // Function 3 is the read, and its rows that end in Done all carry the same four words. The
        // comparison of result() above has to come first, since the range of four relies on it.
        // For a write the range is empty.
        QCOMPARE(QVector<quint16>(reader.words(), reader.words() + (request[1] == 3 ? 4 : 0)),
                 request[1] == 3 ? (QVector<quint16>{0x1000, 0x1001, 0x1002, 0x1003})
                                 : QVector<quint16>());
    } else {
        QCOMPARE(int(reader.failureKind()), kind);
        QCOMPARE(reader.failureCode(), code);
    }
    QCOMPARE(reader.staleDiscarded(), stale);
    QCOMPARE(reader.echoRemoved(), echoRemoved);
    // Stale bytes are part of this comparison too: discarding them moves the start of the reply
    // but does not remove them from bytes().
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(reader.bytes()), reader.length()),
             delivered);
}

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_GUILESS_MAIN(TestRtuReplyReader)
#include "tst_rtureplyreader.moc"
