#pragma once

#include "comm/failurecause.h"
#include "parameterdifference.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class MachineThread;

// Writes chosen entries of a comparison to one device, one entry at a time: a
// write-multiple of the entry's words, then a read of the same registers, and the
// entry counts as verified only when the device gives back what was written. The
// next entry is queued only after the previous one has been read back, so cancel()
// leaves the device untouched after the entry in flight.
class ParameterApplySession : public QObject
{
    Q_OBJECT

public:
    enum RowState { Pending, Writing, Verified, Mismatch, Failed, NotSent };
    Q_ENUM(RowState)

    struct Row
    {
        ParameterDifference entry;
        RowState state = Pending;
        QVector<quint16> readBack;
        QString cause; // why it failed or did not verify
    };

    ParameterApplySession(MachineThread *thread, int deviceId,
                          const QList<ParameterDifference> &entries, QObject *parent = nullptr);
    ~ParameterApplySession() override;

    // Queues the first entry; false (and every row NotSent) when the thread is not in OP.
    bool start();
    // No entry is queued after the one in flight.
    void cancel();

    bool isRunning() const { return m_running; }
    const QList<Row> &rows() const { return m_rows; }
    int count(RowState state) const;
    static QString stateText(RowState state);

signals:
    void rowChanged(int row);
    void finished();

private:
    struct Shared;

    void next();
    void onWriteDone(int row, bool ok);
    void onReadDone(int row, bool ok);
    void onFailure(const FailureCause &cause);
    void onThreadFinished();
    void fail(int row, const QString &cause);
    // The failure's text when it belongs to this row's own requests; empty otherwise.
    QString ownCause(int row) const;
    void finish();

    QPointer<MachineThread> m_thread;
    int m_deviceId;
    QList<Row> m_rows;
    std::shared_ptr<Shared> m_shared;
    int m_current = -1;
    // The current entry's write was answered (well or not): it reached the device.
    bool m_writeAnswered = false;
    // Why rows still pending when the session ends were not sent.
    QString m_notSentCause;
    bool m_running = false;
    bool m_cancelled = false;
    FailureCause m_lastFailure;
};
