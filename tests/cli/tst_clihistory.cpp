// What tarvikctl records of its writes, against tarvik-sim over TCP: one record per
// register for every write path, with the words the device's own request log shows and
// the read-back mbpoll reads; the register table's refusals and a read-only run recorded
// as refused with nothing on the wire; a record that survives kill -9; four batch workers
// recording into a real PostgreSQL server. Addresses are typed in
// (tests/support/deviceregisters.h).
#include "mbpoll.h"
#include "shell/historystore.h"
#include "tests/support/deviceregisters.h"
#include "tests/support/postgresserver.h"
#include "tests/support/simprocess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

constexpr int WaitMs = 30000;
constexpr int ExitRefused = 7;

// Region 0x05: "Pos Win" at 0x0508 (two words), "Pos Win Time" at 0x050A, "Motor
// Revolutions" at 0x050C (two words, 0..2147483647).
const QByteArray kFile = "{\"registers\": {\"0x05\": {"
                         "\"0x0508\": {\"config\": {\"import\": true}, \"value\": [0, 50]},"
                         "\"0x050A\": {\"config\": {\"import\": true}, \"value\": [30]},"
                         "\"0x050C\": {\"config\": {\"import\": true}, \"value\": [0, 12]}"
                         "}}}";
// 0x0508 as the file has it, the two others different.
const QList<int> kBefore = {0, 50, 10, 0, 5, 1};
// Motor Revolutions at -1: outside the table's range.
const QByteArray kRefusedFile =
    "{\"registers\": {\"0x05\": {"
    "\"0x050A\": {\"config\": {\"import\": true}, \"value\": [31]},"
    "\"0x050C\": {\"config\": {\"import\": true}, \"value\": [65535, 65535]}"
    "}}}";

struct Device
{
    QTemporaryDir dir;
    SimProcess sim{QStringLiteral(TARVIK_SIM_EXE)};
    int port = 0;

    QString log() const { return dir.filePath(QStringLiteral("requests.jsonl")); }
    bool start(const QStringList &extra = {})
    {
        if (!sim.start(QStringList{"--tcp", "127.0.0.1:0", "--log", log()} + extra))
            return false;
        port = sim.port(QStringLiteral("tcp"));
        return port > 0;
    }
    QString target() const { return QStringLiteral("--tcp 127.0.0.1:%1").arg(port); }
    QStringList link() const { return {"--tcp", QStringLiteral("127.0.0.1:%1").arg(port)}; }
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        return out;
    }
    // Every word of a write request (06, 16, 23) from request `from` on, as
    // (address, value).
    QList<QPair<int, int>> wordsSent(int from = 0) const
    {
        QList<QPair<int, int>> out;
        const QList<QJsonObject> all = requests();
        for (int i = from; i < all.size(); ++i) {
            const int f = all.at(i).value("function").toInt();
            if (f != 6 && f != 16 && f != 23)
                continue;
            const QJsonArray values = all.at(i).value("values").toArray();
            for (int k = 0; k < values.size(); ++k)
                out << qMakePair(all.at(i).value("address").toInt() + k, values.at(k).toInt());
        }
        return out;
    }
};

struct Run
{
    int code = -1;
    QString out;
    QString err;
};

QList<QPair<int, int>> wordsRecorded(const QList<WriteRecord> &records)
{
    QList<QPair<int, int>> out;
    for (const WriteRecord &r : records)
        for (int k = 0; k < r.written.size(); ++k)
            out << qMakePair(r.address + k, int(r.written.at(k)));
    return out;
}

QList<QPair<int, int>> sorted(QList<QPair<int, int>> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

class TestCliHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void writePaths_data();
    void writePaths();
    void tableRefusalsAreRecorded_data();
    void tableRefusalsAreRecorded();
    void readOnly_data();
    void readOnly();
    void readOnlyBatch_data();
    void readOnlyBatch();
    void recordSurvivesKill();
    void batchWorkersIntoPostgres();
    void restoreAsOfSnapshot();

private:
    Run tarvikctl(const QStringList &args, const QStringList &env = {});
    QList<WriteRecord> records(const QString &remote = QString());
    QStringList expand(QStringList args, const Device &device) const;

    QTemporaryDir m_dir;
    QString m_db;
    QString m_file;
    QString m_refusedFile;
    QString m_passFile;
};

void TestCliHistory::initTestCase()
{
    QVERIFY2(Mbpoll::available(), "mbpoll is needed");
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("params.cfg"));
    m_refusedFile = m_dir.filePath(QStringLiteral("refused.cfg"));
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kFile) == kFile.size());
    f.close();
    QFile g(m_refusedFile);
    QVERIFY(g.open(QIODevice::WriteOnly) && g.write(kRefusedFile) == kRefusedFile.size());
}

void TestCliHistory::init()
{
    // A history of its own for every case.
    static int n = 0;
    m_db = m_dir.filePath(QStringLiteral("history-%1.db").arg(++n));
}

Run TestCliHistory::tarvikctl(const QStringList &args, const QStringList &env)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("TARVIK_HISTORY_DB"));
    e.remove(QStringLiteral("TARVIKCTL_READ_ONLY"));
    e.insert(QStringLiteral("TARVIK_HOME"), m_dir.path());
    if (!m_passFile.isEmpty())
        e.insert(QStringLiteral("PGPASSFILE"), m_passFile);
    for (const QString &kv : env)
        e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(TARVIKCTL_EXE), args);
    Run r;
    if (!p.waitForFinished(120000)) {
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(3000);
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QList<WriteRecord> TestCliHistory::records(const QString &remote)
{
    HistoryStore store(m_db, remote);
    if (!store.open(!remote.isEmpty()))
        return {};
    HistoryFilter all;
    all.limit = 0;
    const HistoryStore::QueryResult result = store.query(all);
    return result.records;
}

QStringList TestCliHistory::expand(QStringList args, const Device &device) const
{
    for (QString &a : args) {
        a.replace(QLatin1String("%file"), m_file);
        a.replace(QLatin1String("%refused"), m_refusedFile);
    }
    return QStringList{"--history-db", m_db} + device.link() + args;
}

// Every write path of the command line: one record per register, its words those the
// device's log shows, its read-back what mbpoll reads now, the value before when the
// command read it.
void TestCliHistory::writePaths_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<bool>("beforeKnown");
    QTest::addColumn<int>("outcome");
    const int verified = int(WriteRecord::Outcome::Verified);
    QTest::newRow("write one") << QStringList{"write", "260", "77"} << "cli write"
                               << QList<int>{Dev::MotionSpeed} << false << verified;
    QTest::newRow("write two") << QStringList{"write", "260", "66", "40"} << "cli write"
                               << QList<int>{Dev::MotionSpeed, Dev::MotionForce} << false
                               << verified;
    QTest::newRow("save") << QStringList{"save"} << "cli save"
                          << QList<int>{Dev::SaveParameters} << false
                          << int(WriteRecord::Outcome::Written);
    QTest::newRow("import") << QStringList{"import", "%file"} << "cli import"
                            << QList<int>{0x0508, 0x050A, 0x050C} << false << verified;
    QTest::newRow("diff --apply") << QStringList{"diff", "%file", "--apply"}
                                  << "cli diff --apply" << QList<int>{0x050A, 0x050C} << true
                                  << verified;
}

void TestCliHistory::writePaths()
{
    QFETCH(QStringList, args);
    QFETCH(QString, path);
    QFETCH(QList<int>, addresses);
    QFETCH(bool, beforeKnown);
    QFETCH(int, outcome);
    Device device;
    QVERIFY(device.start());
    QVERIFY(Mbpoll::write(device.port, 1, 0x0508, kBefore));
    // The registers the cases write, as the device holds them before.
    QMap<int, int> before;
    for (int first : {Dev::BaseControlFirst, Dev::MotorBaseFirst}) {
        const QList<int> block = Mbpoll::read(device.port, 1, first, 32);
        QCOMPARE(block.size(), 32);
        for (int k = 0; k < block.size(); ++k)
            before.insert(first + k, block.at(k));
    }
    const int from = int(device.requests().size());

    const Run run = tarvikctl(expand(args, device));
    QVERIFY2(run.code == 0, qPrintable(run.err + run.out));

    QList<WriteRecord> recs = records();
    QCOMPARE(recs.size(), addresses.size());
    std::sort(recs.begin(), recs.end(),
              [](const WriteRecord &a, const WriteRecord &b) { return a.address < b.address; });
    // Exactly the words the device was sent, each in one record.
    QCOMPARE(sorted(wordsRecorded(recs)), sorted(device.wordsSent(from)));
    for (int i = 0; i < recs.size(); ++i) {
        const WriteRecord &r = recs.at(i);
        QCOMPARE(r.address, addresses.at(i));
        QCOMPARE(r.path, path);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.deviceId, 1);
        QVERIFY(r.line.endsWith(QStringLiteral(":%1").arg(device.port)));
        QVERIFY2(!r.productId.isEmpty(), "the record names the product");
        QVERIFY(!r.registerName.isEmpty());
        QList<int> before1;
        for (int k = 0; k < r.written.size(); ++k)
            before1 << before.value(r.address + k, -1);
        if (beforeKnown) {
            QCOMPARE(r.before.size(), r.written.size());
            for (int k = 0; k < r.before.size(); ++k)
                QCOMPARE(int(r.before.at(k)), before1.at(k));
        } else if (!r.before.isEmpty()) {
            QCOMPARE(QList<int>(r.before.begin(), r.before.end()), before1);
        }
        if (r.outcome == WriteRecord::Outcome::Verified) {
            QCOMPARE(r.readBack, r.written);
            const QList<int> now = Mbpoll::read(device.port, 1, r.address,
                                                int(r.readBack.size()));
            QCOMPARE(now, QList<int>(r.readBack.begin(), r.readBack.end()));
        }
    }
}

// What the register table refuses is recorded as refused and never sent; an import
// writes the rest.
void TestCliHistory::tableRefusalsAreRecorded_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("refusedAt");
    QTest::addColumn<QList<int>>("writtenAt");
    QTest::newRow("write out of range") << QStringList{"write", "260", "500"} << 2
                                        << Dev::MotionSpeed << QList<int>{};
    QTest::newRow("import") << QStringList{"import", "%refused"} << 5 << 0x050C
                            << QList<int>{0x050A};
    QTest::newRow("diff --apply") << QStringList{"diff", "%refused", "--apply"} << 5
                                  << 0x050C << QList<int>{0x050A};
}

void TestCliHistory::tableRefusalsAreRecorded()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(int, refusedAt);
    QFETCH(QList<int>, writtenAt);
    Device device;
    QVERIFY(device.start());
    const int from = int(device.requests().size());
    const Run run = tarvikctl(expand(args, device));
    QVERIFY2(run.code == exitCode, qPrintable(QString::number(run.code) + run.err + run.out));

    const QList<WriteRecord> recs = records();
    QList<int> refused;
    QList<int> written;
    for (const WriteRecord &r : recs) {
        if (r.outcome == WriteRecord::Outcome::Refused) {
            refused << r.address;
            QVERIFY2(!r.detail.isEmpty(), "a refusal says why");
        } else {
            written << r.address;
        }
    }
    QCOMPARE(refused, QList<int>{refusedAt});
    QCOMPARE(written, writtenAt);
    for (const auto &w : device.wordsSent(from))
        QVERIFY2(w.first != refusedAt && w.first != refusedAt + 1,
                 "the refused value never reached the device");
}

// --read-only and TARVIKCTL_READ_ONLY=1: no write request reaches the device, every
// refused write is recorded with the reason; reading commands work as before.
void TestCliHistory::readOnly_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("recordsRefusal");
    const QStringList flag{"--read-only"};
    const QStringList env{"TARVIKCTL_READ_ONLY=1"};
    struct Case
    {
        const char *name;
        QStringList args;
        int code;
        bool refusal;
    };
    const QList<Case> cases = {
        {"write", {"write", "260", "77"}, ExitRefused, true},
        {"save", {"save"}, ExitRefused, true},
        {"import", {"import", "%file"}, ExitRefused, true},
        {"diff --apply", {"diff", "%file", "--apply"}, ExitRefused, true},
        {"read", {"read", "260", "2"}, 0, false},
        {"export", {"export", "%file.out"}, 0, false},
        {"diff", {"diff", "%file"}, 5, false},
    };
    for (const Case &c : cases) {
        QTest::addRow("%s, option", c.name) << flag + c.args << QStringList{} << c.code
                                            << c.refusal;
        QTest::addRow("%s, environment", c.name) << c.args << env << c.code << c.refusal;
    }
}

void TestCliHistory::readOnly()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    QFETCH(int, exitCode);
    QFETCH(bool, recordsRefusal);
    Device device;
    QVERIFY(device.start());
    QVERIFY(Mbpoll::write(device.port, 1, 0x0508, kBefore));
    const int from = int(device.requests().size());
    const Run run = tarvikctl(expand(args, device), env);
    QVERIFY2(run.code == exitCode, qPrintable(QString::number(run.code) + run.err + run.out));
    QVERIFY(device.wordsSent(from).isEmpty());
    const QList<WriteRecord> recs = records();
    QCOMPARE(recs.isEmpty(), !recordsRefusal);
    for (const WriteRecord &r : recs) {
        QCOMPARE(r.outcome, WriteRecord::Outcome::Refused);
        QVERIFY2(r.detail.contains(QStringLiteral("read-only")), qPrintable(r.detail));
    }
    if (recordsRefusal)
        QVERIFY2(run.err.contains(QStringLiteral("read-only")), qPrintable(run.err));
    // The value on the device is the one it had.
    QCOMPARE(Mbpoll::read(device.port, 1, 0x0508, 6), kBefore);
}

// A read-only batch: each device's writes refused and recorded under "batch", nothing on
// the wire, the batch ending with the refusal's code.
void TestCliHistory::readOnlyBatch_data()
{
    QTest::addColumn<QStringList>("global");
    QTest::addColumn<QStringList>("env");
    QTest::newRow("option") << QStringList{"--read-only"} << QStringList{};
    QTest::newRow("environment") << QStringList{} << QStringList{"TARVIKCTL_READ_ONLY=1"};
}

void TestCliHistory::readOnlyBatch()
{
    QFETCH(QStringList, global);
    QFETCH(QStringList, env);
    Device a;
    Device b;
    QVERIFY(a.start() && b.start());
    const QString targetsFile = m_dir.filePath(QStringLiteral("readonly-targets.txt"));
    QFile t(targetsFile);
    const QByteArray targets = (a.target() + QLatin1Char('\n') + b.target() + QLatin1Char('\n'))
                                   .toUtf8();
    QVERIFY(t.open(QIODevice::WriteOnly) && t.write(targets) == targets.size());
    t.close();
    const Run run = tarvikctl(global + QStringList{"--history-db", m_db, "batch", targetsFile,
                                                   "write", "260", "77"},
                              env);
    QVERIFY2(run.code == ExitRefused, qPrintable(QString::number(run.code) + run.err + run.out));
    QVERIFY(a.wordsSent().isEmpty());
    QVERIFY(b.wordsSent().isEmpty());
    const QList<WriteRecord> recs = records();
    QCOMPARE(recs.size(), 2);
    for (const WriteRecord &r : recs) {
        QCOMPARE(r.path, QStringLiteral("batch"));
        QCOMPARE(r.outcome, WriteRecord::Outcome::Refused);
        QCOMPARE(r.address, Dev::MotionSpeed);
    }
}

// The first entry of an import was written and read back when the second one's write
// reached the device; the program killed then has that record committed.
void TestCliHistory::recordSurvivesKill()
{
    Device device;
    // Slow answers, so that the program is still waiting when it is killed.
    QVERIFY(device.start({"--fault", "delay=300"}));
    QVERIFY(Mbpoll::write(device.port, 1, 0x0508, kBefore));
    const int from = int(device.requests().size());
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TARVIK_HOME"), m_dir.path());
    e.remove(QStringLiteral("TARVIKCTL_READ_ONLY"));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(TARVIKCTL_EXE),
            expand({"import", "%file", "--timeout", "3000"}, device));
    QVERIFY(p.waitForStarted(5000));
    const auto secondWriteSeen = [&] {
        for (const auto &w : device.wordsSent(from))
            if (w.first == 0x050A)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(secondWriteSeen(), WaitMs);
    QCOMPARE(p.state(), QProcess::Running);
    ::kill(pid_t(p.processId()), SIGKILL);
    QVERIFY(p.waitForFinished(5000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);

    const QList<WriteRecord> recs = records();
    QCOMPARE(recs.size(), 1);
    QCOMPARE(recs.first().address, 0x0508);
    QCOMPARE(recs.first().outcome, WriteRecord::Outcome::Verified);
    QCOMPARE(recs.first().written, (QVector<quint16>{0, 50}));
    QCOMPARE(Mbpoll::read(device.port, 1, 0x0508, 2), (QList<int>{0, 50}));
}

// Four lines at once, each worker recording its device's writes into the one store on
// the plant's server: every record arrives, once, with the path "batch".
void TestCliHistory::batchWorkersIntoPostgres()
{
    PostgresServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    m_passFile = server.passFile();
    qputenv("PGPASSFILE", m_passFile.toLocal8Bit());
    std::vector<std::unique_ptr<Device>> devices;
    QList<int> from;
    QByteArray targets;
    for (int i = 0; i < 4; ++i) {
        devices.push_back(std::make_unique<Device>());
        QVERIFY(devices.back()->start());
        QVERIFY(Mbpoll::write(devices.back()->port, 1, 0x0508, kBefore));
        from << int(devices.back()->requests().size());
        targets += devices.back()->target().toUtf8() + '\n';
    }
    const QString targetsFile = m_dir.filePath(QStringLiteral("targets.txt"));
    QFile t(targetsFile);
    QVERIFY(t.open(QIODevice::WriteOnly) && t.write(targets) == targets.size());
    t.close();
    const Run run = tarvikctl({"--history-db", server.url(), "batch", targetsFile, "import",
                               m_file, "--jobs", "4"});
    m_passFile.clear();
    QVERIFY2(run.code == 0, qPrintable(run.err + run.out));

    const QString count = server.psql(QStringLiteral("SELECT count(*) FROM write_records"));
    const QList<WriteRecord> recs = records(server.url());
    QCOMPARE(recs.size(), 4 * 3);
    QCOMPARE(count.trimmed(), QStringLiteral("12"));
    for (size_t i = 0; i < devices.size(); ++i) {
        const Device *d = devices.at(i).get();
        QList<WriteRecord> mine;
        for (const WriteRecord &r : recs)
            if (r.line.endsWith(QStringLiteral(":%1").arg(d->port)))
                mine << r;
        QCOMPARE(mine.size(), 3);
        QCOMPARE(sorted(wordsRecorded(mine)), sorted(d->wordsSent(from.at(int(i)))));
        for (const WriteRecord &r : mine) {
            QCOMPARE(r.path, QStringLiteral("batch"));
            QCOMPARE(r.outcome, WriteRecord::Outcome::Verified);
        }
    }
    server.stop();
}

// A snapshot of region 0x05 kept a minute ago, the device changed since: the dry run
// lists the difference and writes nothing; --apply brings back every word of the
// snapshot, as mbpoll reads it, recorded as "restore".
void TestCliHistory::restoreAsOfSnapshot()
{
    Device device;
    QVERIFY(device.start());
    const Run info = tarvikctl(device.link() + QStringList{"info", "--json"});
    QCOMPARE(info.code, 0);
    const QString productId =
        QJsonDocument::fromJson(info.out.toUtf8()).object().value("product_id").toString();
    QVERIFY(!productId.isEmpty());

    DeviceSnapshot snap = DeviceSnapshot::create();
    snap.productId = productId;
    snap.timeUtc = QDateTime::currentDateTimeUtc().addSecs(-60);
    snap.deviceId = 1;
    for (int first = Dev::MotorBaseFirst; first < Dev::MotorBaseFirst + Dev::RegionSize;
         first += 64) {
        const QList<int> block = Mbpoll::read(device.port, 1, first, 64);
        QCOMPARE(block.size(), 64);
        for (int k = 0; k < block.size(); ++k)
            snap.words.insert(first + k, quint16(block.at(k)));
    }
    {
        HistoryStore store(m_db);
        QVERIFY(store.open(false));
        QCOMPARE(store.snapshot(snap), WriteJournal::SnapshotResult::Stored);
    }
    const QList<int> changed = {0, 51, 99, 0, 7, 2};
    QVERIFY(Mbpoll::write(device.port, 1, 0x0508, changed));
    const QString asOf = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);

    int from = int(device.requests().size());
    const QStringList restore = QStringList{"--history-db", m_db} + device.link()
                                + QStringList{"restore", "--as-of", asOf, "--regions", "0x05"};
    const Run dry = tarvikctl(restore);
    QVERIFY2(dry.code == 5, qPrintable(dry.err + dry.out));
    QVERIFY2(dry.out.contains(QStringLiteral("0x050A")), qPrintable(dry.out));
    QVERIFY(device.wordsSent(from).isEmpty());
    QVERIFY(records().isEmpty());

    from = int(device.requests().size());
    const Run applied = tarvikctl(restore + QStringList{"--apply"});
    QVERIFY2(applied.code == 0, qPrintable(applied.err + applied.out));
    const QList<WriteRecord> recs = records();
    QVERIFY(!recs.isEmpty());
    QCOMPARE(sorted(wordsRecorded(recs)), sorted(device.wordsSent(from)));
    for (const WriteRecord &r : recs) {
        QCOMPARE(r.path, QStringLiteral("restore"));
        QCOMPARE(r.outcome, WriteRecord::Outcome::Verified);
        QCOMPARE(r.productId, productId);
    }
    // Word by word, the region is the snapshot again.
    for (int first = Dev::MotorBaseFirst; first < Dev::MotorBaseFirst + Dev::RegionSize;
         first += 64) {
        const QList<int> block = Mbpoll::read(device.port, 1, first, 64);
        QCOMPARE(block.size(), 64);
        for (int k = 0; k < block.size(); ++k)
            QVERIFY2(block.at(k) == snap.words.value(first + k),
                     qPrintable(QStringLiteral("0x%1: %2, snapshot %3")
                                    .arg(first + k, 4, 16, QLatin1Char('0'))
                                    .arg(block.at(k))
                                    .arg(snap.words.value(first + k))));
    }
}

QTEST_GUILESS_MAIN(TestCliHistory)
#include "tst_clihistory.moc"
