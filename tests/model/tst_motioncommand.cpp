#include "model/motioncommand.h"

#include <QtTest>

// The eight words written from register 257: mode, position high and low word, speed,
// force, up slope, down slope, start flag 1.
class TestMotionCommand : public QObject
{
    Q_OBJECT

private slots:
    void words_data();
    void words();
};

void TestMotionCommand::words_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::newRow("100000") << 100000 << 0x0001 << 0x86A0;
    QTest::newRow("zero") << 0 << 0x0000 << 0x0000;
    QTest::newRow("-2") << -2 << 0xFFFF << 0xFFFE;
    QTest::newRow("65536") << 65536 << 0x0001 << 0x0000;
}

void TestMotionCommand::words()
{
    QFETCH(int, position);
    QFETCH(int, high);
    QFETCH(int, low);
    MotionCommand c;
    c.mode = 1;
    c.position = position;
    c.speed = 50;
    c.force = 30;
    c.upSlope = 10;
    c.downSlope = 20;
    QCOMPARE(c.words(), (QList<int>{1, high, low, 50, 30, 10, 20, 1}));
}

QTEST_APPLESS_MAIN(TestMotionCommand)
#include "tst_motioncommand.moc"
