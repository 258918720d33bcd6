#include "historyschema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// An arbitrary number that the program's migrations lock on PostgreSQL.
constexpr qint64 MigrationLock = 0x54617276694B4831LL;

QStringList stepStatements(int toVersion, HistorySchema::Dialect dialect)
{
    const bool pg = dialect == HistorySchema::Dialect::PostgreSQL;
    // Times are ISO-8601 UTC text in SQLite (they sort as text) and timestamptz on the
    // plant's server, where people query them with SQL of their own.
    const QString time = pg ? QStringLiteral("timestamptz") : QStringLiteral("text");
    switch (toVersion) {
    case 1:
        return {
            QStringLiteral(
                "CREATE TABLE IF NOT EXISTS write_records ("
                " uuid text PRIMARY KEY, time_utc %1 NOT NULL,"
                " program text, program_version text, host text, os_user text, role text,"
                " write_path text, line text, device_id integer,"
                " product_id text, model text, firmware text,"
                " register_name text, address integer,"
                " value_before text, value_written text NOT NULL, value_read_back text,"
                " outcome text NOT NULL, detail text, serial text)")
                .arg(time),
            QStringLiteral("CREATE INDEX IF NOT EXISTS write_records_device_register"
                           " ON write_records (product_id, register_name, time_utc)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS write_records_device_address"
                           " ON write_records (product_id, address, time_utc)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS write_records_time"
                           " ON write_records (time_utc)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS write_records_user"
                           " ON write_records (os_user, time_utc)"),
            QStringLiteral(
                "CREATE TABLE IF NOT EXISTS device_snapshots ("
                " uuid text PRIMARY KEY, product_id text NOT NULL, time_utc %1 NOT NULL,"
                " line text, device_id integer, firmware text, host text,"
                " words text NOT NULL, digest text NOT NULL)")
                .arg(time),
            QStringLiteral("CREATE INDEX IF NOT EXISTS device_snapshots_product"
                           " ON device_snapshots (product_id, time_utc)"),
            // What still has to reach the plant's server; used in the local database.
            QStringLiteral("CREATE TABLE IF NOT EXISTS forward_queue ("
                           " uuid text PRIMARY KEY, kind text NOT NULL)"),
        };
    default:
        return {};
    }
}

} // namespace

bool HistorySchema::run(QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

int HistorySchema::version(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT max(version) FROM history_schema")))
        return db.tables().contains(QStringLiteral("history_schema")) ? -1 : 0;
    return q.next() ? q.value(0).toInt() : 0;
}

bool HistorySchema::ensure(QSqlDatabase &db, Dialect dialect, QString *error)
{
    const bool pg = dialect == Dialect::PostgreSQL;
    if (!run(db,
             QStringLiteral("CREATE TABLE IF NOT EXISTS history_schema"
                            " (version integer NOT NULL)"),
             error)) {
        // Two programs creating the table at the same moment on PostgreSQL: the one
        // that lost sees it once the other committed.
        if (!(pg && db.tables().contains(QStringLiteral("history_schema"))))
            return false;
    }
    for (int next = 1; next <= CurrentVersion; ++next) {
        if (!run(db, pg ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), error))
            return false;
        bool ok =
            !pg ||
            run(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(MigrationLock), error);
        // Under the lock, the version as it is now: another program may have migrated.
        int at = 0;
        if (ok) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("SELECT coalesce(max(version), 0) FROM history_schema"));
            if (ok && q.next())
                at = q.value(0).toInt();
            else if (error)
                *error = q.lastError().text();
        }
        if (ok && at < next) {
            for (const QString &sql : stepStatements(next, dialect)) {
                if (!(ok = run(db, sql, error)))
                    break;
            }
            if (ok) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("INSERT INTO history_schema (version) VALUES (?)"));
                q.addBindValue(next);
                ok = q.exec();
                if (!ok && error)
                    *error = q.lastError().text();
            }
        }
        if (!ok) {
            run(db, QStringLiteral("ROLLBACK"), nullptr);
            return false;
        }
        if (!run(db, QStringLiteral("COMMIT"), error))
            return false;
    }
    return true;
}
