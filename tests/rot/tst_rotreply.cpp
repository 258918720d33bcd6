// The RTU-over-TCP context without a peer: reply framing and checks on byte vectors,
// the context's argument checks, and the transport's behaviour without a context.
#include "comm/modbuscrc.h"
#include "comm/private/modbusrot.h"
#include "comm/private/modbusrotcontext.h"
#include "comm/private/rtuframing.h"

#include <modbus.h>

#include <QTemporaryFile>
#include <QVariant>
#include <QtTest>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Strips the blanks and decodes pairs of hex digits, so "01 03 02" becomes three bytes and the
// tables can show units as they appear on the wire.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Returns a copy of the unit with its CRC behind it; the argument stays as it was. For example 01
// 03 02 12 34 becomes the seven bytes 01 03 02 12 34 B5 33.
QByteArray withCrc(const QByteArray &unit)
{
    QByteArray out = unit;
    // The two bytes must exist before the CRC is written, because append gets a raw pointer and
    // cannot enlarge the array.
    out.resize(unit.size() + 2);
    // The length passed is that of the unit without the CRC, so the checksum covers the unit alone
    // and not the two new bytes.
    ModbusCrc::append(reinterpret_cast<uint8_t *>(out.data()), static_cast<size_t>(unit.size()));
    return out;
}

QByteArray withCrc(const char *text)
{
    return withCrc(hex(text));
}

// The pointer is borrowed from the array and holds only while that array lives unchanged, so
// callers pass named arrays rather than temporaries.
const uint8_t *bytes(const QByteArray &a)
{
    return reinterpret_cast<const uint8_t *>(a.constData());
}

// Runs f with stderr sent to a file and returns what it wrote there.
QByteArray captureStderr(const std::function<void()> &f)
{
    // The redirection works on the file descriptor, not on a stream object, so it also catches
    // what library code prints through C stdio.
    QTemporaryFile file;
    // This text matches none of the expected messages, so a missing temporary file fails the
    // comparison instead of passing as "nothing written".
    if (!file.open())
        return "<no temporary file>";
    // Text still buffered from before must go to the real stderr, or it would end up in the
    // capture.
    std::fflush(stderr);
    // Keeps a second descriptor for the real stderr, since the next call replaces the first one
    // and it has to be put back afterwards.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    f();
    // What f left in the buffer has to reach the file before the descriptor is switched back.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its file position with this file, so after the writes the
    // position is at the end and reading has to start over from 0.
    file.seek(0);
    return file.readAll();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot it is named after, which then runs once per row and picks up the columns
// by name with QFETCH. The column names and types in both slots must therefore agree.
class TestRotReply : public QObject
{
    Q_OBJECT

private slots:
    void checkReply_data();
    void checkReply();
    void replyBytesMissing_data();
    void replyBytesMissing();
    void requestBytesMissing_data();
    void requestBytesMissing();
    void debugDescribesRejections();
    void findReply_data();
    void findReply();
    void wholeUnitsLength_data();
    void wholeUnitsLength();
    void decodeReplyTakesOnlyOneUnit();
    void requestUnits_data();
    void requestUnits();
    void decodeReplyOfShortStreamTimesOut_data();
    void decodeReplyOfShortStreamTimesOut();
    void newContextChecksAddress_data();
    void newContextChecksAddress();
    void newContextByNameChecksStrings_data();
    void newContextByNameChecksStrings();
    void slaveRange_data();
    void slaveRange();
    void timeouts();
    void countLimitsBeforeSending_data();
    void countLimitsBeforeSending();
    void transportWithoutContext();
};

// Each row pairs a request with a reply, because a reply can only be judged against what was
// asked. Negative results carry the errno that tells the kinds of rejection apart; positive
// results are the number of registers read or written.
void TestRotReply::checkReply_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("expectedErrno");
    QTest::addColumn<QByteArray>("words"); // expected words, high byte first

    const QByteArray read1 = withCrc("01 03 00 00 00 01");
    const QByteArray read2 = withCrc("01 03 01 00 00 02");
    // A single write is acknowledged by an exact echo, so this unit serves both as request and as
    // good reply. Its CRC is spelled out rather than computed.
    const QByteArray write1 = hex("01 06 00 10 12 34 85 78");
    const QByteArray writeN = withCrc("01 10 00 10 00 02 04 00 01 00 02");
    // Function 0x17 names the read part first: read 2 registers at 0x0020, then write 1 register
    // at 0x0010 with 2 data bytes, AB CD.
    const QByteArray writeRead = withCrc("01 17 00 20 00 02 00 10 00 01 02 AB CD");

    QTest::newRow("read one") << read1 << withCrc("01 03 02 12 34") << 1 << 0 << hex("1234");
    QTest::newRow("read two") << read2 << withCrc("01 03 04 12 34 AB CD") << 2 << 0
                              << hex("1234ABCD");
    // Id 0 in the reply is accepted although device 1 was asked; any other foreign id, such as 2
    // in the "other slave" row, is refused.
    QTest::newRow("reply from id 0 taken") << read1 << withCrc("00 03 02 00 05") << 1 << 0
                                           << hex("0005");
    // Writes deliver no words, so the empty last column makes the test check that even the first
    // destination word stays untouched.
    QTest::newRow("single write echo") << write1 << write1 << 1 << 0 << QByteArray();
    QTest::newRow("single write, other value")
        << write1 << withCrc("01 06 00 10 12 35") << -1 << int(EMBBADDATA) << QByteArray();
    QTest::newRow("single write, other address")
        << write1 << withCrc("01 06 00 11 12 34") << -1 << int(EMBBADDATA) << QByteArray();
    // The acknowledgement repeats only address and count, without the data. The result 2 is the
    // count, and the next row shows that a count of 1 is refused.
    QTest::newRow("multiple write") << writeN << withCrc("01 10 00 10 00 02") << 2 << 0
                                    << QByteArray();
    QTest::newRow("multiple write, other count")
        << writeN << withCrc("01 10 00 10 00 01") << -1 << int(EMBBADDATA) << QByteArray();
    QTest::newRow("write and read") << writeRead << withCrc("01 17 04 00 01 00 02") << 2 << 0
                                    << hex("00010002");
    // A byte count of 2 is one word, but two were asked for. The unit is intact, so this is a data
    // error and not a CRC error.
    QTest::newRow("write and read, one word short")
        << writeRead << withCrc("01 17 02 00 01") << -1 << int(EMBBADDATA) << QByteArray();
    QTest::newRow("other slave") << read1 << withCrc("02 03 02 12 34") << -1
                                 << int(EMBBADSLAVE) << QByteArray();
    // The right CRC of these five bytes is B5 33, so the zeros cannot match.
    QTest::newRow("bad crc") << read1 << hex("01 03 02 12 34 00 00") << -1 << int(EMBBADCRC)
                             << QByteArray();
    // An exception reply has the function code with its top bit set, 0x03 | 0x80 = 0x83, followed
    // by the exception code. Code 2 has its own errno.
    QTest::newRow("illegal data address") << read1 << withCrc("01 83 02") << -1
                                          << int(EMBXILADD) << QByteArray();
    QTest::newRow("gateway target") << read1 << withCrc("01 83 0B") << -1 << int(EMBXGTAR)
                                    << QByteArray();
    // Codes 9 and 12 lie just beside the defined code 0x0B, so these rows catch a plain range
    // check that would let them through.
    QTest::newRow("exception 9 undefined") << read1 << withCrc("01 83 09") << -1
                                           << int(EMBBADEXC) << QByteArray();
    QTest::newRow("exception 12 undefined") << read1 << withCrc("01 83 0C") << -1
                                            << int(EMBBADEXC) << QByteArray();
    // 0x86 is the exception form of function 0x06, while the request used 0x03, so its code 2 must
    // not be reported as an illegal address.
    QTest::newRow("exception for another function")
        << read1 << withCrc("01 86 02") << -1 << int(EMBBADEXC) << QByteArray();
    // An exception unit is five bytes with its CRC. This one has six, and its valid CRC does not
    // save it.
    QTest::newRow("exception too long") << read1 << withCrc("01 83 02 00") << -1
                                        << int(EMBBADEXC) << QByteArray();
    QTest::newRow("wrong function") << read1 << withCrc("01 04 02 12 34") << -1
                                    << int(EMBBADDATA) << QByteArray();
    // Three data bytes cannot be split into 16-bit words.
    QTest::newRow("odd byte count") << read1 << withCrc("01 03 03 12 34 56") << -1
                                    << int(EMBBADDATA) << QByteArray();
    QTest::newRow("too few words") << read2 << withCrc("01 03 02 12 34") << -1
                                   << int(EMBBADDATA) << QByteArray();
    // With three bytes there is no room for id, function and CRC, which is reported as bad data
    // before any checksum is considered.
    QTest::newRow("too short to hold a crc") << read1 << hex("01 03 02") << -1
                                             << int(EMBBADDATA) << QByteArray();
    // 0x7E is 126, one more than a read may ask for. The reply is well formed, so the error can
    // only come from checking the request.
    QTest::newRow("request over the read limit")
        << withCrc("01 03 00 00 00 7E") << withCrc("01 03 02 12 34") << -1 << int(EMBMDATA)
        << QByteArray();
    // A request too short to be understood is an error of the caller and gives EINVAL, not one of
    // the reply errors.
    QTest::newRow("request too short") << hex("01 03 00") << withCrc("01 03 02 12 34") << -1
                                       << int(EINVAL) << QByteArray();
}

void TestRotReply::checkReply()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    QFETCH(int, expectedErrno);
    QFETCH(QByteArray, words);

    uint16_t dest[RtuFraming::MaxReadCount];
    // The filler value makes stray writes visible: a rejected reply must leave the first word
    // alone, and an accepted one must stop after its last word.
    std::fill(std::begin(dest), std::end(dest), uint16_t(0xEEEE));
    // Cleared so that an errno left by an earlier row cannot pass for the one expected here.
    errno = 0;
    QCOMPARE(RtuFraming::checkReply(bytes(request), request.size(), bytes(reply),
                                      reply.size(), dest),
             result);
    if (result < 0) {
        QCOMPARE(errno, expectedErrno);
        QCOMPARE(dest[0], uint16_t(0xEEEE));
        return;
    }
    // The bytes are cast to unsigned before shifting, because char may be signed and AB would then
    // spread its sign into the upper bits. AB CD has to give 0xABCD.
    for (int i = 0; i < words.size() / 2; ++i)
        QCOMPARE(dest[i], uint16_t((uint8_t(words[2 * i]) << 8) | uint8_t(words[2 * i + 1])));
    // The word behind the last expected one must still hold the filler; after a read of two that
    // is dest[2].
    QCOMPARE(dest[words.size() / 2], uint16_t(0xEEEE));
}

// The answer is the number of bytes to read next, not always the number up to the end of the unit.
// A reader asks again after each piece: 2 bytes for id and function, 1 for the byte count, then
// data and CRC together. Zero means complete and -1 means there is more than one unit's worth.
void TestRotReply::replyBytesMissing_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<int>("missing");

    QTest::newRow("nothing yet") << QByteArray() << 2;
    QTest::newRow("id only") << hex("01") << 1;
    QTest::newRow("read: byte count next") << hex("01 03") << 1;
    // The byte count 4 is now known, so 4 data bytes and 2 CRC bytes are due.
    QTest::newRow("read: data and crc") << hex("01 03 04") << 6;
    QTest::newRow("read: complete") << withCrc("01 03 02 00 01") << 0;
    // Only address and value are counted here, and the CRC follows as a step of its own, as the
    // next row shows: 2 + 4 + 2 = 8 bytes.
    QTest::newRow("single write echo") << hex("01 06") << 4;
    QTest::newRow("single write crc") << hex("01 06 00 10 12 34") << 2;
    QTest::newRow("multiple write echo") << hex("01 10") << 4;
    // Six bytes are an address and two masks of two bytes each; the CRC is not yet included.
    QTest::newRow("mask write") << hex("01 16") << 6;
    QTest::newRow("exception code") << hex("01 83") << 1;
    QTest::newRow("exception crc") << hex("01 83 02") << 2;
    // 0xFA is 250 data bytes, and 2 more for the CRC make 252.
    QTest::newRow("write and read data") << hex("01 17 FA") << 252;
    // The largest byte count gives 255 + 2 = 257 missing bytes, and with the 3 already there a
    // unit of 260 bytes. The test checks that this still fits the maximum unit length.
    QTest::newRow("longest unit") << hex("01 03 FF") << 257;
    // For a function whose layout is not known, the bytes so far are taken as the body and just a
    // CRC is asked for.
    QTest::newRow("unknown function: crc only") << hex("01 2B 0E") << 2;
    QTest::newRow("longer than the unit") << withCrc("01 03 02 00 01") + hex("00") << -1;
}

void TestRotReply::replyBytesMissing()
{
    QFETCH(QByteArray, unit);
    QFETCH(int, missing);
    QCOMPARE(RtuFraming::replyBytesMissing(bytes(unit), unit.size()), missing);
    // A reader may put the missing bytes straight behind those it has in a buffer of the maximum
    // length, so the sum must not exceed it, whatever byte count the reply claims.
    if (missing > 0)
        QVERIFY(unit.size() + missing <= RtuFraming::MaxUnitLength);
}

// The same question for the request side. Reads and single writes have a fixed length of 8 bytes;
// functions 0x10 and 0x17 announce their data in a byte count, so their length is found in two
// steps.
void TestRotReply::requestBytesMissing_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<int>("missing");

    QTest::newRow("nothing yet") << QByteArray() << 2;
    QTest::newRow("read") << hex("01 03") << 6;
    QTest::newRow("read complete") << withCrc("01 03 00 00 00 01") << 0;
    QTest::newRow("single write") << hex("01 06 00") << 5;
    // The head runs up to and including the byte count, 7 bytes in all, and 4 are there.
    QTest::newRow("multiple write head") << hex("01 10 00 10") << 3;
    QTest::newRow("multiple write data") << hex("01 10 00 10 00 02 04") << 6;
    // Here the head is 11 bytes long and ends in the byte count 4, so 4 data bytes and 2 CRC bytes
    // remain.
    QTest::newRow("write and read data") << hex("01 17 00 00 00 01 00 10 00 02 04") << 6;
    // Unlike the reply side, which falls back to a bare CRC, an unsupported request function is
    // answered with -1.
    QTest::newRow("other function") << hex("01 04") << -1;
}

void TestRotReply::requestBytesMissing()
{
    QFETCH(QByteArray, unit);
    QFETCH(int, missing);
    QCOMPARE(RtuFraming::requestBytesMissing(bytes(unit), unit.size()), missing);
}

void TestRotReply::debugDescribesRejections()
{
    const QByteArray request = withCrc("01 03 00 00 00 01");
    uint16_t word = 0;
    // The CRC is right, so the foreign id is the only thing to complain about. The message names
    // the id that answered first and the one asked second.
    const QByteArray other = withCrc("02 03 02 12 34");
    QCOMPARE(captureStderr([&] {
                 RtuFraming::checkReply(bytes(request), request.size(), bytes(other),
                                          other.size(), &word, true);
             }),
             QByteArray("Request for slave 2 ignored (not 1)\n"));

    // The good unit supplies the CRC the damaged one should have had, since both share their first
    // five bytes. Taken from its last two bytes it is 0xB533.
    const QByteArray good = withCrc("01 03 02 12 34");
    const QByteArray bad = hex("01 03 02 12 34 00 00");
    // Both values as their two bytes appear on the wire.
    const int computed = (uint8_t(good[5]) << 8) | uint8_t(good[6]);
    QCOMPARE(captureStderr([&] {
                 RtuFraming::checkReply(bytes(request), request.size(), bytes(bad),
                                          bad.size(), &word, true);
             }),
             QString::asprintf("ERROR CRC received 0x0 != CRC calculated 0x%0X\n", computed)
                 .toLatin1());
    // Without the debug flag nothing is written.
    QCOMPARE(captureStderr([&] {
                 // The call leaves out the last argument, whose default must be silence even
                 // though the reply is rejected.
                 RtuFraming::checkReply(bytes(request), request.size(), bytes(bad),
                                          bad.size(), &word);
             }),
             QByteArray());
}

// The stream may hold leftovers in front of the reply. A row gives the state of the scan, where
// the reply starts and how long the whole unit will be, which for a partial reply is more than has
// arrived.
void TestRotReply::findReply_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");

    // Copied into plain ints because the state column is an int.
    const int None = RtuFraming::ReplyScan::None;
    const int Partial = RtuFraming::ReplyScan::Partial;
    const int Valid = RtuFraming::ReplyScan::Valid;
    // Read 4 at 0x0100 from device 1 and its reply; CRCs worked out by hand.
    const QByteArray read4 = hex("01 03 01 00 00 04 45 f5");
    const QByteArray reply = hex("01 03 08 10 00 10 01 10 02 10 03 43 4a");
    // One data byte differs, 14 instead of 10, while the CRC is that of the intact reply.
    const QByteArray damaged = hex("01 03 08 10 00 10 01 10 02 14 03 43 4a");
    // The same words from device 2 with a matching CRC of its own, so only the id tells it from
    // the wanted reply.
    const QByteArray other = hex("02 03 08 10 00 10 01 10 02 10 03 4c 0e");
    const QByteArray oneWord = hex("01 03 02 12 34 b5 33"); // a read of 1
    const QByteArray write1 = hex("01 06 01 00 00 05 48 35");

    QTest::newRow("nothing") << read4 << QByteArray() << None << 0 << 0;
    QTest::newRow("the reply") << read4 << reply << Valid << 0 << 13;
    // With the id alone the function is unknown, since an exception could still follow, so the
    // reply counts as begun but its length is 0.
    QTest::newRow("its id") << read4 << hex("01") << Partial << 0 << 0;
    // The function settles the length from the request: 3 header bytes + 4 registers of 2 bytes +
    // 2 CRC bytes = 13.
    QTest::newRow("its id and function") << read4 << hex("01 03") << Partial << 0 << 13;
    QTest::newRow("its header") << read4 << reply.left(3) << Partial << 0 << 13;
    QTest::newRow("all but the CRC") << read4 << reply.left(11) << Partial << 0 << 13;
    // A read of 4 registers needs a byte count of 8; 6 cannot belong to this reply, so there is
    // nothing worth waiting for.
    QTest::newRow("another byte count") << read4 << hex("01 03 06 10") << None << 0 << 0;
    QTest::newRow("another function") << read4 << hex("01 04 08 10") << None << 0 << 0;
    // An exception is a full answer too, with its own fixed length of 5 bytes.
    QTest::newRow("the exception reply") << read4 << hex("01 83 02 c0 f1") << Valid << 0 << 5;
    QTest::newRow("an exception of another function")
        << read4 << hex("01 86 02 c3 a1") << None << 0 << 0;
    QTest::newRow("stale bytes, then the reply")
        << read4 << hex("10 03 43 4a") + reply << Valid << 4 << 13;
    // The length is still that of the whole unit, so with 5 of 13 bytes present a reader knows
    // that 8 are missing behind offset 4.
    QTest::newRow("stale bytes, then the reply begun")
        << read4 << hex("10 03 43 4a") + reply.left(5) << Partial << 4 << 13;
    // A single id byte counts as a beginning only at the start of the stream. Behind other bytes
    // it is not enough to go on.
    QTest::newRow("a lone id byte behind stale bytes")
        << read4 << hex("ff ff 01") << None << 0 << 0;
    // All 13 bytes are there and the CRC is wrong, so waiting for more would not help.
    QTest::newRow("damaged") << read4 << damaged << None << 0 << 0;
    QTest::newRow("stale bytes, then a damaged reply")
        << read4 << hex("10 03 43 4a") + damaged << None << 0 << 0;
    // The scan goes on past the damaged copy and finds the good one at offset 13.
    QTest::newRow("damaged, then the reply") << read4 << damaged + reply << Valid << 13 << 13;
    // The first unit is intact and from the right device, but its byte count of 2 does not answer
    // a read of 4. Its 7 bytes are passed over.
    QTest::newRow("another request's reply, then ours")
        << read4 << oneWord + reply << Valid << 7 << 13;
    // Valid means an intact unit of the right shape, not the right sender. Being reported here
    // lets the reply check refuse it as a wrong slave instead of letting the request run into a
    // timeout.
    QTest::newRow("another device's reply, where ours is due")
        << read4 << other << Valid << 0 << 13;
    // Our own reply wins over the foreign one in front of it, even when only its first 4 bytes
    // have arrived, as in the next row.
    QTest::newRow("another device's reply, ours behind it")
        << read4 << other + reply << Valid << 13 << 13;
    QTest::newRow("another device's reply, ours begun behind it")
        << read4 << other + reply.left(4) << Partial << 13 << 13;
    // A foreign unit is reported only at the very start of the stream; two stale bytes in front
    // are enough to have it ignored.
    QTest::newRow("another device's reply behind stale bytes")
        << read4 << hex("ff ff") + other << None << 0 << 0;
    QTest::newRow("single write: its fixed length")
        << write1 << write1.left(3) << Partial << 0 << 8;
    QTest::newRow("single write acknowledged") << write1 << write1 << Valid << 0 << 8;
    // Without a complete request there is no telling what reply fits, so even an intact unit is
    // not accepted.
    QTest::newRow("request too short") << hex("01 03 01") << reply << None << 0 << 0;
}

void TestRotReply::findReply()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, stream);
    QFETCH(int, state);
    QFETCH(int, offset);
    QFETCH(int, length);
    const RtuFraming::ReplyScan scan =
        RtuFraming::findReply(bytes(request), request.size(), bytes(stream), stream.size());
    QCOMPARE(int(scan.state), state);
    // Offset and length have no meaning when nothing was found; the zeros in those rows are only
    // fillers.
    if (state != RtuFraming::ReplyScan::None) {
        QCOMPARE(scan.offset, offset);
        QCOMPARE(scan.length, length);
    }
}

// Measures how many bytes from the start are covered by intact units lying back to back. It stops
// at the first byte that does not begin one and does not search further, unlike the search for a
// reply.
void TestRotReply::wholeUnitsLength_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("length");
    const QByteArray reply = hex("01 03 08 10 00 10 01 10 02 10 03 43 4a");
    QTest::newRow("nothing") << QByteArray() << 0;
    QTest::newRow("one unit") << reply << 13;
    // 7 bytes of the first unit and 13 of the second.
    QTest::newRow("two units") << hex("01 03 02 12 34 b5 33") + reply << 20;
    QTest::newRow("a unit, then part of one") << reply + reply.left(5) << 13;
    // The good unit behind the damaged one does not count, because the run of intact units has to
    // start at the first byte.
    QTest::newRow("a damaged unit first")
        << hex("01 03 08 10 00 10 01 10 02 14 03 43 4a") + reply << 0;
    QTest::newRow("stale bytes first") << hex("10 03 43 4a") + reply << 0;
}

void TestRotReply::wholeUnitsLength()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, length);
    QCOMPARE(RtuFraming::wholeUnitsLength(bytes(stream), stream.size()), length);
}

// With two intact replies in the stream, the first is decoded and consumed reports its 7 bytes, so
// a caller can tell where the rest begins. The second value, 0x5678, must not show up.
void TestRotReply::decodeReplyTakesOnlyOneUnit()
{
    const QByteArray request = withCrc("01 03 00 00 00 01");
    const QByteArray stream = withCrc("01 03 02 12 34") + withCrc("01 03 02 56 78");
    uint16_t word = 0;
    size_t consumed = 0;
    QCOMPARE(RtuFraming::decodeReply(bytes(request), request.size(), bytes(stream),
                                       static_cast<size_t>(stream.size()), &word, &consumed),
             1);
    QCOMPARE(word, uint16_t(0x1234));
    QCOMPARE(consumed, size_t(7));
}

// Covers both sides of building a request: exact bytes for accepted arguments, and the errno for
// refused ones. Counts over a limit give EMBMDATA, while values that make no sense at all, such as
// a count of 0, give EINVAL.
void TestRotReply::requestUnits_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("slave");
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("readAddr");
    QTest::addColumn<int>("readCount");
    QTest::addColumn<bool>("withValues");
    QTest::addColumn<QByteArray>("expected"); // empty: refused
    QTest::addColumn<int>("expectedErrno");

    // Units and CRCs written out by hand; values are 0x000A, 0x0102, ... (or 1 for 06).
    QTest::newRow("read 2 at 0x0100")
        << 0x03 << 1 << 0x0100 << 2 << 0 << 0 << false << hex("01 03 01 00 00 02 C5 F7") << 0;
    // Reading one register at 0xFFFF is still within the address space, so the check must not
    // reject the top address itself.
    QTest::newRow("read at the last address")
        << 0x03 << 7 << 0xFFFF << 1 << 0 << 0 << false << hex("07 03 FF FF 00 01 84 48") << 0;
    QTest::newRow("read from any device")
        << 0x03 << 255 << 0 << 1 << 0 << 0 << false << hex("FF 03 00 00 00 01 91 D4") << 0;
    QTest::newRow("write one")
        << 0x06 << 1 << 0x0110 << 1 << 0 << 0 << false << hex("01 06 01 10 00 01 48 33") << 0;
    QTest::newRow("write two") << 0x10 << 2 << 0x0200 << 2 << 0 << 0 << true
                               << hex("02 10 02 00 00 02 04 00 0A 01 02 45 D8") << 0;
    // On the wire the read part comes first, 03 00 00 05, then the write part 03 01 00 01, the
    // byte count 02 and the value 12 34. The builder takes them in the other order, so this row
    // would expose a swap.
    QTest::newRow("write one, read five") << 0x17 << 1 << 0x0301 << 1 << 0x0300 << 5 << true
                                          << hex("01 17 03 00 00 05 03 01 00 01 02 12 34 65 BF")
                                          << 0;
    QTest::newRow("read 126") << 0x03 << 1 << 0 << 126 << 0 << 0 << false << QByteArray()
                              << int(EMBMDATA);
    QTest::newRow("read 0") << 0x03 << 1 << 0 << 0 << 0 << 0 << false << QByteArray()
                            << int(EINVAL);
    // 0x10000 needs 17 bits; cut to the 16 bits of the address field it would silently become
    // register 0.
    QTest::newRow("address past 0xFFFF") << 0x03 << 1 << 0x10000 << 1 << 0 << 0 << false
                                         << QByteArray() << int(EINVAL);
    // 256 does not fit the id byte and would turn into 0, the broadcast id.
    QTest::newRow("device 256") << 0x06 << 256 << 0 << 1 << 0 << 0 << false << QByteArray()
                                << int(EINVAL);
    QTest::newRow("write 124") << 0x10 << 1 << 0 << 124 << 0 << 0 << true << QByteArray()
                               << int(EMBMDATA);
    QTest::newRow("write without values") << 0x10 << 1 << 0 << 2 << 0 << 0 << false
                                          << QByteArray() << int(EINVAL);
    // The write part of function 0x17 may hold at most 121 registers, two fewer than a plain
    // multiple write, as its head is longer.
    QTest::newRow("write and read 122/1") << 0x17 << 1 << 0 << 122 << 0 << 1 << true
                                          << QByteArray() << int(EMBMDATA);
    QTest::newRow("write and read 1/126") << 0x17 << 1 << 0 << 1 << 0 << 126 << true
                                          << QByteArray() << int(EMBMDATA);
    QTest::newRow("write and read 1/0") << 0x17 << 1 << 0 << 1 << 0 << 0 << true
                                        << QByteArray() << int(EINVAL);
}

void TestRotReply::requestUnits()
{
    QFETCH(int, function);
    QFETCH(int, slave);
    QFETCH(int, addr);
    QFETCH(int, count);
    QFETCH(int, readAddr);
    QFETCH(int, readCount);
    QFETCH(bool, withValues);
    QFETCH(QByteArray, expected);
    QFETCH(int, expectedErrno);

    // The array is longer than the largest count in the table, so a missing limit check would show
    // as a wrong result and not as a read past the end. The remaining elements are zero.
    uint16_t values[130] = {0x000A, 0x0102};
    if (function == 0x17)
        values[0] = 0x1234;
    const uint16_t *src = withValues ? values : nullptr;
    uint8_t unit[RtuFraming::MaxUnitLength] = {};
    errno = 0;
    int length = -1;
    switch (function) {
    case 0x03:
        length = RtuFraming::readRequest(slave, addr, count, unit);
        break;
    // A single write has no count or source array: the value is fixed at 1 and those columns go
    // unused.
    case 0x06:
        length = RtuFraming::writeRequest(slave, addr, 1, unit);
        break;
    case 0x10:
        length = RtuFraming::writeMultipleRequest(slave, addr, count, src, unit);
        break;
    default:
        length = RtuFraming::writeAndReadRequest(slave, addr, count, src, readAddr, readCount,
                                                 unit);
        break;
    }
    // An empty expected unit stands for a refusal, which must be -1 together with the right errno.
    if (expected.isEmpty()) {
        QCOMPARE(length, -1);
        QCOMPARE(errno, expectedErrno);
        return;
    }
    // Compared as hex text so that a failure prints readable bytes; a wrong length shows up as
    // well.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(unit), length).toHex(' '),
             expected.toHex(' '));
}

// Each stream is the start of a good 7-byte reply that breaks off. For decodeReply this means the
// rest did not come, hence a timeout, whereas checkReply calls the same three bytes bad data
// because it is handed a finished unit.
void TestRotReply::decodeReplyOfShortStreamTimesOut_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("three bytes") << hex("01 03 02");
    QTest::newRow("crc missing") << hex("01 03 02 12 34");
}

void TestRotReply::decodeReplyOfShortStreamTimesOut()
{
    QFETCH(QByteArray, stream);
    const QByteArray request = withCrc("01 03 00 00 00 01");
    uint16_t word = 0x7777;
    errno = 0;
    QCOMPARE(RtuFraming::decodeReply(bytes(request), request.size(), bytes(stream),
                                       static_cast<size_t>(stream.size()), &word),
             -1);
    QCOMPARE(errno, ETIMEDOUT);
    // The last row already holds both data bytes, yet they must not be handed out without a CRC to
    // vouch for them.
    QCOMPARE(word, uint16_t(0x7777));
}

void TestRotReply::newContextChecksAddress_data()
{
    QTest::addColumn<QByteArray>("ip");
    // A separate flag is needed because constData() of a null QByteArray still points to an empty
    // string, so null and empty could not be told apart by the array.
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("message");

    // Fifteen characters is the longest dotted IPv4 address, four groups of three digits and three
    // dots.
    QTest::newRow("15 characters") << QByteArray("192.168.100.200") << false << 502 << true
                                   << QByteArray();
    QTest::newRow("16 characters") << QByteArray("192.168.100.2000") << false << 502 << false
                                   << QByteArray("The IP string has been truncated\n");
    QTest::newRow("empty") << QByteArray("") << false << 502 << false
                           << QByteArray("The IP string is empty\n");
    QTest::newRow("null means any address") << QByteArray() << true << 502 << true
                                            << QByteArray();
    // Bad ports are refused without a message, unlike bad address strings, so the errno is the
    // only sign.
    QTest::newRow("port over 65535") << QByteArray("127.0.0.1") << false << 65536 << false
                                     << QByteArray();
    QTest::newRow("negative port") << QByteArray("127.0.0.1") << false << -1 << false
                                   << QByteArray();
}

void TestRotReply::newContextChecksAddress()
{
    QFETCH(QByteArray, ip);
    QFETCH(bool, isNull);
    QFETCH(int, port);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, message);

    std::unique_ptr<ModbusRotContext> ctx;
    int code = 0;
    const QByteArray written = captureStderr([&] {
        errno = 0;
        ctx = ModbusRotContext::create(isNull ? nullptr : ip.constData(), port);
        // Saved at once, because restoring stderr and reading the file make further system calls
        // that may change errno.
        code = errno;
    });
    QCOMPARE(ctx != nullptr, accepted);
    QCOMPARE(written, message);
    if (ctx) {
        // A fresh context has device id 255 and no socket; creating it does not connect.
        QCOMPARE(ctx->slave(), 255);
        QCOMPARE(ctx->socket(), -1);
    } else {
        QCOMPARE(code, EINVAL);
    }
}

// There is no column for acceptance: an empty message means the strings are accepted.
void TestRotReply::newContextByNameChecksStrings_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QByteArray>("service");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("accepted") << QByteArray("localhost") << QByteArray("1502") << QByteArray();
    // 1024 characters is the limit and still accepted. No host can have such a name, so creating
    // the context evidently does not look it up.
    QTest::newRow("longest node") << QByteArray(1024, 'a') << QByteArray("502") << QByteArray();
    QTest::newRow("empty node") << QByteArray("") << QByteArray("502")
                                << QByteArray("The node string is empty\n");
    QTest::newRow("node too long") << QByteArray(1025, 'a') << QByteArray("502")
                                   << QByteArray("The node string has been truncated\n");
    QTest::newRow("empty service") << QByteArray("localhost") << QByteArray("")
                                   << QByteArray("The service string is empty\n");
    // 32 characters are one step too many to be taken for a service, though the text is all
    // digits.
    QTest::newRow("service too long") << QByteArray("localhost") << QByteArray(32, '1')
                                      << QByteArray("The service string has been truncated\n");
}

void TestRotReply::newContextByNameChecksStrings()
{
    QFETCH(QByteArray, node);
    QFETCH(QByteArray, service);
    QFETCH(QByteArray, message);

    std::unique_ptr<ModbusRotContext> ctx;
    int code = 0;
    const QByteArray written = captureStderr([&] {
        errno = 0;
        ctx = ModbusRotContext::createByName(node.constData(), service.constData());
        code = errno;
    });
    QCOMPARE(written, message);
    QCOMPARE(ctx == nullptr, !message.isEmpty());
    if (!ctx)
        QCOMPARE(code, EINVAL);
}

// Accepted are 0 to 247 and 255; the rows sit on both sides of each border.
void TestRotReply::slaveRange_data()
{
    QTest::addColumn<int>("slave");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("broadcast") << 0 << true;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("247") << 247 << true;
    QTest::newRow("248") << 248 << false;
    QTest::newRow("254") << 254 << false;
    QTest::newRow("255") << 255 << true;
    QTest::newRow("256") << 256 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestRotReply::slaveRange()
{
    QFETCH(int, slave);
    QFETCH(bool, accepted);
    const auto ctx = ModbusRotContext::create("127.0.0.1", 502);
    QVERIFY(ctx);
    // A known id is set first, so that a refused one can be shown to leave it in place.
    QCOMPARE(ctx->setSlave(17), 0);
    errno = 0;
    QCOMPARE(ctx->setSlave(slave), accepted ? 0 : -1);
    QCOMPARE(ctx->slave(), accepted ? slave : 17);
    if (!accepted)
        QCOMPARE(errno, EINVAL);
}

void TestRotReply::timeouts()
{
    const auto ctx = ModbusRotContext::create("127.0.0.1", 502);
    QVERIFY(ctx);
    // Starting from 9 proves that the getters write both values, the zero seconds included.
    uint32_t sec = 9, usec = 9;
    QCOMPARE(ctx->responseTimeout(&sec, &usec), 0);
    QCOMPARE(sec, 0u);
    QCOMPARE(usec, 500000u);
    QCOMPARE(ctx->byteTimeout(&sec, &usec), 0);
    QCOMPARE(sec, 0u);
    QCOMPARE(usec, 500000u);

    QCOMPARE(ctx->setResponseTimeout(3, 0), 0);
    QCOMPARE(ctx->responseTimeout(&sec, &usec), 0);
    QCOMPARE(sec, 3u);
    QCOMPARE(usec, 0u);
    // Microseconds must stay below 1000000, as whole seconds belong in the other argument.
    QCOMPARE(ctx->setResponseTimeout(0, 1000000), -1);
    // A response timeout of zero is refused, while the byte timeout further down accepts it.
    QCOMPARE(ctx->setResponseTimeout(0, 0), -1);
    // Neither refused call may have changed the 3 seconds set before.
    QCOMPARE(ctx->responseTimeout(&sec, &usec), 0);
    QCOMPARE(sec, 3u);

    QCOMPARE(ctx->setByteTimeout(0, 200000), 0);
    QCOMPARE(ctx->byteTimeout(&sec, &usec), 0);
    QCOMPARE(usec, 200000u);
    QCOMPARE(ctx->setByteTimeout(0, 0), 0);
    QCOMPARE(ctx->setByteTimeout(1, 1000000), -1);
}

void TestRotReply::countLimitsBeforeSending_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("writeCount");
    QTest::addColumn<int>("readCount");
    QTest::addColumn<int>("expectedErrno");

    // The context is not connected: a request within the limits fails only at sending.
    QTest::newRow("read 125") << 0x03 << 0 << 125 << int(EBADF);
    QTest::newRow("read 126") << 0x03 << 0 << 126 << int(EMBMDATA);
    QTest::newRow("read 0") << 0x03 << 0 << 0 << int(EINVAL);
    QTest::newRow("write 123") << 0x10 << 123 << 0 << int(EBADF);
    QTest::newRow("write 124") << 0x10 << 124 << 0 << int(EMBMDATA);
    // 121 and 125 are the largest counts for the two halves, and both are allowed in the same
    // request.
    QTest::newRow("write and read 121/125") << 0x17 << 121 << 125 << int(EBADF);
    QTest::newRow("write and read 122/1") << 0x17 << 122 << 1 << int(EMBMDATA);
    QTest::newRow("write and read 1/126") << 0x17 << 1 << 126 << int(EMBMDATA);
}

// Getting EBADF is the good outcome here: the request passed the limit checks and failed only for
// want of a socket. Any other errno must have been raised before sending.
void TestRotReply::countLimitsBeforeSending()
{
    QFETCH(int, function);
    QFETCH(int, writeCount);
    QFETCH(int, readCount);
    QFETCH(int, expectedErrno);

    const auto ctx = ModbusRotContext::create("127.0.0.1", 502);
    QVERIFY(ctx);
    QCOMPARE(ctx->setSlave(1), 0);
    // Both arrays are larger than the biggest count tried, so even an unchecked count would stay
    // inside them.
    uint16_t src[130] = {};
    uint16_t dest[130] = {};
    errno = 0;
    int result = 0;
    if (function == 0x03)
        result = ctx->readRegisters(0, readCount, dest);
    else if (function == 0x10)
        result = ctx->writeRegisters(0, writeCount, src);
    else
        result = ctx->writeAndReadRegisters(0, writeCount, src, 0, readCount, dest);
    QCOMPARE(result, -1);
    QCOMPARE(errno, expectedErrno);
}

// Follows one transport through its states without a network: unconnected at first, then without a
// context once an operation is tried. The steps build on each other, so their order matters.
void TestRotReply::transportWithoutContext()
{
    ModbusROT rot;
    QCOMPARE(rot.communicationType(), ICommunication::ModbusROTType);
    QCOMPARE(rot.state(), ICommunication::UnconnectedState);
    QCOMPARE(rot.error(), ICommunication::NoError);
    auto *param = dynamic_cast<ROTCPConnectParam *>(rot.connectParam());
    QVERIFY(param);
    QVERIFY(param->ip.isEmpty());
    QCOMPARE(param->port, 502);
    QCOMPARE(param->timeout, 3000);

    // The parameters travel through queued state notifications as a QVariant.
    param->ip = QStringLiteral("10.0.0.7");
    const QVariant v = QVariant::fromValue(*param);
    QCOMPARE(v.value<ROTCPConnectParam>().ip, QStringLiteral("10.0.0.7"));
    // The address has to be empty again for the connection attempt at the end, which is expected
    // to fail on exactly that.
    param->ip.clear();

    const uint16_t values[2] = {1, 2};
    int result = 0;
    const QByteArray written = captureStderr([&] { result = rot.write(1, 0, 2, values); });
    QCOMPARE(result, -1);
    QCOMPARE(written, QByteArray("Write error, no libmodbus context\n"));
    // The failed write itself moves the transport from the unconnected state to the one without a
    // context.
    QCOMPARE(rot.state(), ICommunication::NoContextState);
    QCOMPARE(rot.error(), ICommunication::NoContextError);

    uint16_t word = 0;
    // Reading, single writing and the combined call must fail the same way, each without a context
    // to work on.
    QCOMPARE(rot.read(1, 0, 1, &word), -1);
    QCOMPARE(rot.write(1, 0, 5), -1);
    QCOMPARE(rot.writeAndRead(1, 0, 2, values, 0, 1, &word), -1);
    QCOMPARE(rot.error(), ICommunication::NoContextError);

    // An empty address gives no context, and says why.
    bool connected = true;
    const QByteArray why = captureStderr([&] { connected = rot.connectDevice(); });
    QVERIFY(!connected);
    QCOMPARE(why, QByteArray("The IP string is empty\n"));
    QCOMPARE(rot.state(), ICommunication::NoContextState);
    QCOMPARE(rot.error(), ICommunication::NoContextError);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestRotReply)
#include "tst_rotreply.moc"
