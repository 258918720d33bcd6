// The engine on a line behind a USB adapter whose latency timer hands the device's bytes
// over in 16 ms batches: replies arrive in pieces and late, yet every read comes back
// whole, and the live poll, asked for as often as it can run, never makes a write wait
// behind more than the one poll already on the line.
#include "comm/communicationinterface.h"
#include "comm/idatamodel.h"
#include "comm/machinethread.h"
#include "comm/rtuconnectparam.h"
#include "sim/simconfig.h"
#include "sim/tarviksimulator.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/lineemulator.h"

#include <QMutex>
#include <QScopeGuard>
#include <QtTest>

#include <atomic>

namespace {

class Image : public IDataModel
{
public:
    int modelType() const override { return 4; }
    void setRegisters(int addr, int num, const unsigned short *values) override
    {
        QMutexLocker lock(&m_mutex);
        for (int i = 0; i < num; ++i)
            m_words[addr + i] = values[i];
    }
    int value(int addr)
    {
        QMutexLocker lock(&m_mutex);
        return m_words.value(addr, -1);
    }

private:
    QMutex m_mutex;
    QMap<int, int> m_words;
};

// Gives the machine thread its image and the serial line before it starts, as the
// device session does.
class Answerer : public QObject
{
    Q_OBJECT

public:
    Answerer(MachineThread *thread, const RTUConnectParam &param)
    {
        if (!thread->commInterface()->dataModel())
            thread->commInterface()->setDataModel(new Image);
        thread->setConnection(ICommunication::ModbusRTUType, QVariant::fromValue(param));
    }
};

int indexOfWrite(const QList<QJsonObject> &log, int addr, int value)
{
    for (int i = 0; i < log.size(); ++i) {
        const QJsonObject &r = log.at(i);
        if (r.value("function").toInt() == 6 && r.value("address").toInt() == addr
            && r.value("values").toArray().first().toInt() == value)
            return i;
    }
    return -1;
}

} // namespace

class TestLineEngine : public QObject
{
    Q_OBJECT

private slots:
    void pollsBehindLatencyTimer_data();
    void pollsBehindLatencyTimer();
};

void TestLineEngine::pollsBehindLatencyTimer_data()
{
    QTest::addColumn<int>("baud");
    QTest::newRow("9600") << 9600;
    QTest::newRow("115200") << 115200;
}

void TestLineEngine::pollsBehindLatencyTimer()
{
    QFETCH(int, baud);
    LineEmulator line;
    QVERIFY(line.start({"--baud", QString::number(baud), "--latency-ms", "16"}));
    SimConfig config;
    config.tcpPort = -1;
    config.rtuDevice = line.devicePath();
    config.baudRate = baud;
    config.state[1][Dev::OverSpeedThreshold] = 4321;
    TarvikSimulator sim(config);
    QVERIFY(sim.start());

    MachineThread thread;
    RTUConnectParam param;
    param.portName = line.masterPath();
    param.baudRate = baud;
    Answerer answerer(&thread, param);
    // Stopped however the test ends; its last notifications are answered here, so wait
    // by running this thread's events.
    const auto stopThread = qScopeGuard([&thread] {
        thread.stop();
        QDeadlineTimer deadline(10000);
        while (!thread.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        thread.wait(1000);
    });
    thread.start();
    QTRY_VERIFY_WITH_TIMEOUT(thread.mapperState() == FSM::OP, 10000);
    auto *image = static_cast<Image *>(thread.commInterface()->dataModel());

    // The live poll as the program runs it: again as soon as the last one is done.
    std::atomic<int> pollsOk{0};
    std::atomic<int> pollsFailed{0};
    QTimer poller;
    connect(&poller, &QTimer::timeout, this, [&] {
        if (!thread.isPollPending())
            thread.enqueueCommandInfoPoll(1, Dev::LiveBlockFirst, Dev::LiveBlockCount,
                                          [&](bool ok, CommandBase *) {
                                              (ok ? pollsOk : pollsFailed)++;
                                          });
    });
    poller.start(5);
    QTRY_VERIFY_WITH_TIMEOUT(pollsOk >= 3, 10000);

    // Each write is asked for while a poll is queued or on the line; the device gets it
    // next, or right after that one poll.
    for (int k = 0; k < 5; ++k) {
        QTRY_VERIFY_WITH_TIMEOUT(thread.isPollPending(), 5000);
        const int before = int(sim.requests().size());
        const int value = 100 + k;
        std::atomic<int> done{0};
        thread.enqueueCommandInfoWrite(1, Dev::MotorZeroSpeed, value,
                                       [&](bool ok, CommandBase *) { done = ok ? 1 : -1; });
        QTRY_VERIFY_WITH_TIMEOUT(done != 0, 5000);
        QCOMPARE(int(done), 1);
        const int at = indexOfWrite(sim.requests(), Dev::MotorZeroSpeed, value);
        QVERIFY2(at == before || at == before + 1,
                 qPrintable(QStringLiteral("write %1 at %2, asked at %3")
                                .arg(k)
                                .arg(at)
                                .arg(before)));
        QTest::qWait(7 * k); // ask at different moments of the poll
    }
    poller.stop();

    // Reads come back whole through the batches: the preset threshold and the last write.
    std::atomic<int> readOk{0};
    thread.enqueueCommandInfoRead(1, Dev::OverSpeedThreshold, 1,
                                  [&](bool ok, CommandBase *) { readOk = ok ? 1 : -1; });
    thread.enqueueCommandInfoRead(1, Dev::MotorZeroSpeed, 1,
                                  [&](bool ok, CommandBase *) { readOk = ok ? readOk + 1 : -1; });
    QTRY_VERIFY_WITH_TIMEOUT(readOk == 2 || readOk < 0, 5000);
    QCOMPARE(int(readOk), 2);
    QCOMPARE(image->value(Dev::OverSpeedThreshold), 4321);
    QCOMPARE(image->value(Dev::MotorZeroSpeed), 104);
    QCOMPARE(int(pollsFailed), 0);
    QCOMPARE(thread.mapperState(), FSM::OP);
}

QTEST_MAIN(TestLineEngine)
#include "tst_lineengine.moc"
