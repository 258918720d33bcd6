#include "historyrows.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

const char *const RecordColumnNames[] = {
    "uuid",     "time_utc",      "program", "program_version", "host",          "os_user",
    "role",     "write_path",    "line",    "device_id",       "product_id",    "model",
    "firmware", "register_name", "address", "value_before",    "value_written", "value_read_back",
    "outcome",  "detail",        "serial"};

QVariant text(const QString &s)
{
    return s.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

QVariant words(const QVector<quint16> &w, bool nullWhenEmpty)
{
    if (w.isEmpty() && nullWhenEmpty)
        return QVariant(QMetaType::fromType<QString>());
    return WriteRecord::wordsText(w);
}

QVector<quint16> wordsFrom(const QVariant &v)
{
    QVector<quint16> w;
    WriteRecord::wordsFromText(v.toString(), &w);
    return w;
}

// A register filter that is a number names an address.
bool addressOf(const QString &text, int *address)
{
    bool ok = false;
    const QString t = text.trimmed();
    const int a = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toInt(&ok, 16)
                                                                         : t.toInt(&ok, 10);
    if (ok && a >= 0 && a <= 0xFFFF)
        *address = a;
    return ok && a >= 0 && a <= 0xFFFF;
}

} // namespace

namespace HistoryRows {

QString recordColumns(const QString &prefix)
{
    QStringList names;
    for (const char *name : RecordColumnNames)
        names << prefix + QLatin1String(name);
    return names.join(QStringLiteral(", "));
}

QVariant timeValue(const QDateTime &t, bool pg)
{
    const QDateTime utc = t.toUTC();
    if (pg)
        return utc;
    // Fixed width, so that text order is time order.
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QDateTime timeFrom(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().toUTC();
    QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (t.isValid() && t.timeSpec() == Qt::LocalTime)
        t.setTimeSpec(Qt::UTC);
    return t.toUTC();
}

void bindRecord(QSqlQuery &q, const WriteRecord &r, bool pg)
{
    q.addBindValue(r.id.toString(QUuid::WithoutBraces));
    q.addBindValue(timeValue(r.timeUtc, pg));
    q.addBindValue(text(r.program));
    q.addBindValue(text(r.programVersion));
    q.addBindValue(text(r.host));
    q.addBindValue(text(r.osUser));
    q.addBindValue(text(r.role));
    q.addBindValue(text(r.path));
    q.addBindValue(text(r.line));
    q.addBindValue(r.deviceId);
    q.addBindValue(text(r.productId));
    q.addBindValue(text(r.model));
    q.addBindValue(text(r.firmware));
    q.addBindValue(text(r.registerName));
    q.addBindValue(r.address);
    q.addBindValue(words(r.before, true));
    q.addBindValue(words(r.written, false));
    q.addBindValue(words(r.readBack, true));
    q.addBindValue(WriteRecord::outcomeName(r.outcome));
    q.addBindValue(text(r.detail));
    q.addBindValue(text(r.serial));
}

void bindSnapshot(QSqlQuery &q, const DeviceSnapshot &s, const QString &host, bool pg)
{
    q.addBindValue(s.id.toString(QUuid::WithoutBraces));
    q.addBindValue(s.productId);
    q.addBindValue(timeValue(s.timeUtc, pg));
    q.addBindValue(text(s.line));
    q.addBindValue(s.deviceId);
    q.addBindValue(text(s.firmware));
    q.addBindValue(text(host));
    q.addBindValue(s.wordsText());
    q.addBindValue(QString::fromLatin1(s.contentDigest()));
}

WriteRecord recordFrom(const QSqlQuery &q)
{
    WriteRecord r;
    r.id = QUuid::fromString(q.value(0).toString());
    r.timeUtc = timeFrom(q.value(1));
    r.program = q.value(2).toString();
    r.programVersion = q.value(3).toString();
    r.host = q.value(4).toString();
    r.osUser = q.value(5).toString();
    r.role = q.value(6).toString();
    r.path = q.value(7).toString();
    r.line = q.value(8).toString();
    r.deviceId = q.value(9).isNull() ? -1 : q.value(9).toInt();
    r.productId = q.value(10).toString();
    r.model = q.value(11).toString();
    r.firmware = q.value(12).toString();
    r.registerName = q.value(13).toString();
    r.address = q.value(14).isNull() ? -1 : q.value(14).toInt();
    r.before = wordsFrom(q.value(15));
    r.written = wordsFrom(q.value(16));
    r.readBack = wordsFrom(q.value(17));
    if (!WriteRecord::outcomeFromName(q.value(18).toString(), &r.outcome))
        r.outcome = WriteRecord::Outcome::Failed;
    r.detail = q.value(19).toString();
    r.serial = q.value(20).toString();
    return r;
}

DeviceSnapshot snapshotFrom(const QSqlQuery &q)
{
    DeviceSnapshot s;
    s.id = QUuid::fromString(q.value(0).toString());
    s.productId = q.value(1).toString();
    s.timeUtc = timeFrom(q.value(2));
    s.line = q.value(3).toString();
    s.deviceId = q.value(4).isNull() ? -1 : q.value(4).toInt();
    s.firmware = q.value(5).toString();
    DeviceSnapshot::wordsFromText(q.value(6).toString(), &s.words);
    return s;
}

bool prepareQuery(QSqlQuery &q, const HistoryFilter &f, bool pg, bool pendingOnly)
{
    QString sql = QStringLiteral("SELECT ") + recordColumns(QStringLiteral("w.")) +
                  QStringLiteral(" FROM write_records w");
    if (pendingOnly)
        sql += QStringLiteral(" JOIN forward_queue f ON f.uuid = w.uuid");
    QStringList where;
    QVariantList values;
    if (!f.productId.isEmpty()) {
        where << QStringLiteral("w.product_id = ?");
        values << f.productId;
    }
    int address = -1;
    if (!f.registerName.isEmpty()) {
        if (addressOf(f.registerName, &address)) {
            where << QStringLiteral("w.address = ?");
            values << address;
        } else {
            where << QStringLiteral("w.register_name = ?");
            values << f.registerName;
        }
    }
    if (!f.user.isEmpty()) {
        where << QStringLiteral("w.os_user = ?");
        values << f.user;
    }
    if (f.since.isValid()) {
        where << QStringLiteral("w.time_utc >= ?");
        values << timeValue(f.since, pg);
    }
    if (f.until.isValid()) {
        where << QStringLiteral("w.time_utc < ?");
        values << timeValue(f.until, pg);
    }
    if (!f.outcomes.isEmpty()) {
        QStringList marks;
        for (const QString &o : f.outcomes) {
            marks << QStringLiteral("?");
            values << o;
        }
        where << QStringLiteral("w.outcome IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY w.time_utc DESC, w.uuid DESC");
    if (f.limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        values << f.limit;
    }
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return true;
}

bool queued(QSqlDatabase &db, int limit, QList<WriteRecord> *records,
            QList<DeviceSnapshot> *snapshots)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ") + recordColumns(QStringLiteral("w.")) +
              QStringLiteral(" FROM forward_queue f JOIN write_records w ON w.uuid = f.uuid"
                             " WHERE f.kind = 'record' ORDER BY f.rowid LIMIT ?"));
    q.addBindValue(limit);
    if (!q.exec())
        return false;
    while (q.next())
        records->append(recordFrom(q));
    QSqlQuery s(db);
    s.setForwardOnly(true);
    s.prepare(QStringLiteral("SELECT d.uuid, d.product_id, d.time_utc, d.line, d.device_id,"
                             " d.firmware, d.words FROM forward_queue f"
                             " JOIN device_snapshots d ON d.uuid = f.uuid"
                             " WHERE f.kind = 'snapshot' ORDER BY f.rowid LIMIT ?"));
    s.addBindValue(limit);
    if (!s.exec())
        return false;
    while (s.next())
        snapshots->append(snapshotFrom(s));
    // A queue entry whose row is gone (a file edited by hand) would wait for ever.
    QSqlQuery orphans(db);
    orphans.exec(QStringLiteral(
        "DELETE FROM forward_queue WHERE uuid NOT IN (SELECT uuid FROM write_records)"
        " AND uuid NOT IN (SELECT uuid FROM device_snapshots)"));
    return true;
}

bool dequeue(QSqlDatabase &db, const QStringList &ids)
{
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM forward_queue WHERE uuid = ?"));
    bool ok = true;
    for (const QString &id : ids) {
        q.addBindValue(id);
        if (!(ok = q.exec()))
            break;
    }
    QSqlQuery end(db);
    if (ok)
        ok = end.exec(QStringLiteral("COMMIT"));
    if (!ok)
        end.exec(QStringLiteral("ROLLBACK"));
    return ok;
}

QList<WriteRecord> merged(const QList<WriteRecord> &a, const QList<WriteRecord> &b, int limit)
{
    QList<WriteRecord> out = a;
    QSet<QUuid> seen;
    for (const WriteRecord &r : a)
        seen.insert(r.id);
    for (const WriteRecord &r : b) {
        if (!seen.contains(r.id))
            out.append(r);
    }
    std::stable_sort(out.begin(), out.end(), [](const WriteRecord &x, const WriteRecord &y) {
        return x.timeUtc > y.timeUtc;
    });
    if (limit > 0 && out.size() > limit)
        out.resize(limit);
    return out;
}

} // namespace HistoryRows
