#include "monitorcommand.h"

#include "commandcontext.h"
#include "comm/buscapture.h"
#include "comm/pcapfilewriter.h"
#include "comm/rtustreamsplitter.h"
#include "interruptguard.h"
#include "model/busframedecoder.h"
#include "model/busstatistics.h"
#include "model/deviceidlist.h"
#include "monitorport.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cstdio>
#include <ctime>

namespace {

// Captures are read whole; a file larger than this is not one an integrator mails.
constexpr qint64 MaxCaptureBytes = qint64(1) << 30;
// How long poll waits between looks at Ctrl-C and the duration.
constexpr int PollMs = 50;

qint64 wallClockUs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

qint64 monotonicUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

qint64 quietUs(const LinkSettings &link)
{
    return RtuStreamSplitter::quietUs(link.baudRate, link.dataBits, link.parity != 'N',
                                      link.stopBits);
}

QString timeText(qint64 us)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(us / 1000);
    return t.toString(QStringLiteral("HH:mm:ss.zzz"))
           + QStringLiteral("%1").arg(us % 1000, 3, 10, QLatin1Char('0'));
}

// Prints the frames as they come, writes them to the capture file and counts them.
class FrameSink
{
public:
    FrameSink(CommandContext &ctx, const QSet<int> &ids, PcapFileWriter *pcap)
        : m_ctx(ctx), m_ids(ids), m_pcap(pcap)
    {
    }

    bool add(const QList<RtuStreamFrame> &frames)
    {
        for (const RtuStreamFrame &f : frames) {
            if (m_pcap && m_pcap->isOpen() && !m_pcap->write(f))
                return false;
            const BusRow row = BusFrameDecoder::decode(f);
            m_stats.add(row);
            ++m_frames;
            // Garbled bytes name no device: they are shown whatever the filter.
            if (!m_ids.isEmpty() && row.kind != BusRow::Garbled && !m_ids.contains(row.id))
                continue;
            ++m_shown;
            if (m_ctx.json()) {
                const QByteArray line = QJsonDocument(row.json()).toJson(QJsonDocument::Compact);
                std::fprintf(stdout, "%s\n", line.constData());
            } else {
                QString text = timeText(row.timeUs) + QLatin1Char(' ') + row.text();
                if (row.replyUs >= 0)
                    text += QStringLiteral("  [%1 ms]").arg(double(row.replyUs) / 1000.0, 0,
                                                            'f', 2);
                std::fprintf(stdout, "%s\n", qPrintable(text));
            }
            std::fflush(stdout);
        }
        return true;
    }

    // The per-device counts: text lines, or the last JSON line.
    // ok is false when the line went away under it.
    void summary(const QString &ending, bool ok = true)
    {
        m_stats.finish();
        QJsonArray devices;
        QStringList lines;
        const QJsonArray all = m_stats.json();
        const QStringList allLines = m_stats.summaryLines();
        const QList<BusStatistics::Device> list = m_stats.devices();
        for (int i = 0; i < list.size(); ++i) {
            if (!m_ids.isEmpty() && list[i].id >= 0 && !m_ids.contains(list[i].id))
                continue;
            devices.append(all.at(i));
            lines << allLines.at(i);
        }
        if (m_ctx.json()) {
            QJsonObject o{{"ok", ok},         {"command", m_ctx.command()},
                          {"summary", devices}, {"frames", m_frames},
                          {"shown", m_shown},  {"ended", ending}};
            if (m_pcap)
                o.insert("pcap_packets", m_pcap->packets());
            const QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact);
            std::fprintf(stdout, "%s\n", line.constData());
        } else {
            std::fprintf(stdout, "-- %s: %d frames\n", qPrintable(ending), m_frames);
            for (const QString &l : lines)
                std::fprintf(stdout, "%s\n", qPrintable(l));
        }
        std::fflush(stdout);
    }

private:
    CommandContext &m_ctx;
    QSet<int> m_ids;
    PcapFileWriter *m_pcap;
    BusStatistics m_stats;
    int m_frames = 0;
    int m_shown = 0;
};

} // namespace

QString MonitorCommand::usage() const
{
    return QStringLiteral("monitor [--pcap FILE] [--ids LIST] [--duration S] | "
                          "monitor --read FILE.pcap [--ids LIST]");
}

QString MonitorCommand::summary() const
{
    return QStringLiteral(
        "Listens to a serial line that another master (a PLC) drives and prints every\n"
        "frame: time, device id, function, and the registers with the register table's\n"
        "names, scaled values and units or meanings; registers it does not name as\n"
        "address and raw word. Frames are found by their content (function, byte count,\n"
        "CRC, each reply paired with its request), so bytes that a USB adapter delivers\n"
        "glued or in pieces are split right; bytes that make no valid frame are shown as\n"
        "garbled. It never transmits: the line is opened read-only, so connect a second\n"
        "adapter to the bus. Ctrl-C or --duration ends it with a summary per device:\n"
        "requests, replies, exceptions, requests without reply, garbled frames and the\n"
        "reply time (median, 95th percentile). Needs --rtu DEVICE with the line's --baud,\n"
        "--parity, --data-bits and --stop-bits.\n"
        "  --pcap FILE     also write every frame to a pcap file, one per packet (link\n"
        "                  type 147; Wireshark decodes it with the README's setting)\n"
        "  --ids LIST      show only these device ids, e.g. 1,3,5-7 (garbled frames are\n"
        "                  always shown)\n"
        "  --duration S    stop after S seconds\n"
        "  --read FILE     decode a capture file instead of listening: a pcap written\n"
        "                  with --pcap, or a Wireshark capture of Modbus TCP (pcap or\n"
        "                  pcapng, TCP port 502)\n"
        "  --json          one JSON object per frame and line, then one with the summary\n");
}

QList<QCommandLineOption> MonitorCommand::options() const
{
    return {{"pcap", "", "FILE"}, {"ids", "", "LIST"}, {"duration", "", "S"},
            {"read", "", "FILE"}};
}

int MonitorCommand::run(CommandContext &ctx) const
{
    const LinkSettings &link = ctx.link();
    const bool reading = ctx.isSet("read");
    if (reading && link.kind != LinkSettings::None)
        return ctx.fail(ExitUsage, QStringLiteral("--read takes no connection options"));
    if (!reading && link.kind != LinkSettings::Rtu)
        return ctx.fail(ExitUsage, link.kind == LinkSettings::None
                                       ? QStringLiteral("give --rtu DEVICE or --read FILE")
                                       : QStringLiteral("monitor listens on a serial line "
                                                        "(--rtu) only"));
    if (ctx.isSet("id"))
        return ctx.fail(ExitUsage, QStringLiteral("--id does not apply to monitor (--ids "
                                                  "LIST chooses the devices shown)"));
    if (reading && ctx.isSet("duration"))
        return ctx.fail(ExitUsage, QStringLiteral("--duration does not apply to --read"));
    QSet<int> ids;
    if (ctx.isSet("ids")) {
        const QList<int> list = DeviceIdList::parse(ctx.value("ids"));
        if (list.isEmpty())
            return ctx.fail(ExitUsage, QStringLiteral("--ids expects ids 1..247 or ranges, "
                                                      "e.g. 1,3,5-7"));
        ids = QSet<int>(list.begin(), list.end());
    }
    qint64 durationUs = -1;
    if (ctx.isSet("duration")) {
        bool ok = false;
        const double seconds = ctx.value("duration").toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 30 * 86400)
            return ctx.fail(ExitUsage, QStringLiteral("--duration expects seconds, more "
                                                      "than 0"));
        durationUs = qint64(seconds * 1e6);
    }
    PcapFileWriter pcap;
    if (ctx.isSet("pcap")) {
        QString error;
        if (!pcap.open(ctx.value("pcap"), &error))
            return ctx.fail(ExitUsage, QStringLiteral("cannot write %1: %2")
                                           .arg(ctx.value("pcap"), error));
    }
    FrameSink sink(ctx, ids, ctx.isSet("pcap") ? &pcap : nullptr);
    const auto pcapFailed = [&] {
        return ctx.fail(ExitUsage, QStringLiteral("cannot write %1: %2")
                                       .arg(ctx.value("pcap"), pcap.error()));
    };

    if (reading) {
        QFile file(ctx.value("read"));
        if (!file.open(QIODevice::ReadOnly))
            return ctx.fail(ExitUsage, QStringLiteral("cannot read %1: %2")
                                           .arg(file.fileName(), file.errorString()));
        if (file.size() > MaxCaptureBytes)
            return ctx.fail(ExitUsage, QStringLiteral("%1 is larger than 1 GiB")
                                           .arg(file.fileName()));
        const BusCapture::Result capture = BusCapture::read(file.readAll());
        if (!capture.ok && capture.frames.isEmpty())
            return ctx.fail(ExitUsage, QStringLiteral("%1: %2").arg(file.fileName(),
                                                                    capture.error));
        if (!capture.ok)
            ctx.warn(QStringLiteral("%1: %2; the frames before it are shown")
                         .arg(file.fileName(), capture.error));
        if (!sink.add(capture.frames))
            return pcapFailed();
        sink.summary(QStringLiteral("end of file"));
        return ExitSuccess;
    }

    MonitorPort port;
    QString error;
    if (!port.open(link, &error))
        return ctx.fail(ExitConnection, error);
    // On stderr, so that the frames on stdout stay the only output there.
    if (!ctx.captured())
        std::fprintf(stderr, "tarvikctl: listening on %s at %s, read-only\n",
                     qPrintable(link.device), qPrintable(link.lineText()));
    InterruptGuard guard;
    RtuStreamSplitter splitter;
    const qint64 quiet = quietUs(link);
    const qint64 start = monotonicUs();
    qint64 lastBytes = start;
    QString ending;
    for (;;) {
        if (InterruptGuard::raised()) {
            ending = QStringLiteral("interrupted by Ctrl-C");
            break;
        }
        const qint64 now = monotonicUs();
        if (durationUs >= 0 && now - start >= durationUs) {
            ending = QStringLiteral("duration over");
            break;
        }
        bool closed = false;
        const QByteArray bytes = port.read(PollMs, &closed, &error);
        if (closed) {
            // The summary stays the last JSON line; the reason goes to stderr.
            sink.add(splitter.flush());
            sink.summary(error, false);
            ctx.warn(error);
            return ExitConnection;
        }
        const qint64 after = monotonicUs();
        if (bytes.isEmpty()) {
            if (splitter.pendingBytes() > 0 && after - lastBytes >= quiet
                && !sink.add(splitter.flush()))
                return pcapFailed();
            continue;
        }
        const bool silence = after - lastBytes >= quiet;
        lastBytes = after;
        if (!sink.add(splitter.feed(bytes, wallClockUs(), silence)))
            return pcapFailed();
    }
    if (!sink.add(splitter.flush()))
        return pcapFailed();
    sink.summary(ending);
    return ExitSuccess;
}
