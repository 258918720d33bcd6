#include "tarviksimulator.h"

#include "comm/threadhandoff.h"
#include "model/deviceidlist.h"
#include "model/registermap.h"
#include "simbus.h"
#include "simprofile.h"
#include "simrequestlog.h"
#include "simserver.h"

#include <QThread>

TarvikSimulator::TarvikSimulator(const SimConfig &config)
    : m_config(config), m_log(std::make_unique<SimRequestLog>())
{
}

TarvikSimulator::~TarvikSimulator()
{
    stop();
}

bool TarvikSimulator::start(QString *error)
{
    if (m_server)
        return true;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QList<int> ids = m_config.ids;
    if (ids.isEmpty()) {
        if (m_config.firstId < DeviceIdList::FirstId || m_config.lastId > DeviceIdList::LastId
            || m_config.lastId < m_config.firstId)
            return fail("device ids must lie in 1..247, first not above last");
        for (int id = m_config.firstId; id <= m_config.lastId; ++id)
            ids << id;
    }
    for (int i = 0; i < ids.size(); ++i)
        if (ids.at(i) < DeviceIdList::FirstId || ids.at(i) > DeviceIdList::LastId
            || ids.indexOf(ids.at(i)) != i)
            return fail("device ids must lie in 1..247, each once");

    QVector<quint16> profile = m_config.profile;
    if (profile.isEmpty()) {
        QString why;
        if (!SimProfile::parseProfile(SimProfile::defaultProfileJson(), &profile, &why))
            return fail("built-in profile: " + why);
    }
    profile.resize(RegisterMap::RegisterCount);

    // Each device reports its own id and, on a serial line, the line's settings.
    std::vector<QVector<quint16>> profiles;
    for (int id : ids) {
        QVector<quint16> p = profile;
        p[RegisterMap::SlaveId] = quint16(id);
        if (!m_config.rtuDevice.isEmpty()) {
            const int baud = RegisterMap::codeOfBaudRate(m_config.baudRate);
            const int format = RegisterMap::codeOfDataFormat(m_config.parity,
                                                             m_config.stopBits);
            if (baud >= 0)
                p[RegisterMap::BaudRate] = quint16(baud);
            if (format >= 0)
                p[RegisterMap::DataFormat] = quint16(format);
        }
        profiles.push_back(p);
    }
    m_bus = std::make_unique<SimBus>(ids, profiles);
    if (m_config.distinct) {
        for (int id : ids) {
            const QMap<int, quint16> words = distinctWords(id, profile);
            for (auto w = words.begin(); w != words.end(); ++w)
                m_bus->poke(id, w.key(), {w.value()});
        }
    }
    for (auto it = m_config.state.begin(); it != m_config.state.end(); ++it)
        for (auto w = it.value().begin(); w != it.value().end(); ++w)
            m_bus->poke(it.key(), w.key(), {w.value()});
    m_bus->setObjectPosition(m_config.objectPosition);

    m_log = std::make_unique<SimRequestLog>();
    if (!m_config.logFile.isEmpty()) {
        QString why;
        if (!m_log->openFile(m_config.logFile, &why))
            return fail(why);
    }

    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName("tarvik-sim");
    m_server = new SimServer(m_config, m_bus.get(), m_log.get());
    m_server->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_server, &QObject::deleteLater);
    m_thread->start();

    bool ok = false;
    QString why;
    runInServerThread([this, &ok, &why] { ok = m_server->start(&why); });
    if (!ok) {
        stop();
        return fail(why);
    }
    return true;
}

void TarvikSimulator::stop()
{
    if (!m_thread)
        return;
    if (m_server && m_thread->isRunning()) {
        // Deleted in its own thread now, so that nothing of it is left for the
        // thread's end, which only Qt sees.
        runInServerThread([this] {
            m_server->shutdown();
            delete m_server;
        });
    }
    m_thread->quit();
    m_thread->wait();
    ThreadHandoff::receive();
    m_thread.reset();
    m_server = nullptr; // if it was not deleted above, it was when the thread finished
}

void TarvikSimulator::runInServerThread(const std::function<void()> &work)
{
    // Qt passes the call and its answer between the threads inside its own libraries;
    // the hand-off states that ordering for a race detector.
    ThreadHandoff::Emit guard;
    QMetaObject::invokeMethod(
        m_server,
        [&work] {
            work();
            ThreadHandoff::publish();
        },
        Qt::BlockingQueuedConnection);
    ThreadHandoff::receive();
}

quint16 TarvikSimulator::tcpPort() const
{
    return m_server ? m_server->tcpPort() : 0;
}

quint16 TarvikSimulator::rotPort() const
{
    return m_server ? m_server->rotPort() : 0;
}

QStringList TarvikSimulator::listening() const
{
    return m_server ? m_server->listening() : QStringList();
}

void TarvikSimulator::setFaults(const SimFaultList &faults)
{
    m_config.faults = faults;
    if (m_server)
        m_server->setFaults(faults);
}

void TarvikSimulator::addFault(const SimFault &fault)
{
    SimFaultList list = m_server ? m_server->faults() : m_config.faults;
    list << fault;
    setFaults(list);
}

void TarvikSimulator::clearFaults()
{
    setFaults({});
}

QMap<int, quint16> TarvikSimulator::distinctWords(int id, const QVector<quint16> &profile)
{
    constexpr int pointSpeed = RegisterMap::PointBlockFirst + RegisterMap::PointSpeedOffset;
    QMap<int, quint16> words;
    words.insert(RegisterMap::ProductId + 3, quint16(id));
    words.insert(pointSpeed, quint16(50 + id % 50));
    words.insert(RegisterMap::OverSpeedThreshold,
                 quint16(profile.value(RegisterMap::OverSpeedThreshold) + 10 * id));
    // Stored as words, so that the state is there before any time has passed: the
    // alarm stays until an alarm reset, the enabled drive until it is switched off.
    if (id % 3 == 2)
        words.insert(RegisterMap::AlarmWordA, quint16(RegisterMap::AlarmOverCurrent));
    else if (id % 3 == 0)
        words.insert(RegisterMap::DriveEnable, 1);
    return words;
}

QVector<quint16> TarvikSimulator::registers(int id, int addr, int count) const
{
    return m_bus ? m_bus->registers(id, addr, count) : QVector<quint16>();
}

void TarvikSimulator::setRegisters(int id, int addr, const QVector<quint16> &values)
{
    if (m_bus)
        m_bus->poke(id, addr, values);
}

void TarvikSimulator::setObjectPosition(std::optional<int> userPosition)
{
    m_config.objectPosition = userPosition;
    if (m_bus)
        m_bus->setObjectPosition(userPosition);
}

QList<QJsonObject> TarvikSimulator::requests() const
{
    return m_log->records();
}

void TarvikSimulator::clearRequests()
{
    m_log->clear();
}
