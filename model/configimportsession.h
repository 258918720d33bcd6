#pragma once

#include "comm/failurecause.h"
#include "configimportplan.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class MachineThread;

// Runs the writes of one import on a machine thread: one write-multiple per planned
// entry and addressed device id, in plan order. The completion callbacks run in the
// machine thread; they only record the outcome and hand it to this object's thread by
// a queued call, where the progress signals and finished() are emitted.
//
// The session ends (finished()) when the last write completed, when a write failed or
// when the thread stopped before all writes ran. stop() ends it from outside (Cancel);
// callbacks that arrive afterwards change nothing.
class ConfigImportSession : public QObject
{
    Q_OBJECT

public:
    ConfigImportSession(MachineThread *thread, const ConfigImportPlan &plan,
                        const QList<int> &deviceIds, QObject *parent = nullptr);
    ~ConfigImportSession() override;

    // Enqueues every write; returns how many were enqueued. Nothing is enqueued unless
    // the thread is in OP.
    int start();
    // Ignores every later callback. Writes still queued are left to the caller.
    void stop();

    bool isRunning() const;
    // Every enqueued write completed successfully.
    bool isComplete() const;
    bool hasFailed() const;
    // Register values written successfully so far.
    int written() const;
    // Entry writes (one per entry and device id) that succeeded so far.
    int writtenEntries() const;
    // Enqueued writes whose outcome never arrived (dropped after a failure or Cancel).
    int unfinished() const;
    // The entry key of the write that failed, or a note that the connection ended.
    QString failure() const;
    // Why that write failed, as the connection reported it for that very request; empty
    // when the connection ended without a write failing, or gave no reason.
    QString failureReason() const;

signals:
    void updateRegionProgress(int value);
    void updateRegisterProgress(int value);
    void updateRegionTotal(int value);
    void updateRegisterTotal(int value);
    void updateRegionText(QString text);
    void updateRegisterText(QString text);
    void finished();

private:
    struct Shared;

    void onWriteDone(const ConfigWrite &write, bool ok, bool last);
    void onThreadFinished();
    void onFailure(const FailureCause &cause);

    QPointer<MachineThread> m_thread;
    ConfigImportPlan m_plan;
    QList<int> m_ids;
    std::shared_ptr<Shared> m_shared;
    bool m_ended = false; // finished() was emitted or stop() called; GUI thread only
    // Failures the connection reported while the session ran; GUI thread only.
    QList<FailureCause> m_failures;
};
