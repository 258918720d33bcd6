#include "devicelink.h"

#include "comm/failurecause.h"
#include "comm/linestatistics.h"
#include "comm/rotcpconnectparam.h"
#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"
#include "comm/transportfactory.h"
#include "model/registermap.h"
#include "registertext.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

QString LinkSettings::lineText() const
{
    switch (kind) {
    case Rtu:
        return QStringLiteral("%1 %2%3%4").arg(baudRate).arg(dataBits).arg(QChar(parity))
            .arg(stopBits);
    case Tcp:
        return QStringLiteral("%1:%2 (tcp)").arg(host).arg(port);
    case Rot:
        return QStringLiteral("%1:%2 (rtu over tcp)").arg(host).arg(port);
    case None:
        break;
    }
    return QString();
}

namespace {

// Modbus TCP and RTU frames over TCP take the same fields.
template <class Param>
QVariant networkSettings(const LinkSettings &settings)
{
    Param p;
    p.ip = settings.host;
    p.port = settings.port;
    p.timeout = settings.timeoutMs;
    p.retries = settings.retries;
    return QVariant::fromValue(p);
}

} // namespace

DeviceLink::DeviceLink(const LinkSettings &settings) : m_settings(settings) {}

DeviceLink::~DeviceLink()
{
    close();
}

void DeviceLink::setTimeoutMs(int ms)
{
    m_settings.timeoutMs = ms;
    if (m_transport)
        m_transport->setResponseTimeoutOverride(ms);
}

void DeviceLink::setKeepOpenAfterSilence(bool on)
{
    m_keepOpenAfterSilence = on;
    if (m_transport)
        m_transport->setKeepOpenAfterSilence(on);
}

bool DeviceLink::open()
{
    close();
    m_failure.clear();
    m_failureCode = ExitSuccess;
    m_exception = 0;
    m_cause = FailureCause();
    switch (m_settings.kind) {
    case LinkSettings::Rtu: {
        RTUConnectParam p;
        p.portName = m_settings.device;
        p.baudRate = m_settings.baudRate;
        p.parity = QLatin1Char(m_settings.parity);
        p.dataBits = m_settings.dataBits;
        p.stopBits = m_settings.stopBits;
        p.retries = m_settings.retries;
        p.echo = m_settings.echo;
        m_transport = TransportFactory::create(ICommunication::ModbusRTUType,
                                               QVariant::fromValue(p));
        break;
    }
    case LinkSettings::Tcp:
        m_transport = TransportFactory::create(ICommunication::ModbusTCPType,
                                               networkSettings<TCPConnectParam>(m_settings));
        break;
    case LinkSettings::Rot:
        m_transport = TransportFactory::create(ICommunication::ModbusROTType,
                                               networkSettings<ROTCPConnectParam>(m_settings));
        break;
    case LinkSettings::None:
        m_failure = QStringLiteral("no connection given (use --rtu, --tcp or --rot)");
        m_failureCode = ExitUsage;
        m_cause.error = ICommunication::ConfigurationError;
        return false;
    }
    m_transport->setResponseTimeoutOverride(m_settings.timeoutMs);
    m_transport->setKeepOpenAfterSilence(m_keepOpenAfterSilence);
    m_transport->setLineStatistics(statistics());
    return ensureOpen();
}

void DeviceLink::close()
{
    if (m_transport)
        m_transport->disconnectDevice();
    m_transport.reset();
}

std::shared_ptr<LineStatistics> DeviceLink::statistics()
{
    static const auto shared = std::make_shared<LineStatistics>();
    return shared;
}

bool DeviceLink::ensureOpen()
{
    if (!m_transport)
        return open();
    if (m_transport->state() == ICommunication::ConnectedState)
        return true;
    if (m_transport->connectDevice())
        return true;
    const FailureCause cause = m_transport->failureCause();
    m_cause = cause;
    // Nothing of the request that wanted the line was sent.
    m_cause.deviceId = -1;
    m_cause.function = FailureCause::NoFunction;
    const QString where = m_settings.kind == LinkSettings::Rtu
                              ? m_settings.device
                              : QStringLiteral("%1:%2").arg(m_settings.host).arg(m_settings.port);
    m_failure = QStringLiteral("cannot connect to %1").arg(where);
    if (m_transport->error() == ICommunication::NoContextError)
        m_failure += QStringLiteral(": the connection settings are not usable");
    else if (!cause.systemText.isEmpty())
        m_failure += QStringLiteral(": ") + cause.systemText;
    else if (cause.kind != FailureCause::NoCause && cause.kind != FailureCause::SystemError)
        m_failure += QStringLiteral(": ") + cause.reasonText();
    m_failureCode = ExitConnection;
    m_exception = 0;
    return false;
}

// The user hears once per run that the adapter echoes, however many links find it.
void DeviceLink::reportNotices()
{
    static std::atomic<bool> told{false};
    if ((m_transport->takeNotices() & ICommunication::EchoRemovedNotice) && !told.exchange(true))
        std::fprintf(stderr, "The adapter echoes what it sends; the echo is removed.\n");
}

bool DeviceLink::refuseRange(int addr, int function)
{
    m_failure = QStringLiteral("addresses outside 0..65535");
    m_failureCode = ExitUsage;
    m_cause = FailureCause();
    m_cause.kind = FailureCause::BadArgument;
    m_cause.deviceId = m_settings.id;
    m_cause.function = function;
    m_cause.address = addr;
    return false;
}

bool DeviceLink::fail(int addr, int count, bool writing)
{
    const FailureCause cause = m_transport->failureCause();
    m_cause = cause;
    const QString what = QStringLiteral("%1 of %2 register%3 at %4 on device %5")
                             .arg(writing ? QStringLiteral("write") : QStringLiteral("read"))
                             .arg(count)
                             .arg(count == 1 ? "" : "s")
                             .arg(RegisterText::address(addr))
                             .arg(m_settings.id);
    m_exception = 0;
    switch (cause.kind) {
    case FailureCause::Exception:
        m_exception = cause.code;
        m_failure = QStringLiteral("%1 refused: %2")
                        .arg(what, FailureCause::exceptionName(m_exception));
        m_failureCode = ExitDevice;
        break;
    case FailureCause::BadCrc:
    case FailureCause::Garbled:
    case FailureCause::WrongDevice:
    case FailureCause::Malformed:
        // The device answered, but not with a usable reply.
        m_failure = QStringLiteral("%1 failed: %2").arg(what, cause.reasonText());
        m_failureCode = ExitDevice;
        break;
    case FailureCause::Timeout:
        m_failure = QStringLiteral("%1 failed: no answer within %2 ms")
                        .arg(what).arg(m_settings.timeoutMs);
        m_failureCode = ExitConnection;
        break;
    case FailureCause::LateReply:
    case FailureCause::EchoPresent:
    case FailureCause::EchoMismatch:
    case FailureCause::EchoMissing:
        // The line or its adapter setting, not the device.
        m_failure = QStringLiteral("%1 failed: %2").arg(what, cause.reasonText());
        m_failureCode = ExitConnection;
        break;
    default: {
        QString reason = cause.systemText;
        if (reason.isEmpty() && cause.kind != FailureCause::NoCause
            && cause.kind != FailureCause::SystemError)
            reason = cause.reasonText();
        m_failure = QStringLiteral("%1 failed: %2")
                        .arg(what, reason.isEmpty() ? QStringLiteral("connection lost") : reason);
        m_failureCode = ExitConnection;
        break;
    }
    }
    return false;
}

bool DeviceLink::read(int addr, int count, QVector<quint16> *words)
{
    words->clear();
    if (addr < 0 || count < 1 || addr + count > 0x10000)
        return refuseRange(addr, FailureCause::ReadHolding);
    words->reserve(count);
    for (int done = 0; done < count;) {
        if (!ensureOpen())
            return false;
        const int n = std::min(RegisterMap::MaxReadCount, count - done);
        unsigned short buf[RegisterMap::MaxReadCount];
        const int r = m_transport->read(m_settings.id, addr + done, n, buf);
        reportNotices();
        if (r != n)
            return fail(addr + done, n, false);
        for (int i = 0; i < n; ++i)
            words->append(buf[i]);
        done += n;
    }
    return true;
}

bool DeviceLink::write(int addr, const QVector<quint16> &words, bool multiple)
{
    const int count = int(words.size());
    if (addr < 0 || count < 1 || addr + count > 0x10000)
        return refuseRange(addr, multiple || count > 1 ? FailureCause::WriteMultiple
                                                       : FailureCause::WriteSingle);
    // A command (motion, save, restart...) must not happen twice: it is sent once
    // whatever the retries.
    if (count == 1 && !multiple) {
        if (!ensureOpen())
            return false;
        if (RegisterMap::isCommand(addr))
            m_transport->sendNextOnce();
        const int r = m_transport->write(m_settings.id, addr, int(words.first()));
        reportNotices();
        if (r == -1)
            return fail(addr, 1, true);
        return true;
    }
    for (int done = 0; done < count;) {
        if (!ensureOpen())
            return false;
        const int n = std::min(RegisterMap::MaxWriteCount, count - done);
        if (RegisterMap::coversCommand(addr + done, n))
            m_transport->sendNextOnce();
        const int r = m_transport->write(m_settings.id, addr + done, n, words.constData() + done);
        reportNotices();
        if (r == -1)
            return fail(addr + done, n, true);
        done += n;
    }
    return true;
}
