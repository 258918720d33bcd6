#pragma once

#include "updatedevicelink.h"

#include "comm/icommunication.h"
#include "comm/rtuconnectparam.h"
#include "model/sessionsettings.h"

#include <QVariant>

#include <memory>

class BlockingSession;
class WriteJournal;

// An UpdateDeviceLink over a device session in client use, with connection settings
// copied from a connection that exists (or given directly), so the update can reconnect
// the same way after the device restarted.
class TransportDeviceLink : public UpdateDeviceLink
{
public:
    TransportDeviceLink(const RTUConnectParam &param, int deviceId);
    // settings as TransportFactory takes them for the kind.
    TransportDeviceLink(ICommunication::CommunicationType type, const QVariant &settings,
                        int deviceId);
    // The link and device of a device session's settings.
    explicit TransportDeviceLink(const SessionSettings &settings);
    ~TransportDeviceLink() override;

    // The settings of a transport as it stands; empty when its kind is unknown.
    static std::unique_ptr<TransportDeviceLink> copyOf(ICommunication *transport,
                                                       int deviceId);

    bool open() override;
    void close() override;
    bool read(int addr, int count, QVector<quint16> *words) override;
    bool write(int addr, const QVector<quint16> &words, bool multiple = false) override;
    QString failure() const override { return m_failure; }
    FailureCause failureCause() const override { return m_cause; }
    int deviceId() const override { return m_id; }
    QString serialPort() const override;
    // The write history: the journal (not owned) its writes are recorded into and a
    // reason that refuses every write before the wire (empty: writes allowed). They
    // hold from the next open() on, and at once when open.
    void setJournal(WriteJournal *journal);
    void refuseWrites(const QString &reason);
    // Who is signed in, for the records of the link's writes (empty: nobody).
    void setRole(const QString &role);
    void setWritePath(const QString &path) override;
    QString writePath() const override { return m_path; }
    qint32 serialBaudRate() const override;

private:
    bool fail(const QString &what);

    ICommunication::CommunicationType m_type;
    QVariant m_settings;
    int m_id;
    std::unique_ptr<BlockingSession> m_session;
    QString m_failure;
    FailureCause m_cause;
    WriteJournal *m_journal = nullptr;
    QString m_role;
    QString m_refused;
    QString m_path;
};
