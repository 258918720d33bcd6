#include "shell/historystore.h"
#include "tests/support/postgresserver.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <mutex>

// The store against a real PostgreSQL server of the test's own, with the password in a
// PGPASSFILE; what arrived is counted with psql, not through the store.
class tst_HistoryPlant : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void recordsArrive();
    void outageMidBatch();
    void forwardedTwiceArrivesOnce();
    void fourWritersAtOnce();
    void hostileValuesVerbatim();
    void passwordNeverShown_data();
    void passwordNeverShown();

private:
    WriteRecord make(const QString &tag, int i) const;
    int count(const QString &where);

    PostgresServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_tag;
    int m_round = 0;
};

namespace {

std::mutex s_messagesMutex;
QStringList s_messages;

void capture(QtMsgType, const QMessageLogContext &, const QString &text)
{
    std::lock_guard<std::mutex> lock(s_messagesMutex);
    s_messages << text;
}

} // namespace

void tst_HistoryPlant::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    qputenv("PGPASSFILE", QFile::encodeName(m_server.passFile()));
    qunsetenv("PGPASSWORD");
}

void tst_HistoryPlant::cleanupTestCase()
{
    QVERIFY(m_server.stop());
}

void tst_HistoryPlant::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_tag = QStringLiteral("round%1").arg(++m_round);
    if (!m_server.isRunning()) {
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
    }
}

WriteRecord tst_HistoryPlant::make(const QString &tag, int i) const
{
    WriteRecord r = WriteRecord::create();
    r.program = QStringLiteral("tst");
    r.osUser = QStringLiteral("anna");
    r.path = QStringLiteral("cli write");
    r.productId = tag;
    r.registerName = QStringLiteral("R%1").arg(i);
    r.address = 0x0500 + i;
    r.before = {quint16(i)};
    r.written = {quint16(i + 1)};
    r.readBack = {quint16(i + 1)};
    r.outcome = WriteRecord::Outcome::Verified;
    return r;
}

int tst_HistoryPlant::count(const QString &where)
{
    bool ok = false;
    const QString out =
        m_server.psql(QStringLiteral("SELECT count(*) FROM write_records WHERE ") + where, &ok);
    return ok ? out.toInt() : -1;
}

void tst_HistoryPlant::recordsArrive()
{
    HistoryStore store(m_dir->filePath(QStringLiteral("local.db")), m_server.url());
    QVERIFY2(store.open(), qPrintable(store.lastError()));
    QVERIFY2(store.remoteReachable(), qPrintable(store.lastError()));
    WriteRecord r = make(m_tag, 1);
    r.timeUtc = QDateTime(QDate(2027, 1, 3), QTime(9, 15, 30, 125), Qt::UTC);
    r.readBack.clear();
    r.outcome = WriteRecord::Outcome::Failed;
    r.detail = QStringLiteral("no answer");
    r.serial = QStringLiteral("SN-77");
    QVERIFY(store.record(r));
    for (int i = 2; i <= 3; ++i)
        QVERIFY(store.record(make(m_tag, i)));
    QCOMPARE(store.pendingCount(), 0);
    QCOMPARE(count(QStringLiteral("product_id = '%1'").arg(m_tag)), 3);
    QCOMPARE(m_server.psql(QStringLiteral("SELECT to_char(time_utc AT TIME ZONE 'UTC', "
                                          "'YYYY-MM-DD HH24:MI:SS.MS') || ' ' || "
                                          "coalesce(value_read_back, 'NULL') || ' ' || outcome "
                                          "FROM write_records WHERE uuid = '%1'")
                               .arg(r.id.toString(QUuid::WithoutBraces))),
             QStringLiteral("2027-01-03 09:15:30.125 NULL failed"));
    QCOMPARE(m_server.psql(QStringLiteral("SELECT max(version) || '/' || count(*) "
                                          "FROM history_schema")),
             QStringLiteral("1/1"));

    // Read back through the store from the server: the same record.
    HistoryFilter f;
    f.productId = m_tag;
    f.registerName = QStringLiteral("R1");
    const HistoryStore::QueryResult got = store.query(f);
    QVERIFY(got.ok);
    QCOMPARE(got.source, HistoryStore::Source::Plant);
    QCOMPARE(got.records.size(), 1);
    QCOMPARE(got.records.first().id, r.id);
    QCOMPARE(got.records.first().timeUtc, r.timeUtc);
    QVERIFY(got.records.first().readBack.isEmpty());
    QCOMPARE(got.records.first().serial, QStringLiteral("SN-77"));

    DeviceSnapshot s = DeviceSnapshot::create();
    s.productId = m_tag;
    s.words = {{0x0500, 7}};
    QCOMPARE(store.snapshot(s), WriteJournal::SnapshotResult::Stored);
    // Another station finds the same set on the server and stores nothing.
    HistoryStore other(m_dir->filePath(QStringLiteral("other.db")), m_server.url());
    QVERIFY(other.open());
    DeviceSnapshot again = DeviceSnapshot::create();
    again.productId = m_tag;
    again.words = s.words;
    QCOMPARE(other.snapshot(again), WriteJournal::SnapshotResult::Unchanged);
    QCOMPARE(m_server.psql(QStringLiteral("SELECT count(*) FROM device_snapshots WHERE "
                                          "product_id = '%1'")
                               .arg(m_tag)),
             QStringLiteral("1"));
}

void tst_HistoryPlant::outageMidBatch()
{
    HistoryStore store(m_dir->filePath(QStringLiteral("local.db")), m_server.url());
    store.setRetryInterval(0); // every record tries the server again
    QVERIFY(store.open());
    QSignalSpy pending(&store, &HistoryStore::pendingChanged);
    QSet<QUuid> written;
    for (int i = 0; i < 20; ++i) {
        const WriteRecord r = make(m_tag, i);
        written.insert(r.id);
        QVERIFY(store.record(r));
    }
    QVERIFY(m_server.stop());
    for (int i = 20; i < 45; ++i) {
        const WriteRecord r = make(m_tag, i);
        written.insert(r.id);
        QVERIFY(store.record(r)); // committed locally all the same
    }
    QVERIFY(!store.remoteReachable());
    QCOMPARE(store.pendingCount(), 25);
    QVERIFY(!pending.isEmpty());
    QCOMPARE(pending.last().first().toInt(), 25);
    // Queried meanwhile: this station's file answers.
    HistoryFilter f;
    f.productId = m_tag;
    const HistoryStore::QueryResult local = store.query(f);
    QCOMPARE(local.source, HistoryStore::Source::Local);
    QCOMPARE(local.records.size(), 45);

    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    const WriteRecord meanwhile = make(m_tag, 45);
    written.insert(meanwhile.id);
    QVERIFY(store.record(meanwhile)); // a write does not wait for a reconnect
    QCOMPARE(store.pendingCount(), 26);
    QCOMPARE(store.forwardPending(), 26);
    for (int i = 46; i < 50; ++i) {
        const WriteRecord r = make(m_tag, i);
        written.insert(r.id);
        QVERIFY(store.record(r)); // straight to the server again
    }
    QCOMPARE(store.pendingCount(), 0);
    QCOMPARE(pending.last().first().toInt(), 0);
    QCOMPARE(count(QStringLiteral("product_id = '%1'").arg(m_tag)), 50);
    QCOMPARE(m_server
                 .psql(QStringLiteral("SELECT count(DISTINCT uuid) FROM write_records WHERE "
                                      "product_id = '%1'")
                           .arg(m_tag))
                 .toInt(),
             50);
    const HistoryStore::QueryResult plant = store.query(f);
    QCOMPARE(plant.source, HistoryStore::Source::Plant);
    QSet<QUuid> arrived;
    for (const WriteRecord &r : plant.records)
        arrived.insert(r.id);
    QCOMPARE(arrived, written);
}

void tst_HistoryPlant::forwardedTwiceArrivesOnce()
{
    // The program stopped between the server's commit and the queue forgetting: the
    // next start sends the same records again.
    const QString file = m_dir->filePath(QStringLiteral("local.db"));
    QStringList uuids;
    {
        HistoryStore store(file, m_server.url());
        QVERIFY(store.open());
        for (int i = 0; i < 5; ++i) {
            const WriteRecord r = make(m_tag, i);
            uuids << r.id.toString(QUuid::WithoutBraces);
            QVERIFY(store.record(r));
        }
        QCOMPARE(store.pendingCount(), 0);
    }
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO forward_queue (uuid, kind) "
                                         "VALUES (?, 'record')")));
        for (const QString &u : uuids) {
            q.addBindValue(u);
            QVERIFY(q.exec());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    HistoryStore store(file, m_server.url());
    QVERIFY(store.open()); // forwards what waits
    QCOMPARE(store.pendingCount(), 0);
    QCOMPARE(count(QStringLiteral("product_id = '%1'").arg(m_tag)), 5);
}

void tst_HistoryPlant::fourWritersAtOnce()
{
    // Four programs, each with its own station file, and four threads on one store.
    constexpr int PerWriter = 80;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < 4; ++w) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(QStringLiteral(HISTORY_WRITER_EXE),
                              {m_dir->filePath(QStringLiteral("w%1.db").arg(w)), m_server.url(),
                               QString::number(PerWriter), m_tag + QString::number(w)});
    }
    HistoryStore shared(m_dir->filePath(QStringLiteral("shared.db")), m_server.url());
    shared.setRetryInterval(0);
    QVERIFY(shared.open());
    QAtomicInt failures = 0;
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        threads << QThread::create([&, t] {
            for (int i = 0; i < PerWriter; ++i) {
                if (!shared.record(make(m_tag + QStringLiteral("t"), t * 1000 + i)))
                    failures.fetchAndAddRelaxed(1);
            }
        });
        threads.last()->start();
    }
    for (QThread *t : threads) {
        QVERIFY(t->wait(120000));
        delete t;
    }
    QCOMPARE(failures.loadRelaxed(), 0);
    for (auto &w : writers) {
        QVERIFY(w->waitForFinished(120000));
        QCOMPARE(w->exitCode(), 0);
        QVERIFY(w->readAllStandardOutput().endsWith("pending 0\n"));
    }
    shared.forwardPending();
    QCOMPARE(shared.pendingCount(), 0);
    for (int w = 0; w < 4; ++w)
        QCOMPARE(count(QStringLiteral("product_id = '%1%2'").arg(m_tag).arg(w)), PerWriter);
    QCOMPARE(count(QStringLiteral("product_id = '%1t'").arg(m_tag)), 4 * PerWriter);
}

void tst_HistoryPlant::hostileValuesVerbatim()
{
    HistoryStore store(m_dir->filePath(QStringLiteral("local.db")), m_server.url());
    QVERIFY(store.open());
    const QString hostile = QStringLiteral("Max 'speed'); DROP TABLE write_records; --");
    WriteRecord r = make(m_tag, 1);
    r.registerName = hostile;
    r.detail = QStringLiteral("E'\\x27 $$ \\");
    QVERIFY(store.record(r));
    QCOMPARE(m_server.psql(QStringLiteral("SELECT register_name FROM write_records "
                                          "WHERE uuid = '%1'")
                               .arg(r.id.toString(QUuid::WithoutBraces))),
             hostile);
    QCOMPARE(m_server.psql(QStringLiteral("SELECT detail FROM write_records WHERE uuid = '%1'")
                               .arg(r.id.toString(QUuid::WithoutBraces))),
             r.detail);
    HistoryFilter f;
    f.registerName = hostile;
    QCOMPARE(store.query(f).records.size(), 1);
}

void tst_HistoryPlant::passwordNeverShown_data()
{
    QTest::addColumn<bool>("rightPassword");
    QTest::newRow("wrong password in the URL") << false;
    QTest::newRow("right password in the URL") << true;
}

void tst_HistoryPlant::passwordNeverShown()
{
    QFETCH(bool, rightPassword);
    const QString password =
        rightPassword ? m_server.password() : QStringLiteral("Wr0ngSecretXyz");
    const QString url = QStringLiteral("postgresql://%1:%2@127.0.0.1:%3/%4")
                            .arg(m_server.user(), password)
                            .arg(m_server.port())
                            .arg(m_server.database());
    qunsetenv("PGPASSFILE"); // only the URL's password counts here
    {
        std::lock_guard<std::mutex> lock(s_messagesMutex);
        s_messages.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    QStringList shown;
    bool reachable = false;
    {
        HistoryStore store(m_dir->filePath(QStringLiteral("local.db")), url);
        store.setRetryInterval(0);
        store.open();
        QVERIFY(store.record(make(m_tag, 1)));
        reachable = store.remoteReachable();
        m_server.stop(); // a failure while connected says something too
        store.record(make(m_tag, 2));
        shown << store.lastError() << store.remoteDisplay();
    }
    qInstallMessageHandler(previous);
    qputenv("PGPASSFILE", QFile::encodeName(m_server.passFile()));
    QCOMPARE(reachable, rightPassword);
    {
        std::lock_guard<std::mutex> lock(s_messagesMutex);
        shown << s_messages;
    }
    QVERIFY(shown.size() >= 3);
    QVERIFY(!shown.join(QLatin1Char('\n')).contains(password));
    QVERIFY(shown.join(QLatin1Char('\n')).contains(QLatin1String(":***@127.0.0.1")));
}

QTEST_GUILESS_MAIN(tst_HistoryPlant)
#include "tst_historyplant.moc"
