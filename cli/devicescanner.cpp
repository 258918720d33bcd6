#include "devicescanner.h"

#include "comm/failurecause.h"
#include "devicelink.h"
#include "model/registermap.h"
#include "model/serialportprobe.h"
#include "registertext.h"

#include <algorithm>

namespace {

// Reaction time allowed to a device on a serial line: from the moment it knows the
// request is complete until it starts its reply.
constexpr int kReactionMs = 20;
// Over a network the probe's timeout covers the whole round trip.
constexpr int kNetworkProbeMs = 80;
// A serial probe's timeout runs from the end of the request to the first byte of the
// reply: the silence of 3.5 characters after which the device takes the request as
// complete, and the first character itself. Bits per character with a start bit, eight
// data bits, parity and a stop bit at most.
constexpr int kGapTenthChars = 35 + 10;
constexpr int kBitsPerByte = 11;
// A gateway's exceptions when the device behind it is missing or silent.
constexpr int kPathUnavailable = 0x0A;
constexpr int kTargetFailed = 0x0B;

// Bytes came, but no usable reply: damage, a stray or late frame, an adapter's echo.
bool bytesWithoutReply(const FailureCause &cause)
{
    switch (cause.kind) {
    case FailureCause::BadCrc:
    case FailureCause::Malformed:
    case FailureCause::WrongDevice:
    case FailureCause::Garbled:
    case FailureCause::LateReply:
    case FailureCause::EchoPresent:
    case FailureCause::EchoMismatch:
    case FailureCause::EchoMissing:
        return true;
    default:
        return false;
    }
}

QString textOf(int addr, const QVector<quint16> &block, int blockFirst)
{
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(addr);
    if (!reg)
        return QString();
    const QVector<quint16> words = block.mid(addr - blockFirst, reg->count);
    return RegisterText::decodedJson(*reg, words).toString();
}

} // namespace

DeviceScanner::DeviceScanner(const LinkSettings &base, int firstId, int lastId)
    : m_base(base), m_firstId(firstId), m_lastId(lastId),
      m_probeTimeoutMs(defaultProbeTimeoutMs(base))
{
}

void DeviceScanner::setProgressHandler(
    std::function<void(int, int, const LinkSettings &)> handler)
{
    m_progress = std::move(handler);
}

bool DeviceScanner::isGatewayException(int code)
{
    return code == kPathUnavailable || code == kTargetFailed;
}

int DeviceScanner::defaultProbeTimeoutMs(const LinkSettings &line)
{
    if (line.kind != LinkSettings::Rtu || line.baudRate <= 0)
        return kNetworkProbeMs;
    const int wireMs = (kGapTenthChars * kBitsPerByte * 100 + line.baudRate - 1) / line.baudRate;
    // A USB adapter holds received bytes back for up to its latency timer.
    const int latencyMs = std::max(0, SerialPortProbe().latencyTimerMs(line.device).value_or(0));
    return kReactionMs + wireMs + latencyMs;
}

QList<LinkSettings> DeviceScanner::lineSettings() const
{
    if (!m_allLineSettings || m_base.kind != LinkSettings::Rtu)
        return {m_base};
    QList<LinkSettings> out;
    for (int baudCode = 0; RegisterMap::baudRateOfCode(baudCode) > 0; ++baudCode) {
        char parity = 'N';
        int stopBits = 1;
        for (int format = 0; RegisterMap::dataFormatOfCode(format, &parity, &stopBits);
             ++format) {
            LinkSettings s = m_base;
            s.baudRate = RegisterMap::baudRateOfCode(baudCode);
            s.parity = parity;
            s.stopBits = stopBits;
            s.dataBits = 8; // the device's formats all carry eight data bits
            out << s;
        }
    }
    return out;
}

bool DeviceScanner::run(QList<Hit> *hits)
{
    hits->clear();
    m_gatewayIds.clear();
    const QList<LinkSettings> lines = lineSettings();
    const int perLine = m_lastId - m_firstId + 1;
    const int total = int(lines.size()) * perLine;
    int done = 0;

    // The identity registers lie together at the start of the system region; one read
    // fetches model, product id and driver version.
    const int first = RegisterMap::ProductModel;
    const int count = RegisterMap::DriverVersion + RegisterMap::DriverVersionCount - first;

    // An id is unique on a bus: once found, it is not probed at other line settings.
    QList<int> found;
    for (const LinkSettings &line : lines) {
        DeviceLink link(line);
        // Silent ids are the rule in a scan: the line stays open across them.
        link.setKeepOpenAfterSilence(true);
        if (!link.open()) {
            m_failure = link.failure();
            m_failureCode = link.failureCode();
            return false;
        }
        const int probeMs = m_base.kind == LinkSettings::Rtu && m_allLineSettings
                                    && !m_base.timeoutGiven
                                ? defaultProbeTimeoutMs(line)
                                : m_probeTimeoutMs;
        bool afterSilence = false;
        for (int id = m_firstId; id <= m_lastId; ++id) {
            if (found.contains(id)) {
                ++done;
                continue;
            }
            link.setDeviceId(id);
            link.setTimeoutMs(probeMs);
            QVector<quint16> words;
            bool read = link.read(first, 1, &words);
            // Bytes right after a silent probe may be the late reply of the id before,
            // arriving over this id's own reply. The link has closed on them, and
            // opens a quiet line for this id's second question.
            if (!read && afterSilence && bytesWithoutReply(link.failureCause()))
                read = link.read(first, 1, &words);
            afterSilence = !read && link.failureCause().kind == FailureCause::Timeout;
            const int exception = read ? 0 : link.exceptionCode();
            bool answered = read || exception != 0;
            ++done;
            // A gateway speaks for a device it cannot reach: that is not a device.
            if (isGatewayException(exception)) {
                answered = false;
                if (!m_gatewayIds.contains(id))
                    m_gatewayIds << id;
            }
            if (answered) {
                Hit hit;
                hit.id = id;
                hit.line = line;
                link.setTimeoutMs(m_base.timeoutMs);
                if (link.read(first, count, &words)) {
                    hit.model = textOf(RegisterMap::ProductModel, words, first);
                    hit.productId = textOf(RegisterMap::ProductId, words, first);
                    hit.driverVersion = textOf(RegisterMap::DriverVersion, words, first);
                } else {
                    hit.error = link.failure();
                    afterSilence = link.failureCause().kind == FailureCause::Timeout;
                }
                hits->append(hit);
                found << id;
            }
            if (m_progress)
                m_progress(done, total, line);
        }
    }
    return true;
}
