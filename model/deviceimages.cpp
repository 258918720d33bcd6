#include "deviceimages.h"

#include <QMutexLocker>

void DeviceImages::setPrimaryId(int id)
{
    QMutexLocker lock(&m_lock);
    m_primary = id;
}

int DeviceImages::primaryId() const
{
    QMutexLocker lock(&m_lock);
    return m_primary;
}

TarvikDataModel *DeviceImages::imageFor(int id) const
{
    QMutexLocker lock(&m_lock);
    if (id == m_primary)
        return const_cast<DeviceImages *>(this);
    std::shared_ptr<TarvikDataModel> &image = m_others[id];
    if (!image)
        image = std::make_shared<TarvikDataModel>();
    return image.get();
}

void DeviceImages::setDeviceRegisters(int id, int addr, int num, const unsigned short *values)
{
    TarvikDataModel *image = imageFor(id);
    if (image == this)
        TarvikDataModel::setRegisters(addr, num, values);
    else
        image->setRegisters(addr, num, values);
}

const TarvikDataModel &DeviceImages::image(int id) const
{
    return *imageFor(id);
}
