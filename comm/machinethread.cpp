#include "machinethread.h"

#include "comm/private/commandread.h"
#include "comm/private/commandwrite.h"
#include "comm/private/commandwriteandread.h"
#include "comm/private/commandwritemultiple.h"
#include "comm/private/machinework.h"
#include "comm/private/modbustransport.h"
#include "communicationinterface.h"
#include "failurecause.h"
#include "rotcpconnectparam.h"
#include "rtuconnectparam.h"
#include "tcpconnectparam.h"
#include "threadhandoff.h"

#include <QDebug>
#include <QMutexLocker>

namespace {

void registerMetaTypes()
{
    qRegisterMetaType<FSM::MapperState>("FSM::MapperState");
    qRegisterMetaType<RTUConnectParam>("RTUConnectParam");
    qRegisterMetaType<TCPConnectParam>("TCPConnectParam");
    qRegisterMetaType<ROTCPConnectParam>("ROTCPConnectParam");
    qRegisterMetaType<ICommunication::CommunicationType>("ICommunication::CommunicationType");
    qRegisterMetaType<ICommunication::State>("ICommunication::State");
    qRegisterMetaType<ICommunication::Error>("ICommunication::Error");
    qRegisterMetaType<FailureCause>("FailureCause");
}

bool validId(int id)
{
    return (id >= 0 && id <= 247) || id == 255;
}

bool validRange(int addr, int num)
{
    return addr >= 0 && addr <= 0xFFFF && num >= 0 && num <= 0x10000 - addr;
}

} // namespace

MachineThread::MachineThread(QObject *parent)
    : QThread(parent), m_work(new MachineWork(this, this))
{
    registerMetaTypes();
    m_interface = new CommunicationInterface(this);
    connectInterface(m_interface);
}

MachineThread::~MachineThread()
{
    // The owner has seen the run end (wait() or isFinished()) before deleting.
    ThreadHandoff::receive();
    if (m_interface) {
        if (m_interface->stateInterface() == ICommunication::ConnectedState)
            m_interface->disconnectInterface();
        disconnect(m_interface, nullptr, this, nullptr);
        m_interface->deleteLater();
    }
    QMutexLocker lock(&m_queueMutex);
    qDeleteAll(m_queue);
    m_queue.clear();
    qDeleteAll(m_polls);
    m_polls.clear();
}

void MachineThread::connectInterface(CommunicationInterface *commInterface)
{
    // The interface emits in the machine thread; these handlers run in the thread
    // object's own thread (the GUI thread), queued.
    connect(commInterface, &CommunicationInterface::readResult, this,
            [this](int id, int addr, int num) { emit signalReadResult(id, addr, num); });
    connect(commInterface, &CommunicationInterface::writeResult, this,
            [this](int id, int addr, int num) { emit signalWriteResult(id, addr, num); });
    connect(commInterface, &CommunicationInterface::stateChanged, this,
            [this](ICommunication::State state) { emit signalStateChanged(state); });
    connect(commInterface, &CommunicationInterface::errorOccurred, this,
            [this](ICommunication::Error error) {
                // A client's run outlives a failed request; a failed connect ends it in
                // the state machine itself.
                if (error != ICommunication::NoContextError && !outlivesFailures())
                    stop();
                emit signalErrorOccurred(error);
            });
}

void MachineThread::setCommInterface(CommunicationInterface *commInterface)
{
    if (commInterface == m_interface)
        return;
    if (m_interface) {
        disconnect(m_interface, nullptr, this, nullptr);
        m_interface->deleteLater();
    }
    m_interface = commInterface;
    if (m_interface)
        connectInterface(m_interface);
}

int MachineThread::commandSpacingMs()
{
    return MachineWork::CommandSpacingMs;
}

int MachineThread::requestSpacingUs() const
{
    return m_work->spacingUs();
}

FSM::MapperState MachineThread::mapperState() const
{
    return m_work->state();
}

bool MachineThread::isPaused() const
{
    return m_work->isPaused();
}

void MachineThread::pause(bool flag)
{
    m_work->setPaused(flag);
    if (flag)
        m_work->enterPause();
}

void MachineThread::start(Priority priority)
{
    // A running thread is not started again; a stop it was given must stay in force.
    if (isRunning())
        return;
    // Cleared here, not when the run begins: a stop() right after start() but before
    // the new thread gets going must end that run, not be forgotten by it.
    m_stopped.store(false);
    QThread::start(priority);
}

void MachineThread::stop()
{
    if (m_stopped.exchange(true))
        return;
    pause(true);
    std::lock_guard<QMutex> lock(m_wakeMutex);
    m_wakeCondition.notify_all();
}

void MachineThread::wakeOne()
{
    std::lock_guard<QMutex> lock(m_wakeMutex);
    m_wakeCondition.notify_one();
}

bool MachineThread::isQueueEmpty()
{
    QMutexLocker lock(&m_queueMutex);
    return m_queue.isEmpty() && m_polls.isEmpty();
}

int MachineThread::count()
{
    QMutexLocker lock(&m_queueMutex);
    return int(m_queue.size() + m_polls.size());
}

QQueue<CommandBase *> MachineThread::queue()
{
    QMutexLocker lock(&m_queueMutex);
    QQueue<CommandBase *> all = m_queue;
    all.append(m_polls);
    return all;
}

void MachineThread::enqueueCommandInfo(CommandBase *command)
{
    if (!command)
        return;
    {
        QMutexLocker lock(&m_queueMutex);
        m_queue.enqueue(command);
    }
    wakeOne();
}

CommandBase *MachineThread::dequeueCommandInfo()
{
    QMutexLocker lock(&m_queueMutex);
    if (!m_queue.isEmpty()) {
        m_commandRunning = true;
        m_pollRunning = false;
        return m_queue.dequeue();
    }
    if (m_polls.isEmpty())
        return nullptr;
    auto *poll = static_cast<CommandRead *>(m_polls.dequeue());
    m_commandRunning = true;
    m_pollRunning = true;
    m_runningPoll = {poll->id, poll->addr, poll->num};
    m_pollClock.start();
    return poll;
}

void MachineThread::commandFinished()
{
    QMutexLocker lock(&m_queueMutex);
    if (m_pollRunning)
        m_lastPollWireUs.store(m_pollClock.nsecsElapsed() / 1000);
    m_commandRunning = false;
    m_pollRunning = false;
}

bool MachineThread::isIdle()
{
    QMutexLocker lock(&m_queueMutex);
    return m_queue.isEmpty() && m_polls.isEmpty() && !m_commandRunning;
}

bool MachineThread::isPollPending()
{
    QMutexLocker lock(&m_queueMutex);
    return !m_polls.isEmpty() || m_pollRunning;
}

void MachineThread::clearCommandInfoQueue()
{
    pause(true);
    {
        QMutexLocker lock(&m_queueMutex);
        qDeleteAll(m_queue);
        m_queue.clear();
        qDeleteAll(m_polls);
        m_polls.clear();
    }
    pause(false);
}

bool MachineThread::enqueueCommandInfoPoll(const int &id, const int &addr, const int &num,
                                           CommandCallback callback)
{
    if (mapperState() != FSM::OP)
        return false;
    if (!validId(id) || num < 1 || num > ModbusTransport::MaxReadCount
        || !validRange(addr, num)) {
        qWarning("Poll of %d registers at %d from device %d refused: outside the protocol",
                 num, addr, id);
        return false;
    }
    const PollKey key{id, addr, num};
    {
        QMutexLocker lock(&m_queueMutex);
        if (m_pollRunning && m_runningPoll == key)
            return false;
        for (CommandBase *queued : std::as_const(m_polls)) {
            const auto *read = static_cast<CommandRead *>(queued);
            if (PollKey{read->id, read->addr, read->num} == key)
                return false;
        }
        auto *command = new CommandRead;
        command->id = id;
        command->addr = addr;
        command->num = num;
        command->callback = std::move(callback);
        m_polls.enqueue(command);
    }
    wakeOne();
    return true;
}

void MachineThread::notifyMapperStateChange(FSM::MapperState state, QVariantHash args)
{
    // Receivers in other threads get copies of the arguments, queued.
    ThreadHandoff::Emit guard;
    emit signalMapperStateChanged(state, args);
}

void MachineThread::setConnection(ICommunication::CommunicationType type, const QVariant &param)
{
    QMutexLocker lock(&m_settingsMutex);
    m_connectionType = int(type);
    m_connectionParam = param;
}

void MachineThread::setRunOptions(const RunOptions &options)
{
    QMutexLocker lock(&m_settingsMutex);
    m_runOptions = options;
}

bool MachineThread::outlivesFailures() const
{
    const RunOptions options = runOptions();
    return options.client || options.outlivesFailures;
}

IThreadController::RunOptions MachineThread::runOptions() const
{
    QMutexLocker lock(&m_settingsMutex);
    return m_runOptions;
}

void MachineThread::clearConnection()
{
    QMutexLocker lock(&m_settingsMutex);
    m_connectionType = 0;
    m_connectionParam.clear();
}

bool MachineThread::connection(int *type, QVariant *param) const
{
    QMutexLocker lock(&m_settingsMutex);
    if (m_connectionType == 0)
        return false;
    if (type)
        *type = m_connectionType;
    if (param)
        *param = m_connectionParam;
    return true;
}

void MachineThread::setStartupReads(const QList<RegisterSpan> &reads)
{
    QMutexLocker lock(&m_settingsMutex);
    m_startupReads = reads;
}

void MachineThread::dropStartupReads(int id)
{
    QMutexLocker lock(&m_queueMutex);
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        auto *read = (*it)->type == CommandBase::Read ? static_cast<CommandRead *>(*it)
                                                       : nullptr;
        if (read && read->id == id && read->repeatOnce && !read->callback) {
            delete read;
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
}

void MachineThread::queueStartupReads()
{
    QList<RegisterSpan> reads;
    {
        QMutexLocker lock(&m_settingsMutex);
        reads = m_startupReads;
    }
    // Queued while the run is still on its way to OP, so that nothing anyone queues once
    // it sees OP can run ahead of these.
    const int chunk = ModbusTransport::MaxReadCount;
    for (const RegisterSpan &r : std::as_const(reads)) {
        if (!validId(r.id) || !validRange(r.addr, r.num))
            continue;
        for (int offset = 0; offset < r.num; offset += chunk) {
            auto *command = new CommandRead;
            command->id = r.id;
            command->addr = r.addr + offset;
            command->num = qMin(chunk, r.num - offset);
            command->repeatOnce = true;
            enqueueCommandInfo(command);
        }
    }
}

bool MachineThread::enqueueCommandInfoRead(const int &id, const int &addr, const int &num,
                                           CommandCallback callback)
{
    if (mapperState() != FSM::OP)
        return false;
    if (!validId(id) || !validRange(addr, num)) {
        qWarning("Read of %d registers at %d from device %d refused: outside the protocol",
                 num, addr, id);
        return false;
    }
    const int chunk = ModbusTransport::MaxReadCount;
    for (int offset = 0; offset < num; offset += chunk) {
        auto *command = new CommandRead;
        command->id = id;
        command->addr = addr + offset;
        command->num = qMin(chunk, num - offset);
        command->callback = callback;
        enqueueCommandInfo(command);
    }
    return true;
}

bool MachineThread::enqueueCommandInfoWrite(const int &id, const int &addr, const int &value,
                                            CommandCallback callback, bool once)
{
    if (mapperState() != FSM::OP)
        return false;
    if (!validId(id) || !validRange(addr, 1)) {
        qWarning("Write at %d to device %d refused: outside the protocol", addr, id);
        return false;
    }
    auto *command = new CommandWrite;
    command->id = id;
    command->addr = addr;
    command->value = value;
    command->callback = std::move(callback);
    command->once = once;
    enqueueCommandInfo(command);
    return true;
}

bool MachineThread::enqueueCommandInfoWriteMultiple(const int &id, const int &addr,
                                                    const QList<int> &values,
                                                    CommandCallback callback, bool once)
{
    if (mapperState() != FSM::OP)
        return false;
    const int n = int(values.size());
    if (!validId(id) || n < 1 || n > ModbusTransport::MaxWriteCount || !validRange(addr, n)) {
        qWarning("Write of %d registers at %d to device %d refused: the protocol allows 1 to %d",
                 n, addr, id, ModbusTransport::MaxWriteCount);
        return false;
    }
    auto *command = new CommandWriteMultiple;
    command->id = id;
    command->addr = addr;
    command->values = values;
    command->callback = std::move(callback);
    command->once = once;
    enqueueCommandInfo(command);
    return true;
}

bool MachineThread::enqueueCommandInfoWriteAndRead(const int &id, const int &addr,
                                                   const QList<int> &values, const int &readAddr,
                                                   const int &readNum, CommandCallback callback,
                                                   bool once)
{
    if (mapperState() != FSM::OP)
        return false;
    const int n = int(values.size());
    if (!validId(id) || n < 1 || n > ModbusTransport::MaxWriteAndReadWriteCount
        || !validRange(addr, n) || readNum < 1 || readNum > ModbusTransport::MaxReadCount
        || !validRange(readAddr, readNum)) {
        qWarning("Write-and-read of %d registers at %d, %d back from %d, device %d refused: "
                 "the protocol allows 1 to %d written and 1 to %d read",
                 n, addr, readNum, readAddr, id, ModbusTransport::MaxWriteAndReadWriteCount,
                 ModbusTransport::MaxReadCount);
        return false;
    }
    auto *command = new CommandWriteAndRead;
    command->id = id;
    command->addr = addr;
    command->values = values;
    command->readAddr = readAddr;
    command->readNum = readNum;
    command->callback = std::move(callback);
    command->once = once;
    enqueueCommandInfo(command);
    return true;
}

void MachineThread::run()
{
    // A restart follows the end of the previous run.
    ThreadHandoff::receive();
    m_lastPollWireUs.store(-1);
    m_work->reset();
    clearCommandInfoQueue();

    while (!m_stopped.load()) {
        const FSM::MapperState before = m_work->state();
        if (m_work->step() == -1)
            break;
        // The steps on the way to OP (and out of it) follow one another at once; only a
        // run that stays where it is (idle in OP, paused) waits for something to do.
        if (m_work->state() != before)
            continue;
        std::unique_lock<QMutex> lock(m_wakeMutex);
        if (!m_stopped.load())
            m_wakeCondition.wait_for(lock,
                                     std::chrono::milliseconds(MachineWork::CommandSpacingMs));
    }

    if (m_work->state() != FSM::QUIT) {
        const ICommunication::Error error =
            m_interface ? m_interface->errorInterface() : ICommunication::NoError;
        m_work->setState(error != ICommunication::NoError ? FSM::ERR_QUIT : FSM::PRE_QUIT);
        while (m_work->state() != FSM::QUIT)
            m_work->step();
        m_work->step();
    }

    clearCommandInfoQueue();
    ThreadHandoff::publish();
}
