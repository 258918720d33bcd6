#pragma once

#include "modbusrequest.h"
#include "simdevice.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

// The devices on one simulated bus, each with its own registers, answering the ids
// it was given. Thread-safe: the server thread executes requests and
// steps time while tests and tools look at or set registers.
class SimBus
{
public:
    // profiles: one 3072-word image per id, in the order of ids.
    SimBus(const QList<int> &ids, const std::vector<QVector<quint16>> &profiles);

    bool serves(int id) const { return device(id) != nullptr; }
    QList<int> ids() const;

    // Executes a decoded request. Returns the reply PDU, or an empty array when no
    // reply is due (a broadcast to id 0, or an id that is not on this bus).
    QByteArray execute(const ModbusRequest &request);

    void step(int ms);

    // id 0 means every device for the setters.
    QVector<quint16> registers(int id, int addr, int count) const;
    void poke(int id, int addr, const QVector<quint16> &values);
    // Back to the profile's words, stored ones included (see SimDevice).
    void restoreProfile(int id);
    void setObjectPosition(std::optional<int> userPosition);

private:
    SimDevice *device(int id) const;

    mutable QMutex m_mutex;
    std::vector<std::unique_ptr<SimDevice>> m_devices;
};
