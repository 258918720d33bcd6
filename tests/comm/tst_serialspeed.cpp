#include "comm/serialspeed.h"

#include <QtTest>

#include <termios.h>

// Baud rates and the system's terminal speeds, both ways.
class TestSerialSpeed : public QObject
{
    Q_OBJECT

private slots:
    void rates_data();
    void rates();
    void unknown_data();
    void unknown();
};

void TestSerialSpeed::rates_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<uint>("speed");
    QTest::newRow("1200") << 1200 << uint(B1200);
    QTest::newRow("2400") << 2400 << uint(B2400);
    QTest::newRow("4800") << 4800 << uint(B4800);
    QTest::newRow("9600") << 9600 << uint(B9600);
    QTest::newRow("19200") << 19200 << uint(B19200);
    QTest::newRow("38400") << 38400 << uint(B38400);
    QTest::newRow("57600") << 57600 << uint(B57600);
    QTest::newRow("115200") << 115200 << uint(B115200);
    QTest::newRow("230400") << 230400 << uint(B230400);
    QTest::newRow("460800") << 460800 << uint(B460800);
    QTest::newRow("500000") << 500000 << uint(B500000);
    QTest::newRow("921600") << 921600 << uint(B921600);
    QTest::newRow("1000000") << 1000000 << uint(B1000000);
}

void TestSerialSpeed::rates()
{
    QFETCH(int, baud);
    QFETCH(uint, speed);
    QCOMPARE(uint(SerialSpeed::ofBaud(baud)), speed);
    QCOMPARE(SerialSpeed::baudOf(speed_t(speed)), baud);
}

void TestSerialSpeed::unknown_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<uint>("speed"); // a speed the table does not hold
    QTest::newRow("0") << 0 << uint(B0);
    QTest::newRow("negative") << -9600 << uint(B50);
    QTest::newRow("between rates") << 14400 << uint(B600);
    QTest::newRow("above") << 2000000 << uint(B2000000);
}

void TestSerialSpeed::unknown()
{
    QFETCH(int, baud);
    QFETCH(uint, speed);
    QCOMPARE(uint(SerialSpeed::ofBaud(baud)), uint(B0));
    QCOMPARE(SerialSpeed::baudOf(speed_t(speed)), 0);
}

QTEST_GUILESS_MAIN(TestSerialSpeed)
#include "tst_serialspeed.moc"
