/*
 * Checks the static helpers of IDataModel that turn C++ values into 16-bit register words and
 * back, and the ones that tell whether a register falls in an address range. The numeric and text
 * tests encode a value, compare the words with a fixed table, then decode the same words and
 * compare with the start value. The remaining tests feed fixed words or ranges straight in. Every
 * test works on local buffers, so the order in which they run makes no difference.
 */
#include "comm/idatamodel.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

// Qt Test runs a slot ending in _data first and then the slot of the same name without the suffix
// once per row, so the two names must stay paired and each QFETCH must repeat the type and name of
// its column.
class TestCodecs : public QObject
{
    Q_OBJECT

private slots:
    void float32_data();
    void float32();
    void long32_data();
    void long32();
    void double64_data();
    void double64();
    void str2Ascii_data();
    void str2Ascii();
    void ascii2Str();
    void spliceStr();
    void updateFlagRegister_data();
    void updateFlagRegister();
    void updateFlagBlock_data();
    void updateFlagBlock();
};

void TestCodecs::float32_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<quint16>("w0");
    QTest::addColumn<quint16>("w1");
    // The high word comes first: 1.0f is 0x3F800000, giving 0x3F80 and then 0x0000.
    QTest::newRow("1.0") << 1.0f << quint16(0x3F80) << quint16(0x0000);
    QTest::newRow("1.5") << 1.5f << quint16(0x3FC0) << quint16(0x0000);
    QTest::newRow("-2.5") << -2.5f << quint16(0xC020) << quint16(0x0000);
    // 0.1f is 0x3DCCCCCD. With two different non-zero words, this row also fails if the words or
    // their bytes are swapped.
    QTest::newRow("0.1") << 0.1f << quint16(0x3DCC) << quint16(0xCCCD);
}

void TestCodecs::float32()
{
    QFETCH(float, value);
    QFETCH(quint16, w0);
    QFETCH(quint16, w1);
    // Filled with a non-zero pattern so that a low word of 0x0000 has to be really written to
    // match.
    unsigned short words[2] = {0xAAAA, 0xAAAA};
    IDataModel::setFloatABCD(value, words);
    QCOMPARE(words[0], w0);
    QCOMPARE(words[1], w1);
    // QCOMPARE allows floats a small relative difference, so the exact bits are held by the two
    // word checks above.
    QCOMPARE(IDataModel::getFloatABCD(words), value);
}

void TestCodecs::long32_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<quint16>("w0");
    QTest::addColumn<quint16>("w1");
    // -2 is 0xFFFFFFFE in two's complement. Both words have their top bit set, so decoding must
    // join them without the sign of one spilling into the other.
    QTest::newRow("-2") << -2 << quint16(0xFFFF) << quint16(0xFFFE);
    QTest::newRow("-1") << -1 << quint16(0xFFFF) << quint16(0xFFFF);
    // The first value that no longer fits the low word: 65536 is 0x00010000, so the high word is 1
    // and the low word 0.
    QTest::newRow("65536") << 65536 << quint16(0x0001) << quint16(0x0000);
    QTest::newRow("min") << std::numeric_limits<int>::min() << quint16(0x8000) << quint16(0);
    QTest::newRow("max") << std::numeric_limits<int>::max() << quint16(0x7FFF)
                         << quint16(0xFFFF);
}

void TestCodecs::long32()
{
    QFETCH(int, value);
    QFETCH(quint16, w0);
    QFETCH(quint16, w1);
    unsigned short words[2] = {0, 0};
    IDataModel::setLongABCD(value, words);
    QCOMPARE(words[0], w0);
    QCOMPARE(words[1], w1);
    QCOMPARE(IDataModel::getLongABCD(words), value);
}

void TestCodecs::double64_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QList<quint16>>("words");
    QTest::newRow("1.0") << 1.0 << QList<quint16>{0x3FF0, 0, 0, 0};
    QTest::newRow("-2.0") << -2.0 << QList<quint16>{0xC000, 0, 0, 0};
    // 0.1 is 0x3FB999999999999A. The other rows have zeros after the first word, so this one pins
    // the order of the later words.
    QTest::newRow("0.1") << 0.1 << QList<quint16>{0x3FB9, 0x9999, 0x9999, 0x999A};
}

void TestCodecs::double64()
{
    QFETCH(double, value);
    QFETCH(QList<quint16>, words);
    unsigned short out[4] = {};
    IDataModel::setDoubleABCDEFGH(value, out);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(out[i], words[i]);
    QCOMPARE(IDataModel::getDoubleABCDEFGH(out), value);
}

void TestCodecs::str2Ascii_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<quint16>>("words");
    // Two characters go into each word, the first in the high byte: 'A' and 'B' give 0x4142, and
    // the lone 'C' gives 0x4300 with a zero low byte.
    QTest::newRow("odd") << QByteArray("ABC") << QList<quint16>{0x4142, 0x4300};
    QTest::newRow("even") << QByteArray("AB") << QList<quint16>{0x4142};
    QTest::newRow("empty") << QByteArray("") << QList<quint16>{};
    // Bytes above 0x7F are negative where char is signed. Sign extension of 0xA9 would turn the
    // word into 0xFFA9 instead of 0xC3A9.
    QTest::newRow("high bytes") << QByteArray("\xC3\xA9") << QList<quint16>{0xC3A9};
}

void TestCodecs::str2Ascii()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<quint16>, words);
    // Sentinels show that nothing is written past the returned count.
    unsigned short out[4] = {0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE};
    // The return value counts words, not characters: "ABC" gives 2, "AB" gives 1 and the empty
    // text 0.
    QCOMPARE(IDataModel::str2Ascii(text.constData(), out), int(words.size()));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(out[i], i < words.size() ? words[i] : quint16(0xEEEE));

    // And back: the same bytes, then the terminating zero.
    char back[16];
    IDataModel::ascii2Str(out, 0, int(words.size()), back);
    QCOMPARE(QByteArray(back), text);
}

void TestCodecs::ascii2Str()
{
    const unsigned short words[] = {0x5858, 0x4142, 0x4300};
    char out[8];
    std::memset(out, 'z', sizeof out);
    // The second argument is the start index and the third the word count, so the leading 0x5858
    // is skipped. Two words give four bytes and the terminator goes to out[4], hence the explicit
    // length of 5.
    IDataModel::ascii2Str(words, 1, 2, out);
    QCOMPARE(QByteArray(out, 5), QByteArray("ABC\0\0", 5));

    // A count of zero still writes the terminator, and nothing after it.
    std::memset(out, 'z', sizeof out);
    IDataModel::ascii2Str(words, 0, 0, out);
    QCOMPARE(out[0], '\0');
    QCOMPARE(out[1], 'z');
    IDataModel::ascii2Str(words, 0, -3, out);
    QCOMPARE(out[0], '\0');
}

void TestCodecs::spliceStr()
{
    const unsigned short words[] = {0x1234, 0x1A2B, 0x0007, 0, 0, 0xABCD};
    char out[32];
    // Each word becomes four upper-case hex digits with leading zeros kept, so 0x0007 gives
    // "0007". Six words need 24 characters and a terminator, which fits the 32 bytes.
    IDataModel::spliceStr(words, 1, 2, out);
    QCOMPARE(QByteArray(out), QByteArray("1A2B0007"));
    IDataModel::spliceStr(words, 0, 6, out);
    QCOMPARE(QByteArray(out), QByteArray("12341A2B000700000000ABCD"));
    IDataModel::spliceStr(words, 0, 0, out);
    QCOMPARE(QByteArray(out), QByteArray());
}

void TestCodecs::updateFlagRegister_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("num");
    QTest::addColumn<bool>("hit");
    QTest::newRow("inside") << 1281 << 1280 << 2 << true;
    // The range test includes addr + num itself: 1280 + 2 = 1282 is a hit, although two registers
    // from 1280 end at 1281. The first miss is 1283.
    QTest::newRow("inclusive end") << 1282 << 1280 << 2 << true;
    QTest::newRow("before") << 1279 << 1280 << 2 << false;
    QTest::newRow("first") << 1280 << 1280 << 2 << true;
    QTest::newRow("past end") << 1283 << 1280 << 2 << false;
}

void TestCodecs::updateFlagRegister()
{
    QFETCH(int, reg);
    QFETCH(int, addr);
    QFETCH(int, num);
    QFETCH(bool, hit);
    QCOMPARE(IDataModel::updateFlag(reg, addr, num), hit);
}

void TestCodecs::updateFlagBlock_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("num");
    QTest::addColumn<bool>("hit");
    QTest::newRow("overlap") << 2848 << 2855 << 2816 << 32 << true;
    QTest::newRow("after") << 2848 << 2855 << 2856 << 8 << false;
    // The same inclusive end holds for blocks: 2840 + 8 = 2848 equals the first register and
    // counts as a hit, while 2830 + 8 = 2838 falls short of it.
    QTest::newRow("touching end") << 2848 << 2855 << 2840 << 8 << true;
    QTest::newRow("before") << 2848 << 2855 << 2830 << 8 << false;
    QTest::newRow("last register") << 2848 << 2855 << 2855 << 1 << true;
}

void TestCodecs::updateFlagBlock()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, addr);
    QFETCH(int, num);
    QFETCH(bool, hit);
    QCOMPARE(IDataModel::updateFlag(first, last, addr, num), hit);
}

QTEST_APPLESS_MAIN(TestCodecs)
#include "tst_codecs.moc"
