// The bus monitor's figures:
//   monitor.decode_us_per_frame  splitter and decoder over a large recorded stream of
//                                reads, writes and replies of three devices, delivered in
//                                64-byte chunks as a USB adapter batches them
//   monitor.frames_lost          frames the emulated line carried that tarvikctl monitor
//                                did not list, over BENCH_MONITOR_SECONDS (default 60)
//                                of mbpoll polling tarvik-sim back to back at 115200,
//                                the tap's latency timer at 16 ms
//   monitor.cpu_percent          tarvikctl monitor's CPU time over that run, in percent
//                                of one core
#include "comm/modbuscrc.h"
#include "comm/private/rtuframing.h"
#include "comm/rtustreamsplitter.h"
#include "model/busframedecoder.h"
#include "tests/monitor/monitorprocess.h"
#include "tests/support/lineemulator.h"
#include "tests/support/simprocess.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>

#include <csignal>
#include <cstdio>

namespace {

constexpr int Cycles = 20000;
constexpr int ChunkBytes = 64;

QByteArray unit(const uint8_t *bytes, int length)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), length);
}

QByteArray withCrc(QByteArray pdu)
{
    const int n = int(pdu.size());
    pdu.resize(n + 2);
    ModbusCrc::append(reinterpret_cast<uint8_t *>(pdu.data()), size_t(n));
    return pdu;
}

// A recorded bus: per cycle and device a read of the 36-word live block and its reply,
// a single write and its echo, a write of two words and its reply.
QByteArray recordedStream(int *frames)
{
    QByteArray stream;
    uint8_t buffer[RtuFraming::MaxUnitLength];
    *frames = 0;
    for (int c = 0; c < Cycles; ++c) {
        for (int id = 1; id <= 3; ++id) {
            stream += unit(buffer, RtuFraming::readRequest(id, 0x0400, 36, buffer));
            QByteArray reply;
            reply.append(char(id)).append(char(0x03)).append(char(72));
            for (int w = 0; w < 36; ++w)
                reply.append(char((c >> 8) & 0xFF)).append(char((c + w) & 0xFF));
            stream += withCrc(reply);
            const QByteArray write =
                unit(buffer, RtuFraming::writeRequest(id, 0x0204, 50, buffer));
            stream += write + write;
            const uint16_t pos[2] = {0, uint16_t(c)};
            stream += unit(buffer, RtuFraming::writeMultipleRequest(id, 0x0202, 2, pos, buffer));
            stream += withCrc(QByteArray::fromHex("10020200 02").prepend(char(id)));
            *frames += 6;
        }
    }
    return stream;
}

double decodeUsPerFrame()
{
    int expected = 0;
    const QByteArray stream = recordedStream(&expected);
    RtuStreamSplitter splitter;
    int frames = 0;
    int garbled = 0;
    QElapsedTimer clock;
    clock.start();
    const auto take = [&](const QList<RtuStreamFrame> &out) {
        for (const RtuStreamFrame &f : out) {
            const BusRow row = BusFrameDecoder::decode(f);
            garbled += row.kind == BusRow::Garbled;
            ++frames;
        }
    };
    for (qsizetype pos = 0; pos < stream.size(); pos += ChunkBytes)
        take(splitter.feed(stream.mid(pos, ChunkBytes), pos));
    take(splitter.flush());
    const double us = clock.nsecsElapsed() / 1e3;
    if (frames != expected || garbled != 0) {
        std::fprintf(stderr, "bench_monitor: %d frames (%d garbled) of %d\n", frames, garbled,
                     expected);
        return -1;
    }
    return us / frames;
}

// frames_lost and cpu_percent through the emulated line's tap; false when a peer failed.
bool tapFigures(int seconds, int *lost, double *cpuPercent)
{
    LineEmulator line;
    SimProcess sim(QStringLiteral(TARVIK_SIM_EXE));
    MonitorProcess monitor;
    if (!line.startWithTap({"--baud", "115200", "--tap-latency-ms", "16"})
        || !sim.start({"--rtu", line.devicePath(), "--ids", "1-3"})
        || !monitor.start({"--rtu", line.tapPath(), "--baud", "115200", "monitor", "--json"}))
        return false;
    const double cpuBefore = monitor.cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    // mbpoll's shortest poll period: the three devices' live blocks, again and again.
    QProcess master;
    master.start(QStringLiteral("mbpoll"),
                 {"-m", "rtu", "-b", "115200", "-P", "none", "-a", "1,2,3", "-0", "-r", "1024",
                  "-c", "36", "-l", "10", "-o", "0.2", "-q", line.masterPath()});
    if (!master.waitForStarted(5000))
        return false;
    while (clock.elapsed() < qint64(seconds) * 1000 && master.state() == QProcess::Running) {
        monitor.drain();
        master.waitForFinished(100);
    }
    ::kill(pid_t(master.processId()), SIGINT);
    if (!master.waitForFinished(5000)) {
        ::kill(pid_t(master.processId()), SIGKILL);
        master.waitForFinished(3000);
    }
    const double wall = clock.nsecsElapsed() / 1e9;
    const double cpu = monitor.cpuSeconds() - cpuBefore;
    // Until every byte the tap heard is in a listed frame (bounded).
    const qint64 heard = line.stats()["tap_bytes"].toInteger();
    QDeadlineTimer deadline(20000);
    qint64 listed = -1;
    while (!deadline.hasExpired() && listed != heard) {
        monitor.process().waitForReadyRead(200);
        listed = 0;
        for (const QJsonObject &o : monitor.jsonLines())
            listed += QByteArray::fromHex(o["bytes"].toString().toLatin1()).size();
    }
    if (monitor.interrupt() != 0)
        return false;
    const QJsonObject counts = line.stop();
    sim.stop();
    int shown = 0;
    for (const QJsonObject &o : monitor.jsonLines())
        shown += o["kind"] == "request" || o["kind"] == "reply" || o["kind"] == "exception";
    std::fprintf(stderr, "bench_monitor: %d frames each way carried, %d listed, %lld of %lld "
                 "bytes, %.2f s CPU in %.1f s\n", counts["master_frames"].toInt(), shown,
                 listed, heard, cpu, wall);
    *lost = counts["master_frames"].toInt() + counts["device_frames"].toInt() - shown;
    *cpuPercent = 100.0 * cpu / wall;
    return true;
}

} // namespace

int main()
{
    const double decode = decodeUsPerFrame();
    std::printf("monitor.decode_us_per_frame: %.3f\n", decode);
    const int seconds = qEnvironmentVariableIsSet("BENCH_MONITOR_SECONDS")
                            ? qEnvironmentVariableIntValue("BENCH_MONITOR_SECONDS")
                            : 60;
    int lost = -1;
    double cpu = -1;
    const bool tap = tapFigures(qMax(1, seconds), &lost, &cpu);
    if (tap) {
        std::printf("monitor.frames_lost: %d\n", lost);
        std::printf("monitor.cpu_percent: %.2f\n", cpu);
    } else {
        std::fprintf(stderr, "bench_monitor: the line, the simulator or the monitor failed\n");
    }
    return decode > 0 && tap ? 0 : 1;
}
