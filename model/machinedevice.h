#pragma once

#include <QList>
#include <QObject>

// Which devices page operations address: deviceNum consecutive ids from deviceId,
// so one click can set the same parameter on several devices of one bus.
class MachineDevice : public QObject
{
    Q_OBJECT

public:
    enum DeviceType {
        KVA = 0,
        KVB = 1,
    };
    Q_ENUM(DeviceType)

    static MachineDevice *instance();

    DeviceType deviceType = KVA;
    int deviceId = 1;
    int deviceNum = 1;

    // The ids deviceId .. deviceId + deviceNum - 1, without negative ones.
    QList<int> addressedIds() const;

private:
    MachineDevice() = default;
};
