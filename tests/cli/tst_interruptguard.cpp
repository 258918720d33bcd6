// Ctrl-C while tarvikctl runs a command made of steps that each watch for it: a press
// between two steps must still stop the next one.

#include "cli/interruptguard.h"

#include <QtTest>

#include <csignal>

class TestInterruptGuard : public QObject
{
    Q_OBJECT

private slots:
    void pressBeforeAnInnerStepStaysSeen();
    void outermostGuardRestoresTheHandler();
};

namespace {
int g_previousCalls = 0;
extern "C" void countingHandler(int)
{
    ++g_previousCalls;
}
} // namespace

void TestInterruptGuard::pressBeforeAnInnerStepStaysSeen()
{
    InterruptGuard command;
    QVERIFY(!InterruptGuard::raised());
    std::raise(SIGINT);
    QVERIFY(InterruptGuard::raised());
    {
        InterruptGuard transfer; // the transfer step's own guard
        QVERIFY(InterruptGuard::raised());
    }
    QVERIFY(InterruptGuard::raised());
}

void TestInterruptGuard::outermostGuardRestoresTheHandler()
{
    g_previousCalls = 0;
    std::signal(SIGINT, countingHandler);
    {
        InterruptGuard outer;
        {
            InterruptGuard inner;
        }
        std::raise(SIGINT); // still the guard's, not the previous handler's
        QCOMPARE(g_previousCalls, 0);
        QVERIFY(InterruptGuard::raised());
    }
    // A new command starts afresh, and the handler from before is back.
    std::raise(SIGINT);
    QCOMPARE(g_previousCalls, 1);
    {
        InterruptGuard next;
        QVERIFY(!InterruptGuard::raised());
    }
    std::signal(SIGINT, SIG_DFL);
}

QTEST_GUILESS_MAIN(TestInterruptGuard)
#include "tst_interruptguard.moc"
