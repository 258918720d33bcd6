#include "simserver.h"

#include "modbuspdu.h"
#include "model/registermap.h"
#include "model/registertextcodec.h"
#include "serialline.h"
#include "simbus.h"
#include "simrequestlog.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonArray>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// Simulated time never jumps by more than this, even when the thread was held up.
constexpr int kMaxStepMs = 100;
// From the restart write to the boot loader's first 'C': the time the device needs to
// reset, and room for the write's reply to leave first.
constexpr int kBootStartMs = 100;
} // namespace

SimServer::SimServer(const SimConfig &config, SimBus *bus, SimRequestLog *log,
                     QObject *parent)
    : QObject(parent), m_config(config), m_bus(bus), m_log(log), m_tick(this),
      m_faults(config.faults)
{
    connect(&m_tick, &QTimer::timeout, this, &SimServer::tick);
}

SimServer::~SimServer()
{
    shutdown();
}

bool SimServer::start(QString *error)
{
    if (m_config.tcpPort >= 0
        && !listenTcp(m_config.tcpHost, m_config.tcpPort, StreamSession::Mbap, "tcp", error))
        return false;
    if (m_config.rotPort >= 0
        && !listenTcp(m_config.rotHost, m_config.rotPort, StreamSession::Rtu, "rot", error))
        return false;
    if (!m_config.rtuDevice.isEmpty()) {
        m_serial = new SerialLine(this);
        if (!m_serial->open(m_config.rtuDevice, m_config.baudRate, m_config.parity,
                            m_config.dataBits, m_config.stopBits, error)
            || (!m_config.rtuPeerDevice.isEmpty()
                && !m_serial->watchPeer(m_config.rtuPeerDevice, error))) {
            shutdown();
            return false;
        }
        auto *session = new StreamSession(
            StreamSession::Rtu, "rtu", this,
            [line = m_serial](const QByteArray &b) { line->write(b); }, [] {}, m_serial);
        if (m_config.bootLoader) {
            m_bootLoader = new SimBootLoader(
                [line = m_serial](const QByteArray &b) { line->write(b); }, this);
            connect(m_bootLoader, &SimBootLoader::finished, this,
                    &SimServer::bootLoaderFinished);
        }
        // While the device restarts, the line carries nothing it would understand;
        // while its boot loader runs, everything on the line is for the loader.
        connect(m_serial, &SerialLine::received, session, [this, session](const QByteArray &b) {
            if (m_bootState == BootActive && m_bootLoader)
                m_bootLoader->feed(b);
            else if (m_bootState == BootOff)
                session->feed(b);
        });
        m_listening << QString("rtu %1").arg(m_config.rtuDevice);
    }
    m_clock.start();
    m_lastTick = 0;
    m_tick.start(std::max(1, m_config.tickMs));
    return true;
}

void SimServer::shutdown()
{
    m_tick.stop();
    for (QTcpServer *s : m_listeners) {
        s->close();
        for (QTcpSocket *c : s->findChildren<QTcpSocket *>())
            c->abort();
        delete s;
    }
    m_listeners.clear();
    delete m_bootLoader;
    m_bootLoader = nullptr;
    m_bootState = BootOff;
    delete m_serial;
    m_serial = nullptr;
    m_listening.clear();
}

bool SimServer::listenTcp(const QString &host, int port, StreamSession::Framing framing,
                          const QString &transport, QString *error)
{
    auto *server = new QTcpServer(this);
    QHostAddress address;
    if (!address.setAddress(host)) {
        if (error)
            *error = QString("bad listen address %1 (give a numeric IP address)").arg(host);
        delete server;
        return false;
    }
    if (!server->listen(address, quint16(port))) {
        if (error)
            *error = QString("cannot listen on %1:%2: %3")
                         .arg(host).arg(port).arg(server->errorString());
        delete server;
        return false;
    }
    connect(server, &QTcpServer::newConnection, this, [this, server, framing, transport] {
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            socket->setParent(server);
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QPointer<QTcpSocket> guard(socket);
            auto *session = new StreamSession(
                framing, transport, this,
                [guard](const QByteArray &b) {
                    if (guard && guard->state() == QAbstractSocket::ConnectedState)
                        guard->write(b);
                },
                [guard] {
                    if (guard)
                        guard->disconnectFromHost();
                },
                socket);
            connect(socket, &QTcpSocket::readyRead, session,
                    [socket, session] { session->feed(socket->readAll()); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_listeners << server;
    if (framing == StreamSession::Mbap && m_tcpPort == 0)
        m_tcpPort = server->serverPort();
    else if (framing == StreamSession::Rtu && m_rotPort == 0)
        m_rotPort = server->serverPort();
    m_listening << QString("%1 %2:%3").arg(transport, host).arg(server->serverPort());
    return true;
}

void SimServer::tick()
{
    const qint64 now = m_clock.elapsed();
    const int ms = int(std::min<qint64>(now - m_lastTick, kMaxStepMs));
    m_lastTick = now;
    m_bus->step(ms);
}

void SimServer::setFaults(const SimFaultList &faults)
{
    QMutexLocker lock(&m_faultMutex);
    m_faults = faults;
    m_requestCount = 0;
    m_rtuReplyCount = 0;
}

SimFaultList SimServer::faults() const
{
    QMutexLocker lock(&m_faultMutex);
    return m_faults;
}

int SimServer::dropAfter() const
{
    QMutexLocker lock(&m_faultMutex);
    int n = 0;
    for (const SimFault &f : m_faults)
        if (f.kind == SimFault::DropAfter && f.value > 0 && (n == 0 || f.value < n))
            n = f.value;
    return n;
}

SimServer::Reply SimServer::process(const QString &transport, int unitId,
                                    const QByteArray &pdu, bool rtu)
{
    ModbusRequest request = ModbusPdu::decode(unitId, pdu);

    QJsonObject record;
    record["time"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    record["transport"] = transport;
    record["id"] = unitId;
    record["function"] = request.function;
    record["address"] = request.address;
    record["count"] = request.count;
    if (request.writes() && request.exception == 0) {
        QJsonArray values;
        for (quint16 v : request.values)
            values.append(int(v));
        record["values"] = values;
    }
    if (request.function == ModbusRequest::ReadWriteMultipleRegisters) {
        record["read_address"] = request.readAddress;
        record["read_count"] = request.readCount;
    }
    if (request.exception)
        record["exception"] = request.exception;
    m_log->append(record);

    Reply reply;
    // A device in its boot loader (or on its way there) does not speak Modbus.
    if (m_bootState != BootOff)
        return reply;
    int badCrcEvery = 0;
    QList<int> kept; // registers whose writes are acknowledged and then undone
    {
        QMutexLocker lock(&m_faultMutex);
        ++m_requestCount;
        for (const SimFault &f : m_faults) {
            switch (f.kind) {
            case SimFault::SilentAfter:
                if (m_requestCount > f.value)
                    return reply; // a dead device: neither executes nor answers
                break;
            case SimFault::SilentId:
                if (request.unitId == f.value)
                    return reply; // that device alone is dead
                break;
            case SimFault::ExceptionAt:
                if (request.exception == 0 && request.touches(f.value))
                    request.exception = f.code;
                break;
            case SimFault::RefuseWriteAt:
                if (request.exception == 0 && request.writes() && f.value >= request.address
                    && f.value < request.address + request.count)
                    request.exception = f.code;
                break;
            case SimFault::KeepAt:
                // Executed and acknowledged like any write (a single write's reply
                // echoes the request), then undone below: the device keeps its value.
                if (request.touches(f.value))
                    kept << f.value;
                break;
            case SimFault::Delay:
                reply.delayMs += f.value;
                break;
            case SimFault::BadCrcEvery:
                badCrcEvery = f.value;
                break;
            case SimFault::DropAfter:
            case SimFault::BootCancelAfter:
                break;
            }
        }
    }
    QList<QPair<int, quint16>> undo;
    if (m_bus->serves(unitId)) {
        for (int addr : std::as_const(kept))
            undo << qMakePair(addr, m_bus->registers(unitId, addr, 1).value(0));
    }
    reply.pdu = m_bus->execute(request);
    for (const auto &old : std::as_const(undo))
        m_bus->poke(unitId, old.first, {old.second});
    reply.answer = !reply.pdu.isEmpty();
    const bool refused = reply.answer && (quint8(reply.pdu.at(0)) & 0x80);
    if (m_bootLoader && request.writes() && request.exception == 0 && !refused
        && (reply.answer || unitId == 0) && request.touches(RegisterMap::SoftwareRestart)
        && request.values.value(RegisterMap::SoftwareRestart - request.address) != 0)
        enterBootLoader(unitId);
    if (reply.answer && rtu && badCrcEvery > 0) {
        QMutexLocker lock(&m_faultMutex);
        reply.badCrc = ++m_rtuReplyCount % badCrcEvery == 0;
    }
    return reply;
}

void SimServer::enterBootLoader(int id)
{
    m_bootIds = id == 0 ? m_bus->ids() : QList<int>{id};
    m_bootState = BootPending;
    QTimer::singleShot(kBootStartMs, this, &SimServer::startBootLoader);
}

void SimServer::startBootLoader()
{
    if (m_bootState != BootPending || !m_bootLoader)
        return;
    int cancelAfter = -1;
    for (const SimFault &f : faults())
        if (f.kind == SimFault::BootCancelAfter)
            cancelAfter = f.value;
    m_bootState = BootActive;
    QJsonObject record;
    record["time"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    record["transport"] = "rtu";
    record["event"] = "boot-loader-start";
    m_log->append(record);
    m_bootLoader->start(m_config.bootLoaderWaitSeconds, cancelAfter);
}

void SimServer::bootLoaderFinished(SimBootLoader::Result result, const QString &fileName,
                                   const QByteArray &data)
{
    using RM = RegisterMap;
    const QString version = result == SimBootLoader::Received ? SimBootLoader::versionIn(data)
                                                              : QString();
    // Only a complete file is new firmware; after anything else the old one starts
    // again with the parameters it had.
    if (result == SimBootLoader::Received) {
        for (int id : std::as_const(m_bootIds)) {
            QVector<quint16> words = m_bus->registers(id, RM::DriverVersion,
                                                      RM::DriverVersionCount);
            if (!version.isEmpty())
                words = RegisterTextCodec::encode(version, RM::DriverVersionCount);
            if (m_config.bootLoaderResets)
                m_bus->restoreProfile(id);
            m_bus->poke(id, RM::DriverVersion, words);
        }
    }
    QJsonObject record;
    record["time"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    record["transport"] = "rtu";
    record["event"] = "boot-loader-end";
    record["result"] = SimBootLoader::resultName(result);
    if (result == SimBootLoader::Received) {
        record["file"] = fileName;
        record["size"] = double(data.size());
        record["md5"] = QString::fromLatin1(
            QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
        record["driver_version"] = version;
        record["reset"] = m_config.bootLoaderResets;
    }
    QJsonArray ids;
    for (int id : std::as_const(m_bootIds))
        ids.append(id);
    record["ids"] = ids;
    m_log->append(record);
    m_bootIds.clear();
    m_bootState = BootOff;
}
