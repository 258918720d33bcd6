#pragma once

#include "configimportplan.h"
#include "parameterapplysession.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class RegisterAccess;

// Runs one import over a RegisterAccess: entry by entry in plan order, each to every
// addressed device id in turn, as an apply with read-back (ParameterApplySession): a
// write-multiple of the entry's words, then a read of them, the next entry only after.
// The progress signals follow the entries as they complete.
//
// The session ends (finished()) when the last entry was read back, when a write failed
// or when the connection ended. stop() ends it from outside (Cancel): nothing is sent
// after the entry in flight, and nothing that arrives afterwards is reported.
class ConfigImportSession : public QObject
{
    Q_OBJECT

public:
    ConfigImportSession(RegisterAccess *access, const ConfigImportPlan &plan,
                        const QList<int> &deviceIds, QObject *parent = nullptr);
    ~ConfigImportSession() override;

    // Starts the writes; returns how many entry writes (entries times device ids) the
    // import makes, 0 when nothing was sent because the connection is not ready.
    int start();
    // Ignores every later answer; nothing is sent after the entry in flight.
    void stop();

    bool isRunning() const;
    // Every entry was written and read back with the file's words.
    bool isComplete() const;
    // A write or read-back failed, or the connection ended before the import did.
    bool hasFailed() const;
    // Register values the devices acknowledged so far.
    int written() const;
    // Entry writes (one per entry and device id) the devices acknowledged so far.
    int writtenEntries() const;
    // Entry writes not made because the import stopped (after a failure or Cancel).
    int unfinished() const;
    // The entry key of the write that failed, empty when the connection ended without
    // a request of the import failing.
    QString failure() const;
    // Why it failed, as the connection reported it for that very request.
    QString failureReason() const;
    // Entry keys whose words the device did not keep (read back differently).
    QStringList differing() const;
    const ParameterApplySession &apply() const { return m_apply; }

signals:
    void updateRegionProgress(int value);
    void updateRegisterProgress(int value);
    void updateRegionTotal(int value);
    void updateRegisterTotal(int value);
    void updateRegionText(QString text);
    void updateRegisterText(QString text);
    void finished();

private:
    static QList<ParameterDifference> entriesOf(const ConfigImportPlan &plan);
    void onRowChanged(int row);
    void onApplyFinished();
    const ParameterApplySession::Row *failedRow() const;

    ConfigImportPlan m_plan;
    int m_ids;
    ParameterApplySession m_apply;
    bool m_started = false;
    bool m_ended = false; // finished() was emitted or stop() called
    bool m_stopped = false;
};
