#include "devicelink.h"

#include "comm/failurecause.h"
#include "comm/linestatistics.h"
#include "comm/rotcpconnectparam.h"
#include "comm/rtuconnectparam.h"
#include "comm/tcpconnectparam.h"
#include "model/blockingsession.h"
#include "model/sessionsettings.h"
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
    if (m_session)
        m_session->setResponseTimeoutMs(ms);
}

void DeviceLink::setKeepOpenAfterSilence(bool on)
{
    m_keepOpenAfterSilence = on;
    if (m_session)
        m_session->setKeepOpenAfterSilence(on);
}

bool DeviceLink::open()
{
    close();
    m_failure.clear();
    m_failureCode = ExitSuccess;
    m_exception = 0;
    m_cause = FailureCause();
    makeSession();
    if (!m_session)
        return false;
    if (m_session->open())
        return true;
    return openFailed();
}

void DeviceLink::makeSession()
{
    SessionSettings session;
    session.deviceId = m_settings.id;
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
        session.link = SessionSettings::Rtu;
        session.param = QVariant::fromValue(p);
        break;
    }
    case LinkSettings::Tcp:
        session.link = SessionSettings::Tcp;
        session.param = networkSettings<TCPConnectParam>(m_settings);
        break;
    case LinkSettings::Rot:
        session.link = SessionSettings::Rot;
        session.param = networkSettings<ROTCPConnectParam>(m_settings);
        break;
    case LinkSettings::None:
        m_failure = QStringLiteral("no connection given (use --rtu, --tcp or --rot)");
        m_failureCode = ExitUsage;
        m_cause.error = ICommunication::ConfigurationError;
        return;
    }
    m_session = std::make_unique<BlockingSession>(session);
    m_session->setResponseTimeoutMs(m_settings.timeoutMs);
    m_session->setKeepOpenAfterSilence(m_keepOpenAfterSilence);
    m_session->setLineStatistics(statistics());
    m_session->setJournal(m_settings.journal);
    if (!m_settings.writePath.isEmpty())
        m_session->setWritePath(m_settings.writePath);
    m_session->refuseWrites(m_settings.writesRefused);
}

void DeviceLink::setJournal(WriteJournal *journal)
{
    m_settings.journal = journal;
    if (m_session)
        m_session->setJournal(journal);
}

void DeviceLink::setWritePath(const QString &path)
{
    m_settings.writePath = path;
    if (m_session && !path.isEmpty())
        m_session->setWritePath(path);
}

void DeviceLink::refuseWrites(const QString &reason)
{
    m_settings.writesRefused = reason;
    if (m_session)
        m_session->refuseWrites(reason);
}

void DeviceLink::recordRefusal(int addr, const QVector<quint16> &words, const QString &reason)
{
    if (!m_settings.journal)
        return;
    if (!m_session)
        makeSession();
    if (m_session)
        m_session->recordRefusal(m_settings.id, addr, words, reason);
}

void DeviceLink::close()
{
    m_session.reset();
}

std::shared_ptr<LineStatistics> DeviceLink::statistics()
{
    static const auto shared = std::make_shared<LineStatistics>();
    return shared;
}

bool DeviceLink::ensureOpen()
{
    if (!m_session)
        return open();
    if (m_session->isOpen() || m_session->open())
        return true;
    return openFailed();
}

bool DeviceLink::openFailed()
{
    const FailureCause cause = m_session->failureCause();
    m_cause = cause;
    // Nothing of the request that wanted the line was sent.
    m_cause.deviceId = -1;
    m_cause.function = FailureCause::NoFunction;
    const QString where = m_settings.kind == LinkSettings::Rtu
                              ? m_settings.device
                              : QStringLiteral("%1:%2").arg(m_settings.host).arg(m_settings.port);
    m_failure = QStringLiteral("cannot connect to %1").arg(where);
    if (cause.error == ICommunication::NoContextError)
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
    if (m_session && m_session->takeEchoNotice() && !told.exchange(true))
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
    const FailureCause cause = m_session->failureCause();
    m_cause = cause;
    // A request that never reached the line: the line could not be opened again.
    if (cause.deviceId == -1 && cause.function == FailureCause::NoFunction)
        return openFailed();
    const QString what = QStringLiteral("%1 of %2 register%3 at %4 on device %5")
                             .arg(writing ? QStringLiteral("write") : QStringLiteral("read"))
                             .arg(count)
                             .arg(count == 1 ? "" : "s")
                             .arg(RegisterText::address(addr))
                             .arg(m_settings.id);
    m_exception = 0;
    switch (cause.kind) {
    case FailureCause::Refused:
        m_failure = QStringLiteral("%1 refused before it was sent: %2")
                        .arg(what, cause.systemText);
        m_failureCode = ExitRefused;
        break;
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
    if (!ensureOpen())
        return false;
    // The session splits the read; a failure names the request that failed.
    const bool ok = m_session->read(m_settings.id, addr, count, words);
    reportNotices();
    if (ok)
        return true;
    const FailureCause cause = m_session->failureCause();
    const int at = cause.address >= addr ? cause.address : addr;
    return fail(at, std::min(RegisterMap::MaxReadCount, addr + count - at), false);
}

bool DeviceLink::write(int addr, const QVector<quint16> &words, bool multiple)
{
    const int count = int(words.size());
    if (addr < 0 || count < 1 || addr + count > 0x10000)
        return refuseRange(addr, multiple || count > 1 ? FailureCause::WriteMultiple
                                                       : FailureCause::WriteSingle);
    if (!ensureOpen())
        return false;
    // The session sends a command register's write once, whatever the retries.
    const bool ok = m_session->write(m_settings.id, addr, words, multiple);
    reportNotices();
    if (ok)
        return true;
    const FailureCause cause = m_session->failureCause();
    const int at = cause.address >= addr ? cause.address : addr;
    const int n = count == 1 && !multiple
                      ? 1
                      : std::min(RegisterMap::MaxWriteCount, addr + count - at);
    return fail(at, n, true);
}
