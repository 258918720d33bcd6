// Engine benchmark: how much the machine thread adds to a bus request beyond its
// 25 ms spacing, and how long a connection takes to reach OP.
#include "comm/communicationinterface.h"
#include "comm/idatamodel.h"
#include "comm/machinethread.h"
#include "comm/private/machinework.h"
#include "comm/tcpconnectparam.h"
#include "tests/support/testmodbusserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>

#include <modbus.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kReads = 200;

class Image : public IDataModel
{
public:
    int modelType() const override { return 4; }
    void setRegisters(int, int, const unsigned short *) override {}
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double rawRoundTripMs(int port)
{
    modbus_t *ctx = modbus_new_tcp("127.0.0.1", port);
    modbus_connect(ctx);
    std::vector<double> samples;
    uint16_t word;
    QElapsedTimer clock;
    for (int i = 0; i < kReads; ++i) {
        clock.start();
        modbus_read_registers(ctx, i, 1, &word);
        samples.push_back(clock.nsecsElapsed() / 1e6);
    }
    modbus_close(ctx);
    modbus_free(ctx);
    return median(samples);
}

// Gives the thread its image and the server to connect to before it starts.
void answer(MachineThread &thread, int port)
{
    if (!thread.commInterface()->dataModel())
        thread.commInterface()->setDataModel(new Image);
    TCPConnectParam p;
    p.ip = QStringLiteral("127.0.0.1");
    p.port = port;
    thread.setConnection(ICommunication::ModbusTCPType, QVariant::fromValue(p));
}

bool pumpUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (done())
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestModbusServer server;
    if (!server.startTcp()) {
        std::fprintf(stderr, "cannot start the loopback server\n");
        return 1;
    }

    // Start to OP, several times on one thread object, as a user reconnects.
    MachineThread thread;
    answer(thread, server.port());
    std::vector<double> startToOp;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer clock;
        clock.start();
        thread.start();
        if (!pumpUntil([&] { return thread.mapperState() == FSM::OP; }, 10000)) {
            std::fprintf(stderr, "the thread did not reach OP\n");
            return 1;
        }
        startToOp.push_back(clock.nsecsElapsed() / 1e6);
        if (round < 4) {
            thread.stop();
            pumpUntil([&] { return thread.isFinished(); }, 10000);
        }
    }

    // 200 single-register reads through the queue.
    QMutex mutex;
    std::vector<qint64> done;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kReads; ++i)
        thread.enqueueCommandInfoRead(1, i, 1, [&](bool, CommandBase *) {
            QMutexLocker lock(&mutex);
            done.push_back(clock.nsecsElapsed());
        });
    pumpUntil(
        [&] {
            QMutexLocker lock(&mutex);
            return int(done.size()) == kReads;
        },
        60000);
    thread.stop();
    pumpUntil([&] { return thread.isFinished(); }, 10000);
    if (int(done.size()) != kReads) {
        std::fprintf(stderr, "only %zu of %d reads completed\n", done.size(), kReads);
        return 1;
    }
    const double periodMs = (done.back() - done.front()) / 1e6 / (kReads - 1);
    const double rawMs = rawRoundTripMs(server.port());
    const double floorMs = MachineWork::CommandSpacingMs + rawMs;

    std::printf("engine.raw_round_trip_ms: %.3f\n", rawMs);
    std::printf("engine.command_period_ms: %.3f\n", periodMs);
    std::printf("engine.period_ratio: %.4f\n", periodMs / floorMs);
    std::printf("engine.start_to_op_ms: %.1f\n", median(startToOp));
    // The settle after opening; the steps on the way to OP wait for nothing else.
    std::printf("engine.start_to_op_floor_ms: %d\n", MachineWork::ConnectSettleMs);
    return 0;
}
