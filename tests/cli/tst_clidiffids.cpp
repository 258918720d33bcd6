// tarvikctl diff --against-id: two grippers of one line compared without a file, against
// tarvik-sim --distinct over TCP and on a serial line, with mbpoll (an independent
// master) making two of them equal. Expectations are literal addresses and words.
#include "mbpoll.h"
#include "cliprocess.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/ptypair.h"
#include "tests/support/simprocess.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Each differing entry as address -> (words of --id, words of --against-id).
QMap<int, QPair<QList<int>, QList<int>>> differences(const QJsonObject &result)
{
    QMap<int, QPair<QList<int>, QList<int>>> out;
    const auto words = [](const QJsonValue &v) {
        QList<int> w;
        for (const QJsonValue &x : v.toArray())
            w << x.toInt();
        return w;
    };
    for (const QJsonValue &v : result.value("differences").toArray()) {
        const QJsonObject d = v.toObject();
        out.insert(d.value("address").toInt(),
                   qMakePair(words(d.value("device")), words(d.value("against"))));
    }
    return out;
}

using Diffs = QMap<int, QPair<QList<int>, QList<int>>>;

} // namespace

class TestCliDiffIds : public QObject
{
    Q_OBJECT

private slots:
    void comparesTwoGrippers_data();
    void comparesTwoGrippers();
    void equalOnceTheValuesAgree();
    void overASerialLine();
    void refusals_data();
    void refusals();
    void aSilentOtherIdIsAConnectionFailure();

private:
    bool startTcp(SimProcess *sim, QStringList *link);
};

bool TestCliDiffIds::startTcp(SimProcess *sim, QStringList *link)
{
    if (!sim->start({"--tcp", "127.0.0.1:0", "--ids", "1-3", "--distinct"}))
        return false;
    *link = QStringList{"--tcp", QStringLiteral("127.0.0.1:%1").arg(sim->port("tcp"))};
    return true;
}

void TestCliDiffIds::comparesTwoGrippers_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("other");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<Diffs>("expected");

    const auto point1 = [](int n) { return QList<int>{50 + n % 50}; };
    const auto overSpeed = [](int n) {
        return QList<int>{Dev::FactoryOverSpeedThreshold + 10 * n};
    };
    QTest::newRow("1 against 2, every region")
        << 1 << 2 << QStringList() << 5
        << Diffs{{Dev::Point1Speed, {point1(1), point1(2)}},
                 {Dev::OverSpeedThreshold, {overSpeed(1), overSpeed(2)}}};
    QTest::newRow("3 against 1, the points only")
        << 3 << 1 << QStringList{"--regions", "0x02"} << 5
        << Diffs{{Dev::Point1Speed, {point1(3), point1(1)}}};
    QTest::newRow("2 against 3, the PID gains: equal")
        << 2 << 3 << QStringList{"--regions", "0x07"} << 0 << Diffs{};
    QTest::newRow("1 against 2, only the threshold")
        << 1 << 2 << QStringList{"--only", "Over Spd Thrd"} << 5
        << Diffs{{Dev::OverSpeedThreshold, {overSpeed(1), overSpeed(2)}}};
}

void TestCliDiffIds::comparesTwoGrippers()
{
    QFETCH(int, id);
    QFETCH(int, other);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(Diffs, expected);
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QStringList link;
    QVERIFY(startTcp(&sim, &link));
    const CliRun r = CliRun::exec(link + QStringList{"--id", QString::number(id), "diff",
                                                     "--against-id", QString::number(other),
                                                     "--json"} + options);
    QVERIFY2(r.exitCode == exitCode, qPrintable(r.err + r.out));
    QCOMPARE(differences(r.json), expected);
    QCOMPARE(r.json.value("id").toInt(), id);
    QCOMPARE(r.json.value("against_id").toInt(), other);
    QVERIFY(r.json.value("compared").toInt() >= expected.size());
    // The devices' own ids always differ and are left out.
    for (const QJsonValue &v : r.json.value("differences").toArray())
        QVERIFY(v.toObject().value("address").toInt() != Dev::SlaveId);

    // The text form names both ids and both values.
    const CliRun text = CliRun::exec(link + QStringList{"--id", QString::number(id), "diff",
                                                        "--against-id", QString::number(other)}
                                     + options);
    QCOMPARE(text.exitCode, exitCode);
    if (expected.contains(Dev::Point1Speed))
        QVERIFY2(text.out.contains(QStringLiteral("id %1 %2, id %3 %4")
                                       .arg(id).arg(50 + id % 50).arg(other)
                                       .arg(50 + other % 50)),
                 qPrintable(text.out));
}

void TestCliDiffIds::equalOnceTheValuesAgree()
{
    QVERIFY(Mbpoll::available());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QStringList link;
    QVERIFY(startTcp(&sim, &link));
    const int port = sim.port("tcp");
    // Device 2 takes device 1's values, written by another master.
    QVERIFY(Mbpoll::write(port, 2, Dev::Point1Speed, {51}));
    QVERIFY(Mbpoll::write(port, 2, Dev::OverSpeedThreshold,
                          {Dev::FactoryOverSpeedThreshold + 10}));
    const CliRun r = CliRun::exec(link + QStringList{"--id", "1", "diff", "--against-id", "2",
                                                     "--json"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
    QVERIFY(r.json.value("ok").toBool());
    QVERIFY(r.json.value("differences").toArray().isEmpty());
    // Nothing was written by the comparison: device 3 still holds its own value.
    QCOMPARE(Mbpoll::read(port, 3, Dev::Point1Speed, 1), QList<int>{53});
    QCOMPARE(Mbpoll::read(port, 1, Dev::Point1Speed, 1), QList<int>{51});
}

void TestCliDiffIds::overASerialLine()
{
    PtyPair pty;
    QVERIFY(pty.start());
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QVERIFY(sim.start({"--rtu", pty.endB(), "--ids", "4-5", "--distinct"}));
    const CliRun r = CliRun::exec({"--rtu", pty.endA(), "--id", "5", "diff", "--against-id",
                                   "4", "--regions", "0x02,0x06", "--json"});
    QVERIFY2(r.exitCode == 5, qPrintable(r.err + r.out));
    QCOMPARE(differences(r.json),
             (Diffs{{Dev::Point1Speed, {{55}, {54}}},
                    {Dev::OverSpeedThreshold, {{Dev::FactoryOverSpeedThreshold + 50},
                                               {Dev::FactoryOverSpeedThreshold + 40}}}}));
}

void TestCliDiffIds::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("itself") << QStringList{"--id", "2", "diff", "--against-id", "2"}
                            << "itself";
    QTest::newRow("no id") << QStringList{"diff", "--against-id", "x"} << "1..247";
    QTest::newRow("out of range") << QStringList{"diff", "--against-id", "248"} << "1..247";
    QTest::newRow("file and id") << QStringList{"diff", "a.cfg", "--against-id", "2"}
                                 << "not both";
    QTest::newRow("apply") << QStringList{"diff", "--against-id", "2", "--apply"}
                           << "--apply";
    QTest::newRow("neither") << QStringList{"diff"} << "FILE or --against-id";
    QTest::newRow("bad regions") << QStringList{"diff", "--against-id", "2", "--regions",
                                                "0x04"}
                                 << "0x04";
}

// Usage errors: exit 2, nothing sent.
void TestCliDiffIds::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QStringList link;
    QVERIFY(startTcp(&sim, &link));
    const CliRun r = CliRun::exec(link + args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

void TestCliDiffIds::aSilentOtherIdIsAConnectionFailure()
{
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    QStringList link;
    QVERIFY(startTcp(&sim, &link));
    const CliRun r = CliRun::exec(link + QStringList{"--timeout", "200", "--id", "1", "diff",
                                                     "--against-id", "9"});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains(QStringLiteral("device 9")), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestCliDiffIds)
#include "tst_clidiffids.moc"
