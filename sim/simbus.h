#pragma once

#include "modbusrequest.h"
#include "simdevice.h"

#include <QByteArray>
#include <QMutex>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

// The devices on one simulated bus, each with its own registers, answering the
// consecutive ids first..last. Thread-safe: the server thread executes requests and
// steps time while tests and tools look at or set registers.
class SimBus
{
public:
    // profiles: one 3072-word image per id, in id order.
    SimBus(int firstId, const std::vector<QVector<quint16>> &profiles);

    int firstId() const { return m_firstId; }
    int lastId() const { return m_firstId + int(m_devices.size()) - 1; }
    bool serves(int id) const { return id >= firstId() && id <= lastId(); }

    // Executes a decoded request. Returns the reply PDU, or an empty array when no
    // reply is due (a broadcast to id 0, or an id that is not on this bus).
    QByteArray execute(const ModbusRequest &request);

    void step(int ms);

    // id 0 means every device for the setters.
    QVector<quint16> registers(int id, int addr, int count) const;
    void poke(int id, int addr, const QVector<quint16> &values);
    void setObjectPosition(std::optional<int> userPosition);

private:
    SimDevice *device(int id) const;

    mutable QMutex m_mutex;
    int m_firstId;
    std::vector<std::unique_ptr<SimDevice>> m_devices;
};
