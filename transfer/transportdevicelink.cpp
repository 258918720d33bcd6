#include "transportdevicelink.h"

#include "comm/communicationinterface.h"
#include "comm/failurecause.h"
#include "comm/modbuslimits.h"
#include "comm/transportfactory.h"
#include "model/blockingsession.h"

#include <QCoreApplication>

#include <algorithm>

TransportDeviceLink::TransportDeviceLink(const RTUConnectParam &param, int deviceId)
    : TransportDeviceLink(ICommunication::ModbusRTUType, QVariant::fromValue(param), deviceId)
{
}

TransportDeviceLink::TransportDeviceLink(ICommunication::CommunicationType type,
                                         const QVariant &settings, int deviceId)
    : m_type(type), m_settings(settings), m_id(deviceId)
{
}

TransportDeviceLink::TransportDeviceLink(const SessionSettings &settings)
    : TransportDeviceLink(settings.transportType(), settings.param, settings.deviceId)
{
}

TransportDeviceLink::~TransportDeviceLink()
{
    close();
}

std::unique_ptr<TransportDeviceLink> TransportDeviceLink::copyOf(ICommunication *transport,
                                                                 int deviceId)
{
    const QVariant settings = TransportFactory::settingsOf(transport);
    if (!settings.isValid())
        return nullptr;
    return std::make_unique<TransportDeviceLink>(transport->communicationType(), settings,
                                                 deviceId);
}

QString TransportDeviceLink::serialPort() const
{
    return m_type == ICommunication::ModbusRTUType
               ? m_settings.value<RTUConnectParam>().portName
               : QString();
}

qint32 TransportDeviceLink::serialBaudRate() const
{
    return m_type == ICommunication::ModbusRTUType ? m_settings.value<RTUConnectParam>().baudRate
                                                   : 0;
}

bool TransportDeviceLink::open()
{
    close();
    m_failure.clear();
    m_cause = FailureCause();
    SessionSettings settings;
    settings.link = SessionSettings::linkOf(m_type);
    settings.param = m_settings;
    settings.deviceId = m_id;
    m_session = std::make_unique<BlockingSession>(settings);
    m_session->setJournal(m_journal);
    if (!m_path.isEmpty())
        m_session->setWritePath(m_path);
    m_session->refuseWrites(m_refused);
    m_session->setRole(m_role);
    if (m_session->open())
        return true;
    // Nothing of a request was sent: the line did not open.
    return fail(QString());
}

void TransportDeviceLink::setJournal(WriteJournal *journal)
{
    m_journal = journal;
    if (m_session)
        m_session->setJournal(journal);
}

void TransportDeviceLink::refuseWrites(const QString &reason)
{
    m_refused = reason;
    if (m_session)
        m_session->refuseWrites(reason);
}

void TransportDeviceLink::setRole(const QString &role)
{
    m_role = role;
    if (m_session)
        m_session->setRole(role);
}

void TransportDeviceLink::setWritePath(const QString &path)
{
    m_path = path;
    if (m_session && !path.isEmpty())
        m_session->setWritePath(path);
}

void TransportDeviceLink::close()
{
    m_session.reset();
}

bool TransportDeviceLink::fail(const QString &what)
{
    m_cause = m_session ? m_session->failureCause() : FailureCause();
    QString cause = m_cause.text();
    if (cause.isEmpty())
        cause = CommunicationInterface::errorString(m_cause.error);
    m_failure = what.isEmpty() ? cause : what + QStringLiteral(": ") + cause;
    return false;
}

bool TransportDeviceLink::read(int addr, int count, QVector<quint16> *words)
{
    if ((!m_session || !m_session->isOpen()) && !open())
        return false;
    if (m_session->read(m_id, addr, count, words))
        return true;
    const FailureCause c = m_session->failureCause();
    const int at = c.address >= addr ? c.address : addr;
    return fail(QStringLiteral("read %1+%2")
                    .arg(at)
                    .arg(std::min(addr + count - at, int(ModbusLimits::MaxReadCount))));
}

bool TransportDeviceLink::write(int addr, const QVector<quint16> &words, bool multiple)
{
    if ((!m_session || !m_session->isOpen()) && !open())
        return false;
    if (m_session->write(m_id, addr, words, multiple))
        return true;
    const FailureCause c = m_session->failureCause();
    const int count = int(words.size());
    const int at = c.address >= addr ? c.address : addr;
    return fail(QStringLiteral("write %1+%2")
                    .arg(at)
                    .arg(std::min(addr + count - at, int(ModbusLimits::MaxWriteCount))));
}
