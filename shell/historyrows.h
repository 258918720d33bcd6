#pragma once

#include "historyfilter.h"
#include "model/devicesnapshot.h"
#include "model/writerecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

// The history's rows and the values bound into its statements, the same for the local
// SQLite file and the plant's PostgreSQL server (which keeps times as timestamptz).
namespace HistoryRows {

// The columns of write_records in the order recordFrom() reads them.
QString recordColumns(const QString &prefix = QString());

void bindRecord(QSqlQuery &q, const WriteRecord &r, bool pg);
void bindSnapshot(QSqlQuery &q, const DeviceSnapshot &s, const QString &host, bool pg);
QVariant timeValue(const QDateTime &t, bool pg);
QDateTime timeFrom(const QVariant &v);

// A row selected with recordColumns(), and one of uuid, product_id, time_utc, line,
// device_id, firmware, words.
WriteRecord recordFrom(const QSqlQuery &q);
DeviceSnapshot snapshotFrom(const QSqlQuery &q);

// The SELECT for a filter, values bound; pendingOnly keeps to the forward queue.
bool prepareQuery(QSqlQuery &q, const HistoryFilter &filter, bool pg, bool pendingOnly);

// Up to `limit` of what waits in the local forward queue, oldest first.
bool queued(QSqlDatabase &db, int limit, QList<WriteRecord> *records,
            QList<DeviceSnapshot> *snapshots);
// Takes the ids off the queue, in one transaction.
bool dequeue(QSqlDatabase &db, const QStringList &ids);

// Both lists as one, newest first, each id once, at most `limit` (none when <= 0).
QList<WriteRecord> merged(const QList<WriteRecord> &a, const QList<WriteRecord> &b, int limit);

} // namespace HistoryRows
