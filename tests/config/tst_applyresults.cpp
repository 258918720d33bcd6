// Entry-by-entry apply against the simulator: every row's result is its own. A row
// whose write never went out is "Not written" and says why, never quoting the error of
// another request; a row whose own request failed names that request.
#include "comm/machinethread.h"
#include "model/parameterapplysession.h"
#include "app/mainwindow.h"
#include "model/devicesession.h"
#include "sim/simfault.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

constexpr int WaitMs = 20000;

ParameterDifference entry(int address, quint16 value)
{
    ParameterDifference d;
    d.region = address >> 8;
    d.address = address;
    d.name = QString::number(address);
    d.deviceWords = {0};
    d.otherWords = {value};
    return d;
}

// Addresses of the write-multiple requests that reached the simulator.
QList<int> writtenAddresses(const AppFixture &app)
{
    QList<int> out;
    for (const QJsonObject &r : app.requests()) {
        if (r.value(QStringLiteral("function")).toInt() == 16)
            out << r.value(QStringLiteral("address")).toInt();
    }
    return out;
}

} // namespace

class TestApplyResults : public QObject
{
    Q_OBJECT

private slots:
    void rowsKeepTheirOwnCause_data();
    void rowsKeepTheirOwnCause();
    void readBackDecides();
};

void TestApplyResults::rowsKeepTheirOwnCause_data()
{
    QTest::addColumn<int>("faultAt");
    QTest::addColumn<bool>("failingReadFirst");
    QTest::addColumn<QList<int>>("states");
    // Per row: a text its cause contains ("" for none), and one it must not contain.
    QTest::addColumn<QStringList>("causeHas");
    QTest::addColumn<QStringList>("causeLacks");
    QTest::addColumn<QList<int>>("written");

    using S = ParameterApplySession;
    // A read of another register fails just before the apply: the connection ends
    // before any entry is sent.
    QTest::newRow("another request fails first")
        << 0x0B00 << true << QList<int>{S::NotSent, S::NotSent}
        << QStringList{"before it was sent", "before it was sent"}
        << QStringList{"0x0B00", "0x0B00"} << QList<int>{};
    // The second entry's own write is refused: it names itself; the third never left.
    QTest::newRow("own write refused")
        << Dev::SpdWindow << false << QList<int>{S::Verified, S::Failed, S::NotSent}
        << QStringList{"", "0x0525", "earlier entry failed"}
        << QStringList{"", "0x0B00", "0x0525"}
        << QList<int>{Dev::MotorSpeedMax, Dev::SpdWindow};
}

void TestApplyResults::rowsKeepTheirOwnCause()
{
    QFETCH(int, faultAt);
    QFETCH(bool, failingReadFirst);
    QFETCH(QList<int>, states);
    QFETCH(QStringList, causeHas);
    QFETCH(QStringList, causeLacks);
    QFETCH(QList<int>, written);

    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    SimFault fault;
    fault.kind = SimFault::ExceptionAt;
    fault.value = faultAt;
    fault.code = 2;
    app.sim()->addFault(fault);
    app.clearRequests();

    const QList<ParameterDifference> entries{entry(Dev::MotorSpeedMax, 3210),
                                             entry(Dev::SpdWindow, 7),
                                             entry(Dev::MotorCurrentMax, 250)};
    ParameterApplySession session(app.window()->session(), 1, entries.mid(0, states.size()));
    if (failingReadFirst)
        app.thread()->enqueueCommandInfoRead(1, faultAt, 1, {});
    QVERIFY(session.start());
    QTRY_VERIFY_WITH_TIMEOUT(!session.isRunning(), WaitMs);

    for (int i = 0; i < states.size(); ++i) {
        const ParameterApplySession::Row &row = session.rows().at(i);
        const QString shown = ParameterApplySession::stateText(row.state) + ": " + row.cause;
        QVERIFY2(row.state == states[i], qPrintable(QString::number(i) + " " + shown));
        if (!causeHas[i].isEmpty())
            QVERIFY2(row.cause.contains(causeHas[i]), qPrintable(shown));
        if (!causeLacks[i].isEmpty())
            QVERIFY2(!row.cause.contains(causeLacks[i]), qPrintable(shown));
    }
    QCOMPARE(session.count(ParameterApplySession::NotSent),
             int(std::count(states.begin(), states.end(), ParameterApplySession::NotSent)));
    QCOMPARE(writtenAddresses(app), written);
}

// Over the window's connection too, an entry counts as taken only once it was read
// back whole: the device acknowledges the two words of Motor Pos Max (1282, I32) and
// keeps the low one.
void TestApplyResults::readBackDecides()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    const QVector<quint16> before = app.sim()->registers(1, Dev::MotorPosMax, 2);
    SimFault keep;
    keep.kind = SimFault::KeepAt;
    keep.value = Dev::MotorPosMax + 1;
    app.sim()->addFault(keep);
    app.clearRequests();

    ParameterDifference pos = entry(Dev::MotorPosMax, 0);
    pos.otherWords = {quint16(before[0] ^ 1), quint16(before[1] ^ 1)};
    ParameterApplySession session(app.window()->session(), 1,
                                  {pos, entry(Dev::MotorSpeedMax, 3210)});
    QVERIFY(session.start());
    QTRY_VERIFY_WITH_TIMEOUT(!session.isRunning(), WaitMs);

    const ParameterApplySession::Row &kept = session.rows().at(0);
    QCOMPARE(kept.state, ParameterApplySession::Mismatch);
    QCOMPARE(kept.readBack, QVector<quint16>({quint16(before[0] ^ 1), before[1]}));
    QCOMPARE(kept.entry.deviceWords, kept.readBack);
    QCOMPARE(session.rows().at(1).state, ParameterApplySession::Verified);
    // Each entry written, then read back, before the next.
    QStringList wire;
    for (const QJsonObject &r : app.requests()) {
        const int a = r.value(QStringLiteral("address")).toInt();
        if (a == Dev::MotorPosMax || a == Dev::MotorSpeedMax)
            wire << QStringLiteral("%1@%2+%3").arg(r.value(QStringLiteral("function")).toInt())
                        .arg(a).arg(r.value(QStringLiteral("count")).toInt());
    }
    QCOMPARE(wire, QStringList({"16@1282+2", "3@1282+2", "16@1313+1", "3@1313+1"}));
}

QTEST_MAIN(TestApplyResults)
#include "tst_applyresults.moc"
