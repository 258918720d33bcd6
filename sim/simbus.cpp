/*
 * Routes decoded Modbus requests, time steps and direct register access to the devices of one bus.
 * The public operations that touch registers or motion hold one mutex from start to end, so a
 * simulation step cannot fall in the middle of a request. A request is matched to a device by its
 * unit id, its write part is applied, and the words to be returned are then gathered for the reply
 * PDU.
 */
#include "simbus.h"

#include "modbuspdu.h"

#include <QMutexLocker>

SimBus::SimBus(const QList<int> &ids, const std::vector<QVector<quint16>> &profiles)
{
    // The shorter list decides how many devices exist: three ids with two profiles give two
    // devices.
    for (size_t i = 0; i < profiles.size() && i < size_t(ids.size()); ++i)
        m_devices.push_back(std::make_unique<SimDevice>(ids.at(qsizetype(i)), profiles[i]));
}

// Takes no lock, because execute() and registers() call it while holding the mutex and a plain
// QMutex cannot be locked twice by one thread.
SimDevice *SimBus::device(int id) const
{
    for (const auto &d : m_devices)
        if (d->id() == id)
            return d.get();
    return nullptr;
}

QList<int> SimBus::ids() const
{
    QList<int> list;
    for (const auto &d : m_devices)
        list << d->id();
    return list;
}

QByteArray SimBus::execute(const ModbusRequest &request)
{
    QMutexLocker lock(&m_mutex);
    if (request.unitId == 0) {
        // Broadcast: every device takes a valid write; nobody answers.
        if (request.exception == 0 && (request.function == ModbusRequest::WriteSingleRegister
                                       || request.function
                                              == ModbusRequest::WriteMultipleRegisters))
            for (auto &d : m_devices)
                d->write(request.address, request.values);
        return QByteArray();
    }
    SimDevice *d = device(request.unitId);
    if (!d)
        return QByteArray();
    if (request.exception)
        return ModbusPdu::exceptionReply(request.function, request.exception);
    // The write goes first, so a request that also reads returns the registers as the write left
    // them. A refused write ends here without reading.
    if (request.writes()) {
        const int code = d->write(request.address, request.values);
        if (code)
            return ModbusPdu::exceptionReply(request.function, code);
    }
    QVector<quint16> read;
    if (request.function == ModbusRequest::ReadHoldingRegisters)
        read = d->read(request.address, request.count);
    else if (request.function == ModbusRequest::ReadWriteMultipleRegisters)
        read = d->read(request.readAddress, request.readCount);
    return ModbusPdu::replyFor(request, read);
}

void SimBus::step(int ms)
{
    QMutexLocker lock(&m_mutex);
    for (auto &d : m_devices)
        d->step(ms);
}

QVector<quint16> SimBus::registers(int id, int addr, int count) const
{
    QMutexLocker lock(&m_mutex);
    const SimDevice *d = device(id);
    return d ? d->read(addr, count) : QVector<quint16>();
}

void SimBus::poke(int id, int addr, const QVector<quint16> &values)
{
    QMutexLocker lock(&m_mutex);
    for (auto &d : m_devices)
        if (id == 0 || d->id() == id)
            d->poke(addr, values);
}

void SimBus::restoreProfile(int id)
{
    QMutexLocker lock(&m_mutex);
    for (auto &d : m_devices)
        if (id == 0 || d->id() == id)
            d->restoreProfile();
}

void SimBus::setObjectPosition(std::optional<int> userPosition)
{
    QMutexLocker lock(&m_mutex);
    for (auto &d : m_devices)
        d->setObjectPosition(userPosition);
}
