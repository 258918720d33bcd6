#include "app/diag/historypage.h"
#include "app/mainwindow.h"
#include "shell/apptranslator.h"
#include "shell/historystore.h"
#include "shell/languagetable.h"
#include "shell/settingsstore.h"
#include "tests/support/appfixture.h"
#include "tests/support/freeport.h"
#include "velura/customlabel.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// The History page in the real window, offscreen, found by object names.
class tst_HistoryPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void filtersAndExport();
    void followsLanguage();
    void pendingInStatusBar();

private:
    static void addRecord(HistoryStore *store, const QString &product, const QString &reg,
                          WriteRecord::Outcome outcome, int minutesAgo);
    static QStringList column(QTableView *table, int column);

    // The process-wide settings are made in the first working directory they see:
    // this one, not the folder the test was started from.
    QTemporaryDir m_home;
};

void tst_HistoryPage::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(QDir::setCurrent(m_home.path()));
}

void tst_HistoryPage::cleanup()
{
    SettingsStore::instance()->settings()->remove(QStringLiteral("History"));
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("en_GB")));
}

void tst_HistoryPage::addRecord(HistoryStore *store, const QString &product, const QString &reg,
                                WriteRecord::Outcome outcome, int minutesAgo)
{
    WriteRecord r = WriteRecord::create();
    r.timeUtc = r.timeUtc.addSecs(-60 * minutesAgo);
    r.productId = product;
    r.registerName = reg;
    r.address = 0x0500;
    r.osUser = QStringLiteral("anna");
    r.host = QStringLiteral("station");
    r.line = QStringLiteral("127.0.0.1:1502");
    r.deviceId = 1;
    r.written = {42};
    r.outcome = outcome;
    if (outcome == WriteRecord::Outcome::Refused)
        r.detail = QStringLiteral("read-only");
    QVERIFY(store->record(r));
}

QStringList tst_HistoryPage::column(QTableView *table, int column)
{
    QStringList out;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        out << table->model()->index(row, column).data().toString();
    return out;
}

void tst_HistoryPage::filtersAndExport()
{
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("en_GB")));
    AppFixture app;
    QVERIFY(app.start());
    HistoryStore *store = app.window()->history();
    QVERIFY(store && store->isOpen());
    addRecord(store, "P-1", "=Max speed", WriteRecord::Outcome::Verified, 30);
    addRecord(store, "P-1", "Max force", WriteRecord::Outcome::Refused, 20);
    addRecord(store, "P-2", "Max speed", WriteRecord::Outcome::Differs, 10);

    auto *page = app.findPage<HistoryPage *>(QStringLiteral("historyPage"));
    auto *table = app.findPage<QTableView *>(QStringLiteral("tableHistory"));
    auto *search = app.findPage<QPushButton *>(QStringLiteral("btnHistorySearch"));
    auto *device = app.findPage<QLineEdit *>(QStringLiteral("lineEditHistoryDevice"));
    auto *outcome = app.findPage<QComboBox *>(QStringLiteral("cBoxHistoryOutcome"));
    auto *summary = app.findPage<QLabel *>(QStringLiteral("labelHistorySummary"));
    auto *exportButton = app.findPage<QPushButton *>(QStringLiteral("btnHistoryExport"));
    QVERIFY(page && table && search && device && outcome && summary && exportButton);

    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(table->model()->rowCount(), 3);
    QCOMPARE(column(table, 1), (QStringList{"P-2", "P-1", "P-1"})); // newest first
    QCOMPARE(summary->text(), QStringLiteral("3 records of this station"));
    QVERIFY(exportButton->isEnabled());

    device->setText(QStringLiteral("P-1"));
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(column(table, 3), (QStringList{"Max force (0x0500)", "=Max speed (0x0500)"}));
    QCOMPARE(column(table, 4), (QStringList{"unknown", "unknown"}));
    outcome->setCurrentIndex(outcome->findData(QStringLiteral("refused")));
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(column(table, 7), QStringList{"Refused: read-only"});

    outcome->setCurrentIndex(0);
    device->clear();
    QTest::keyClick(device, Qt::Key_Return); // Return searches as well
    QCOMPARE(table->model()->rowCount(), 3);
    const QString file = app.workingDirectory() + QStringLiteral("/export.csv");
    QString error;
    QVERIFY2(page->exportTo(file, &error), qPrintable(error));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "time_utc,"));
    QCOMPARE(bytes.count('\n'), 4);
    QVERIFY(bytes.contains(",'=Max speed,0x0500,"));

    // Going back to a point of the history starts from a chosen record: none is chosen.
    for (const char *name : {"btnHistoryCompare", "btnHistoryRestore"}) {
        auto *b = app.findPage<QPushButton *>(QLatin1String(name));
        QVERIFY(b);
        QVERIFY(!b->isEnabled());
        QVERIFY(!b->toolTip().isEmpty());
    }
}

void tst_HistoryPage::followsLanguage()
{
    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("en_GB")));
    AppFixture app;
    QVERIFY(app.start());
    addRecord(app.window()->history(), "P-1", "Max speed", WriteRecord::Outcome::Verified, 1);
    auto *search = app.findPage<QPushButton *>(QStringLiteral("btnHistorySearch"));
    auto *table = app.findPage<QTableView *>(QStringLiteral("tableHistory"));
    auto *summary = app.findPage<QLabel *>(QStringLiteral("labelHistorySummary"));
    QVERIFY(search && table && summary);
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(search->text(), QStringLiteral("Search"));
    QCOMPARE(table->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Outcome"));

    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("zh_CN")));
    QTRY_COMPARE(search->text(), QStringLiteral("查询"));
    QCOMPARE(table->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("结果"));
    QCOMPARE(table->model()->index(0, 7).data().toString(), QStringLiteral("已校验"));
    QCOMPARE(summary->text(), QStringLiteral("本工作站的 1 条记录"));

    AppTranslator::instance()->load(LanguageTable::index(QStringLiteral("en_GB")));
    QTRY_COMPARE(search->text(), QStringLiteral("Search"));
    QCOMPARE(table->model()->index(0, 7).data().toString(), QStringLiteral("Verified"));
}

void tst_HistoryPage::pendingInStatusBar()
{
    // A plant database that does not answer: records wait, and the status bar says how
    // many, without the password of the setting.
    const QString url =
        QStringLiteral("postgresql://qa:Secr3tXyz@127.0.0.1:%1/plant").arg(freeTcpPort());
    SettingsStore::instance()->settings()->setValue(QStringLiteral("History/Database"), url);
    AppFixture app;
    QVERIFY(app.start());
    HistoryStore *store = app.window()->history();
    QVERIFY(store->remoteConfigured());
    auto *label = app.findPage<CustomLabel *>(QStringLiteral("labelHistoryPending"));
    QVERIFY(label);
    QVERIFY(!label->isVisible());
    addRecord(store, "P-1", "Max speed", WriteRecord::Outcome::Verified, 2);
    addRecord(store, "P-1", "Max force", WriteRecord::Outcome::Verified, 1);
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("2 history records waiting for the plant database"));
    QVERIFY(label->toolTip().contains(QLatin1String("qa:***@127.0.0.1")));
    QVERIFY(!label->toolTip().contains(QLatin1String("Secr3tXyz")));
    auto *summary = app.findPage<QLabel *>(QStringLiteral("labelHistorySummary"));
    app.findPage<HistoryPage *>(QStringLiteral("historyPage"))->search();
    QVERIFY(summary->text().startsWith(QLatin1String("2 records of this station only")));
    QVERIFY(!summary->text().contains(QLatin1String("Secr3tXyz")));
}

QTEST_MAIN(tst_HistoryPage)
#include "tst_historypage.moc"
