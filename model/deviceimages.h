#pragma once

#include "model/tarvikdatamodel.h"

#include <QHash>
#include <QMutex>

#include <memory>

// The register images of every device a session addresses, one per device id, so that
// the answer of one gripper on a line never lands in another's image. The image of the
// primary id (the first id of the session) is this object itself; the others are made
// when their first words arrive or are asked for. The machine thread stores; pages read
// in the GUI thread.
class DeviceImages : public TarvikDataModel
{
public:
    DeviceImages() = default;

    void setPrimaryId(int id);
    int primaryId() const;
    void setDeviceRegisters(int id, int addr, int num, const unsigned short *values) override;
    // The image of that device; it stays valid as long as this object.
    const TarvikDataModel &image(int id) const;

private:
    TarvikDataModel *imageFor(int id) const;

    mutable QMutex m_lock;
    int m_primary = 1;
    mutable QHash<int, std::shared_ptr<TarvikDataModel>> m_others;
};
