#pragma once

#include "historydatabaseurl.h"
#include "historyfilter.h"
#include "model/writejournal.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <mutex>

class QThread;
class QTimer;

// The write history of this station, and of the plant when a PostgreSQL server is set.
//
// Every record and snapshot is committed first where it can be: on the plant's server
// when one is set and answers, and always in a local SQLite file (WAL; one transaction
// per record, so a record that record() reported committed survives the program being
// killed). What could not reach the server waits in the local file's forward queue and
// is sent once the server answers again, at the next record or every retry interval;
// each record's id makes a second arrival a no-op (ON CONFLICT DO NOTHING), so nothing
// arrives twice even when the program stops between the two commits.
//
// Values reach SQL only as bound parameters. The server's password is never part of a
// message: errors name the redacted URL.
//
// Thread-safe: batch workers record from several threads; each thread gets connections
// of its own and the store serialises its work.
class HistoryStore : public QObject, public WriteJournal
{
    Q_OBJECT

public:
    // Where the records come from that a query returned.
    enum class Source { Local, Plant };

    struct QueryResult
    {
        QList<WriteRecord> records;
        Source source = Source::Local;
        bool ok = false;
        QString error;
    };

    // database/history.db in the program's data location (shell/datalocation.h).
    static QString defaultLocalPath();

    // localPath: the SQLite file (created with its folder); remote: a database URL as
    // HistoryDatabaseUrl reads it (a PostgreSQL URL, or empty for none). A SQLite URL
    // in `remote` replaces localPath instead.
    explicit HistoryStore(const QString &localPath = defaultLocalPath(),
                          const QString &remote = QString(), QObject *parent = nullptr);
    ~HistoryStore() override;

    // Opens the local file and makes sure of its tables, then (with tryServer) tries
    // the server once and sends what waits. False (with lastError()) when the local
    // file cannot be used; an unreachable server is not a failure: records wait for it.
    // A window passes false and calls forwardInBackground(), so that a server whose
    // host is away (a connect that takes its whole timeout) never holds it up.
    bool open(bool tryServer = true);
    bool isOpen() const;

    QString localPath() const { return m_localPath; }
    bool remoteConfigured() const;
    // The server's URL without its password; empty when none is set.
    QString remoteDisplay() const;
    // Whether the last attempt to reach the server succeeded.
    bool remoteReachable() const;
    // How long after a failure the server is left alone before the next attempt.
    void setRetryInterval(int ms);

    // Commits the record here and, while the server answers, on the server; a server
    // that is away is not tried again here (forwardPending() does), so a record never
    // waits for a connect timeout.
    bool record(const WriteRecord &record) override;
    SnapshotResult snapshot(const DeviceSnapshot &snapshot) override;

    // Records and snapshots waiting for the server; 0 when none is set.
    int pendingCount();
    // Sends what waits, now (if the server answers; an absent server is tried again
    // only once per retry interval); the number sent, -1 on failure.
    int forwardPending();
    // The same on a thread of its own, unless one is already running. The store's
    // timer does this every retry interval while records wait (in a thread with an
    // event loop).
    void forwardInBackground();

    // Newest first. From the plant's server (with what waits here merged in) when one
    // is set and answers, from the local file otherwise.
    QueryResult query(const HistoryFilter &filter);
    // A device's snapshots, newest first, from the same place as query().
    QList<DeviceSnapshot> snapshots(const QString &productId, int limit = 100);

    QString lastError() const;

signals:
    // The number waiting for the server changed (queued to the store's thread).
    void pendingChanged(int count);
    void remoteReachableChanged(bool reachable);

private:
    struct Connection
    {
        QString name;
        QThread *thread = nullptr;
    };

    QSqlDatabase localDb();
    QSqlDatabase remoteDb(bool *fresh, bool open = true);
    QSqlDatabase connectionFor(QHash<QThread *, Connection> &map, const QString &kind,
                               bool *created);
    bool tryRemote(bool reconnect);
    bool retryDue() const;
    void markRemoteDown(const QString &why);
    void dropRemoteConnections();
    bool insertRecord(QSqlDatabase &db, const WriteRecord &r, bool pg);
    bool insertSnapshot(QSqlDatabase &db, const DeviceSnapshot &s, bool pg);
    int forwardLocked();
    int pendingLocked();
    void notifyPending(int count);
    void setError(const QString &text);
    void removeOrphans();
    QueryResult queryOne(QSqlDatabase &db, bool pg, const HistoryFilter &filter, bool pendingOnly);
    QString lastDigest(QSqlDatabase &db, const QString &productId, QDateTime *when);
    QList<DeviceSnapshot> snapshotsFrom(QSqlDatabase &db, const QString &productId, int limit);

    const QString m_tag; // unique per store, in connection names
    QString m_localPath;
    HistoryDatabaseUrl m_remote;
    mutable std::recursive_mutex m_mutex;
    QHash<QThread *, Connection> m_local;
    QHash<QThread *, Connection> m_remoteConnections;
    bool m_open = false;
    bool m_remoteUp = false;
    bool m_remoteTried = false;
    bool m_remoteSchemaReady = false;
    QElapsedTimer m_sinceFailure;
    int m_retryMs = 10000;
    int m_lastPending = -1;
    QString m_error;
    QTimer *m_retryTimer = nullptr;
    QThread *m_forwarder = nullptr; // forwardInBackground()'s thread while it runs
    QStringList m_orphans;          // connections of threads that ended, to remove
    bool m_closing = false;
};
