#include "devicesession.h"

#include "comm/commandbase.h"
#include "comm/communicationinterface.h"
#include "comm/communicationmanager.h"
#include "comm/imodbus.h"
#include "comm/machinethread.h"
#include "model/machinedevice.h"
#include "model/registermap.h"
#include "model/deviceimages.h"
#include "model/tarvikdatamodel.h"

#include <QDebug>
#include <QTime>
#include <QTimer>

#include <array>

namespace {

QString timeStamp()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
}

} // namespace

DeviceSession::DeviceSession(QObject *parent)
    : QObject(parent), m_frames(std::make_unique<IModbus>())
{
    qRegisterMetaType<SessionSettings>();
    // The manager owns the engine: at shutdown it stops and deletes every engine.
    CommunicationManager *manager = CommunicationManager::instance();
    m_uuid = manager->registerThread();
    MachineThread *engine = manager->thread(m_uuid);
    m_engine = engine;
    CommunicationInterface *ci = engine->commInterface();
    ci->setDataModel(new DeviceImages);

    connect(engine, &MachineThread::signalMapperStateChanged, this,
            [this](FSM::MapperState state, QVariantHash args) { onEngineState(state, args); });
    connect(ci, &CommunicationInterface::readResult, this, &DeviceSession::onRead);
    connect(ci, &CommunicationInterface::writeResult, this, &DeviceSession::valuesWritten);
    connect(ci, &CommunicationInterface::stateChanged, this, [this](ICommunication::State s) {
        // A run that outlives failures (several devices, a search, a client) closes the
        // link after a silent request and opens it again for the next: the devices and
        // what was read of them stay, and the pages hear nothing of it. The end of the
        // run says Unconnected (onEngineState).
        if (s != ICommunication::ConnectedState && m_phase == Operational
            && (m_use == Client || m_searching || deviceIds().size() > 1))
            return;
        m_linkState = s == ICommunication::ConnectedState    ? LinkConnected
                      : s == ICommunication::ConnectingState ? LinkConnecting
                                                             : Unconnected;
        // Values read over one connection say nothing about the device of the next.
        if (m_linkState != LinkConnected)
            m_known.clear();
        emit linkStateChanged(m_linkState);
    });
    connect(ci, &CommunicationInterface::failureOccurred, this, &DeviceSession::onFailure);
    connect(ci, &CommunicationInterface::errorOccurred, this, [this](ICommunication::Error e) {
        emit errorOccurred(CommunicationInterface::errorString(e));
    });
    connect(ci, &CommunicationInterface::noticeOccurred, this, &DeviceSession::noticeOccurred);
    connect(ci, &CommunicationInterface::trafficRecorded, this,
            &DeviceSession::trafficRecorded);
    // Queued: it runs once every listener has heard of the end of the run.
    connect(engine, &QThread::finished, this, &DeviceSession::onRunFinished,
            Qt::QueuedConnection);

    // The live poll has a timer of its own, so that its period follows the requested
    // cycle (and the line) instead of a multiple of some other tick.
    m_liveTimer = new QTimer(this);
    m_liveTimer->setObjectName(QStringLiteral("liveTimer"));
    m_liveTimer->setTimerType(Qt::PreciseTimer);
    m_liveTimer->setInterval(livePeriod());
    connect(m_liveTimer, &QTimer::timeout, this, &DeviceSession::livePollTick);
    m_liveTimer->start();

    m_heartbeatTimer = new QTimer(this);
    m_heartbeatTimer->setInterval(HeartbeatIntervalMs);
    connect(m_heartbeatTimer, &QTimer::timeout, this, &DeviceSession::heartbeatTick);
    m_heartbeatTimer->start();

    m_recorder.setDeviceView([this](int id, const TarvikDataModel **img,
                                    const RegisterSet **known) {
        *img = &image(id);
        const auto it = m_known.constFind(id);
        static const RegisterSet none;
        *known = it != m_known.constEnd() ? &it.value() : &none;
    });
    // Writes nothing read back are recorded as written after a while.
    m_recordTimer = new QTimer(this);
    m_recordTimer->setInterval(WriteRecorder::ReadBackWaitMs / 2);
    connect(m_recordTimer, &QTimer::timeout, this, [this] {
        if (m_recorder.hasPending())
            m_recorder.flush(WriteRecorder::ReadBackWaitMs, QString());
    });
    m_recordTimer->start();

    m_adapterTimer = new QTimer(this);
    m_adapterTimer->setObjectName(QStringLiteral("adapterTimer"));
    m_adapterTimer->setInterval(AdapterPollMs);
    connect(m_adapterTimer, &QTimer::timeout, this, &DeviceSession::adapterTick);
}

DeviceSession::~DeviceSession()
{
    if (MachineThread *t = engine()) {
        disconnect(t, nullptr, this, nullptr);
        disconnect(t->commInterface(), nullptr, this, nullptr);
        // Stops the engine and deletes it; at shutdown the manager has done so already.
        CommunicationManager::instance()->unregisterThread(m_uuid);
    }
}

void DeviceSession::setUse(Use use)
{
    m_use = use;
    if (use == Client) {
        m_liveTimer->stop();
        m_heartbeatTimer->stop();
        m_liveReading = false;
    } else {
        m_liveTimer->start();
        m_heartbeatTimer->start();
    }
    applyRunOptions();
}

void DeviceSession::setResponseTimeoutMs(int ms)
{
    m_responseTimeoutMs = ms;
    applyRunOptions();
}

void DeviceSession::setKeepOpenAfterSilence(bool on)
{
    m_keepOpenAfterSilence = on;
    applyRunOptions();
}

void DeviceSession::setSearching(bool on)
{
    m_searching = on;
    applyRunOptions();
}

void DeviceSession::applyRunOptions()
{
    if (!engine())
        return;
    engine()->commInterface()->setLogFailures(m_use == Interactive);
    MachineThread::RunOptions options;
    options.client = m_use == Client;
    options.outlivesFailures =
        m_use == Client || m_searching || m_settings.addressedIds().size() > 1;
    options.responseTimeoutMs = m_responseTimeoutMs;
    options.keepOpenAfterSilence = m_keepOpenAfterSilence || m_searching;
    engine()->setRunOptions(options);
}

void DeviceSession::setLineStatistics(std::shared_ptr<LineStatistics> statistics)
{
    if (engine() && statistics)
        engine()->commInterface()->setLineStatistics(std::move(statistics));
}

void DeviceSession::setDeviceId(int id)
{
    m_settings.deviceId = id;
    if (id == 0)
        m_settings.deviceNum = 1;
    if (m_use == Interactive) {
        MachineDevice::instance()->deviceId = m_settings.deviceId;
        MachineDevice::instance()->deviceNum = m_settings.deviceNum;
    }
}

void DeviceSession::setSettingsSource(std::function<SessionSettings()> source)
{
    m_settingsSource = std::move(source);
}

bool DeviceSession::connectDevice(const SessionSettings &settings)
{
    if (!engine() || !settings.isValid() || m_startPending)
        return false;
    if (engine()->isRunning())
        return false;
    if (m_runActive) {
        // The engine has ended but its last reports are still queued here: starting now
        // would let them arrive in the middle of the new run.
        m_startPending = true;
        m_pendingSettings = settings;
        return true;
    }
    startRun(settings);
    return true;
}

void DeviceSession::startRun(const SessionSettings &settings)
{
    endAdapterWait();
    m_settings = settings;
    if (m_use == Interactive) {
        MachineDevice::instance()->deviceId = settings.deviceId;
        MachineDevice::instance()->deviceNum = settings.deviceNum;
    }
    m_frames->setProtocol(settings.link == SessionSettings::Tcp ? IModbus::TCPProtocol
                                                                : IModbus::RTUProtocol);
    // What the engine needs is all given before it starts: the image, what to connect
    // to, and the reads that fill the image once the device is reachable.
    CommunicationInterface *ci = engine()->commInterface();
    if (!dynamic_cast<DeviceImages *>(ci->dataModel()))
        ci->setDataModel(new DeviceImages);
    prepareDevices(settings);
    engine()->setConnection(settings.transportType(), settings.param);
    QList<MachineThread::RegisterSpan> reads;
    for (int id : m_use == Interactive ? settings.addressedIds() : QList<int>()) {
        for (const QPair<int, int> &read : RegisterMap::fullImageReads())
            reads.append({id, read.first, read.second});
    }
    engine()->setStartupReads(reads);
    m_answered = false;
    m_known.clear();
    m_snapshotTaken.clear();
    m_identityAsked.clear();
    m_recorder.setLine(settings.lineName());
    m_phase = Starting;
    m_runActive = true;
    engine()->start();
}

bool DeviceSession::reconnect()
{
    return connectDevice(m_settings);
}

void DeviceSession::disconnectDevice()
{
    m_autoReconnect = false;
    m_startPending = false;
    if (m_adapterWait)
        endAdapterWait();
    if (engine() && engine()->isRunning())
        engine()->stop();
}

bool DeviceSession::canConnect() const
{
    return engine() && !engine()->isRunning() && !m_startPending;
}

bool DeviceSession::isRunning() const
{
    return m_runActive || m_startPending || (engine() && engine()->isRunning());
}

bool DeviceSession::isOperational() const
{
    return engine() && m_phase == Operational && engine()->mapperState() == FSM::OP;
}

const TarvikDataModel &DeviceSession::image() const
{
    return image(selectedId());
}

const TarvikDataModel &DeviceSession::image(int id) const
{
    static const TarvikDataModel empty;
    const auto *images =
        engine() ? dynamic_cast<const DeviceImages *>(engine()->commInterface()->dataModel())
                 : nullptr;
    return images ? images->image(id) : empty;
}

bool DeviceSession::isKnown(int addr, int count) const
{
    return isKnown(selectedId(), addr, count);
}

bool DeviceSession::isKnown(int id, int addr, int count) const
{
    const auto it = m_known.constFind(id);
    return it != m_known.constEnd() && it->contains(addr, count);
}

void DeviceSession::read(int addr, int num)
{
    if (!isOperational())
        return;
    engine()->enqueueCommandInfoRead(selectedId(), addr, num);
}

void DeviceSession::write(int addr, int value)
{
    if (!isOperational())
        return;
    if (!m_ticked.isEmpty()) {
        writeToEach(addr, {value}, false);
        return;
    }
    const int id = selectedId();
    if (refused(id, addr, {quint16(value)}))
        return;
    const bool command = RegisterMap::isCommand(addr);
    const quint64 key = m_recorder.sent(id, addr, {quint16(value)}, command);
    if (engine()->enqueueCommandInfoWrite(id, addr, value, recordingCallback(key), command))
        logRequest(id, addr, {value}, -1, 0);
    else
        m_recorder.acknowledge(key, false, FailureCause::notSent(ICommunication::ConfigurationError));
}

void DeviceSession::writeAndRead(int addr, const QList<int> &values, int readAddr, int readNum)
{
    if (!isOperational())
        return;
    if (!m_ticked.isEmpty()) {
        writeToEach(addr, values, values.size() > 1);
        if (readNum > 0)
            read(readAddr, readNum);
        return;
    }
    const int id = selectedId();
    QVector<quint16> words;
    for (int v : values)
        words.append(quint16(v & 0xFFFF));
    if (refused(id, addr, words))
        return;
    const bool command = RegisterMap::coversCommand(addr, int(values.size()));
    const quint64 key = m_recorder.sent(id, addr, words, command);
    if (engine()->enqueueCommandInfoWriteAndRead(id, addr, values, readAddr, readNum,
                                                 recordingCallback(key), command))
        logRequest(id, addr, values, readAddr, readNum);
    else
        m_recorder.acknowledge(key, false, FailureCause::notSent(ICommunication::ConfigurationError));
}

bool DeviceSession::poll(int addr, int num)
{
    if (!isOperational())
        return false;
    return engine()->enqueueCommandInfoPoll(selectedId(), addr, num);
}

bool DeviceSession::isIdle() const
{
    return !engine() || engine()->isIdle();
}

void DeviceSession::clearQueue()
{
    if (engine())
        engine()->clearCommandInfoQueue();
}

// The console shows what a page sent, in the framing of the connection.
void DeviceSession::logRequest(int id, int addr, const QList<int> &values, int readAddr,
                               int readNum, bool multiple)
{
    TrafficRecord r;
    r.deviceId = id;
    r.writeAddress = addr;
    for (int v : values)
        r.written.append(quint16(v & 0xFFFF));
    r.function = readNum > 0        ? FailureCause::WriteAndRead
                 : values.size() > 1 || multiple ? FailureCause::WriteMultiple
                                     : FailureCause::WriteSingle;
    r.readAddress = readAddr;
    r.readCount = readNum;
    if (m_use == Client)
        return; // a client reports in its own words
    const QByteArray frame = requestFrame(r);
    if (frame.isEmpty())
        return;
    const QString head = readNum > 0 ? QStringLiteral("[%1][SEND DATA][W&R]")
                                     : QStringLiteral("[%1][SEND DATA][W]");
    qInfo().noquote() << head.arg(timeStamp()) + QLatin1Char(' ')
                             + QString::fromLatin1(frame.toHex(' ').toUpper());
}

QByteArray DeviceSession::requestFrame(const TrafficRecord &r) const
{
    std::array<unsigned char, 260> frame{};
    int n = -1;
    const auto *words = reinterpret_cast<const unsigned short *>(r.written.constData());
    switch (r.function) {
    case FailureCause::ReadHolding:
        n = m_frames->modbus_read_registers(r.deviceId, r.readAddress, r.readCount,
                                            frame.data());
        break;
    case FailureCause::WriteSingle:
        if (!r.written.isEmpty())
            n = m_frames->modbus_write_register(r.deviceId, r.writeAddress, r.written[0],
                                                frame.data());
        break;
    case FailureCause::WriteMultiple:
        n = m_frames->modbus_write_registers(r.deviceId, r.writeAddress,
                                             int(r.written.size()), words, frame.data());
        break;
    case FailureCause::WriteAndRead:
        n = m_frames->modbus_write_and_read_registers(r.deviceId, r.writeAddress,
                                                      int(r.written.size()), words,
                                                      r.readAddress, r.readCount,
                                                      frame.data());
        break;
    default:
        break;
    }
    return n > 0 ? QByteArray(reinterpret_cast<const char *>(frame.data()), n) : QByteArray();
}

void DeviceSession::setTrafficEnabled(bool on)
{
    if (engine())
        engine()->commInterface()->setTrafficEnabled(on);
}

LineStatistics *DeviceSession::lineStatistics() const
{
    return engine() ? engine()->commInterface()->lineStatistics() : nullptr;
}

MachineThread *DeviceSession::engine() const
{
    return static_cast<MachineThread *>(m_engine.data());
}

bool DeviceSession::anyEngine()
{
    return CommunicationManager::instance()->threadCount() > 0;
}

void DeviceSession::releaseEngines(const std::function<void(int)> &progress)
{
    CommunicationManager *manager = CommunicationManager::instance();
    const QMetaObject::Connection c = QObject::connect(
        manager, &CommunicationManager::releaseProgressValueChanged, manager,
        [progress](int value) { progress(value); }, Qt::DirectConnection);
    manager->releaseManager();
    QObject::disconnect(c);
    // The registry itself goes too, in the thread it belongs to.
    manager->deleteLater();
}
