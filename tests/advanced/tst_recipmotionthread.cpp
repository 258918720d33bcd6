// The pacing thread of the reciprocating motion on its own: the order of the move
// requests, stopping out of a long pause, a stop racing the start, a restart right
// after a stop, and the count that a stop hands over.
#include "model/recipmotionthread.h"

#include <QCoreApplication>
#include <QtTest>

namespace {

constexpr int WaitMs = 10000;

// Collects the move requests in the test's thread, in the order they were made.
class MoveLog : public QObject
{
public:
    explicit MoveLog(RecipMotionThread *motion)
    {
        connect(motion, &RecipMotionThread::motionForwardSignal, this,
                [this] { moves += QLatin1Char('F'); }, Qt::QueuedConnection);
        connect(motion, &RecipMotionThread::motionBackSignal, this,
                [this] { moves += QLatin1Char('B'); }, Qt::QueuedConnection);
    }
    QString moves;
};

} // namespace

class TestRecipMotionThread : public QObject
{
    Q_OBJECT

private slots:
    void alternatesStartingForward();
    void stopEndsLongPauseAtOnce();
    void stopBeforeTheRunGetsGoing();
    void restartRightAfterStop();
    void stopHandsOverTheCountOnce();
};

void TestRecipMotionThread::alternatesStartingForward()
{
    RecipMotionThread motion;
    MoveLog log(&motion);
    motion.setForwardWait(100);
    motion.setReverseWait(100);
    motion.startMotion();
    QTRY_VERIFY_WITH_TIMEOUT(log.moves.size() >= 4, WaitMs);
    motion.stop();
    QVERIFY(motion.wait(WaitMs));
    QCoreApplication::processEvents();
    QVERIFY(log.moves.startsWith(QStringLiteral("FBFB")));
    for (int i = 1; i < log.moves.size(); ++i)
        QVERIFY(log.moves.at(i) != log.moves.at(i - 1));
}

void TestRecipMotionThread::stopEndsLongPauseAtOnce()
{
    RecipMotionThread motion;
    MoveLog log(&motion);
    motion.setForwardWait(100000);
    motion.setReverseWait(100000);
    motion.startMotion();
    QTRY_COMPARE_WITH_TIMEOUT(log.moves, QStringLiteral("F"), WaitMs);
    QVERIFY(motion.isRunning());
    motion.stop();
    // Well inside the 100 s pause it was sitting in.
    QVERIFY(motion.wait(QDeadlineTimer(100)));
    QCoreApplication::processEvents();
    QCOMPARE(log.moves, QStringLiteral("F"));
}

void TestRecipMotionThread::stopBeforeTheRunGetsGoing()
{
    // Repeated, since the window between starting and running is short.
    for (int i = 0; i < 50; ++i) {
        RecipMotionThread motion;
        motion.setForwardWait(100000);
        motion.startMotion();
        motion.stop();
        QVERIFY2(motion.wait(WaitMs), qPrintable(QString::number(i)));
        QVERIFY(motion.isStopRequested());
    }
}

void TestRecipMotionThread::restartRightAfterStop()
{
    RecipMotionThread motion;
    MoveLog log(&motion);
    motion.setForwardWait(100000);
    motion.startMotion();
    QTRY_COMPARE_WITH_TIMEOUT(log.moves, QStringLiteral("F"), WaitMs);
    motion.stop();
    // No waiting in between: the new run must not vanish into the ending one.
    motion.startMotion();
    QTRY_COMPARE_WITH_TIMEOUT(log.moves, QStringLiteral("FF"), WaitMs);
    QVERIFY(motion.isRunning());
    QVERIFY(!motion.isStopRequested());
    motion.stop();
    QVERIFY(motion.wait(WaitMs));
}

void TestRecipMotionThread::stopHandsOverTheCountOnce()
{
    RecipMotionThread motion;
    MoveLog log(&motion);
    motion.setForwardWait(100);
    motion.setReverseWait(100);
    motion.startMotion();
    QTRY_VERIFY_WITH_TIMEOUT(log.moves.size() >= 3, WaitMs);
    const int counted = motion.stop();
    QVERIFY(motion.wait(WaitMs));
    QCoreApplication::processEvents();
    // Exactly the requests that were made, none lost and none in excess.
    QCOMPARE(counted, int(log.moves.size()));
    QCOMPARE(motion.motionCount(), 0);
    QCOMPARE(motion.stop(), 0);
}

QTEST_GUILESS_MAIN(TestRecipMotionThread)
#include "tst_recipmotionthread.moc"
