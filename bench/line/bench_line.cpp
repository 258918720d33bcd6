// Round trip of one mbpoll read of 8 registers from pymodbus through the emulated line,
// beside the time the request and the reply take on the wire alone; and how many of 20
// reads of 43 registers our serial transport gets right at 9600 baud when every reply
// reaches it in two pieces 120 ms apart.
#include "comm/icommunication.h"
#include "comm/rtuconnectparam.h"
#include "comm/transportfactory.h"
#include "tests/support/lineemulator.h"
#include "tests/support/pymodbusserver.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 9;

// Median milliseconds of a whole mbpoll run (start to exit), or -1 when a run failed.
double mbpollReadMs(const QString &port, int baud)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QProcess mbpoll;
        mbpoll.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        mbpoll.start(QStringLiteral("mbpoll"),
                     {"-m", "rtu", "-b", QString::number(baud), "-P", "none", "-a", "1", "-0",
                      "-r", "256", "-c", "8", "-1", port});
        if (!mbpoll.waitForFinished(20000) || mbpoll.exitCode() != 0)
            return -1;
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Reads of 43 registers at 0x0100 that came back with the words the device holds, of
// PauseReads, through a line that pauses 120 ms inside every reply; -1 without a line.
constexpr int PauseReads = 20;
constexpr int PauseCount = 43;

int pausedReadsRight(double *medianMs)
{
    LineEmulator line;
    PyModbusServer server;
    QStringList preset;
    for (int i = 0; i < PauseCount; ++i)
        preset << QString::number(1000 + 13 * i);
    if (!line.start({"--baud", "9600", "--pause-ms", "120"})
        || !server.startSerial(line.devicePath(), 9600, 1, "256=" + preset.join(',')))
        return -1;
    RTUConnectParam p;
    p.portName = line.masterPath();
    p.baudRate = 9600;
    std::unique_ptr<ICommunication> t =
        TransportFactory::create(ICommunication::ModbusRTUType, QVariant::fromValue(p));
    if (!t)
        return -1;
    t->setResponseTimeoutOverride(1000);
    int right = 0;
    std::vector<double> times;
    for (int i = 0; i < PauseReads; ++i) {
        if (t->state() != ICommunication::ConnectedState && !t->connectDevice())
            continue;
        unsigned short dest[PauseCount] = {};
        QElapsedTimer clock;
        clock.start();
        if (t->read(1, 0x0100, PauseCount, dest) != PauseCount)
            continue;
        times.push_back(clock.nsecsElapsed() / 1e6);
        bool same = true;
        for (int k = 0; k < PauseCount; ++k)
            same = same && dest[k] == 1000 + 13 * k;
        right += same;
    }
    t->disconnectDevice();
    std::sort(times.begin(), times.end());
    *medianMs = times.empty() ? -1 : times[times.size() / 2];
    return right;
}

} // namespace

int main()
{
    for (int baud : {9600, 115200}) {
        LineEmulator line;
        PyModbusServer server;
        if (!line.start({"--baud", QString::number(baud)})
            || !server.startSerial(line.devicePath(), baud)) {
            std::fprintf(stderr, "bench_line: no line or no pymodbus at %d\n", baud);
            return 1;
        }
        const double ms = mbpollReadMs(line.masterPath(), baud);
        if (ms < 0) {
            std::fprintf(stderr, "bench_line: mbpoll failed at %d\n", baud);
            return 1;
        }
        // Request 8 bytes, reply 3 + 16 + 2 bytes, 10 bits each at 8N1.
        std::printf("line.mbpoll_read_ms_%d: %.1f\n", baud, ms);
        std::printf("line.wire_ms_%d: %.1f\n", baud, 1000.0 * (8 + 21) * 10 / baud);
    }
    double medianMs = -1;
    const int right = pausedReadsRight(&medianMs);
    if (right < 0) {
        std::fprintf(stderr, "bench_line: no line or no pymodbus for the paused reads\n");
        return 1;
    }
    std::printf("line9600.pause_read_ok: %d\n", right);
    std::printf("line9600.pause_read_ms: %.1f\n", medianMs);
    return 0;
}
