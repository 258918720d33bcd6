#include "threadregisteraccess.h"

#include "comm/communicationinterface.h"
#include "comm/fsm.h"
#include "comm/machinethread.h"
#include "comm/modbuslimits.h"
#include "tarvikdatamodel.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

// What the machine thread's callbacks share with the access object. It outlives the
// object while a queued command still holds a callback; the object pointer is cleared
// when the object goes, so nothing is posted to it afterwards.
struct ThreadRegisterAccess::Shared
{
    QMutex mutex;
    ThreadRegisterAccess *owner = nullptr;
    // The last failure the connection reported, in the machine thread, just before
    // the failed command's own callback runs.
    FailureCause lastFailure;
};

struct ThreadRegisterAccess::Request
{
    int parts = 0;
    int answered = 0;
    QVector<quint16> words;
    QList<int> offsets; // where each part's words go
    ReadDone readDone;
    WriteDone writeDone;
};

namespace {

bool validId(int id)
{
    return (id >= 0 && id <= 247) || id == 255;
}

} // namespace

ThreadRegisterAccess::ThreadRegisterAccess(MachineThread *thread, QObject *parent)
    : QObject(parent), m_thread(thread), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    if (!thread)
        return;
    // A thread that stops drops its queue without calling back.
    connect(thread, &QThread::finished, this, &ThreadRegisterAccess::onThreadFinished,
            Qt::QueuedConnection);
    if (CommunicationInterface *iface = thread->commInterface()) {
        std::shared_ptr<Shared> shared = m_shared;
        connect(
            iface, &CommunicationInterface::failureOccurred, this,
            [shared](const FailureCause &cause) {
                QMutexLocker lock(&shared->mutex);
                shared->lastFailure = cause;
            },
            Qt::DirectConnection);
    }
}

ThreadRegisterAccess::~ThreadRegisterAccess()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->owner = nullptr;
}

bool ThreadRegisterAccess::isReady() const
{
    return m_thread && !m_thread->isStopped() && m_thread->mapperState() == FSM::OP;
}

FailureCause ThreadRegisterAccess::refused(int id, int function, int addr)
{
    FailureCause cause;
    cause.kind = FailureCause::BadArgument;
    cause.error = function == FailureCause::ReadHolding ? ICommunication::ReadError
                                                        : ICommunication::WriteError;
    cause.deviceId = id;
    cause.function = function;
    cause.address = addr;
    return cause;
}

void ThreadRegisterAccess::readRegisters(int id, int addr, int count, ReadDone done)
{
    // The words come from the register image, which holds only its own range.
    if (!validId(id) || count < 1 || addr < 0
        || addr + count > TarvikDataModel::RegisterCount) {
        done(false, {}, refused(id, FailureCause::ReadHolding, addr));
        return;
    }
    QList<Part> parts;
    for (int done = 0; done < count; done += ModbusLimits::MaxReadCount)
        parts << Part{addr + done, std::min(int(ModbusLimits::MaxReadCount), count - done), {}};
    send(id, FailureCause::ReadHolding, parts, std::move(done), {});
}

void ThreadRegisterAccess::writeRegisters(int id, int addr, const QVector<quint16> &words,
                                          WriteDone done)
{
    if (words.size() == 1 && validId(id) && addr >= 0 && addr <= 0xFFFF) {
        send(id, FailureCause::WriteSingle, {Part{addr, 1, words}}, {}, std::move(done));
        return;
    }
    writeRegistersMultiple(id, addr, words, std::move(done));
}

void ThreadRegisterAccess::writeRegistersMultiple(int id, int addr,
                                                  const QVector<quint16> &words,
                                                  WriteDone done)
{
    const int count = int(words.size());
    if (!validId(id) || count < 1 || addr < 0 || addr + count > 0x10000) {
        done(false, refused(id, FailureCause::WriteMultiple, addr));
        return;
    }
    QList<Part> parts;
    for (int at = 0; at < count; at += ModbusLimits::MaxWriteCount) {
        const int n = std::min(int(ModbusLimits::MaxWriteCount), count - at);
        parts << Part{addr + at, n, words.mid(at, n)};
    }
    send(id, FailureCause::WriteMultiple, parts, {}, std::move(done));
}

void ThreadRegisterAccess::send(int id, int function, const QList<Part> &parts,
                                ReadDone readDone, WriteDone writeDone)
{
    if (!isReady()) {
        // Nothing reaches the wire: the cause names no request.
        FailureCause cause;
        cause.error = ICommunication::ConnectionError;
        if (readDone)
            readDone(false, {}, cause);
        else
            writeDone(false, cause);
        return;
    }
    auto request = std::make_shared<Request>();
    request->parts = int(parts.size());
    request->readDone = std::move(readDone);
    request->writeDone = std::move(writeDone);
    int offset = 0;
    for (const Part &p : parts) {
        request->offsets << offset;
        offset += p.count;
    }
    if (function == FailureCause::ReadHolding)
        request->words.resize(offset);
    const quint64 serial = ++m_serial;
    m_pending.insert(serial, request);

    MachineThread *thread = m_thread.data();
    for (int i = 0; i < parts.size(); ++i) {
        const Part &p = parts.at(i);
        std::shared_ptr<Shared> shared = m_shared;
        // Runs in the machine thread right after the command.
        auto callback = [shared, thread, serial, i, id, function, p](bool ok, CommandBase *) {
            QVector<quint16> words;
            FailureCause cause;
            CommunicationInterface *iface = thread->commInterface();
            if (ok && function == FailureCause::ReadHolding) {
                const auto *image =
                    iface ? dynamic_cast<const TarvikDataModel *>(iface->dataModel()) : nullptr;
                if (image) {
                    for (unsigned short w : image->registers(p.addr, p.count))
                        words << quint16(w);
                } else {
                    ok = false;
                }
            }
            QMutexLocker lock(&shared->mutex);
            if (!ok) {
                const FailureCause &last = shared->lastFailure;
                if (last.deviceId == id && last.address == p.addr && last.function == function)
                    cause = last;
                else if (iface && iface->communication())
                    cause = iface->communication()->failureCause(); // refused unsent
                shared->lastFailure = FailureCause();
            }
            ThreadRegisterAccess *owner = shared->owner;
            if (!owner)
                return;
            // Posted under the lock: the owner cannot go before the call is queued, and
            // a queued call to a deleted object is dropped.
            QMetaObject::invokeMethod(
                owner, [owner, serial, i, ok, words, cause] {
                    owner->onPart(serial, i, ok, words, cause);
                },
                Qt::QueuedConnection);
        };
        if (function == FailureCause::ReadHolding) {
            thread->enqueueCommandInfoRead(id, p.addr, p.count, std::move(callback));
        } else if (function == FailureCause::WriteSingle) {
            thread->enqueueCommandInfoWrite(id, p.addr, int(p.words.first()),
                                            std::move(callback));
        } else {
            QList<int> values;
            for (quint16 w : p.words)
                values << int(w);
            thread->enqueueCommandInfoWriteMultiple(id, p.addr, values, std::move(callback));
        }
    }
}

void ThreadRegisterAccess::onPart(quint64 serial, int part, bool ok,
                                  const QVector<quint16> &words, const FailureCause &cause)
{
    const std::shared_ptr<Request> request = m_pending.value(serial);
    if (!request)
        return;
    if (!ok) {
        // The first failed part answers the request; the connection ends after it.
        m_pending.remove(serial);
        if (request->readDone)
            request->readDone(false, {}, cause);
        else
            request->writeDone(false, cause);
        return;
    }
    if (request->readDone)
        std::copy(words.begin(), words.end(), request->words.begin() + request->offsets.at(part));
    if (++request->answered < request->parts)
        return;
    m_pending.remove(serial);
    if (request->readDone)
        request->readDone(true, request->words, FailureCause());
    else
        request->writeDone(true, FailureCause());
}

void ThreadRegisterAccess::onThreadFinished()
{
    // Whatever is still waiting never ran: answered as not sent, in the order sent.
    QList<quint64> serials = m_pending.keys();
    std::sort(serials.begin(), serials.end());
    FailureCause cause;
    cause.error = ICommunication::ConnectionError;
    const QPointer<ThreadRegisterAccess> self(this);
    for (quint64 serial : serials) {
        if (!self)
            return; // an answer ended the work this object served
        const std::shared_ptr<Request> request = m_pending.take(serial);
        if (!request)
            continue;
        if (request->readDone)
            request->readDone(false, {}, cause);
        else
            request->writeDone(false, cause);
    }
}
