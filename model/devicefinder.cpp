#include "devicefinder.h"

#include "model/tarvikdatamodel.h"

#include "registermap.h"
#include "registertextcodec.h"
#include "serialportprobe.h"

#include "comm/hexformat.h"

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

int exceptionOf(const FailureCause &cause)
{
    return cause.kind == FailureCause::Exception ? cause.code : 0;
}

QVector<quint16> wordsAt(const QVector<quint16> &identity, int addr, int count)
{
    const int at = addr - DeviceFinder::identityFirst();
    if (at < 0 || at + count > identity.size())
        return {};
    return identity.mid(at, count);
}

// Device text is shown as it is, up to its first zero; control characters (from a
// damaged or hostile device) show as '?'.
QString cleanText(QString text)
{
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control)
            c = QChar(u'?');
    return text.trimmed();
}

} // namespace

QString DeviceFinder::Hit::model() const
{
    return cleanText(RegisterTextCodec::decode(
        wordsAt(identity, RegisterMap::ProductModel, RegisterMap::ProductModelCount)));
}

QString DeviceFinder::Hit::productId() const
{
    QString out;
    for (quint16 w : wordsAt(identity, RegisterMap::ProductId, RegisterMap::ProductIdCount))
        out += HexFormat::digits(w);
    return out;
}

QString DeviceFinder::Hit::driverVersion() const
{
    return cleanText(RegisterTextCodec::decode(
        wordsAt(identity, RegisterMap::DriverVersion, RegisterMap::DriverVersionCount)));
}

DeviceFinder::DeviceFinder(FinderLink *link) : m_link(link) {}

void DeviceFinder::setProgressHandler(std::function<void(int, int, int)> handler)
{
    m_progress = std::move(handler);
}

void DeviceFinder::setHitHandler(std::function<void(const Hit &)> handler)
{
    m_hitHandler = std::move(handler);
}

bool DeviceFinder::isGatewayException(int code)
{
    return code == kPathUnavailable || code == kTargetFailed;
}

int DeviceFinder::defaultProbeTimeoutMs(bool serial, int baudRate, const QString &device)
{
    if (!serial || baudRate <= 0)
        return kNetworkProbeMs;
    const int wireMs = (kGapTenthChars * kBitsPerByte * 100 + baudRate - 1) / baudRate;
    // A USB adapter holds received bytes back for up to its latency timer.
    const int latencyMs = std::max(0, SerialPortProbe().latencyTimerMs(device).value_or(0));
    return kReactionMs + wireMs + latencyMs;
}

int DeviceFinder::identityFirst()
{
    // The identity registers lie together at the start of the system region; one read
    // fetches model, product ID and driver version.
    return RegisterMap::ProductModel;
}

DeviceFinder::Hit DeviceFinder::identityIn(const TarvikDataModel &image)
{
    Hit hit;
    const QVector<unsigned short> words = image.registers(identityFirst(), identityCount());
    hit.identity = QVector<quint16>(words.begin(), words.end());
    return hit;
}

int DeviceFinder::identityCount()
{
    return RegisterMap::DriverVersion + RegisterMap::DriverVersionCount - identityFirst();
}

bool DeviceFinder::run(QList<Hit> *hits)
{
    hits->clear();
    m_gatewayIds.clear();
    m_failure.clear();
    if (!m_link->open()) {
        m_failure = m_link->failure();
        return false;
    }
    const int first = identityFirst();
    const int total = int(m_ids.size());
    bool afterSilence = false;
    for (int i = 0; i < total && !isCancelled(); ++i) {
        const int id = m_ids.at(i);
        m_link->setDeviceId(id);
        m_link->setTimeoutMs(m_probeTimeoutMs);
        QVector<quint16> words;
        bool read = m_link->read(first, 1, &words);
        // Bytes right after a silent probe may be the late reply of the id before,
        // arriving over this id's own reply. The link has closed on them, and opens a
        // quiet line for this id's second question.
        if (!read && afterSilence && bytesWithoutReply(m_link->failureCause()))
            read = m_link->read(first, 1, &words);
        afterSilence = !read && m_link->failureCause().kind == FailureCause::Timeout;
        const int exception = read ? 0 : exceptionOf(m_link->failureCause());
        bool answered = read || exception != 0;
        // A gateway speaks for a device it cannot reach: that is not a device.
        if (isGatewayException(exception)) {
            answered = false;
            if (!m_gatewayIds.contains(id))
                m_gatewayIds << id;
        }
        if (answered) {
            Hit hit;
            hit.id = id;
            m_link->setTimeoutMs(m_detailsTimeoutMs);
            if (m_link->read(first, identityCount(), &words)) {
                hit.identity = words;
            } else {
                hit.error = m_link->failure();
                afterSilence = m_link->failureCause().kind == FailureCause::Timeout;
            }
            hits->append(hit);
            if (m_hitHandler)
                m_hitHandler(hit);
        }
        if (m_progress)
            m_progress(i + 1, total, id);
    }
    return true;
}
