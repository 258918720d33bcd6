// Round trip of one mbpoll read of 8 registers from pymodbus through the emulated line,
// beside the time the request and the reply take on the wire alone.
#include "tests/support/lineemulator.h"
#include "tests/support/pymodbusserver.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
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
    return 0;
}
