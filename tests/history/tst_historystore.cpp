#include "model/memorywritejournal.h"
#include "shell/historyasof.h"
#include "shell/historycsv.h"
#include "shell/historydatabaseurl.h"
#include "shell/historystore.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

namespace {

WriteRecord sample(const QString &product, const QString &reg, int address,
                   WriteRecord::Outcome outcome, const QString &user, const QDateTime &t)
{
    WriteRecord r = WriteRecord::create();
    r.timeUtc = t;
    r.program = QStringLiteral("TarvikController");
    r.programVersion = QStringLiteral("1.0.0.8");
    r.host = QStringLiteral("station-7");
    r.osUser = user;
    r.path = QStringLiteral("page");
    r.line = QStringLiteral("/dev/ttyUSB0");
    r.deviceId = 3;
    r.productId = product;
    r.model = QStringLiteral("TG-40");
    r.firmware = QStringLiteral("V2.1");
    r.registerName = reg;
    r.address = address;
    r.written = {100};
    r.outcome = outcome;
    return r;
}

// Reads a file's rows with a connection of its own, not through the store.
QStringList column(const QString &file, const QString &sql)
{
    QStringList out;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst-raw"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                while (q.next())
                    out << q.value(0).toString();
            } else {
                out << QStringLiteral("<query failed>");
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst-raw"));
    return out;
}

QSet<QString> ids(const QList<WriteRecord> &records)
{
    QSet<QString> s;
    for (const WriteRecord &r : records)
        s.insert(r.registerName);
    return s;
}

} // namespace

class tst_HistoryStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordRoundTrip();
    void queryFilters_data();
    void queryFilters();
    void hostileValuesStoredVerbatim_data();
    void hostileValuesStoredVerbatim();
    void snapshotOnlyWhenChanged();
    void parametersAsOf();
    void killedRightAfterCommit();
    void fourWritersAtOnce();
    void unusableFile();
    void silentServerHoldsNoWrite();
    void wordTexts_data();
    void wordTexts();
    void urls_data();
    void urls();
    void csvCells_data();
    void csvCells();
    void csvFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString file() const { return m_dir->filePath(QStringLiteral("db/history.db")); }
};

void tst_HistoryStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_HistoryStore::cleanup()
{
    m_dir.reset();
}

void tst_HistoryStore::recordRoundTrip()
{
    WriteRecord r = sample(QStringLiteral("PID-1"), QStringLiteral("Max speed"), 0x0502,
                           WriteRecord::Outcome::Differs, QStringLiteral("anna"),
                           QDateTime(QDate(2027, 1, 2), QTime(8, 30, 1, 250), Qt::UTC));
    r.role = QStringLiteral("administrator");
    r.before = {5, 6};
    r.written = {7, 8};
    r.readBack = {7, 9};
    r.detail = QStringLiteral("read back 7 9");
    r.model = QStringLiteral("夹爪 TG-40");
    r.serial = QStringLiteral("SN'0042");
    WriteRecord unknown =
        sample(QStringLiteral("PID-1"), QStringLiteral("Force"), 0x0503,
               WriteRecord::Outcome::Refused, QStringLiteral("anna"), r.timeUtc.addSecs(1));
    unknown.detail = QStringLiteral("read-only register");
    {
        HistoryStore store(file());
        QVERIFY2(store.open(), qPrintable(store.lastError()));
        QVERIFY(store.record(r));
        QVERIFY(store.record(unknown));
        QCOMPARE(store.pendingCount(), 0); // no server set: nothing waits
    }
    HistoryStore again(file());
    QVERIFY(again.open());
    const HistoryStore::QueryResult got = again.query(HistoryFilter());
    QVERIFY(got.ok);
    QCOMPARE(got.source, HistoryStore::Source::Local);
    QCOMPARE(got.records.size(), 2);
    const WriteRecord &a = got.records.at(1);
    QCOMPARE(a.id, r.id);
    QCOMPARE(a.timeUtc, r.timeUtc);
    QCOMPARE(a.timeUtc.timeSpec(), Qt::UTC);
    for (auto [x, y] : {std::pair{a.program, r.program},
                        {a.programVersion, r.programVersion},
                        {a.host, r.host},
                        {a.osUser, r.osUser},
                        {a.role, r.role},
                        {a.path, r.path},
                        {a.line, r.line},
                        {a.productId, r.productId},
                        {a.model, r.model},
                        {a.serial, r.serial},
                        {a.firmware, r.firmware},
                        {a.registerName, r.registerName},
                        {a.detail, r.detail}})
        QCOMPARE(x, y);
    QCOMPARE(a.deviceId, 3);
    QCOMPARE(a.address, 0x0502);
    QCOMPARE(a.before, (QVector<quint16>{5, 6}));
    QCOMPARE(a.written, (QVector<quint16>{7, 8}));
    QCOMPARE(a.readBack, (QVector<quint16>{7, 9}));
    QCOMPARE(a.outcome, WriteRecord::Outcome::Differs);
    const WriteRecord &b = got.records.at(0);
    QVERIFY(b.before.isEmpty());
    QVERIFY(b.readBack.isEmpty());
    QCOMPARE(b.outcome, WriteRecord::Outcome::Refused);
    // Unknown is no value at all in the file, not an empty word list.
    QCOMPARE(column(file(), QStringLiteral("SELECT coalesce(value_before, 'NULL') FROM "
                                           "write_records ORDER BY time_utc")),
             (QStringList{QStringLiteral("5 6"), QStringLiteral("NULL")}));
    QCOMPARE(column(file(), QStringLiteral("SELECT time_utc FROM write_records LIMIT 1")),
             QStringList{QStringLiteral("2027-01-02T08:30:01.250Z")});
    QCOMPARE(column(file(), QStringLiteral("PRAGMA journal_mode")),
             QStringList{QStringLiteral("wal")});
}

void tst_HistoryStore::queryFilters_data()
{
    QTest::addColumn<HistoryFilter>("filter");
    QTest::addColumn<QStringList>("expected"); // register names of the records

    auto f = [] { return HistoryFilter(); };
    const QDateTime t0(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC);
    HistoryFilter device = f();
    device.productId = QStringLiteral("B");
    QTest::newRow("device") << device << QStringList{"b1", "b2"};
    HistoryFilter reg = f();
    reg.registerName = QStringLiteral("a2");
    QTest::newRow("register") << reg << QStringList{"a2"};
    HistoryFilter addr = f();
    addr.registerName = QStringLiteral("0x0501");
    QTest::newRow("address hex") << addr << QStringList{"a2", "b2"};
    HistoryFilter addrDec = f();
    addrDec.registerName = QStringLiteral("1280");
    QTest::newRow("address decimal") << addrDec << QStringList{"a1", "b1"};
    HistoryFilter user = f();
    user.user = QStringLiteral("bob");
    QTest::newRow("user") << user << QStringList{"a3", "b2"};
    HistoryFilter range = f();
    range.since = t0.addSecs(60);
    range.until = t0.addSecs(180); // exclusive
    QTest::newRow("time range") << range << QStringList{"a2", "b1", "a3"};
    HistoryFilter outcomes = f();
    outcomes.outcomes = {QStringLiteral("failed"), QStringLiteral("refused")};
    QTest::newRow("outcomes") << outcomes << QStringList{"a3", "b2"};
    HistoryFilter both = f();
    both.productId = QStringLiteral("A");
    both.registerName = QStringLiteral("a1");
    QTest::newRow("device and register") << both << QStringList{"a1"};
    HistoryFilter none = f();
    none.productId = QStringLiteral("A");
    none.user = QStringLiteral("nobody");
    QTest::newRow("nothing matches") << none << QStringList{};
    HistoryFilter limited = f();
    limited.limit = 2;
    QTest::newRow("limit, newest first") << limited << QStringList{"b2", "a3"};
}

void tst_HistoryStore::queryFilters()
{
    QFETCH(HistoryFilter, filter);
    QFETCH(QStringList, expected);
    const QDateTime t0(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC);
    using O = WriteRecord::Outcome;
    HistoryStore store(file());
    QVERIFY(store.open());
    const QList<WriteRecord> all = {
        sample("A", "a1", 0x0500, O::Verified, "anna", t0),
        sample("A", "a2", 0x0501, O::Verified, "anna", t0.addSecs(60)),
        sample("B", "b1", 0x0500, O::Differs, "anna", t0.addSecs(120)),
        sample("B", "b2", 0x0501, O::Refused, "bob", t0.addSecs(180)),
        sample("A", "a3", 0x0502, O::Failed, "bob", t0.addSecs(150)),
    };
    for (const WriteRecord &r : all)
        QVERIFY(store.record(r));
    const HistoryStore::QueryResult got = store.query(filter);
    QVERIFY(got.ok);
    QStringList names;
    for (const WriteRecord &r : got.records)
        names << r.registerName;
    if (filter.limit == 2)
        QCOMPARE(names, expected); // the order matters here
    QCOMPARE(ids(got.records), QSet<QString>(expected.cbegin(), expected.cend()));
}

void tst_HistoryStore::hostileValuesStoredVerbatim_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("quote") << QStringLiteral("Max 'speed'");
    QTest::newRow("drop table") << QStringLiteral("'); DROP TABLE write_records; --");
    QTest::newRow("double quote") << QStringLiteral("\"x\" OR 1=1");
    QTest::newRow("like wildcards") << QStringLiteral("%_%");
    QTest::newRow("backslash and NUL-free control") << QStringLiteral("a\\b\tc\nd");
    QTest::newRow("unicode") << QStringLiteral("速度'寄存器");
}

void tst_HistoryStore::hostileValuesStoredVerbatim()
{
    QFETCH(QString, value);
    HistoryStore store(file());
    QVERIFY(store.open());
    WriteRecord r = sample(value, value, 0x0500, WriteRecord::Outcome::Failed, value,
                           QDateTime::currentDateTimeUtc());
    r.detail = value;
    r.line = value;
    QVERIFY(store.record(r));
    QVERIFY(store.record(sample("other", "other", 0x0501, WriteRecord::Outcome::Verified, "other",
                                QDateTime::currentDateTimeUtc())));
    HistoryFilter f;
    f.productId = value;
    f.registerName = value;
    f.user = value;
    const HistoryStore::QueryResult got = store.query(f);
    QVERIFY(got.ok);
    QCOMPARE(got.records.size(), 1);
    QCOMPARE(got.records.first().registerName, value);
    QCOMPARE(got.records.first().detail, value);
    QCOMPARE(column(file(), QStringLiteral("SELECT count(*) FROM write_records")),
             QStringList{QStringLiteral("2")});
    QCOMPARE(column(file(), QStringLiteral("SELECT register_name FROM write_records WHERE "
                                           "register_name <> 'other'")),
             QStringList{value});
}

void tst_HistoryStore::snapshotOnlyWhenChanged()
{
    DeviceSnapshot s = DeviceSnapshot::create();
    s.productId = QStringLiteral("PID-9");
    s.firmware = QStringLiteral("V1");
    s.line = QStringLiteral("tcp:127.0.0.1:1502");
    s.deviceId = 1;
    s.words = {{0x0100, 1}, {0x0101, 2}, {0x0500, 300}};
    using R = WriteJournal::SnapshotResult;
    {
        HistoryStore store(file());
        QVERIFY(store.open());
        QCOMPARE(store.snapshot(s), R::Stored);
        DeviceSnapshot same = s;
        same.id = QUuid::createUuid();
        same.line = QStringLiteral("/dev/ttyUSB1"); // where it was seen does not count
        QCOMPARE(store.snapshot(same), R::Unchanged);
        DeviceSnapshot noProduct = s;
        noProduct.productId.clear();
        QCOMPARE(store.snapshot(noProduct), R::Failed);
    }
    HistoryStore store(file()); // the last one stored is found again after a restart
    QVERIFY(store.open());
    DeviceSnapshot same = s;
    same.id = QUuid::createUuid();
    same.timeUtc = s.timeUtc.addSecs(10);
    QCOMPARE(store.snapshot(same), R::Unchanged);
    DeviceSnapshot changed = same;
    changed.id = QUuid::createUuid();
    changed.words[0x0500] = 301;
    QCOMPARE(store.snapshot(changed), R::Stored);
    DeviceSnapshot back = same; // back to the first set: differs from the last one
    back.id = QUuid::createUuid();
    back.timeUtc = s.timeUtc.addSecs(20);
    QCOMPARE(store.snapshot(back), R::Stored);
    DeviceSnapshot firmware = back;
    firmware.id = QUuid::createUuid();
    firmware.timeUtc = s.timeUtc.addSecs(30);
    firmware.firmware = QStringLiteral("V2");
    QCOMPARE(store.snapshot(firmware), R::Stored);
    DeviceSnapshot other = s;
    other.id = QUuid::createUuid();
    other.productId = QStringLiteral("PID-10");
    QCOMPARE(store.snapshot(other), R::Stored);

    const QList<DeviceSnapshot> history = store.snapshots(QStringLiteral("PID-9"));
    QCOMPARE(history.size(), 4);
    QCOMPARE(history.first().firmware, QStringLiteral("V2"));
    QCOMPARE(history.at(2).words, changed.words);
    QCOMPARE(history.last().words, s.words);
    QCOMPARE(history.last().id, s.id);

    // The in-memory journal keeps the same rule.
    MemoryWriteJournal memory;
    QCOMPARE(memory.snapshot(s), R::Stored);
    QCOMPARE(memory.snapshot(same), R::Unchanged);
    QCOMPARE(memory.snapshot(changed), R::Stored);
    QCOMPARE(memory.snapshot(same), R::Stored);
    QCOMPARE(memory.snapshots().size(), 3);
}

void tst_HistoryStore::parametersAsOf()
{
    HistoryStore store(file());
    QVERIFY(store.open());
    const QDateTime t0(QDate(2027, 1, 4), QTime(8, 0), Qt::UTC); // Monday morning
    DeviceSnapshot monday = DeviceSnapshot::create();
    monday.productId = QStringLiteral("PID-5");
    monday.timeUtc = t0;
    monday.words = {{0x0500, 10}, {0x0501, 20}, {0x0502, 30}, {0x0503, 40}};
    QCOMPARE(store.snapshot(monday), WriteJournal::SnapshotResult::Stored);
    auto write = [&](int minutes, int address, QVector<quint16> readBack, WriteRecord::Outcome o,
                     const QString &product = QStringLiteral("PID-5")) {
        WriteRecord r = WriteRecord::create();
        r.timeUtc = t0.addSecs(60 * minutes);
        r.productId = product;
        r.address = address;
        r.written = readBack.isEmpty() ? QVector<quint16>{1} : readBack;
        r.readBack = readBack;
        r.outcome = o;
        QVERIFY(store.record(r));
    };
    using O = WriteRecord::Outcome;
    write(10, 0x0500, {11}, O::Verified);
    write(20, 0x0502, {0, 33}, O::Differs); // two words; the device holds the read-back
    write(30, 0x0501, {}, O::Failed);       // changed nothing anyone knows of
    write(40, 0x0500, {12}, O::Verified);
    write(45, 0x0500, {99}, O::Verified, QStringLiteral("PID-6")); // another device
    write(60, 0x0503, {44}, O::Verified);

    const HistoryAsOf at40 =
        HistoryAsOf::compute(store, QStringLiteral("PID-5"), t0.addSecs(40 * 60));
    QVERIFY(at40.found);
    QCOMPARE(at40.base.id, monday.id);
    QCOMPARE(at40.writesApplied, 3);
    QCOMPARE(at40.words,
             (QMap<int, quint16>{{0x0500, 12}, {0x0501, 20}, {0x0502, 0}, {0x0503, 33}}));
    const HistoryAsOf atStart = HistoryAsOf::compute(store, QStringLiteral("PID-5"), t0);
    QCOMPARE(atStart.words, monday.words);
    QVERIFY(!HistoryAsOf::compute(store, QStringLiteral("PID-5"), t0.addSecs(-1)).found);

    // A later snapshot is the base from its time on.
    DeviceSnapshot later = monday;
    later.id = QUuid::createUuid();
    later.timeUtc = t0.addSecs(50 * 60);
    later.words[0x0501] = 21;
    QCOMPARE(store.snapshot(later), WriteJournal::SnapshotResult::Stored);
    const HistoryAsOf at70 =
        HistoryAsOf::compute(store, QStringLiteral("PID-5"), t0.addSecs(70 * 60));
    QCOMPARE(at70.base.id, later.id);
    QCOMPARE(at70.writesApplied, 1);
    QCOMPARE(at70.words.value(0x0501), quint16(21));
    QCOMPARE(at70.words.value(0x0503), quint16(44));
}

void tst_HistoryStore::killedRightAfterCommit()
{
    QProcess writer;
    writer.start(QStringLiteral(HISTORY_WRITER_EXE),
                 {file(), QStringLiteral("-"), QStringLiteral("1"), QStringLiteral("KILL"),
                  QStringLiteral("--hold")});
    QVERIFY(writer.waitForStarted(5000));
    QString committed;
    QTRY_VERIFY_WITH_TIMEOUT((committed += QString::fromLatin1(writer.readAllStandardOutput()),
                              committed.contains(QLatin1String("pending"))),
                             10000);
    const QString id = committed.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 1);
    QVERIFY(!QUuid::fromString(id).isNull());
    // Killed at once, with no chance to close the file or check the log into it.
    ::kill(pid_t(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished(5000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(file() + QStringLiteral("-wal")));

    HistoryStore store(file());
    QVERIFY(store.open());
    const HistoryStore::QueryResult got = store.query(HistoryFilter());
    QCOMPARE(got.records.size(), 1);
    QCOMPARE(got.records.first().id.toString(QUuid::WithoutBraces), id);
}

void tst_HistoryStore::fourWritersAtOnce()
{
    // Four programs on one file, and four threads sharing one store.
    constexpr int PerWriter = 150;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < 4; ++w) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(QStringLiteral(HISTORY_WRITER_EXE),
                              {file(), QStringLiteral("-"), QString::number(PerWriter),
                               QStringLiteral("P%1").arg(w)});
    }
    HistoryStore shared(file());
    QVERIFY(shared.open());
    // Plain threads, as batch workers are: the store makes their connections and drops
    // them when the threads end.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared, &failures, t] {
            for (int i = 0; i < PerWriter; ++i) {
                WriteRecord r = WriteRecord::create();
                r.productId = QStringLiteral("T%1").arg(t);
                r.registerName = QStringLiteral("Thread%1").arg(i);
                r.written = {quint16(i)};
                r.outcome = WriteRecord::Outcome::Verified;
                if (!shared.record(r))
                    ++failures;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(failures.load(), 0);
    for (auto &w : writers) {
        QVERIFY(w->waitForFinished(60000));
        QCOMPARE(w->exitCode(), 0);
    }
    QCOMPARE(column(file(), QStringLiteral("SELECT count(DISTINCT uuid) FROM write_records")),
             QStringList{QString::number(8 * PerWriter)});
    QCOMPARE(column(file(), QStringLiteral("SELECT count(*) FROM write_records WHERE "
                                           "product_id = 'P2'")),
             QStringList{QString::number(PerWriter)});
}

void tst_HistoryStore::unusableFile()
{
    QFile blocker(m_dir->filePath(QStringLiteral("db")));
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    HistoryStore store(file());
    QVERIFY(!store.open());
    QVERIFY(!store.lastError().isEmpty());
    WriteRecord r = WriteRecord::create();
    r.written = {1};
    QVERIFY(!store.record(r)); // never reported as kept
}

void tst_HistoryStore::silentServerHoldsNoWrite()
{
    // A "server" that takes the connection and never says a word, as a host behind a
    // dead gateway keeps a connect waiting: writes go on, and wait for it here.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("postgresql://qa@127.0.0.1:%1/plant?connect_timeout=2")
                            .arg(silent.serverPort());
    HistoryStore store(file(), url);
    QVERIFY(store.open(false));
    store.forwardInBackground(); // tries the server on a thread of its own
    QElapsedTimer t;
    for (int i = 0; i < 5; ++i) {
        WriteRecord r = WriteRecord::create();
        r.written = {quint16(i)};
        t.restart();
        QVERIFY(store.record(r));
        QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));
    }
    QCOMPARE(store.pendingCount(), 5);
    // The attempt ends with the connect timeout and says so.
    QTRY_VERIFY_WITH_TIMEOUT(store.lastError().contains(QLatin1String("unreachable")), 10000);
    QVERIFY(!store.remoteReachable());
    QCOMPARE(store.pendingCount(), 5);
}

void tst_HistoryStore::wordTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QVector<quint16>>("words");
    QTest::newRow("empty") << "" << true << QVector<quint16>{};
    QTest::newRow("one") << "100" << true << QVector<quint16>{100};
    QTest::newRow("two") << "0 65535" << true << QVector<quint16>{0, 65535};
    QTest::newRow("too big") << "65536" << false << QVector<quint16>{};
    QTest::newRow("sign") << "+5" << false << QVector<quint16>{};
    QTest::newRow("negative") << "-1" << false << QVector<quint16>{};
    QTest::newRow("double blank") << "1  2" << false << QVector<quint16>{};
    QTest::newRow("hex") << "0x10" << false << QVector<quint16>{};
}

void tst_HistoryStore::wordTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QVector<quint16>, words);
    QVector<quint16> got;
    QCOMPARE(WriteRecord::wordsFromText(text, &got), valid);
    if (valid) {
        QCOMPARE(got, words);
        QCOMPARE(WriteRecord::wordsText(got), text);
    }
}

void tst_HistoryStore::urls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("redacted");
    QTest::addColumn<QString>("options");
    using K = HistoryDatabaseUrl::Kind;
    QTest::newRow("plain") << "postgresql://qa@db.plant:6543/history" << int(K::PostgreSQL)
                           << "postgresql://qa@db.plant:6543/history"
                           << "connect_timeout=3";
    QTest::newRow("default port") << "postgres://qa@db/history" << int(K::PostgreSQL)
                                  << "postgresql://qa@db:5432/history"
                                  << "connect_timeout=3";
    QTest::newRow("password hidden")
        << "postgresql://qa:s%40cret@db/h" << int(K::PostgreSQL) << "postgresql://qa:***@db:5432/h"
        << "connect_timeout=3";
    QTest::newRow("options") << "postgresql://qa@db/h?sslmode=require&connect_timeout=7"
                             << int(K::PostgreSQL) << "postgresql://qa@db:5432/h"
                             << "sslmode=require;connect_timeout=7";
    QTest::newRow("option smuggling")
        << "postgresql://qa@db/h?sslmode=disable%20host%3Devil" << int(K::None) << ""
        << "";
    QTest::newRow("unknown option") << "postgresql://qa@db/h?options=-c" << int(K::None) << ""
                                    << "";
    QTest::newRow("no database") << "postgresql://qa@db" << int(K::None) << ""
                                 << "";
    QTest::newRow("no host") << "postgresql:///h" << int(K::None) << ""
                             << "";
    QTest::newRow("sqlite file") << "sqlite:/tmp/h.db" << int(K::SQLite) << "/tmp/h.db"
                                 << "";
    QTest::newRow("bare path") << "/tmp/h.db" << int(K::SQLite) << "/tmp/h.db"
                               << "";
    QTest::newRow("empty") << "" << int(K::None) << ""
                           << "";
}

void tst_HistoryStore::urls()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, redacted);
    QFETCH(QString, options);
    const HistoryDatabaseUrl u = HistoryDatabaseUrl::parse(text);
    QCOMPARE(int(u.kind()), kind);
    QCOMPARE(u.redacted(), redacted);
    QCOMPARE(u.connectOptions(), options);
    if (text.contains(QLatin1String("s%40cret")))
        QCOMPARE(u.password(), QStringLiteral("s@cret"));
    if (kind == int(HistoryDatabaseUrl::Kind::None) && !text.isEmpty())
        QVERIFY(!u.error().isEmpty());
}

void tst_HistoryStore::csvCells_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << "Max speed"
                           << "Max speed";
    QTest::newRow("formula") << "=1+2"
                             << "'=1+2";
    QTest::newRow("plus") << "+49 123"
                          << "'+49 123";
    QTest::newRow("minus") << "-2+3"
                           << "'-2+3";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    QTest::newRow("tab") << "\t=1"
                         << "'\t=1";
    QTest::newRow("carriage return") << "\r=1"
                                     << "\"'\r=1\"";
    QTest::newRow("comma") << "a,b"
                           << "\"a,b\"";
    QTest::newRow("quotes") << "say \"hi\""
                            << "\"say \"\"hi\"\"\"";
    QTest::newRow("formula with comma") << "=HYPERLINK(\"x\",\"y\")"
                                        << "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\"";
    QTest::newRow("line break") << "a\nb"
                                << "\"a\nb\"";
    QTest::newRow("equals inside") << "a=b"
                                   << "a=b";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_HistoryStore::csvCells()
{
    QFETCH(QString, value);
    QFETCH(QString, cell);
    QCOMPARE(HistoryCsv::guardCell(value), cell);
}

void tst_HistoryStore::csvFile()
{
    WriteRecord r = sample(QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("速度"), 0x0A05,
                           WriteRecord::Outcome::Failed, QStringLiteral("anna"),
                           QDateTime(QDate(2027, 1, 2), QTime(8, 0), Qt::UTC));
    r.detail = QStringLiteral("no answer, 1000 ms");
    r.readBack.clear();
    const QByteArray bytes = HistoryCsv::toBytes({r});
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lines = bytes.mid(3).split('\n');
    QCOMPARE(lines.size(), 3); // header, one row, and nothing after the last CRLF
    QVERIFY(lines.at(0).startsWith("time_utc,program,"));
    QVERIFY(lines.at(0).endsWith("\r"));
    const QString row = QString::fromUtf8(lines.at(1));
    QVERIFY2(row.startsWith(QLatin1String("2027-01-02T08:00:00.000Z,TarvikController,")),
             qPrintable(row));
    QVERIFY(row.contains(QLatin1String(",'=cmd|' /C calc'!A0,")));
    QVERIFY(row.contains(QStringLiteral(",速度,0x0A05,unknown,100,unknown,failed,")));
    QVERIFY(row.contains(QLatin1String("\"no answer, 1000 ms\"")));
}

QTEST_GUILESS_MAIN(tst_HistoryStore)
#include "tst_historystore.moc"
