#pragma once

#include "comm/failurecause.h"
#include "model/writerecord.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

class RegisterSet;
class TarvikDataModel;
class WriteJournal;

// What the device session knows of its writes for the history: one record per register
// written, with the value before as read in this connection, the value sent, the value
// read back and the outcome. A write is noted when it is sent, acknowledged when its
// answer comes, and committed once its read-back is known: at once for a command
// register (nothing reads a command back) and for a failure, with the next read of the
// device that covers it otherwise (the page's write-and-read, an apply's read-back), or
// as "written" when no read came in time or the run ended.
class WriteRecorder
{
public:
    // What the session tells about a device: its image and what of it was read.
    using DeviceView = std::function<void(int id, const TarvikDataModel **image,
                                          const RegisterSet **known)>;

    void setJournal(WriteJournal *journal) { m_journal = journal; }
    WriteJournal *journal() const { return m_journal; }
    bool isRecording() const { return m_journal != nullptr; }
    void setDeviceView(DeviceView view) { m_view = std::move(view); }
    // How the writes from now on came about ("page", "apply", "import", "cli write"...),
    // the signed-in role (empty for none) and the line (port or host:port).
    void setPath(const QString &path) { m_path = path; }
    const QString &path() const { return m_path; }
    void setRole(const QString &role) { m_role = role; }
    void setLine(const QString &line) { m_line = line; }

    // A write is on its way; returns its key for acknowledge().
    quint64 sent(int id, int addr, const QVector<quint16> &words, bool command);
    void acknowledge(quint64 key, bool ok, const FailureCause &cause);
    // Registers of the device were read: writes waiting for their read-back are done.
    void read(int id, int addr, int num);
    // A write that never reached the wire, and why.
    void refused(int id, int addr, const QVector<quint16> &words, const QString &reason);
    // Commits what waits longer than maxAgeMs (0: everything); an unanswered write counts
    // as failed with that reason.
    void flush(int maxAgeMs, const QString &unanswered);
    bool hasPending() const { return !m_pending.isEmpty(); }

    // Ages, for the session's timer.
    static constexpr int ReadBackWaitMs = 2000;

private:
    struct Pending
    {
        quint64 key = 0;
        WriteRecord record;
        bool acknowledged = false;
        bool command = false;
        QElapsedTimer age;
    };
    // One record per named register the words cover (a word of no named register is a
    // record of its own).
    QList<WriteRecord> split(int id, int addr, const QVector<quint16> &words) const;
    void fillDevice(WriteRecord &record) const;
    void commit(WriteRecord record);

    WriteJournal *m_journal = nullptr;
    DeviceView m_view;
    QString m_path = QStringLiteral("page");
    QString m_role;
    QString m_line;
    QList<Pending> m_pending;
    quint64 m_nextKey = 0;
};
