/*
 * Compares encoding and decoding with literal words, then runs one mixed text through both at
 * growing register counts. The literal rows fix the byte order and the padding, which a round trip
 * alone would not notice if both directions were wrong in the same way.
 */
#include "model/registertextcodec.h"

#include <QtTest>

// Device text from and to register words, checked against hand-made byte layouts:
// UTF-8, the first byte of each pair in the high half of the word.
class TestRegisterTextCodec : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void roundTripsWholeCharacters();
};

using Words = QVector<quint16>;

void TestRegisterTextCodec::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<Words>("words");
    QTest::addColumn<bool>("fits");
    // 'A' and 'B' are 0x41 and 0x42 and share a word; 'C' fills a high half and the rest is zero.
    QTest::newRow("ascii, padded") << "ABC" << 3 << Words{0x4142, 0x4300, 0x0000} << true;
    QTest::newRow("exact fit") << "ABCD" << 2 << Words{0x4142, 0x4344} << true;
    QTest::newRow("ascii cut") << "ABCDE" << 2 << Words{0x4142, 0x4344} << false;
    // U+4E2D is E4 B8 AD in UTF-8.
    QTest::newRow("cjk whole") << QString::fromUtf8("A\u4e2d") << 2
                               << Words{0x41E4, 0xB8AD} << true;
    // The text takes four bytes and one register holds two. Filling it would give 0x41E4, a broken
    // character, so only 'A' stays.
    QTest::newRow("cjk never halved") << QString::fromUtf8("A\u4e2d") << 1
                                      << Words{0x4100} << false;
    QTest::newRow("cjk alone does not fit") << QString::fromUtf8("\u4e2d") << 1
                                            << Words{0x0000} << false;
    // The explicit length 3 keeps the zero inside the string. The 'B' behind it is not stored, yet
    // the text counts as fitting.
    QTest::newRow("ends at a zero") << QString::fromUtf8("A\0B", 3) << 2 << Words{0x4100, 0x0000}
                                    << true;
    QTest::newRow("latin-1 letter") << QString::fromUtf8("\u00e9") << 1 << Words{0xC3A9}
                                    << true;
}

void TestRegisterTextCodec::encode()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(Words, words);
    QFETCH(bool, fits);
    QCOMPARE(RegisterTextCodec::encode(text, count), words);
    QCOMPARE(RegisterTextCodec::fits(text, count), fits);
}

void TestRegisterTextCodec::decode_data()
{
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("text");
    // 0x4445 would read "DE" but lies behind the terminating zero.
    QTest::newRow("ascii to the zero") << Words{0x4142, 0x4300, 0x4445} << "ABC";
    QTest::newRow("no zero: every byte") << Words{0x4142, 0x4344} << "ABCD";
    QTest::newRow("cjk") << Words{0x41E4, 0xB8AD} << QString::fromUtf8("A\u4e2d");
    // 0xFF never occurs in UTF-8 and becomes the replacement character; the 'A' after it survives.
    QTest::newRow("not utf-8") << Words{0xFF41} << QString::fromUtf8("\ufffdA");
    // The high byte is read first and is zero, so the text ends before the 'A'.
    QTest::newRow("empty") << Words{0x0041} << QString();
}

void TestRegisterTextCodec::decode()
{
    QFETCH(Words, words);
    QFETCH(QString, text);
    QCOMPARE(RegisterTextCodec::decode(words), text);
}

void TestRegisterTextCodec::roundTripsWholeCharacters()
{
    // Cutting keeps every character whole at every register count.
    const QString text = QString::fromUtf8("Gr\u00fc\u00dfe \u4e2d\u6587 ok");
    // The text is 17 bytes long, so nine registers hold it all. Five registers hold ten bytes,
    // which end inside the first Chinese character, and that character has to go entirely.
    for (int count = 0; count <= 10; ++count) {
        const QString back = RegisterTextCodec::decode(RegisterTextCodec::encode(text, count));
        QVERIFY2(text.startsWith(back), qPrintable(back));
        QVERIFY(!back.contains(QChar::ReplacementCharacter));
    }
}

QTEST_APPLESS_MAIN(TestRegisterTextCodec)
#include "tst_registertextcodec.moc"
