#pragma once

#include "comm/failurecause.h"
#include "registeraccess.h"

// RegisterAccess over a blocking link to one device (tarvikctl's DeviceLink, the
// update's UpdateDeviceLink): every request is answered before the call returns. The
// link reopens itself after a failure, so it stays ready. A request for another device
// than the link's is refused without being sent.
//
// Link needs read(addr, count, QVector<quint16> *), write(addr, words, bool multiple)
// and failureCause() for the last failed operation.
template <class Link>
class LinkRegisterAccess : public RegisterAccess
{
public:
    LinkRegisterAccess(Link *link, int deviceId) : m_link(link), m_id(deviceId) {}

    bool isReady() const override { return m_link != nullptr; }

    void readRegisters(int id, int addr, int count, ReadDone done) override
    {
        FailureCause cause;
        if (!mine(id, FailureCause::ReadHolding, addr, &cause)) {
            done(false, {}, cause);
            return;
        }
        QVector<quint16> words;
        if (m_link->read(addr, count, &words))
            done(true, words, FailureCause());
        else
            done(false, {}, m_link->failureCause());
    }

    void writeRegisters(int id, int addr, const QVector<quint16> &words,
                        WriteDone done) override
    {
        write(id, addr, words, false, std::move(done));
    }

    void writeRegistersMultiple(int id, int addr, const QVector<quint16> &words,
                                WriteDone done) override
    {
        write(id, addr, words, true, std::move(done));
    }

private:
    void write(int id, int addr, const QVector<quint16> &words, bool multiple, WriteDone done)
    {
        const int function = multiple || words.size() != 1 ? FailureCause::WriteMultiple
                                                           : FailureCause::WriteSingle;
        FailureCause cause;
        if (!mine(id, function, addr, &cause)) {
            done(false, cause);
            return;
        }
        if (m_link->write(addr, words, multiple))
            done(true, FailureCause());
        else
            done(false, m_link->failureCause());
    }

    bool mine(int id, int function, int addr, FailureCause *cause) const
    {
        if (m_link && id == m_id)
            return true;
        if (!m_link) {
            cause->error = ICommunication::ConnectionError;
            return false;
        }
        cause->kind = FailureCause::BadArgument;
        cause->deviceId = id;
        cause->function = function;
        cause->address = addr;
        return false;
    }

    Link *m_link;
    int m_id;
};
