#pragma once

#include "corvane_global.h"
#include "failurecause.h"
#include "icommunication.h"
#include "linestatistics.h"
#include "trafficrecord.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class IDataModel;
class MachineThread;

// What a machine thread talks to a bus through: it owns the transport and the
// register image, stores what was read into the image before announcing it, and
// turns every failure into a state signal followed by an error signal.
class CORVANE_EXPORT CommunicationInterface : public QObject
{
    Q_OBJECT

public:
    explicit CommunicationInterface(MachineThread *thread);
    CommunicationInterface(ICommunication *communication, MachineThread *thread);
    ~CommunicationInterface() override;

    ICommunication *communication() const { return m_communication; }
    void setCommunication(ICommunication *communication);
    void releaseCommunication();

    IDataModel *dataModel() const { return m_dataModel; }
    void setDataModel(IDataModel *dataModel);

    MachineThread *machineThread() const { return m_thread; }

    bool connectInterface();
    void disconnectInterface();
    // With repeatOnce, a read whose answer was silence or damage is sent once more after
    // the link was opened again (which waits for a quiet line) before it counts as failed,
    // unless the link repeats requests itself (retries).
    bool readInterface(int id, int addr, int num, bool repeatOnce = false,
                       QVector<quint16> *words = nullptr);
    bool writeInterface(int id, int addr, int value);
    bool writeInterface(int id, int addr, int num, const unsigned short *values);
    bool writeAndReadInterface(int id, int addr, int num, const unsigned short *values,
                               int readAddr, int readNum);

    // While on, every request is also reported by trafficRecorded(). Off by default;
    // may be switched from any thread.
    void setTrafficEnabled(bool on) { m_traffic.store(on, std::memory_order_relaxed); }
    bool trafficEnabled() const { return m_traffic.load(std::memory_order_relaxed); }

    // How the requests of this connection fared, over every transport it has had;
    // reset only when asked. Safe to read from any thread.
    LineStatistics *lineStatistics() const { return m_statistics.get(); }
    // Counts the outcomes there instead (shared with other links); before a run.
    void setLineStatistics(std::shared_ptr<LineStatistics> statistics);
    // Failures and notices also go to the log (the window's); a client that reports
    // them in its own words turns that off. Before a run.
    void setLogFailures(bool on) { m_logFailures = on; }

    ICommunication::State stateInterface() const;
    ICommunication::Error errorInterface() const;

    static QString errorString(ICommunication::Error error);
    static QString errorString(int error) { return errorString(ICommunication::Error(error)); }
    // The text of one ICommunication::Notice, such as the one about the adapter's echo.
    static QString noticeString(ICommunication::Notice notice);

signals:
    void readResult(int id, int addr, int num);
    void writeResult(int id, int addr, int num);
    void stateChanged(ICommunication::State state);
    void errorOccurred(ICommunication::Error error);
    // Why the connect or request failed; emitted just before errorOccurred.
    void failureOccurred(FailureCause cause);
    // Something the transport found that the user should know once (not a failure).
    void noticeOccurred(QString text);
    // One request and its outcome; only while traffic reporting is on.
    void trafficRecorded(TrafficRecord record);

private:
    bool reportFailure();
    void announceError();
    // Emits one of the signals above so that a race detector sees the hand-over to
    // the receivers in other threads.
    template <typename... Params, typename... Args>
    void announce(void (CommunicationInterface::*signal)(Params...), Args... args);

    void reportNotices();
    void reportTraffic(TrafficRecord &record, qint64 startNs, bool ok, const unsigned short *read);

    ICommunication *m_communication = nullptr;
    std::shared_ptr<LineStatistics> m_statistics = std::make_shared<LineStatistics>();
    bool m_logFailures = true;
    std::atomic<bool> m_traffic{false};
    IDataModel *m_dataModel = nullptr;
    MachineThread *m_thread = nullptr;
};
