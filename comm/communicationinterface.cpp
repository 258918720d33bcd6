#include "communicationinterface.h"
#include "connectparam.h"

#include "comm/private/modbustransport.h"
#include "idatamodel.h"
#include "threadhandoff.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>

#include <array>

namespace {
// A read never asks for more than 125 registers; the buffer leaves room to spare.
constexpr int ReadBufferWords = 260;
constexpr int WriteAndReadBufferWords = ModbusTransport::MaxReadCount;
} // namespace

// The signals go out from the machine thread to receivers in the GUI thread.
template <typename... Params, typename... Args>
void CommunicationInterface::announce(void (CommunicationInterface::*signal)(Params...),
                                      Args... args)
{
    ThreadHandoff::Emit guard;
    (this->*signal)(args...);
}

CommunicationInterface::CommunicationInterface(MachineThread *thread)
    : m_thread(thread)
{
    qRegisterMetaType<ICommunication::Error>("ICommunication::Error");
    qRegisterMetaType<ICommunication::State>("ICommunication::State");
    qRegisterMetaType<FailureCause>("FailureCause");
    qRegisterMetaType<TrafficRecord>("TrafficRecord");
}

CommunicationInterface::CommunicationInterface(ICommunication *communication,
                                               MachineThread *thread)
    : m_communication(communication), m_thread(thread)
{
    if (m_communication)
        m_communication->setLineStatistics(m_statistics);
}

CommunicationInterface::~CommunicationInterface()
{
    releaseCommunication();
    // An image handed over before any transport existed is owned here all the same.
    delete m_dataModel;
}

void CommunicationInterface::setLineStatistics(std::shared_ptr<LineStatistics> statistics)
{
    m_statistics = std::move(statistics);
    if (m_communication)
        m_communication->setLineStatistics(m_statistics);
}

void CommunicationInterface::setCommunication(ICommunication *communication)
{
    if (communication == m_communication)
        return;
    releaseCommunication();
    m_communication = communication;
    if (m_communication)
        m_communication->setLineStatistics(m_statistics);
}

void CommunicationInterface::releaseCommunication()
{
    if (!m_communication)
        return;
    if (m_communication->state() == ICommunication::ConnectedState)
        m_communication->disconnectDevice();
    delete m_dataModel;
    m_dataModel = nullptr;
    delete m_communication;
    m_communication = nullptr;
}

void CommunicationInterface::setDataModel(IDataModel *dataModel)
{
    if (dataModel == m_dataModel)
        return;
    delete m_dataModel;
    m_dataModel = dataModel;
}

bool CommunicationInterface::reportFailure()
{
    const FailureCause cause = m_communication->failureCause();
    if (cause.kind == FailureCause::BadArgument) {
        // The caller asked for something the protocol cannot carry: nothing was sent
        // and the link is fine, so only this request fails.
        if (m_logFailures)
            qWarning().noquote() << cause.text();
        return false;
    }
    announce(&CommunicationInterface::stateChanged, m_communication->state());
    announceError();
    return false;
}

void CommunicationInterface::announceError()
{
    FailureCause cause = m_communication->failureCause();
    cause.error = m_communication->error();
    if (m_logFailures)
        qWarning().noquote() << cause.text();
    announce(&CommunicationInterface::failureOccurred, cause);
    announce(&CommunicationInterface::errorOccurred, cause.error);
}

bool CommunicationInterface::connectInterface()
{
    if (!m_communication)
        return false;
    announce(&CommunicationInterface::stateChanged, ICommunication::ConnectingState);
    if (!m_communication->connectDevice()) {
        announceError();
        return false;
    }
    announce(&CommunicationInterface::stateChanged, m_communication->state());
    return true;
}

void CommunicationInterface::disconnectInterface()
{
    if (!m_communication)
        return;
    announce(&CommunicationInterface::stateChanged, ICommunication::ClosingState);
    m_communication->disconnectDevice();
    announce(&CommunicationInterface::stateChanged, m_communication->state());
}

namespace {

qint64 monotonicNs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

TrafficRecord startRecord(int function, int id)
{
    TrafficRecord r;
    r.function = function;
    r.deviceId = id;
    return r;
}

} // namespace

void CommunicationInterface::reportNotices()
{
    const int notices = m_communication->takeNotices();
    if (notices & ICommunication::EchoRemovedNotice) {
        const QString text = noticeString(ICommunication::EchoRemovedNotice);
        // An information line reaches the console and the log.
        if (m_logFailures)
            qInfo().noquote() << text;
        announce(&CommunicationInterface::noticeOccurred, text);
    }
}

void CommunicationInterface::reportTraffic(TrafficRecord &record, qint64 startNs, bool ok,
                                           const unsigned short *read)
{
    record.roundTripUs = (monotonicNs() - startNs) / 1000;
    // Stamped with the sending time, not the time the answer was complete.
    record.timeMs = QDateTime::currentMSecsSinceEpoch() - record.roundTripUs / 1000;
    record.ok = ok;
    record.reply = m_communication->lastReply();
    if (ok && read && record.readCount > 0)
        record.read = QVector<quint16>(read, read + record.readCount);
    if (!ok) {
        record.cause = m_communication->failureCause();
        record.cause.error = m_communication->error();
    }
    announce(&CommunicationInterface::trafficRecorded, record);
}

bool CommunicationInterface::readInterface(int id, int addr, int num, bool repeatOnce,
                                           QVector<quint16> *words)
{
    if (!m_communication || !m_dataModel)
        return false;
    if (id == 0)
        return true; // nobody answers a broadcast read
    std::array<unsigned short, ReadBufferWords> buffer{};
    if (num > ReadBufferWords)
        num = -1; // refused by the transport before anything is stored
    const bool watch = trafficEnabled();
    const qint64 start = watch ? monotonicNs() : 0;
    const bool ok = m_communication->read(id, addr, num, buffer.data()) != -1;
    reportNotices();
    if (watch) {
        TrafficRecord r = startRecord(FailureCause::ReadHolding, id);
        r.readAddress = addr;
        r.readCount = num;
        reportTraffic(r, start, ok, buffer.data());
    }
    if (!ok) {
        // The transport has closed the link after the failure; opening it again drains
        // whatever is still on the line. A link with retries of its own has repeated the
        // request already.
        const ConnectParam *param = m_communication->connectParam();
        if (repeatOnce && param && param->retries == 0
            && m_communication->failureCause().isRepeatable() && m_communication->connectDevice())
            return readInterface(id, addr, num, false, words);
        return reportFailure();
    }
    m_dataModel->setDeviceRegisters(id, addr, num, buffer.data());
    if (words)
        *words = QVector<quint16>(buffer.begin(), buffer.begin() + num);
    announce(&CommunicationInterface::readResult, id, addr, num);
    return true;
}

bool CommunicationInterface::writeInterface(int id, int addr, int value)
{
    if (!m_communication)
        return false;
    const bool watch = trafficEnabled();
    const qint64 start = watch ? monotonicNs() : 0;
    const int r = m_communication->write(id, addr, value);
    reportNotices();
    if (watch) {
        TrafficRecord t = startRecord(FailureCause::WriteSingle, id);
        t.writeAddress = addr;
        t.written = {quint16(value)};
        reportTraffic(t, start, r != -1, nullptr);
    }
    if (r == -1)
        return reportFailure();
    announce(&CommunicationInterface::writeResult, id, addr, r);
    return true;
}

bool CommunicationInterface::writeInterface(int id, int addr, int num,
                                            const unsigned short *values)
{
    if (!m_communication)
        return false;
    const bool watch = trafficEnabled();
    const qint64 start = watch ? monotonicNs() : 0;
    const int r = m_communication->write(id, addr, num, values);
    reportNotices();
    if (watch) {
        TrafficRecord t = startRecord(FailureCause::WriteMultiple, id);
        t.writeAddress = addr;
        if (num > 0 && values)
            t.written = QVector<quint16>(values, values + num);
        reportTraffic(t, start, r != -1, nullptr);
    }
    if (r == -1)
        return reportFailure();
    announce(&CommunicationInterface::writeResult, id, addr, r);
    return true;
}

bool CommunicationInterface::writeAndReadInterface(int id, int addr, int num,
                                                   const unsigned short *values, int readAddr,
                                                   int readNum)
{
    if (!m_communication || !m_dataModel)
        return false;
    std::array<unsigned short, WriteAndReadBufferWords> buffer{};
    if (readNum > WriteAndReadBufferWords)
        readNum = -1;
    const bool watch = trafficEnabled();
    const qint64 start = watch ? monotonicNs() : 0;
    const bool ok = m_communication->writeAndRead(id, addr, num, values, readAddr, readNum,
                                                  buffer.data())
                    != -1;
    reportNotices();
    if (watch) {
        TrafficRecord t = startRecord(FailureCause::WriteAndRead, id);
        t.writeAddress = addr;
        if (num > 0 && values)
            t.written = QVector<quint16>(values, values + num);
        t.readAddress = readAddr;
        t.readCount = id == 0 ? 0 : readNum;
        reportTraffic(t, start, ok, buffer.data());
    }
    if (!ok)
        return reportFailure();
    if (id == 0)
        return true;
    m_dataModel->setDeviceRegisters(id, readAddr, readNum, buffer.data());
    announce(&CommunicationInterface::readResult, id, readAddr, readNum);
    return true;
}

ICommunication::State CommunicationInterface::stateInterface() const
{
    return m_communication ? m_communication->state() : ICommunication::NoContextState;
}

ICommunication::Error CommunicationInterface::errorInterface() const
{
    return m_communication ? m_communication->error() : ICommunication::UnknownError;
}

QString CommunicationInterface::errorString(ICommunication::Error error)
{
    switch (error) {
    case ICommunication::NoError:
        return tr("No error occurred.", "NoError");
    case ICommunication::ReadError:
        return tr("Failed to read data.", "ReadError");
    case ICommunication::WriteError:
        return tr("Failed to write data.", "WriteError");
    case ICommunication::ReadAndWriteError:
        return tr("Failed to read and write data.", "ReadAndWriteError");
    case ICommunication::ConnectionError:
        return tr("Error occurred during connection.", "ConnectionError");
    case ICommunication::ConfigurationError:
        return tr("Configuration error occurred.", "ConfigurationError");
    case ICommunication::TimeoutError:
        return tr("Timeout error occurred.", "TimeoutError");
    case ICommunication::ProtocolError:
        return tr("Protocol error occurred.", "ProtocolError");
    case ICommunication::ReplyAbortedError:
        return tr("Reply aborted error occurred.", "ReplyAbortedError");
    case ICommunication::UnknownError:
        break;
    case ICommunication::NoContextError:
        return tr("Context not found.", "NoContextError");
    }
    return tr("Unknown error occurred.", "UnknownError");
}

QString CommunicationInterface::noticeString(ICommunication::Notice notice)
{
    switch (notice) {
    case ICommunication::EchoRemovedNotice:
        return tr("The adapter echoes what it sends; the echo is removed.");
    case ICommunication::NoNotice:
        break;
    }
    return QString();
}
