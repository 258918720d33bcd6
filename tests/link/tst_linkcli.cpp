// tarvikctl on an untrustworthy line: an independent device (pymodbus) whose replies
// come late, and tarvik-sim sending damaged replies, with and without retries.
#include "linkpeer.h"
#include "tests/cli/cliprocess.h"
#include "tests/support/ptypair.h"
#include "tests/support/simprocess.h"

#include <QJsonArray>
#include <QtTest>

namespace {

int firstWord(const CliRun &run)
{
    const QJsonArray regs = run.json.value(QStringLiteral("registers")).toArray();
    if (regs.isEmpty())
        return -1;
    const QJsonArray words = regs.first().toObject().value(QStringLiteral("words")).toArray();
    return words.isEmpty() ? -1 : words.first().toInt();
}

} // namespace

class TestLinkCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lateReplyIsNotTheNextAnswer();
    void retriesOverDamagedReplies_data();
    void retriesOverDamagedReplies();
};

void TestLinkCli::initTestCase()
{
    if (!LinkPeer::available()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("python3-pymodbus with serial support is required");
        QSKIP("python3-pymodbus is not installed");
    }
}

// The device answers 0x0113 after 400 ms; the first run gives up after 100 ms. The
// reply then waits on the line for whoever opens it next.
void TestLinkCli::lateReplyIsNotTheNextAnswer()
{
    PtyPair line;
    QVERIFY(line.start());
    LinkPeer peer;
    QVERIFY(peer.start(QStringLiteral("rtu"), line.endB(), {"--late", "0x0113:400"}));
    const QStringList link{"--rtu", line.endA()};

    const CliRun late = CliRun::exec(link + QStringList{"--timeout", "100", "read", "0x0113",
                                                        "--raw"});
    QVERIFY(late.exitCode != 0);
    QVERIFY2(late.err.contains("no answer within 100 ms"), qPrintable(late.err));
    QVERIFY(peer.waitForLine(QStringLiteral("late-sent")));

    const CliRun next = CliRun::exec(link + QStringList{"read", "0x0114", "--raw", "--json"});
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(firstWord(next), 0x1114);

    // A scan after another timed-out request still finds the device.
    const CliRun again = CliRun::exec(link + QStringList{"--timeout", "100", "read",
                                                         "0x0113", "--raw"});
    QVERIFY(again.exitCode != 0);
    QVERIFY(peer.waitForLine(QStringLiteral("late-sent")));
    const CliRun scan = CliRun::exec(link + QStringList{"scan", "--ids", "1-3", "--json"});
    QCOMPARE(scan.exitCode, 0);
    const QJsonArray found = scan.json.value(QStringLiteral("devices")).toArray();
    QVERIFY2(found.size() == 1, qPrintable(scan.out));
    QCOMPARE(found.first().toObject().value(QStringLiteral("id")).toInt(), 1);
}

void TestLinkCli::retriesOverDamagedReplies_data()
{
    QTest::addColumn<int>("retries");
    QTest::newRow("no retry") << 0;
    QTest::newRow("one retry") << 1;
}

// Every fifth reply carries a wrong CRC; reading 1000 registers takes eight requests.
void TestLinkCli::retriesOverDamagedReplies()
{
    QFETCH(int, retries);
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rot", "127.0.0.1:0", "--fault", "bad-crc-every=5"}));
    const QStringList link{"--rot", QStringLiteral("127.0.0.1:%1").arg(sim.port("rot"))};
    const CliRun run = CliRun::exec(link + QStringList{"--retries", QString::number(retries),
                                                       "read", "0x0100", "1000", "--raw"});
    if (retries == 0) {
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.err.contains("CRC", Qt::CaseInsensitive), qPrintable(run.err));
    } else {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }
    sim.stop();
}

QTEST_GUILESS_MAIN(TestLinkCli)
#include "tst_linkcli.moc"
