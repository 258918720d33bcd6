// Register values as users read them, from literal words: scaled to the unit where one
// count is a fraction of it, a code followed by its word, raw counts otherwise.

#include "model/registermap.h"
#include "model/registervaluetext.h"

#include <QtTest>

class TestRegisterValueText : public QObject
{
    Q_OBJECT

private slots:
    void shown_data();
    void shown();
    void unknownAddressStaysPlain();
};

void TestRegisterValueText::shown_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QVector<quint16>>("words");
    QTest::addColumn<QString>("text");

    // 1545 "Over Temp Thrd", S16 in 0.01 °C.
    QTest::newRow("over temp 750") << 1545 << QVector<quint16>{750} << "7.50 °C";
    QTest::newRow("over temp -10") << 1545 << QVector<quint16>{0xFFF6} << "-0.10 °C";
    // 1313 "Motor Spd Max", U16 in 0.01 r/s.
    QTest::newRow("speed max 1500") << 1313 << QVector<quint16>{1500} << "15.00 r/s";
    // 1046 "Act Motor Spd", S16 in 0.01 r/s.
    QTest::newRow("act speed -250") << 1046 << QVector<quint16>{0xFF06} << "-2.50 r/s";
    // 1290 "Pos Win Time" in whole ms; 1540 "Over Spd Thrd" in plain counts.
    QTest::newRow("pos win time") << 1290 << QVector<quint16>{30} << "30 ms";
    QTest::newRow("over speed threshold") << 1540 << QVector<quint16>{100} << "100";
    // Codes with their words, signed where the codes are.
    QTest::newRow("data format 1")
        << 2562 << QVector<quint16>{1} << "1 (8 data bits, no parity, 1 stop bit)";
    QTest::newRow("baud 2") << 2561 << QVector<quint16>{2} << "2 (9600)";
    QTest::newRow("direction 0xFFFF") << 277 << QVector<quint16>{0xFFFF} << "-1 (Direction 1)";
    QTest::newRow("auto enable 1") << 276 << QVector<quint16>{1} << "1 (Enabled)";
    QTest::newRow("zero mode 1") << 2314 << QVector<quint16>{1} << "1 (Condition)";
    QTest::newRow("DI logic edge") << 785 << QVector<quint16>{2} << "2 (RisingEdge)";
    QTest::newRow("DI func without word") << 784 << QVector<quint16>{13} << "13";
    QTest::newRow("run status 17") << 1057 << QVector<quint16>{17} << "17 (Stopped)";
    // Wide values.
    QTest::newRow("pos min -1000") << 1280 << QVector<quint16>{0xFFFF, 0xFC18} << "-1000";
    QTest::newRow("PL KP 1.5") << 1792 << QVector<quint16>{0x3FC0, 0x0000} << "1.5";
    QTest::newRow("too few words") << 1280 << QVector<quint16>{0xFFFF} << "";
}

void TestRegisterValueText::shown()
{
    QFETCH(int, address);
    QFETCH(QVector<quint16>, words);
    QFETCH(QString, text);
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(address);
    QVERIFY(reg && reg->address == address);
    QCOMPARE(RegisterValueText::shown(*reg, words), text);
    if (words.size() == reg->count)
        QCOMPARE(RegisterValueText::withUnit(address, reg->encoding, words), text);
}

void TestRegisterValueText::unknownAddressStaysPlain()
{
    // No register starts at 1028 or at 1281 (the second word of "Motor Pos Min").
    QCOMPARE(RegisterValueText::withUnit(1028, RegisterEncoding::U16, {750}),
             QStringLiteral("750"));
    QCOMPARE(RegisterValueText::withUnit(1281, RegisterEncoding::U16, {750}),
             QStringLiteral("750"));
    QCOMPARE(RegisterValueText::unit(1545), QStringLiteral("0.01 °C"));
    QCOMPARE(RegisterValueText::unit(1546), QStringLiteral("V"));
    QCOMPARE(RegisterValueText::unit(1540), QString());
}

QTEST_APPLESS_MAIN(TestRegisterValueText)
#include "tst_registervaluetext.moc"
