#include "historystore.h"

#include "datalocation.h"
#include "historyrows.h"
#include "historyschema.h"
#include "model/stationinfo.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUuid>

namespace {

QAtomicInteger<quint64> s_nextTag = 0;

constexpr int ForwardBatch = 200;

} // namespace

QString HistoryStore::defaultLocalPath()
{
    return DataLocation::current().filePath(QStringLiteral("database/history.db"));
}

HistoryStore::HistoryStore(const QString &localPath, const QString &remote, QObject *parent)
    : QObject(parent), m_tag(QString::number(s_nextTag.fetchAndAddRelaxed(1)) + QLatin1Char('-') +
                             QUuid::createUuid().toString(QUuid::Id128).left(8)),
      m_localPath(localPath), m_remote(HistoryDatabaseUrl::parse(remote))
{
    if (m_remote.kind() == HistoryDatabaseUrl::Kind::SQLite) {
        m_localPath = m_remote.sqlitePath();
        m_remote = HistoryDatabaseUrl();
    } else if (!remote.trimmed().isEmpty() && !m_remote.isValid()) {
        // A URL that cannot be used is said once; the station's own file still records.
        m_error = QStringLiteral("History database setting ignored: %1").arg(m_remote.error());
        qWarning("%s", qPrintable(m_error));
    }
    if (remoteConfigured()) {
        // Forwards what waits, without a record to bring it along, while an event loop
        // runs in the store's thread.
        m_retryTimer = new QTimer(this);
        m_retryTimer->setInterval(m_retryMs);
        connect(m_retryTimer, &QTimer::timeout, this, [this] {
            if (pendingCount() > 0)
                forwardInBackground();
        });
        m_retryTimer->start();
    }
}

HistoryStore::~HistoryStore()
{
    if (m_forwarder) {
        m_forwarder->wait();
        delete m_forwarder; // its connections go with it
        m_forwarder = nullptr;
    }
    QStringList names;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_closing = true;
        for (const auto *map : {&m_local, &m_remoteConnections}) {
            for (const Connection &c : *map)
                names << c.name;
        }
        m_local.clear();
        m_remoteConnections.clear();
        names += m_orphans;
        m_orphans.clear();
    }
    // Removing a connection may end the last object of a finished worker thread and so
    // that thread's object, whose handler below then finds nothing left to do.
    for (const QString &name : std::as_const(names))
        QSqlDatabase::removeDatabase(name);
}

void HistoryStore::removeOrphans()
{
    QStringList names;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        names.swap(m_orphans);
    }
    for (const QString &name : std::as_const(names))
        QSqlDatabase::removeDatabase(name);
}

bool HistoryStore::remoteConfigured() const
{
    return m_remote.kind() == HistoryDatabaseUrl::Kind::PostgreSQL;
}

QString HistoryStore::remoteDisplay() const
{
    return remoteConfigured() ? m_remote.redacted() : QString();
}

bool HistoryStore::remoteReachable() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_remoteUp;
}

void HistoryStore::setRetryInterval(int ms)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_retryMs = qMax(0, ms);
    if (m_retryTimer)
        m_retryTimer->setInterval(qMax(50, m_retryMs));
}

bool HistoryStore::isOpen() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_open;
}

QString HistoryStore::lastError() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_error;
}

void HistoryStore::setError(const QString &text)
{
    // Nothing the driver says may carry the password on: scrubbed in case it did.
    QString t = text;
    if (!m_remote.password().isEmpty())
        t.replace(m_remote.password(), QStringLiteral("***"));
    m_error = t;
}

QSqlDatabase HistoryStore::connectionFor(QHash<QThread *, Connection> &map, const QString &kind,
                                         bool *created)
{
    QThread *thread = QThread::currentThread();
    *created = false;
    const auto it = map.constFind(thread);
    if (it != map.cend())
        return QSqlDatabase::database(it->name, false);
    static QAtomicInteger<quint64> serial = 0;
    Connection c;
    c.name = QStringLiteral("tarvik-history-%1-%2-%3")
                 .arg(m_tag, kind)
                 .arg(serial.fetchAndAddRelaxed(1));
    c.thread = thread;
    map.insert(thread, c);
    *created = true;
    // A worker thread's connections go with it; the store may live longer.
    if (thread != this->thread()) {
        connect(
            thread, &QObject::destroyed, this,
            [this, thread] {
                // Runs wherever the thread's object goes, possibly inside the SQL
                // module's own removal of a connection: the connections are removed
                // later, from the store's thread or when the store goes.
                std::lock_guard<std::recursive_mutex> lock(m_mutex);
                if (m_closing)
                    return;
                for (auto *m : {&m_local, &m_remoteConnections}) {
                    const Connection gone = m->take(thread);
                    if (!gone.name.isEmpty())
                        m_orphans << gone.name;
                }
                QMetaObject::invokeMethod(this, &HistoryStore::removeOrphans,
                                          Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }
    return QSqlDatabase::addDatabase(kind == QLatin1String("local") ? QStringLiteral("QSQLITE")
                                                                    : QStringLiteral("QPSQL"),
                                     c.name);
}

QSqlDatabase HistoryStore::localDb()
{
    bool created = false;
    QSqlDatabase db = connectionFor(m_local, QStringLiteral("local"), &created);
    if (created) {
        db.setDatabaseName(m_localPath);
        // Other programs (a second window, tarvikctl) may write the same file.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!db.isOpen()) {
        if (!db.open()) {
            setError(QStringLiteral("Cannot open the history file %1: %2")
                         .arg(m_localPath, db.lastError().text()));
            return db;
        }
        // WAL: a commit is one append to the log, readers do not block the writer, and
        // a committed transaction survives the process being killed. FULL also syncs
        // the log at each commit, so a record survives a power cut too; one sync per
        // write a person or a batch makes (a fraction of a millisecond on a local SSD).
        HistorySchema::run(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        HistorySchema::run(db, QStringLiteral("PRAGMA synchronous=FULL"));
    }
    return db;
}

QSqlDatabase HistoryStore::remoteDb(bool *fresh, bool open)
{
    bool created = false;
    QSqlDatabase db = connectionFor(m_remoteConnections, QStringLiteral("remote"), &created);
    if (created) {
        db.setHostName(m_remote.hostName());
        db.setPort(m_remote.port());
        db.setDatabaseName(m_remote.databaseName());
        if (!m_remote.userName().isEmpty())
            db.setUserName(m_remote.userName());
        // Without one, the driver finds the password in ~/.pgpass, PGPASSFILE or
        // PGPASSWORD.
        if (!m_remote.password().isEmpty())
            db.setPassword(m_remote.password());
        db.setConnectOptions(m_remote.connectOptions());
    }
    *fresh = false;
    if (open && !db.isOpen()) {
        *fresh = true;
        db.open();
    }
    return db;
}

bool HistoryStore::open(bool tryServer)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const QString folder = QFileInfo(m_localPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        setError(QStringLiteral("Cannot create the folder %1").arg(folder));
        return m_open = false;
    }
    QSqlDatabase db = localDb();
    QString error;
    if (!db.isOpen())
        return m_open = false;
    if (!HistorySchema::ensure(db, HistorySchema::Dialect::SQLite, &error)) {
        setError(QStringLiteral("Cannot prepare the history file %1: %2").arg(m_localPath, error));
        return m_open = false;
    }
    m_open = true;
    if (remoteConfigured()) {
        if (tryServer && tryRemote(true))
            forwardLocked();
        notifyPending(pendingLocked());
    }
    return true;
}

bool HistoryStore::retryDue() const
{
    return !m_remoteTried || !m_sinceFailure.isValid() || m_sinceFailure.elapsed() >= m_retryMs;
}

bool HistoryStore::tryRemote(bool reconnect)
{
    if (!remoteConfigured())
        return false;
    // Writes never wait for a server that is away: only forwarding, opening and
    // queries try to reach it again, at most once per retry interval.
    if (!m_remoteUp && (!reconnect || !retryDue()))
        return false;
    m_remoteTried = true;
    bool fresh = false;
    QSqlDatabase db = remoteDb(&fresh);
    if (!db.isOpen()) {
        markRemoteDown(db.lastError().text());
        return false;
    }
    // The server's notices ("already exists, skipping") are no news for the log.
    if (fresh)
        HistorySchema::run(db, QStringLiteral("SET client_min_messages = warning"));
    if (!m_remoteSchemaReady) {
        QString error;
        if (!HistorySchema::ensure(db, HistorySchema::Dialect::PostgreSQL, &error)) {
            markRemoteDown(error);
            return false;
        }
        m_remoteSchemaReady = true;
    }
    if (!m_remoteUp) {
        m_remoteUp = true;
        qInfo("History database %s reachable", qPrintable(m_remote.redacted()));
        emit remoteReachableChanged(true);
    }
    return true;
}

void HistoryStore::markRemoteDown(const QString &why)
{
    const bool wasUp = m_remoteUp || m_sinceFailure.isValid() == false;
    m_remoteUp = false;
    m_remoteSchemaReady = false;
    m_sinceFailure.restart();
    setError(QStringLiteral("History database %1 unreachable: %2")
                 .arg(m_remote.redacted(), why.trimmed()));
    // Said once per outage, not at every retry.
    if (wasUp) {
        qWarning("%s", qPrintable(m_error));
        emit remoteReachableChanged(false);
    }
    dropRemoteConnections();
}

void HistoryStore::dropRemoteConnections()
{
    // Only this thread's connection may be touched here; other threads find theirs
    // broken at their next statement and come through here themselves.
    const auto it = m_remoteConnections.constFind(QThread::currentThread());
    if (it != m_remoteConnections.cend()) {
        QSqlDatabase db = QSqlDatabase::database(it->name, false);
        db.close();
    }
}

bool HistoryStore::insertRecord(QSqlDatabase &db, const WriteRecord &r, bool pg)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO write_records (uuid, time_utc, program, program_version, host, os_user,"
        " role, write_path, line, device_id, product_id, model, firmware, register_name,"
        " address, value_before, value_written, value_read_back, outcome, detail, serial)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (uuid) DO NOTHING"));
    HistoryRows::bindRecord(q, r, pg);
    if (q.exec())
        return true;
    setError(q.lastError().text());
    return false;
}

bool HistoryStore::insertSnapshot(QSqlDatabase &db, const DeviceSnapshot &s, bool pg)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO device_snapshots (uuid, product_id, time_utc, line, device_id, firmware,"
        " host, words, digest) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (uuid) DO NOTHING"));
    HistoryRows::bindSnapshot(q, s, StationInfo::current().host, pg);
    if (q.exec())
        return true;
    setError(q.lastError().text());
    return false;
}

bool HistoryStore::record(const WriteRecord &in)
{
    WriteRecord r = in;
    if (r.id.isNull())
        r.id = QUuid::createUuid();
    if (!r.timeUtc.isValid())
        r.timeUtc = QDateTime::currentDateTimeUtc();

    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    bool sent = false;
    if (tryRemote(false)) {
        // What waits goes first, so the server gets records in their order.
        if (m_lastPending != 0)
            forwardLocked();
        if (m_remoteUp) {
            bool fresh = false;
            QSqlDatabase remote = remoteDb(&fresh);
            sent = insertRecord(remote, r, true);
            if (!sent)
                markRemoteDown(m_error);
        }
    }
    QSqlDatabase db = localDb();
    const bool queue = remoteConfigured() && !sent;
    bool ok = db.isOpen() && HistorySchema::run(db, QStringLiteral("BEGIN IMMEDIATE"));
    ok = ok && insertRecord(db, r, false);
    if (ok && queue) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO forward_queue (uuid, kind) VALUES (?, 'record')"
                                 " ON CONFLICT (uuid) DO NOTHING"));
        q.addBindValue(r.id.toString(QUuid::WithoutBraces));
        ok = q.exec();
        if (!ok)
            setError(q.lastError().text());
    }
    QString error;
    ok = ok && HistorySchema::run(db, QStringLiteral("COMMIT"), &error);
    if (!ok) {
        HistorySchema::run(db, QStringLiteral("ROLLBACK"));
        if (!error.isEmpty())
            setError(error);
        qWarning("History: a write record could not be stored locally: %s", qPrintable(m_error));
    } else if (queue) {
        notifyPending(m_lastPending < 0 ? pendingLocked() : m_lastPending + 1);
    }
    return ok || sent;
}

WriteJournal::SnapshotResult HistoryStore::snapshot(const DeviceSnapshot &in)
{
    if (in.productId.isEmpty())
        return SnapshotResult::Failed;
    DeviceSnapshot s = in;
    if (s.id.isNull())
        s.id = QUuid::createUuid();
    if (!s.timeUtc.isValid())
        s.timeUtc = QDateTime::currentDateTimeUtc();
    const QString digest = QString::fromLatin1(s.contentDigest());

    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    QSqlDatabase db = localDb();
    QDateTime localTime;
    QString last = lastDigest(db, s.productId, &localTime);
    const bool up = tryRemote(false);
    bool fresh = false;
    QSqlDatabase remote;
    if (up) {
        remote = remoteDb(&fresh);
        // The plant's server knows what other stations saw since.
        QDateTime remoteTime;
        const QString plant = lastDigest(remote, s.productId, &remoteTime);
        if (!plant.isEmpty() && (last.isEmpty() || remoteTime > localTime))
            last = plant;
    }
    if (last == digest)
        return SnapshotResult::Unchanged;
    bool sent = false;
    if (m_remoteUp) {
        sent = insertSnapshot(remote, s, true);
        if (!sent)
            markRemoteDown(m_error);
    }
    const bool queue = remoteConfigured() && !sent;
    bool ok = db.isOpen() && HistorySchema::run(db, QStringLiteral("BEGIN IMMEDIATE"));
    ok = ok && insertSnapshot(db, s, false);
    if (ok && queue) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO forward_queue (uuid, kind) VALUES (?, 'snapshot')"
                                 " ON CONFLICT (uuid) DO NOTHING"));
        q.addBindValue(s.id.toString(QUuid::WithoutBraces));
        ok = q.exec();
    }
    ok = ok && HistorySchema::run(db, QStringLiteral("COMMIT"));
    if (!ok) {
        HistorySchema::run(db, QStringLiteral("ROLLBACK"));
        return sent ? SnapshotResult::Stored : SnapshotResult::Failed;
    }
    if (queue)
        notifyPending(pendingLocked());
    return SnapshotResult::Stored;
}

QString HistoryStore::lastDigest(QSqlDatabase &db, const QString &productId, QDateTime *when)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT digest, time_utc FROM device_snapshots"
                             " WHERE product_id = ? ORDER BY time_utc DESC LIMIT 1"));
    q.addBindValue(productId);
    if (!q.exec()) {
        if (db.driverName() == QLatin1String("QPSQL"))
            markRemoteDown(q.lastError().text());
        return {};
    }
    if (!q.next())
        return {};
    *when = HistoryRows::timeFrom(q.value(1));
    return q.value(0).toString();
}

int HistoryStore::pendingCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!remoteConfigured())
        return 0;
    const int n = pendingLocked();
    notifyPending(n);
    return n;
}

int HistoryStore::pendingLocked()
{
    if (!remoteConfigured())
        return 0;
    QSqlDatabase db = localDb();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM forward_queue")) || !q.next())
        return qMax(0, m_lastPending);
    return q.value(0).toInt();
}

void HistoryStore::notifyPending(int count)
{
    if (count == m_lastPending)
        return;
    m_lastPending = count;
    emit pendingChanged(count);
}

int HistoryStore::forwardPending()
{
    if (!remoteConfigured())
        return 0;
    QSqlDatabase db;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_remoteUp && !retryDue())
            return -1;
        bool fresh = false;
        db = remoteDb(&fresh, false);
    }
    // Connecting may take the connect timeout when the server's host is away: done
    // without the lock, so records of other threads go on meanwhile. The connection
    // is this thread's own.
    const bool opened = db.isOpen() || db.open();
    const QString why = opened ? QString() : db.lastError().text();
    db = QSqlDatabase();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!opened) {
        m_remoteTried = true;
        markRemoteDown(why);
        return -1;
    }
    if (!tryRemote(true))
        return -1;
    return forwardLocked();
}

void HistoryStore::forwardInBackground()
{
    if (!remoteConfigured() || m_forwarder)
        return;
    m_forwarder = QThread::create([this] { forwardPending(); });
    connect(m_forwarder, &QThread::finished, this, [this] {
        m_forwarder->deleteLater();
        m_forwarder = nullptr;
    });
    m_forwarder->start();
}

int HistoryStore::forwardLocked()
{
    if (!m_remoteUp)
        return -1;
    QSqlDatabase db = localDb();
    bool fresh = false;
    QSqlDatabase remote = remoteDb(&fresh);
    int total = 0;
    // Bounded: a queue that keeps growing from other programs is left for next time.
    for (int round = 0; round < 10000; ++round) {
        QList<WriteRecord> records;
        QList<DeviceSnapshot> snaps;
        if (!HistoryRows::queued(db, ForwardBatch, &records, &snaps)) {
            setError(QStringLiteral("Cannot read the forward queue"));
            break;
        }
        if (records.isEmpty() && snaps.isEmpty())
            break;
        bool ok = HistorySchema::run(remote, QStringLiteral("BEGIN"));
        for (int i = 0; ok && i < records.size(); ++i)
            ok = insertRecord(remote, records.at(i), true);
        for (int i = 0; ok && i < snaps.size(); ++i)
            ok = insertSnapshot(remote, snaps.at(i), true);
        QString error = m_error;
        ok = ok && HistorySchema::run(remote, QStringLiteral("COMMIT"), &error);
        if (!ok) {
            HistorySchema::run(remote, QStringLiteral("ROLLBACK"));
            markRemoteDown(error);
            notifyPending(pendingLocked());
            return total > 0 ? total : -1;
        }
        // Committed on the server; if the program stops before the queue forgets them,
        // the next forwarding sends them again and the server keeps its first copy.
        QStringList ids;
        for (const WriteRecord &r : records)
            ids << r.id.toString(QUuid::WithoutBraces);
        for (const DeviceSnapshot &s : snaps)
            ids << s.id.toString(QUuid::WithoutBraces);
        if (!HistoryRows::dequeue(db, ids)) {
            setError(QStringLiteral("Cannot update the forward queue"));
            break;
        }
        total += int(ids.size());
    }
    notifyPending(pendingLocked());
    return total;
}

HistoryStore::QueryResult HistoryStore::query(const HistoryFilter &filter)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    QSqlDatabase db = localDb();
    if (tryRemote(true)) {
        bool fresh = false;
        QSqlDatabase remote = remoteDb(&fresh);
        QueryResult plant = queryOne(remote, true, filter, false);
        if (plant.ok) {
            const QueryResult waiting = queryOne(db, false, filter, true);
            plant.records = HistoryRows::merged(plant.records, waiting.records, filter.limit);
            plant.source = Source::Plant;
            return plant;
        }
        markRemoteDown(plant.error);
    }
    return queryOne(db, false, filter, false);
}

HistoryStore::QueryResult HistoryStore::queryOne(QSqlDatabase &db, bool pg,
                                                 const HistoryFilter &filter, bool pendingOnly)
{
    QueryResult result;
    result.source = pg ? Source::Plant : Source::Local;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!HistoryRows::prepareQuery(q, filter, pg, pendingOnly) || !q.exec()) {
        result.error = q.lastError().text();
        return result;
    }
    while (q.next())
        result.records.append(HistoryRows::recordFrom(q));
    result.ok = true;
    return result;
}

QList<DeviceSnapshot> HistoryStore::snapshots(const QString &productId, int limit)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (tryRemote(true)) {
        bool fresh = false;
        QSqlDatabase remote = remoteDb(&fresh);
        QList<DeviceSnapshot> plant = snapshotsFrom(remote, productId, limit);
        if (m_remoteUp)
            return plant;
    }
    QSqlDatabase db = localDb();
    return snapshotsFrom(db, productId, limit);
}

QList<DeviceSnapshot> HistoryStore::snapshotsFrom(QSqlDatabase &db, const QString &productId,
                                                  int limit)
{
    QList<DeviceSnapshot> out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT uuid, product_id, time_utc, line, device_id, firmware,"
                             " words FROM device_snapshots WHERE product_id = ?"
                             " ORDER BY time_utc DESC LIMIT ?"));
    q.addBindValue(productId);
    q.addBindValue(limit > 0 ? limit : 1000000);
    if (!q.exec()) {
        if (db.driverName() == QLatin1String("QPSQL"))
            markRemoteDown(q.lastError().text());
        return out;
    }
    while (q.next())
        out.append(HistoryRows::snapshotFrom(q));
    return out;
}
