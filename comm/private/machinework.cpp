#include "machinework.h"

#include "commandread.h"
#include "commandwrite.h"
#include "commandwriteandread.h"
#include "commandwritemultiple.h"
#include "comm/communicationinterface.h"
#include "comm/ithreadcontroller.h"
#include "comm/threadhandoff.h"
#include "comm/transportfactory.h"

#include <QMutexLocker>
#include <QVector>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Notifications of all machine threads are serialised, and at most one bus request
// runs at any time in the whole process.
QMutex &notificationLock()
{
    static QMutex lock;
    return lock;
}

QMutex &executionLock()
{
    static QMutex lock;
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
        if (ICommunication *link = iface ? iface->communication() : nullptr) {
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
            QMutexLocker lock(&executionLock());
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

void MachineWork::execute(CommandBase *command)
{
    CommunicationInterface *iface = m_controller->commInterface();
    bool ok = false;
    if (iface) {
        switch (command->type) {
        case CommandBase::Read: {
            const auto *c = static_cast<CommandRead *>(command);
            ok = iface->readInterface(c->id, c->addr, c->num, c->repeatOnce);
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
    if (command->callback) {
        ThreadHandoff::publish();
        command->callback(ok, command);
        ThreadHandoff::publish();
    }
}
