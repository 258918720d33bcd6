#pragma once

#include "devicelink.h"
#include "model/finderlink.h"

// tarvikctl's DeviceLink as the device finder's link. The line stays open across the
// silent ids of a search.
class FinderDeviceLink : public FinderLink
{
public:
    explicit FinderDeviceLink(DeviceLink *link) : m_link(link)
    {
        m_link->setKeepOpenAfterSilence(true);
    }

    bool open() override { return m_link->open(); }
    void setDeviceId(int id) override { m_link->setDeviceId(id); }
    void setTimeoutMs(int ms) override { m_link->setTimeoutMs(ms); }
    bool read(int addr, int count, QVector<quint16> *words) override
    {
        return m_link->read(addr, count, words);
    }
    QString failure() const override { return m_link->failure(); }
    FailureCause failureCause() const override { return m_link->failureCause(); }

private:
    DeviceLink *m_link;
};
