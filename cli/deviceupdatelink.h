#pragma once

#include "devicelink.h"
#include "transfer/updatedevicelink.h"

// The update flow's Modbus side over tarvikctl's own link, keeping the exit code that
// the last failure calls for.
class DeviceUpdateLink : public UpdateDeviceLink
{
public:
    explicit DeviceUpdateLink(const LinkSettings &settings) : m_link(settings) {}

    bool open() override { return m_link.open(); }
    void close() override { m_link.close(); }
    bool read(int addr, int count, QVector<quint16> *words) override
    {
        return m_link.read(addr, count, words);
    }
    bool write(int addr, const QVector<quint16> &words, bool multiple = false) override
    {
        return m_link.write(addr, words, multiple);
    }
    QString failure() const override { return m_link.failure(); }
    FailureCause failureCause() const override { return m_link.failureCause(); }
    int deviceId() const override { return m_link.deviceId(); }
    QString serialPort() const override
    {
        return m_link.settings().kind == LinkSettings::Rtu ? m_link.settings().device
                                                          : QString();
    }
    qint32 serialBaudRate() const override
    {
        return m_link.settings().kind == LinkSettings::Rtu ? m_link.settings().baudRate : 0;
    }

    void setWritePath(const QString &path) override { m_link.setWritePath(path); }
    QString writePath() const override { return m_link.writePath(); }

    ExitCode failureCode() const { return m_link.failureCode(); }

private:
    DeviceLink m_link;
};
