#include "comm/idatamodel.h"
#include "sim/simdevice.h"
#include "sim/simprofile.h"
#include "tests/support/deviceregisters.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

QVector<quint16> defaultImage()
{
    QVector<quint16> image;
    QString error;
    if (!SimProfile::parseProfile(SimProfile::defaultProfileJson(), &image, &error))
        qFatal("profile: %s", qPrintable(error));
    return image;
}

QVector<quint16> longWords(int v)
{
    unsigned short w[2];
    IDataModel::setLongABCD(v, w);
    return {w[0], w[1]};
}

int longAt(const SimDevice &d, int addr)
{
    const unsigned short w[2] = {d.word(addr), d.word(addr + 1)};
    return IDataModel::getLongABCD(w);
}

// Steps simulated time in 10 ms ticks until done() holds; false after maxMs.
bool runUntil(SimDevice &d, const std::function<bool()> &done, int maxMs = 30000)
{
    for (int t = 0; t < maxMs; t += 10) {
        if (done())
            return true;
        d.step(10);
    }
    return done();
}

QVector<quint16> motion(int mode, int position, int speed, int force)
{
    const QVector<quint16> pos = longWords(position);
    return {quint16(mode), pos[0], pos[1], quint16(speed), quint16(force), 1000, 1000, 1};
}

} // namespace

class TestSimDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readyOnlyWhileEnabled();
    void motionReachesTarget_data();
    void motionReachesTarget();
    void motionNeedsTheDrive();
    void objectStopsTheJawsWithForce();
    void saveClearsChangedIndicator();
    void commandsReadBackAsZero_data();
    void commandsReadBackAsZero();
    void alarmResetClearsAlarmWords();
    void overSpeedRaisesAlarmAndStops();
    void liveRegionIsReadOnly();
    void multiPositionSequence();
    void multiPositionStopAndResume();
    void zeroCommands();
    void restartDropsUnsavedChanges();
    void restoreReloadsProfile();
    void temperatureNearRoom();
    void temperatureThresholdRaisesAlarm_data();
    void temperatureThresholdRaisesAlarm();

private:
    std::unique_ptr<SimDevice> m_dev;
};

void TestSimDevice::init()
{
    m_dev = std::make_unique<SimDevice>(1, defaultImage());
}

void TestSimDevice::readyOnlyWhileEnabled()
{
    SimDevice &d = *m_dev;
    QCOMPARE(d.word(Dev::StatusBits) & Dev::StatusReady, 0);
    QCOMPARE(d.write(Dev::DriveEnable, {1}), 0);
    QVERIFY(d.word(Dev::StatusBits) & Dev::StatusReady);
    QVERIFY(d.word(Dev::StatusBits) & Dev::StatusPosReached);
    QVERIFY(d.word(Dev::StatusBits) & Dev::StatusSpeedZero);
    QCOMPARE(d.word(Dev::ParamsChanged), quint16(0)); // the drive switch is no parameter
}

void TestSimDevice::motionReachesTarget_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expectedUser");
    QTest::newRow("absolute") << 0 << 0 << 500 << 500;
    QTest::newRow("absolute back") << 800 << 0 << 200 << 200;
    QTest::newRow("relative") << 300 << 1 << 250 << 550;
    QTest::newRow("relative negative") << 300 << 1 << -100 << 200;
    QTest::newRow("force control") << 100 << 4 << 900 << 900;
}

void TestSimDevice::motionReachesTarget()
{
    QFETCH(int, start);
    QFETCH(int, mode);
    QFETCH(int, position);
    SimDevice &d = *m_dev;
    d.write(Dev::DriveEnable, {1});
    if (start) {
        d.write(Dev::MotionMode, motion(0, start, 100, 50));
        QVERIFY(runUntil(d, [&] { return d.word(Dev::StatusBits) & Dev::StatusPosReached; }));
    }
    QCOMPARE(d.write(Dev::MotionMode, motion(mode, position, 60, 50)), 0);
    QCOMPARE(d.word(Dev::MotionStart), quint16(0)); // the start flag is taken
    d.step(10);
    d.step(10);
    QCOMPARE(d.word(Dev::StatusBits) & Dev::StatusPosReached, 0);
    QVERIFY(qint16(d.word(Dev::ActMotorSpeed)) != 0);
    QVERIFY(qint16(d.word(Dev::ActMotorCurrent)) != 0);
    bool sawSpeedReached = false;
    QVERIFY(runUntil(d, [&] {
        sawSpeedReached = sawSpeedReached || (d.word(Dev::StatusBits) & Dev::StatusSpeedReached);
        return d.word(Dev::StatusBits) & Dev::StatusPosReached;
    }));
    QVERIFY(sawSpeedReached);
    QTEST(longAt(d, Dev::ActUserPosition), "expectedUser");
    // The user position follows the motor position through the mapping (0..1000 on
    // 0..100000 counts in the built-in profile).
    QCOMPARE(longAt(d, Dev::ActMotorPosition), longAt(d, Dev::ActUserPosition) * 100);
    QCOMPARE(qint16(d.word(Dev::ActMotorSpeed)), qint16(0));
    QVERIFY(d.word(Dev::StatusBits) & Dev::StatusSpeedZero);
    QCOMPARE(d.word(Dev::StatusBits) & Dev::StatusForceReached, 0);
}

void TestSimDevice::motionNeedsTheDrive()
{
    SimDevice &d = *m_dev;
    d.write(Dev::MotionMode, motion(0, 500, 100, 50));
    for (int i = 0; i < 50; ++i)
        d.step(10);
    QCOMPARE(longAt(d, Dev::ActUserPosition), 0);
    // Switching the drive off stops a motion on the spot.
    d.write(Dev::DriveEnable, {1});
    d.write(Dev::MotionMode, motion(0, 900, 100, 50));
    for (int i = 0; i < 20; ++i)
        d.step(10);
    d.write(Dev::DriveEnable, {0});
    const int stopped = longAt(d, Dev::ActUserPosition);
    QVERIFY(stopped > 0 && stopped < 900);
    for (int i = 0; i < 50; ++i)
        d.step(10);
    QCOMPARE(longAt(d, Dev::ActUserPosition), stopped);
}

void TestSimDevice::objectStopsTheJawsWithForce()
{
    SimDevice &d = *m_dev;
    d.setObjectPosition(400);
    d.write(Dev::DriveEnable, {1});
    d.write(Dev::MotionMode, motion(4, 700, 100, 50));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::StatusBits) & Dev::StatusForceReached; }));
    QCOMPARE(longAt(d, Dev::ActUserPosition), 400);
    QCOMPARE(d.word(Dev::StatusBits) & Dev::StatusPosReached, 0);
    // Half of the current mapping range of 300 (0.01 A) at force 50 of 100.
    QCOMPARE(qint16(d.word(Dev::ActMotorCurrent)), qint16(150));
    // Opening again moves away from the object.
    d.write(Dev::MotionMode, motion(0, 100, 100, 50));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::StatusBits) & Dev::StatusPosReached; }));
    QCOMPARE(longAt(d, Dev::ActUserPosition), 100);
    QCOMPARE(d.word(Dev::StatusBits) & Dev::StatusForceReached, 0);
}

void TestSimDevice::saveClearsChangedIndicator()
{
    SimDevice &d = *m_dev;
    QCOMPARE(d.word(Dev::ParamsChanged), quint16(0));
    d.write(Dev::MotionMode, motion(0, 10, 10, 10)); // commands are no parameters
    QCOMPARE(d.word(Dev::ParamsChanged), quint16(0));
    QCOMPARE(d.write(Dev::SpdWindow, {25}), 0);
    QCOMPARE(d.word(Dev::ParamsChanged), quint16(1));
    QCOMPARE(d.write(Dev::SaveParameters, {1}), 0);
    QCOMPARE(d.word(Dev::ParamsChanged), quint16(0));
    QCOMPARE(d.word(Dev::SaveParameters), quint16(0));
    QCOMPARE(d.word(Dev::SpdWindow), quint16(25));
}

void TestSimDevice::commandsReadBackAsZero_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("readBack");
    QTest::addColumn<int>("changed"); // the parameters-changed indicator afterwards

    QTest::newRow("motion start") << Dev::MotionStart << 1 << 0 << 0;
    QTest::newRow("alarm reset") << Dev::AlarmReset << 1 << 0 << 0;
    QTest::newRow("save") << Dev::SaveParameters << 1 << 0 << 0;
    QTest::newRow("multi pos run") << Dev::MultiPosRun << 1 << 0 << 0;
    QTest::newRow("multi pos stop") << Dev::MultiPosStop << 1 << 0 << 0;
    QTest::newRow("zero command") << Dev::ZeroCommand << Dev::ZeroSetOrigin << 0 << 0;
    QTest::newRow("restart") << Dev::SoftwareRestart << 1 << 0 << 0;
    QTest::newRow("calibrate") << Dev::SoftwareCalibrate << 1 << 0 << 0;
    QTest::newRow("restore") << Dev::RestoreDefaults << 1 << 0 << 0;
    // Registers beside them that only hold a value.
    QTest::newRow("drive switch") << Dev::DriveEnable << 1 << 1 << 0;
    QTest::newRow("motor auto enable") << 276 << 1 << 1 << 1;
    QTest::newRow("homing direction") << Dev::HomingDirection << 1 << 1 << 1;
    QTest::newRow("multi pos run select") << Dev::MultiPosRunSelect << 3 << 3 << 1;
}

void TestSimDevice::commandsReadBackAsZero()
{
    QFETCH(int, address);
    QFETCH(int, value);
    QFETCH(int, readBack);
    QFETCH(int, changed);
    SimDevice &d = *m_dev;
    QCOMPARE(d.word(Dev::ParamsChanged), quint16(0));
    QCOMPARE(d.write(address, {quint16(value)}), 0);
    QCOMPARE(int(d.word(address)), readBack);
    QCOMPARE(int(d.word(Dev::ParamsChanged)), changed);
}

void TestSimDevice::alarmResetClearsAlarmWords()
{
    SimDevice &d = *m_dev;
    d.write(Dev::DriveEnable, {1});
    d.write(Dev::MotionMode, motion(0, 2000, 100, 50)); // beyond the over-limit maximum
    QVERIFY(d.word(Dev::AlarmWordA) & Dev::AlarmOverLimitMax);
    QCOMPARE(d.word(Dev::StatusBits) & Dev::StatusReady, 0);
    d.step(100);
    QCOMPARE(longAt(d, Dev::ActUserPosition), 0); // refused
    d.write(Dev::AlarmReset, {1});
    QCOMPARE(d.word(Dev::AlarmWordA), quint16(0));
    QCOMPARE(d.word(Dev::AlarmWordB), quint16(0));
    QVERIFY(d.word(Dev::StatusBits) & Dev::StatusReady);

    d.write(Dev::MotionMode, motion(0, -50, 100, 50)); // below the over-limit minimum
    QVERIFY(d.word(Dev::AlarmWordA) & Dev::AlarmOverLimitMin);
    d.write(Dev::AlarmReset, {1});
    QCOMPARE(d.word(Dev::AlarmWordA), quint16(0));
}

void TestSimDevice::overSpeedRaisesAlarmAndStops()
{
    SimDevice &d = *m_dev;
    d.write(Dev::OverSpeedThreshold, {300}); // 3 r/s, below full speed of 10 r/s
    d.write(Dev::DriveEnable, {1});
    d.write(Dev::MotionMode, motion(0, 900, 100, 50));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::AlarmWordA) & Dev::AlarmOverSpeed; }));
    d.step(10);
    QCOMPARE(qint16(d.word(Dev::ActMotorSpeed)), qint16(0));
    const int where = longAt(d, Dev::ActUserPosition);
    QVERIFY(where < 900);
    d.write(Dev::AlarmReset, {1});
    QCOMPARE(d.word(Dev::AlarmWordA), quint16(0));
    // A slow motion stays under the threshold.
    d.write(Dev::MotionMode, motion(0, 900, 20, 50));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::StatusBits) & Dev::StatusPosReached; }));
    QCOMPARE(d.word(Dev::AlarmWordA), quint16(0));
    QCOMPARE(longAt(d, Dev::ActUserPosition), 900);
}

void TestSimDevice::liveRegionIsReadOnly()
{
    SimDevice &d = *m_dev;
    QCOMPARE(d.write(Dev::AlarmWordA, {5}), 2);
    QCOMPARE(d.write(1020, {1, 2, 3, 4, 5}), 2);
    QCOMPARE(d.word(Dev::AlarmWordA), quint16(0));
    QCOMPARE(d.word(1020), quint16(0));
    QCOMPARE(d.write(3071, {1, 2}), 2);
}

void TestSimDevice::multiPositionSequence()
{
    SimDevice &d = *m_dev;
    // Points 2..3 in sequence: 800 then 300 (built-in profile), waiting 100 ms each.
    d.write(Dev::MultiPosStartSelect, {2, 3});
    d.write(Dev::MultiPosRunMode, {0});
    d.write(Dev::MultiPosRun, {1}); // refused: drive off
    d.step(10);
    QCOMPARE(d.word(Dev::MultiPosRunStatus), quint16(0));
    d.write(Dev::DriveEnable, {1});
    d.write(Dev::MultiPosRun, {1});
    d.step(10);
    QCOMPARE(d.word(Dev::MultiPosRunStatus), quint16(1));
    QCOMPARE(d.word(Dev::MultiPosCurrentPoint), quint16(2));
    QCOMPARE(d.word(Dev::MultiPosCurrentCycle), quint16(1));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::MultiPosCurrentPoint) == 3; }));
    QCOMPARE(longAt(d, Dev::ActUserPosition), 800);
    QVERIFY(runUntil(d, [&] { return d.word(Dev::MultiPosRunStatus) == 0; }));
    QCOMPARE(longAt(d, Dev::ActUserPosition), 300);

    // Cycle mode: points 1..2 twice, the cycle counter counting.
    d.write(Dev::MultiPosStartSelect, {1, 2});
    d.write(Dev::MultiPosRunMode, {1});
    d.write(Dev::MultiPosRunCycleNum, {2});
    d.write(Dev::MultiPosRun, {1});
    QVERIFY(runUntil(d, [&] { return d.word(Dev::MultiPosCurrentCycle) == 2; }));
    QCOMPARE(d.word(Dev::MultiPosRunStatus), quint16(1));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::MultiPosRunStatus) == 0; }));
    QCOMPARE(longAt(d, Dev::ActUserPosition), 800);

    // Selection mode runs the selected point only.
    d.write(Dev::MultiPosRunMode, {2});
    d.write(Dev::MultiPosRunSelect, {4});
    d.write(Dev::MultiPosRun, {1});
    d.step(10);
    QCOMPARE(d.word(Dev::MultiPosCurrentPoint), quint16(4));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::MultiPosRunStatus) == 0; }));
    QCOMPARE(longAt(d, Dev::ActUserPosition), 600);
}

void TestSimDevice::multiPositionStopAndResume()
{
    SimDevice &d = *m_dev;
    d.write(Dev::DriveEnable, {1});
    d.write(Dev::MultiPosRunMode, {1});
    d.write(Dev::MultiPosRunCycleNum, {0xFFFF}); // endless
    d.write(Dev::MultiPosResumeMode, {0});       // continue where it stopped
    d.write(Dev::MultiPosStartSelect, {1, 4});
    d.write(Dev::MultiPosRun, {1});
    QVERIFY(runUntil(d, [&] { return d.word(Dev::MultiPosCurrentPoint) == 3; }));
    d.write(Dev::MultiPosStop, {1});
    QCOMPARE(d.word(Dev::MultiPosRunStatus), quint16(17));
    const int where = longAt(d, Dev::ActUserPosition);
    for (int i = 0; i < 50; ++i)
        d.step(10);
    QCOMPARE(longAt(d, Dev::ActUserPosition), where);
    d.write(Dev::MultiPosRun, {1});
    d.step(10);
    QCOMPARE(d.word(Dev::MultiPosRunStatus), quint16(1));
    QCOMPARE(d.word(Dev::MultiPosCurrentPoint), quint16(3));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::MultiPosCurrentCycle) == 3; }, 60000));
}

void TestSimDevice::zeroCommands()
{
    SimDevice &d = *m_dev;
    d.write(Dev::DriveEnable, {1});
    d.write(Dev::MotionMode, motion(0, 500, 100, 50));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::StatusBits) & Dev::StatusPosReached; }));
    // Forward zero run toward the minimum (homing direction -1 in the profile).
    d.write(Dev::ZeroCommand, {Dev::ZeroForwardRun});
    QCOMPARE(d.word(Dev::ZeroCommand), quint16(0));
    d.step(10);
    d.step(10);
    QVERIFY(longAt(d, Dev::ActMotorPosition) < 50000);
    QVERIFY(runUntil(d, [&] { return d.word(Dev::StatusBits) & Dev::StatusPosReached; }));
    QCOMPARE(longAt(d, Dev::ActMotorPosition), 0);
    // Set origin: the current position becomes motor position 0.
    d.write(Dev::MotionMode, motion(0, 250, 100, 50));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::StatusBits) & Dev::StatusPosReached; }));
    QCOMPARE(longAt(d, Dev::ActMotorPosition), 25000);
    d.write(Dev::ZeroCommand, {Dev::ZeroSetOrigin});
    QCOMPARE(longAt(d, Dev::ActMotorPosition), 0);
    // Reciprocating run: to the far end (maximum) first, then home.
    d.write(Dev::ZeroCommand, {Dev::ZeroReciprocatingRun});
    bool reachedFar = false;
    QVERIFY(runUntil(d, [&] {
        reachedFar = reachedFar || longAt(d, Dev::ActMotorPosition) == 100000;
        return reachedFar && (d.word(Dev::StatusBits) & Dev::StatusPosReached);
    }, 60000));
    QCOMPARE(longAt(d, Dev::ActMotorPosition), 0);
}

void TestSimDevice::restartDropsUnsavedChanges()
{
    SimDevice &d = *m_dev;
    d.write(Dev::DriveEnable, {1});
    d.write(Dev::SpdWindow, {33});
    d.write(Dev::SaveParameters, {1});
    d.write(Dev::SpdWindow, {44});
    d.write(Dev::MotionMode, motion(0, 300, 100, 50));
    QVERIFY(runUntil(d, [&] { return d.word(Dev::StatusBits) & Dev::StatusPosReached; }));
    d.write(Dev::MotionMode, motion(0, 2000, 100, 50));
    QVERIFY(d.word(Dev::AlarmWordA) != 0);
    d.write(Dev::SoftwareRestart, {1});
    QCOMPARE(d.word(Dev::SpdWindow), quint16(33));
    QCOMPARE(d.word(Dev::ParamsChanged), quint16(0));
    QCOMPARE(d.word(Dev::AlarmWordA), quint16(0));
    QCOMPARE(d.word(Dev::DriveEnable), quint16(0)); // "Motor Auto Enable" is off
    QCOMPARE(d.word(Dev::SoftwareRestart), quint16(0));
    QCOMPARE(longAt(d, Dev::ActUserPosition), 300); // the encoder keeps its position
}

void TestSimDevice::restoreReloadsProfile()
{
    SimDevice &d = *m_dev;
    const quint16 factory = d.word(Dev::SpdWindow);
    d.write(Dev::SpdWindow, {quint16(factory + 7)});
    d.write(Dev::SaveParameters, {1});
    d.write(Dev::RestoreDefaults, {1});
    QCOMPARE(d.word(Dev::SpdWindow), factory);
    QCOMPARE(d.word(Dev::ParamsChanged), quint16(0));
    d.write(Dev::SoftwareRestart, {1});
    QCOMPARE(d.word(Dev::SpdWindow), factory); // restored values are the stored ones
}

void TestSimDevice::temperatureNearRoom()
{
    SimDevice &d = *m_dev;
    for (int i = 0; i < 500; ++i) {
        d.step(100);
        QVERIFY(d.word(Dev::EnvTemperature) >= 2400);
        QVERIFY(d.word(Dev::EnvTemperature) <= 2600);
    }
}

// The thresholds are hundredths of a degree like the temperature itself: the factory
// limits 85.00 and -20.00 degrees leave a room-temperature device without alarm, and a
// limit on the wrong side of the current temperature raises one (registers 1544/1545,
// alarm word A bits 8 and 7).
void TestSimDevice::temperatureThresholdRaisesAlarm_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("factory");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("bit");
    QTest::newRow("over 20.00") << 1545 << 8500 << 2000 << 0x0080;
    QTest::newRow("under 30.00") << 1544 << -2000 << 3000 << 0x0100;
}

void TestSimDevice::temperatureThresholdRaisesAlarm()
{
    QFETCH(int, address);
    QFETCH(int, factory);
    QFETCH(int, limit);
    QFETCH(int, bit);
    SimDevice &d = *m_dev;
    QCOMPARE(qint16(d.word(address)), qint16(factory));
    d.step(100);
    QCOMPARE(d.word(Dev::AlarmWordA) & 0x0180, 0);

    d.write(address, {quint16(qint16(limit))});
    d.step(100);
    QVERIFY(d.word(Dev::AlarmWordA) & bit);
    // It stays while the temperature is beyond the limit, and goes with the limit.
    d.write(Dev::AlarmReset, {1});
    d.step(100);
    QVERIFY(d.word(Dev::AlarmWordA) & bit);
    d.write(address, {quint16(qint16(factory))});
    d.write(Dev::AlarmReset, {1});
    d.step(100);
    QCOMPARE(d.word(Dev::AlarmWordA) & 0x0180, 0);
}

QTEST_APPLESS_MAIN(TestSimDevice)
#include "tst_simdevice.moc"
