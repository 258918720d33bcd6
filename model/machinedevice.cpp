#include "machinedevice.h"

MachineDevice *MachineDevice::instance()
{
    static MachineDevice *device = new MachineDevice;
    return device;
}

QList<int> MachineDevice::addressedIds() const
{
    QList<int> ids;
    for (int i = 0; i < deviceNum; ++i) {
        const int id = deviceId + i;
        if (id >= 0)
            ids.append(id);
    }
    return ids;
}
