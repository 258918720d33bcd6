// The one apply with read-back over a blocking link (the command-line tool's and the
// update's way), against the in-process simulator over Modbus TCP: the device's request
// log is the oracle for what went out and in which order, and the words at the device's
// documented addresses for what it holds.
#include "comm/icommunication.h"
#include "comm/tcpconnectparam.h"
#include "model/linkregisteraccess.h"
#include "model/parameterapplysession.h"
#include "sim/simfault.h"
#include "sim/tarviksimulator.h"
#include "tests/support/deviceregisters.h"
#include "transfer/transportdevicelink.h"

#include <QJsonObject>
#include <QtTest>

#include <memory>

namespace {

ParameterDifference entry(int address, const QVector<quint16> &words)
{
    ParameterDifference d;
    d.region = address / Dev::RegionSize;
    d.address = address;
    d.name = QString::number(address);
    d.entryKey = QString::number(address);
    d.otherWords = words;
    return d;
}

// A blocking link to the simulator's TCP port.
std::unique_ptr<TransportDeviceLink> linkTo(const TarvikSimulator &sim)
{
    TCPConnectParam p;
    p.ip = QStringLiteral("127.0.0.1");
    p.port = sim.tcpPort();
    p.timeout = 1000;
    return std::make_unique<TransportDeviceLink>(ICommunication::ModbusTCPType,
                                                 QVariant::fromValue(p), 1);
}

// The requests as "16@1282+2", "3@1282+2", in the order the device got them.
QStringList requestsOf(const TarvikSimulator &sim)
{
    QStringList out;
    for (const QJsonObject &r : sim.requests()) {
        const int f = r.value(QStringLiteral("function")).toInt();
        const int n = f == 6 ? 1 : r.value(QStringLiteral("count")).toInt();
        out << QStringLiteral("%1@%2+%3").arg(f).arg(r.value(QStringLiteral("address")).toInt())
                   .arg(n);
    }
    return out;
}

// Counts how deeply requests are made inside each other's answers.
class DepthGauge : public RegisterAccess
{
public:
    explicit DepthGauge(RegisterAccess *inner) : m_inner(inner) {}
    int deepest = 0;
    int requests = 0;

    bool isReady() const override { return m_inner->isReady(); }
    void readRegisters(int id, int addr, int count, ReadDone done) override
    {
        Level level(this);
        m_inner->readRegisters(id, addr, count, std::move(done));
    }
    void writeRegisters(int id, int addr, const QVector<quint16> &words,
                        WriteDone done) override
    {
        Level level(this);
        m_inner->writeRegisters(id, addr, words, std::move(done));
    }
    void writeRegistersMultiple(int id, int addr, const QVector<quint16> &words,
                                WriteDone done) override
    {
        Level level(this);
        m_inner->writeRegistersMultiple(id, addr, words, std::move(done));
    }

private:
    struct Level
    {
        explicit Level(DepthGauge *g) : gauge(g)
        {
            ++gauge->requests;
            gauge->deepest = std::max(gauge->deepest, ++gauge->depth);
        }
        ~Level() { --gauge->depth; }
        DepthGauge *gauge;
    };
    RegisterAccess *m_inner;
    int depth = 0;
};

} // namespace

class TestApplySession : public QObject
{
    Q_OBJECT

private slots:
    void readBackDecides_data();
    void readBackDecides();
    void hundredsOfEntriesInTurn();
};

using S = ParameterApplySession;

void TestApplySession::readBackDecides_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("stopAtFailedWrite");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("cause");   // of the row that did not verify
    QTest::addColumn<QStringList>("wire"); // every request, in order

    // Motor Spd Max (U16) at 1313, Motor Pos Max (I32, two words) at 1282, Motor Cur
    // Max (U16) at 1331: each written, then read back, before the next goes out.
    const QStringList all{"16@1313+1", "3@1313+1", "16@1282+2", "3@1282+2", "16@1331+1",
                          "3@1331+1"};
    QTest::newRow("every word taken")
        << QString() << true << QList<int>{S::Verified, S::Verified, S::Verified} << QString()
        << all;
    // The device answers the write and keeps the value's low word: only a comparison
    // of both words shows it.
    QTest::newRow("low word of a 32-bit value kept")
        << "keep-at=1283" << true << QList<int>{S::Verified, S::Mismatch, S::Verified}
        << "keeps a different value" << all;
    QTest::newRow("16-bit value kept")
        << "keep-at=1313" << true << QList<int>{S::Mismatch, S::Verified, S::Verified}
        << "keeps a different value" << all;
    // A refused write ends the apply: nothing after it reaches the device.
    QTest::newRow("write refused, apply stops")
        << "refuse-write-at=1282:4" << true << QList<int>{S::Verified, S::Failed, S::NotSent}
        << "exception 04" << all.mid(0, 3);
    // ...unless asked to go on (the update's restore).
    QTest::newRow("write refused, apply goes on")
        << "refuse-write-at=1282:4" << false << QList<int>{S::Verified, S::Failed, S::Verified}
        << "exception 04" << (all.mid(0, 3) + all.mid(4));
}

void TestApplySession::readBackDecides()
{
    QFETCH(QString, fault);
    QFETCH(bool, stopAtFailedWrite);
    QFETCH(QList<int>, states);
    QFETCH(QString, cause);
    QFETCH(QStringList, wire);

    TarvikSimulator sim;
    QVERIFY(sim.start());
    const QVector<quint16> posBefore = sim.registers(1, Dev::MotorPosMax, 2);
    const QVector<quint16> pos{quint16(posBefore[0] ^ 0x0011), quint16(posBefore[1] ^ 0x0101)};
    const quint16 speed = quint16(sim.registers(1, Dev::MotorSpeedMax, 1)[0] ^ 0x0007);
    const quint16 current = quint16(sim.registers(1, Dev::MotorCurrentMax, 1)[0] ^ 0x0003);
    if (!fault.isEmpty()) {
        SimFault f;
        QString error;
        QVERIFY2(SimFault::parse(fault, &f, &error), qPrintable(error));
        sim.addFault(f);
    }
    sim.clearRequests();

    const auto link = linkTo(sim);
    LinkRegisterAccess<TransportDeviceLink> access(link.get(), 1);
    S apply(&access, 1,
            {entry(Dev::MotorSpeedMax, {speed}), entry(Dev::MotorPosMax, pos),
             entry(Dev::MotorCurrentMax, {current})});
    apply.setStopAtFailedWrite(stopAtFailedWrite);
    QSignalSpy finished(&apply, &S::finished);
    QVERIFY(apply.start());
    // A blocking link has answered everything before start() returns.
    QVERIFY(!apply.isRunning());
    QCOMPARE(finished.count(), 1);
    link->close();

    for (int i = 0; i < states.size(); ++i) {
        const S::Row &row = apply.rows().at(i);
        const QString shown = S::stateText(row.state) + ": " + row.cause;
        QVERIFY2(row.state == states[i], qPrintable(QString::number(i) + " " + shown));
        if (row.state != S::Verified && row.state != S::NotSent)
            QVERIFY2(row.cause.contains(cause), qPrintable(shown));
        // What was read back is what the device holds now.
        if (row.state == S::Verified || row.state == S::Mismatch)
            QCOMPARE(row.readBack, sim.registers(1, row.entry.address, row.entry.count()));
    }
    QCOMPARE(requestsOf(sim), wire);
}

// Hundreds of entries over a link that answers inside the request: each one's request
// is made from the session's own loop, never from inside the previous answer.
void TestApplySession::hundredsOfEntriesInTurn()
{
    TarvikSimulator sim;
    QVERIFY(sim.start());
    QList<ParameterDifference> entries;
    constexpr int kEntries = 400;
    for (int i = 0; i < kEntries; ++i)
        entries << entry(Dev::CurvePlanFirst + i % 8, {quint16(100 + i)});
    sim.clearRequests();

    const auto link = linkTo(sim);
    LinkRegisterAccess<TransportDeviceLink> blocking(link.get(), 1);
    DepthGauge gauge(&blocking);
    S apply(&gauge, 1, entries);
    QVERIFY(apply.start());
    link->close();
    QCOMPARE(apply.count(S::Verified), kEntries);
    QCOMPARE(gauge.requests, 2 * kEntries);
    QCOMPARE(gauge.deepest, 1);
    QCOMPARE(sim.requests().size(), 2 * kEntries);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(sim.registers(1, Dev::CurvePlanFirst + i, 1).value(0),
                 quint16(100 + kEntries - 8 + i));
}

QTEST_GUILESS_MAIN(TestApplySession)
#include "tst_applysession.moc"
