// Three grippers on one line at 9600 8N1, through the emulated line to the virtual
// gripper (a process answering ids 1-3), live reading on: how long one round of the live
// poll over the line takes (the selected device's live block and every other device's
// status and alarm words), against the time those polls need on the wire alone.
#include "comm/rtuconnectparam.h"
#include "model/devicesession.h"
#include "model/registermap.h"
#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Baud = 9600;
constexpr double BitsPerByte = 10; // 8N1
constexpr int Devices = 3;
constexpr int Rounds = 30;

// Bytes a read of count registers puts on the line: request and reply.
int readBytes(int count)
{
    return 8 + 5 + 2 * count;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LineEmulator line;
    SimProcess sim(QStringLiteral(TARVIK_SIM_PROGRAM));
    if (!line.start({QStringLiteral("--baud"), QString::number(Baud)})
        || !sim.start({QStringLiteral("--rtu"), line.devicePath(), QStringLiteral("--baud"),
                       QString::number(Baud), QStringLiteral("--ids"),
                       QStringLiteral("1-%1").arg(Devices)})) {
        std::fprintf(stderr, "bench_multi: no line or no virtual gripper\n");
        return 1;
    }
    RTUConnectParam p;
    p.portName = line.masterPath();
    p.baudRate = Baud;
    SessionSettings settings;
    settings.link = SessionSettings::Rtu;
    settings.param = QVariant::fromValue(p);
    settings.deviceId = 1;
    settings.deviceNum = Devices;

    DeviceSession session;
    session.setLiveReading(false, DeviceSession::TickIntervalMs);
    if (!session.connectDevice(settings)
        || !QTest::qWaitFor([&] { return session.isKnown(Devices, RegisterMap::ProductId, 1)
                                         && session.isIdle(); },
                            120000)) {
        std::fprintf(stderr, "bench_multi: the devices were not read\n");
        return 1;
    }
    QList<int> rounds;
    QObject::connect(&session, &DeviceSession::pollRoundFinished, &session,
                     [&](int ms) { rounds.append(ms); });
    session.setLiveReading(true, DeviceSession::TickIntervalMs);
    if (!QTest::qWaitFor([&] { return rounds.size() >= Rounds + 2; }, 120000)) {
        std::fprintf(stderr, "bench_multi: %d rounds only\n", int(rounds.size()));
        return 1;
    }
    session.disconnectDevice();
    if (!QTest::qWaitFor([&] { return !session.isRunning(); }, 10000))
        std::fprintf(stderr, "bench_multi: the run did not end\n");

    // The first rounds start while the period settles.
    QList<int> steady = rounds.mid(2, Rounds);
    std::sort(steady.begin(), steady.end());
    const double median = steady.at(steady.size() / 2);
    const int bytes = readBytes(RegisterMap::LiveBlockCount) + (Devices - 1) * readBytes(3);
    const double wireMs = bytes * BitsPerByte * 1000.0 / Baud;
    std::printf("multi.poll_round_ms: %.1f\n", median);
    std::printf("multi.poll_round_wire_ms: %.1f\n", wireMs);
    std::printf("multi.poll_round_ratio: %.3f\n", median / wireMs);
    return 0;
}
