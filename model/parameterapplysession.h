#pragma once

#include "comm/failurecause.h"
#include "parameterdifference.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

class RegisterAccess;

// Writes entries to devices over a RegisterAccess, one entry at a time: a write-multiple
// of the entry's words, then a read of the same registers, and the entry counts as
// verified only when the device gives back every word that was written. The next entry
// is sent only after the previous one was read back, so cancel() leaves the device
// untouched after the entry in flight.
//
// The answers may come later (the window's connection, from its event loop) or before
// the request returns (a blocking link): the session runs the same either way, and an
// entry's request is never made from inside the previous entry's answer, so hundreds
// of entries over a blocking link do not nest.
class ParameterApplySession : public QObject
{
    Q_OBJECT

public:
    enum RowState { Pending, Writing, Verified, Mismatch, Failed, NotSent, Unconfirmed };
    Q_ENUM(RowState)

    struct Row
    {
        ParameterDifference entry;
        int deviceId = 0;
        RowState state = Pending;
        // The device acknowledged the write (whatever the read-back said afterwards).
        bool written = false;
        QVector<quint16> readBack;
        // The cause of the row's failed request, as the connection reported it.
        FailureCause failure;
        QString cause; // why it failed, did not verify or was not sent
    };

    ParameterApplySession(RegisterAccess *access, int deviceId,
                          const QList<ParameterDifference> &entries, QObject *parent = nullptr);
    // Every entry to each of the devices in turn before the next entry.
    ParameterApplySession(RegisterAccess *access, const QList<int> &deviceIds,
                          const QList<ParameterDifference> &entries, QObject *parent = nullptr);
    ~ParameterApplySession() override;

    // On (the default), a refused write ends the session, so what reached the device is
    // a known run of the entries; off, the following entries are still tried (the
    // update's restore writes back all it can). After a failure the session also ends
    // when the connection is no longer ready.
    void setStopAtFailedWrite(bool stop) { m_stopAtFailedWrite = stop; }

    // Sends the first entry; false (and every row NotSent) when the connection is not
    // ready. Over a blocking link the whole session has run, finished() included, when
    // this returns.
    bool start();
    // No entry is sent after the one in flight.
    void cancel();

    bool isRunning() const { return m_running; }
    const QList<Row> &rows() const { return m_rows; }
    int count(RowState state) const;
    static QString stateText(RowState state);

signals:
    void rowChanged(int row);
    void finished();

private:
    enum Phase { Idle, WriteSent, WriteAnswered, ReadSent, ReadAnswered };

    void advance();
    void step();
    void sendNext();
    void afterWrite();
    void afterRead();
    void answered(quint64 token, Phase from, bool ok, const QVector<quint16> &words,
                  const FailureCause &cause);
    void setRow(int row, RowState state, const QString &cause);
    // Whether the session goes on after a failed request.
    bool goesOnAfterFailure(bool writeFailed) const;
    void finish();

    RegisterAccess *m_access;
    QList<Row> m_rows;
    int m_current = -1;
    Phase m_phase = Idle;
    quint64 m_token = 0;
    // The answer to the request in flight, kept until the session steps on.
    bool m_answerOk = false;
    QVector<quint16> m_answerWords;
    FailureCause m_answerCause;
    // advance() is running; an answer that comes meanwhile only asks it to go on.
    bool m_advancing = false;
    bool m_again = false;
    bool m_stopAtFailedWrite = true;
    // Why rows still pending when the session ends were not sent.
    QString m_notSentCause;
    bool m_running = false;
    bool m_cancelled = false;
};
