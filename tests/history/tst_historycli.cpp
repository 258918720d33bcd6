#include "shell/historystore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/freeport.h"

// tarvikctl history as a user runs it, over a file the store filled.
class tst_HistoryCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filters_data();
    void filters();
    void csv();
    void usageErrors_data();
    void usageErrors();
    void historyDbOption();
    void unreachableServerHidesPassword();

private:
    struct Run
    {
        int code = -1;
        QByteArray out;
        QString err;
    };
    Run tarvikctl(const QStringList &args, const QString &home = QString());

    QTemporaryDir m_dir;
    QString m_file;
};

tst_HistoryCli::Run tst_HistoryCli::tarvikctl(const QStringList &args, const QString &home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TARVIK_HISTORY_DB"));
    env.insert(QStringLiteral("TARVIK_HOME"), home.isEmpty() ? m_dir.path() : home);
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVIKCTL_EXE), args);
    Run r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

void tst_HistoryCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("h.db"));
    HistoryStore store(m_file);
    QVERIFY(store.open());
    const QDateTime t0(QDate(2027, 1, 2), QTime(10, 0), Qt::UTC);
    struct Row
    {
        const char *product, *reg;
        int addr;
        int minutes;
        const char *user;
        WriteRecord::Outcome o;
    };
    using O = WriteRecord::Outcome;
    const Row rows[] = {{"P-1", "Max speed", 0x0502, 0, "anna", O::Verified},
                        {"P-1", "Max force", 0x0503, 10, "anna", O::Differs},
                        {"P-2", "Max speed", 0x0502, 20, "bob", O::Refused},
                        {"P-2", "=HYPERLINK(\"x\")", 0x0504, 30, "bob", O::Failed}};
    for (const Row &row : rows) {
        WriteRecord r = WriteRecord::create();
        r.timeUtc = t0.addSecs(row.minutes * 60);
        r.productId = QString::fromLatin1(row.product);
        r.registerName = QString::fromLatin1(row.reg);
        r.address = row.addr;
        r.osUser = QString::fromLatin1(row.user);
        r.written = {quint16(row.minutes)};
        r.outcome = row.o;
        QVERIFY(store.record(r));
    }
}

void tst_HistoryCli::filters_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("registers"); // newest first
    QTest::newRow("all") << QStringList{}
                         << QStringList{"=HYPERLINK(\"x\")", "Max speed", "Max force",
                                        "Max speed"};
    QTest::newRow("device") << QStringList{"--device", "P-1"}
                            << QStringList{"Max force", "Max speed"};
    QTest::newRow("register") << QStringList{"--register", "Max speed"}
                              << QStringList{"Max speed", "Max speed"};
    QTest::newRow("device and address")
        << QStringList{"--device", "P-2", "--register", "0x0502"} << QStringList{"Max speed"};
    QTest::newRow("since and until")
        << QStringList{"--since", "2027-01-02T10:05Z", "--until", "2027-01-02T10:25:00Z"}
        << QStringList{"Max speed", "Max force"};
    QTest::newRow("since a day, local time")
        << QStringList{"--since", "2027-01-02"}
        << QStringList{"=HYPERLINK(\"x\")", "Max speed", "Max force", "Max speed"};
    QTest::newRow("user and outcome")
        << QStringList{"--user", "bob", "--outcome", "failed"} << QStringList{"=HYPERLINK(\"x\")"};
    QTest::newRow("limit") << QStringList{"--limit", "1"} << QStringList{"=HYPERLINK(\"x\")"};
    QTest::newRow("recent only") << QStringList{"--since", "1h"} << QStringList{};
}

void tst_HistoryCli::filters()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, registers);
    const Run r = tarvikctl(QStringList{"--history-db", m_file, "history", "--json"} + args);
    QCOMPARE(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(o.value("source").toString(), QStringLiteral("station"));
    QStringList got;
    for (const QJsonValue &v : o.value("records").toArray())
        got << v.toObject().value("register").toString();
    QCOMPARE(got, registers);
    if (!registers.isEmpty()) {
        const QJsonObject first = o.value("records").toArray().first().toObject();
        QVERIFY(first.value("before").isNull()); // unknown, not zero
        QVERIFY(first.value("written").isArray());
    }
    // The same in plain text: one line per record and the count.
    const Run text = tarvikctl(QStringList{"--history-db", m_file, "history"} + args);
    QCOMPARE(text.code, 0);
    const QStringList lines = QString::fromUtf8(text.out).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), registers.size() + 1);
    QVERIFY(lines.last().startsWith(QString::number(registers.size()) + " record"));
}

void tst_HistoryCli::csv()
{
    const Run r = tarvikctl({"history", "--history-db", m_file, "--csv", "--device", "P-2"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith("\xEF\xBB\xBF"
                             "time_utc,"));
    const QList<QByteArray> lines = r.out.split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(1).contains(",\"'=HYPERLINK(\"\"x\"\")\",0x0504,"));
    QVERIFY(lines.at(2).contains(",Max speed,0x0502,unknown,20,unknown,refused,"));
}

void tst_HistoryCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad time") << QStringList{"--since", "yesterday"} << "--since expects";
    QTest::newRow("bad outcome") << QStringList{"--outcome", "ok"} << "--outcome expects";
    QTest::newRow("bad limit") << QStringList{"--limit", "-3"} << "--limit expects";
    QTest::newRow("both formats") << QStringList{"--csv", "--json"} << "not both";
    QTest::newRow("connection option") << QStringList{"--tcp", "127.0.0.1"} << "does not apply";
}

void tst_HistoryCli::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = tarvikctl(QStringList{"--history-db", m_file, "history"} + args);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

void tst_HistoryCli::historyDbOption()
{
    // A device command takes the option too: it fails at the connection, not before.
    const Run device = tarvikctl({"--history-db", m_file, "--tcp",
                                  QStringLiteral("127.0.0.1:%1").arg(freeTcpPort()), "info"});
    QCOMPARE(device.code, 3);
    const Run url = tarvikctl({"--history-db", "postgresql://qa@db", "history"});
    QCOMPARE(url.code, 2);
    QVERIFY(url.err.contains("names no database"));
}

void tst_HistoryCli::unreachableServerHidesPassword()
{
    // Nobody listens there: this station's records, with a warning that names the
    // server without its password.
    QTemporaryDir home;
    {
        HistoryStore station(home.filePath(QStringLiteral("database/history.db")));
        QVERIFY(station.open());
        WriteRecord w = WriteRecord::create();
        w.productId = QStringLiteral("P-9");
        w.written = {1};
        QVERIFY(station.record(w));
    }
    const QString url =
        QStringLiteral("postgresql://qa:Pa55wordXyz@127.0.0.1:%1/plant").arg(freeTcpPort());
    const Run r = tarvikctl({"history", "--history-db", url, "--json"}, home.path());
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.contains("postgresql://qa:***@127.0.0.1"), qPrintable(r.err));
    QVERIFY(!r.err.contains("Pa55wordXyz"));
    QVERIFY(!r.out.contains("Pa55wordXyz"));
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QCOMPARE(o.value("source").toString(), QStringLiteral("station"));
    QCOMPARE(o.value("count").toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_HistoryCli)
#include "tst_historycli.moc"
