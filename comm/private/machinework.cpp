#include "machinework.h"

#include "commandread.h"
#include "commandwrite.h"
#include "commandwriteandread.h"
#include "commandwritemultiple.h"
#include "comm/communicationinterface.h"
#include "comm/ithreadcontroller.h"
#include "comm/threadhandoff.h"
#include "comm/transportfactory.h"

#include <QHash>
#include <QMutexLocker>
#include <QVector>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Notifications of all machine threads are serialised.
QMutex &notificationLock()
{
    static QMutex lock;
    return lock;
}

// At most one request runs at any time on one line: runs that share a serial port or a
// host (a gateway in front of a line) take turns, runs on different lines do not wait
// for each other. A line's lock lives as long as any run holds it.
std::shared_ptr<QMutex> lineLock(const QString &line)
{
    static QMutex registryLock;
    static QHash<QString, std::weak_ptr<QMutex>> locks;
    QMutexLocker guard(&registryLock);
    std::shared_ptr<QMutex> lock = locks.value(line).lock();
    if (!lock) {
        lock = std::make_shared<QMutex>();
        locks.insert(line, lock);
    }
    return lock;
}

QVector<unsigned short> toWords(const QList<int> &values)
{
    QVector<unsigned short> words;
    words.reserve(values.size());
    for (int v : values)
        words.append(static_cast<unsigned short>(v & 0xFFFF));
    return words;
}

void sendOnce(CommunicationInterface *iface, bool once)
{
    if (once && iface->communication())
        iface->communication()->sendNextOnce();
}

bool isConnecting(FSM::MapperState s)
{
    return s >= FSM::IP && s <= FSM::OP;
}

} // namespace

MachineWork::MachineWork(IThreadController *controller, QObject *parent)
    : QObject(parent), m_controller(controller)
{
}

void MachineWork::reset()
{
    m_state.store(FSM::INIT);
    m_paused.store(false);
    m_lastState = FSM::INIT;
    m_lastArgs.clear();
    m_notified = false;
    m_startupQueued = false;
    m_spacingUs.store(CommandSpacingMs * 1000);
    m_options = m_controller->runOptions();
    m_applied = IThreadController::RunOptions();
    m_applied.responseTimeoutMs = -2; // nothing applied yet
    m_closedByTolerated = false;
}

void MachineWork::enterPause()
{
    int s = m_state.load();
    while (isConnecting(FSM::MapperState(s)) && !m_state.compare_exchange_weak(s, FSM::SAFE_OP)) {
    }
}

void MachineWork::advance(FSM::MapperState from, FSM::MapperState to)
{
    int expected = from;
    m_state.compare_exchange_strong(expected, to);
}

void MachineWork::notify(FSM::MapperState state, const QVariantHash &args)
{
    if (m_notified && state == m_lastState && args == m_lastArgs)
        return;
    {
        QMutexLocker lock(&notificationLock());
        m_controller->notifyMapperStateChange(state, args);
    }
    m_notified = true;
    m_lastState = state;
    m_lastArgs = args;
}

void MachineWork::sleepMs(int ms)
{
    // Nothing cuts these pauses short: a stop is seen at the next step.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void MachineWork::sleepUs(int us)
{
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

int MachineWork::step()
{
    CommunicationInterface *iface = m_controller->commInterface();
    const FSM::MapperState entry = state();
    switch (entry) {
    // Everything a run needs (the register image, what to connect to) was given before
    // it started: the steps up to the connection only tell listeners where they are.
    case FSM::INIT:
        notify(FSM::INIT);
        setState(iface && m_controller->connection(nullptr, nullptr) ? FSM::IP : FSM::ERR_QUIT);
        return 0;
    case FSM::IP:
        notify(FSM::IP);
        if (iface && iface->dataModel())
            advance(FSM::IP, FSM::PRE_OP);
        else
            setState(FSM::ERR_QUIT);
        return 0;
    case FSM::PRE_OP:
        notify(FSM::PRE_OP);
        connectStep();
        if (m_options.client) {
            // The transport frames its requests itself; a client adds no pause.
            m_spacingUs.store(0);
        } else if (ICommunication *link = iface ? iface->communication() : nullptr) {
            const int settle = link->settleAfterConnectMs();
            const int gap = link->requestGapUs();
            m_spacingUs.store(gap >= 0 ? gap : CommandSpacingMs * 1000);
            sleepMs(settle >= 0 ? settle : ConnectSettleMs);
        } else {
            sleepMs(ConnectSettleMs);
        }
        return 0;
    case FSM::PS:
        advance(FSM::PS, FSM::SAFE_OP);
        notify(FSM::PS);
        return 0;
    case FSM::SAFE_OP:
        if (isPaused()) {
            notify(FSM::SAFE_OP, {{QStringLiteral("isPaused"), true}});
        } else {
            advance(FSM::SAFE_OP, FSM::SO);
            notify(FSM::SAFE_OP);
        }
        return 0;
    case FSM::SO:
        // The connection-time reads go first: queued before anyone can see OP, nothing
        // queued in answer to OP can run ahead of them.
        if (!m_startupQueued) {
            m_startupQueued = true;
            m_controller->queueStartupReads();
        }
        advance(FSM::SO, FSM::OP);
        notify(FSM::SO);
        return 0;
    case FSM::OP:
        notify(FSM::OP);
        runCommands();
        return 0;
    case FSM::ERR_QUIT:
        setState(FSM::PRE_QUIT);
        notify(FSM::ERR_QUIT);
        if (!m_options.client)
            sleepMs(ErrorSettleMs);
        return 0;
    case FSM::PRE_QUIT:
        if (iface && iface->stateInterface() == ICommunication::ConnectedState)
            iface->disconnectInterface();
        setState(FSM::QUIT);
        notify(FSM::PRE_QUIT);
        return 0;
    case FSM::QUIT:
        break;
    }
    m_controller->stop();
    notify(FSM::QUIT);
    return -1;
}

void MachineWork::connectStep()
{
    CommunicationInterface *iface = m_controller->commInterface();
    int kind = 0;
    QVariant param;
    if (!iface || !m_controller->connection(&kind, &param)) {
        setState(FSM::ERR_QUIT);
        return;
    }
    const auto type = ICommunication::CommunicationType(kind);

    // Reuse the transport when it is of the requested kind, so a reconnect keeps it.
    ICommunication *transport = iface->communication();
    if (!transport || transport->communicationType() != type) {
        std::unique_ptr<ICommunication> made = TransportFactory::create(type);
        if (!made) {
            setState(FSM::ERR_QUIT);
            return;
        }
        iface->setCommunication(transport = made.release());
    }
    TransportFactory::configure(transport, param);
    m_lineLock = lineLock(TransportFactory::lineOf(transport));
    m_applied.responseTimeoutMs = -2;
    applyOptions(transport);

    if (iface->connectInterface())
        advance(FSM::PRE_OP, FSM::PS);
    else
        setState(FSM::ERR_QUIT);
}

void MachineWork::runCommands()
{
    if (m_controller->isQueueEmpty())
        return;
    while (state() == FSM::OP) {
        {
            std::unique_ptr<QMutexLocker<QMutex>> lock;
            if (m_lineLock)
                lock = std::make_unique<QMutexLocker<QMutex>>(m_lineLock.get());
            std::unique_ptr<CommandBase> command(m_controller->dequeueCommandInfo());
            if (command) {
                execute(command.get());
                m_controller->commandFinished();
            }
        }
        sleepUs(spacingUs());
        if (m_controller->isQueueEmpty())
            break;
    }
}

// The options may change between two requests (a scan shortens the timeout); the
// transport hears of a change before the next one.
void MachineWork::applyOptions(ICommunication *transport)
{
    m_options = m_controller->runOptions();
    if (!transport)
        return;
    if (m_options.responseTimeoutMs != m_applied.responseTimeoutMs)
        transport->setResponseTimeoutOverride(m_options.responseTimeoutMs);
    if (m_options.keepOpenAfterSilence != m_applied.keepOpenAfterSilence
        || m_applied.responseTimeoutMs == -2)
        transport->setKeepOpenAfterSilence(m_options.keepOpenAfterSilence);
    m_applied = m_options;
}

// A transport closes itself after a failed request. A run that outlives failures opens
// it again for the next request; when that fails, the request fails without having been
// sent.
bool MachineWork::reopenForClient(CommunicationInterface *iface, CommandBase *command)
{
    // A link closed by a failure that the run outlived is opened again even when the run
    // no longer outlives failures (a search on the line has ended meanwhile).
    const bool outlives = m_options.client || m_options.outlivesFailures;
    if (!(outlives || m_closedByTolerated) || !iface || !iface->communication()
        || iface->stateInterface() == ICommunication::ConnectedState)
        return true;
    if (iface->connectInterface()) {
        m_closedByTolerated = false;
        return true;
    }
    command->failure = iface->communication()->failureCause();
    command->failure.deviceId = -1;
    command->failure.function = FailureCause::NoFunction;
    return false;
}

void MachineWork::execute(CommandBase *command)
{
    CommunicationInterface *iface = m_controller->commInterface();
    if (iface)
        applyOptions(iface->communication());
    bool ok = false;
    if (!reopenForClient(iface, command)) {
        iface = nullptr;
    } else if (iface) {
        switch (command->type) {
        case CommandBase::Read: {
            auto *c = static_cast<CommandRead *>(command);
            ok = iface->readInterface(c->id, c->addr, c->num, c->repeatOnce,
                                      &command->words);
            break;
        }
        case CommandBase::Write: {
            const auto *c = static_cast<CommandWrite *>(command);
            sendOnce(iface, c->once);
            ok = iface->writeInterface(c->id, c->addr, c->value);
            break;
        }
        case CommandBase::WriteMultiple: {
            const auto *c = static_cast<CommandWriteMultiple *>(command);
            sendOnce(iface, c->once);
            const QVector<unsigned short> words = toWords(c->values);
            ok = iface->writeInterface(c->id, c->addr, int(words.size()), words.constData());
            break;
        }
        case CommandBase::WriteAndRead: {
            const auto *c = static_cast<CommandWriteAndRead *>(command);
            sendOnce(iface, c->once);
            const QVector<unsigned short> words = toWords(c->values);
            ok = iface->writeAndReadInterface(c->id, c->addr, int(words.size()),
                                              words.constData(), c->readAddr, c->readNum);
            break;
        }
        default:
            break;
        }
    }
    if (!ok && iface && iface->communication())
        command->failure = iface->communication()->failureCause();
    if (!ok && (m_options.client || m_options.outlivesFailures))
        m_closedByTolerated = true;
    if (!ok && m_options.outlivesFailures && command->type == CommandBase::Read
        && command->failure.kind == FailureCause::Timeout) {
        const auto *read = static_cast<const CommandRead *>(command);
        if (read->repeatOnce)
            m_controller->dropStartupReads(read->id);
    }
    else if (!ok && command->failure.kind == FailureCause::NoCause && !iface
             && command->failure.error == ICommunication::NoError)
        command->failure.error = ICommunication::ConnectionError;
    if (command->callback) {
        ThreadHandoff::publish();
        command->callback(ok, command);
        ThreadHandoff::publish();
    }
}
