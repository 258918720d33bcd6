// Prints history.write_overhead_ms (median time of one recorded write on SQLite, the
// commit included), history.query_ms (median time of a query by device and register
// over 100,000 records) and history.forward_per_s (records sent per second to a
// PostgreSQL server that comes back after an outage).
#include "shell/historyrows.h"
#include "shell/historystore.h"
#include "tests/support/postgresserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

WriteRecord sample(int i)
{
    WriteRecord r = WriteRecord::create();
    r.program = QStringLiteral("bench");
    r.programVersion = QStringLiteral("1.0");
    r.host = QStringLiteral("station");
    r.osUser = QStringLiteral("anna");
    r.path = QStringLiteral("page");
    r.line = QStringLiteral("/dev/ttyUSB0");
    r.deviceId = 1;
    r.productId = QStringLiteral("P-%1").arg(i % 200);
    r.model = QStringLiteral("TG-40");
    r.serial = QStringLiteral("SN-%1").arg(i % 200);
    r.firmware = QStringLiteral("V2.1");
    r.registerName = QStringLiteral("Register %1").arg((i / 200) % 50);
    r.address = 0x0500 + (i / 200) % 50;
    r.before = {quint16(i)};
    r.written = {quint16(i + 1)};
    r.readBack = {quint16(i + 1)};
    r.outcome = WriteRecord::Outcome::Verified;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double writeOverhead(const QString &file)
{
    HistoryStore store(file);
    if (!store.open())
        return -1;
    std::vector<double> ms;
    for (int i = 0; i < 1000; ++i) {
        const WriteRecord r = sample(i);
        QElapsedTimer t;
        t.start();
        if (!store.record(r))
            return -1;
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

double queryTime(const QString &file)
{
    HistoryStore store(file);
    if (!store.open())
        return -1;
    {
        // Filled in one transaction: the figure is the query, not the filling.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(file);
        if (!db.open())
            return -1;
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO write_records (") + HistoryRows::recordColumns() +
                  QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                 " ?, ?, ?, ?, ?)"));
        const QDateTime t0 = QDateTime::currentDateTimeUtc().addDays(-30);
        for (int i = 0; i < 100000; ++i) {
            WriteRecord r = sample(i);
            r.timeUtc = t0.addSecs(i * 20);
            HistoryRows::bindRecord(q, r, false);
            if (!q.exec())
                return -1;
        }
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    std::vector<double> ms;
    for (int i = 0; i < 30; ++i) {
        HistoryFilter f;
        f.productId = QStringLiteral("P-%1").arg((i * 7) % 200);
        f.registerName = QStringLiteral("Register %1").arg((i * 3) % 50);
        QElapsedTimer t;
        t.start();
        const HistoryStore::QueryResult r = store.query(f);
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!r.ok || r.records.size() != 10)
            return -1;
    }
    return median(ms);
}

double forwardRate(const QString &folder)
{
    PostgresServer server;
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "bench_history: %s\n", qPrintable(error));
        return -1;
    }
    qputenv("PGPASSFILE", QFile::encodeName(server.passFile()));
    HistoryStore store(folder + QStringLiteral("/forward.db"), server.url());
    store.setRetryInterval(0);
    if (!store.open() || !server.stop())
        return -1;
    constexpr int Waiting = 5000;
    for (int i = 0; i < Waiting; ++i)
        store.record(sample(i));
    if (store.pendingCount() != Waiting || !server.start(&error))
        return -1;
    QElapsedTimer t;
    t.start();
    const int sent = store.forwardPending();
    const double s = t.nsecsElapsed() / 1e9;
    server.stop();
    return sent == Waiting ? sent / s : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const double write = writeOverhead(dir.filePath(QStringLiteral("write.db")));
    const double query = queryTime(dir.filePath(QStringLiteral("query.db")));
    const double forward = forwardRate(dir.path());
    std::printf("history.write_overhead_ms: %.3f\n", write);
    std::printf("history.query_ms: %.3f\n", query);
    std::printf("history.forward_per_s: %.0f\n", forward);
    return write >= 0 && query >= 0 && forward >= 0 ? 0 : 1;
}
