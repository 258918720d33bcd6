// What the window records of its writes, against the in-process simulator: a page's Set
// and an import with their paths and the signed-in role, one record per register with
// the words the simulator's request log shows; "Changes need sign-in" refusing every
// write while nobody is signed in, with the reason in the status bar, and nothing on
// the wire. Addresses are typed in (tests/support/deviceregisters.h).
#include "app/config/configmanagerwidget.h"
#include "app/diag/historypage.h"
#include "app/tabs/advancedtagwidget.h"
#include "model/recipmotionthread.h"
#include "app/diag/parametercomparedialog.h"
#include "model/devicesession.h"
#include "model/parameterapplysession.h"
#include "sim/tarviksimulator.h"
#include "tests/support/modaldriver.h"
#include "app/global.h"
#include "app/mainwindow.h"
#include "model/configdocument.h"
#include "shell/historystore.h"
#include "shell/settingsstore.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"
#include "velura/customlabel.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

using Words = QList<QPair<int, int>>;

// Every word of the write requests (06, 16, 23) the simulator received.
Words wordsSent(const QList<QJsonObject> &requests)
{
    Words out;
    for (const QJsonObject &r : requests) {
        const int f = r.value("function").toInt();
        if (f != 6 && f != 16 && f != 23)
            continue;
        const QJsonArray values = r.value("values").toArray();
        for (int k = 0; k < values.size(); ++k)
            out << qMakePair(r.value("address").toInt() + k, values.at(k).toInt());
    }
    std::sort(out.begin(), out.end());
    return out;
}

Words wordsRecorded(const QList<WriteRecord> &records)
{
    Words out;
    for (const WriteRecord &r : records)
        for (int k = 0; k < r.written.size(); ++k)
            out << qMakePair(r.address + k, int(r.written.at(k)));
    std::sort(out.begin(), out.end());
    return out;
}

QList<WriteRecord> allRecords(HistoryStore *store)
{
    HistoryFilter all;
    all.limit = 0;
    return store->query(all).records;
}

// Answers the compare dialog: applies what it checked (the differing entries), waits for
// the apply's read-back and closes it; *applied tells whether anything was verified.
ModalDriver::Action applyInDialog(bool *applied)
{
    return [applied](QDialog *d) {
        auto *dialog = qobject_cast<ParameterCompareDialog *>(d);
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isReading(), 15000);
        auto *apply = dialog->findChild<QPushButton *>(QStringLiteral("btnApplySelected"));
        QTRY_VERIFY(apply && apply->isEnabled());
        QTest::mouseClick(apply, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->session() && !dialog->session()->isRunning(), 15000);
        *applied = dialog->session()->count(ParameterApplySession::Verified) > 0;
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCompareClose")),
                          Qt::LeftButton);
    };
}

} // namespace

class TestWindowHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void writePaths_data();
    void writePaths();
    void changesNeedSignIn();
    void motionIsRecorded();
    void controlPageMoveIsMotion();
    void compareDialogApply();
    void restoreFromHistoryPage_data();
    void restoreFromHistoryPage();

private:
    QTemporaryDir m_home;
};

void TestWindowHistory::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(QDir::setCurrent(m_home.path()));
    qputenv("TARVIK_HOME", QFile::encodeName(m_home.path()));
}

void TestWindowHistory::cleanup()
{
    Global::setChangesNeedSignIn(false);
    Global::setAdmin(false);
}

// A page's Set and a file import: one record per register the device was sent, with
// the path of the write and the role of whoever is signed in.
void TestWindowHistory::writePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("page, signed in") << "page" << true;
    QTest::newRow("page, nobody signed in") << "page" << false;
    QTest::newRow("import") << "import" << false;
}

void TestWindowHistory::writePaths()
{
    QFETCH(QString, path);
    QFETCH(bool, signedIn);
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    Global::setAdmin(signedIn);
    HistoryStore *store = app.window()->history();
    QVERIFY(store);
    const int before = int(allRecords(store).size());
    app.clearRequests();
    if (path == QLatin1String("page")) {
        auto *set = app.findPage<QPushButton *>(QStringLiteral("btnAlarmSettingSet"));
        QVERIFY(set);
        QTRY_VERIFY(set->isEnabled());
        QTest::mouseClick(set, Qt::LeftButton);
    } else {
        auto *panel = app.findPage<ConfigManagerWidget *>(QString());
        QVERIFY(panel);
        const QByteArray text = "{\"registers\": {\"0x05\": {"
                                "\"0x050A\": {\"config\": {\"import\": true}, \"value\": [31]},"
                                "\"0x050C\": {\"config\": {\"import\": true}, "
                                "\"value\": [0, 13]}}}}";
        QJsonObject doc;
        QString error;
        QVERIFY(ConfigDocument::parse(text, &doc, &error));
        const ConfigFileResult r = panel->importRegions(doc, {5});
        QVERIFY2(r.success, qPrintable(r.message));
    }
    QVERIFY(app.waitIdle());
    const Words sent = wordsSent(app.requests());
    QVERIFY(!sent.isEmpty());
    // Newest first: the records this case added.
    const auto added = [&] {
        const QList<WriteRecord> all = allRecords(store);
        return all.mid(0, all.size() - before);
    };
    QTRY_COMPARE(wordsRecorded(added()), sent);
    const QList<WriteRecord> recs = added();
    for (const WriteRecord &r : recs) {
        QCOMPARE(r.path, path);
        QCOMPARE(r.role, signedIn ? QStringLiteral("administrator") : QString());
        QCOMPARE(r.outcome, WriteRecord::Outcome::Verified);
        QCOMPARE(r.readBack, r.written);
        QVERIFY(!r.productId.isEmpty());
    }
}

// While the setting is on and nobody is signed in, a Set sends nothing and is recorded
// as refused, and the status bar says why until someone signs in.
void TestWindowHistory::changesNeedSignIn()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    auto *label = app.findPage<CustomLabel *>(QStringLiteral("labelWritesRefused"));
    auto *check = app.findPage<QAbstractButton *>(QStringLiteral("checkBoxChangesNeedSignIn"));
    auto *set = app.findPage<QPushButton *>(QStringLiteral("btnAlarmSettingSet"));
    QVERIFY(label && check && set);
    QVERIFY(label->isHidden());
    QVERIFY(!check->isEnabled()); // an administrator's setting

    Global::setAdmin(true);
    QVERIFY(check->isEnabled());
    check->click();
    QVERIFY(SettingsStore::instance()->changesNeedSignIn());
    Global::setAdmin(false);
    QVERIFY(!label->isHidden());
    QVERIFY(!label->text().isEmpty());

    HistoryStore *store = app.window()->history();
    const int before = int(allRecords(store).size());
    app.clearRequests();
    QTRY_VERIFY(set->isEnabled());
    QTest::mouseClick(set, Qt::LeftButton);
    QVERIFY(app.waitIdle());
    QTRY_VERIFY(allRecords(store).size() > before);
    QVERIFY(wordsSent(app.requests()).isEmpty());
    for (const WriteRecord &r : allRecords(store).mid(0, allRecords(store).size() - before)) {
        QCOMPARE(r.outcome, WriteRecord::Outcome::Refused);
        QCOMPARE(r.detail, label->text());
    }
    // Reading goes on: the live poll still asks the device.
    app.clearRequests();
    QTRY_VERIFY(!app.requests().isEmpty());
    QVERIFY(!label->isHidden());

    // Signing in lifts it; the write then reaches the device.
    Global::setAdmin(true);
    QVERIFY(label->isHidden());
    app.clearRequests();
    QTest::mouseClick(set, Qt::LeftButton);
    QVERIFY(app.waitIdle());
    QTRY_VERIFY(!wordsSent(app.requests()).isEmpty());
    QVERIFY(app.disconnect());
}

// The Advanced page's reciprocating motion: every move is a motion command in the history.
void TestWindowHistory::motionIsRecorded()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    auto *advanced = app.findPage<AdvancedTagWidget *>(QString());
    auto *run = app.findPage<QPushButton *>(QStringLiteral("btnRecipMotionRun"));
    QVERIFY(advanced && run);
    QTRY_VERIFY(run->isEnabled());
    app.findPage<QSpinBox *>(QStringLiteral("sBoxMotionForwardWait"))->setValue(100);
    app.findPage<QSpinBox *>(QStringLiteral("sBoxMotionBackWait"))->setValue(100);
    HistoryStore *store = app.window()->history();
    const int before = int(allRecords(store).size());
    app.clearRequests();
    QTest::mouseClick(run, Qt::LeftButton);
    const auto moves = [&] {
        int n = 0;
        for (const QJsonObject &r : app.requests())
            n += r.value("function").toInt() != 3 && r.value("address").toInt() == Dev::MotionMode;
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(moves() >= 2, 15000);
    QTest::mouseClick(run, Qt::LeftButton);
    QVERIFY(advanced->motionThread()->wait(15000));
    QCoreApplication::processEvents();
    QVERIFY(app.waitIdle());
    const auto added = [&] {
        const QList<WriteRecord> all = allRecords(store);
        return all.mid(0, all.size() - before);
    };
    QTRY_COMPARE(wordsRecorded(added()), wordsSent(app.requests()));
    for (const WriteRecord &r : added())
        QCOMPARE(r.path, QStringLiteral("motion"));
}

// The Control page's Go: the motion command block, recorded as "motion"; the Enable
// before it stays a page's write.
void TestWindowHistory::controlPageMoveIsMotion()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    HistoryStore *store = app.window()->history();
    auto *enable = app.findPage<QPushButton *>(QStringLiteral("btnEnable"));
    QTest::mouseClick(enable, Qt::LeftButton);
    QVERIFY(app.waitIdle());
    QTRY_COMPARE(app.sim()->registers(1, Dev::DriveEnable, 1).value(0), quint16(1));
    const int before = int(allRecords(store).size());
    app.clearRequests();
    QTest::mouseClick(app.findPage<QPushButton *>(QStringLiteral("btnGo")), Qt::LeftButton);
    QVERIFY(app.waitIdle());
    const auto added = [&] {
        const QList<WriteRecord> all = allRecords(store);
        return all.mid(0, all.size() - before);
    };
    QTRY_COMPARE(wordsRecorded(added()), wordsSent(app.requests()));
    QVERIFY(!added().isEmpty());
    for (const WriteRecord &r : added())
        QCOMPARE(r.path, QStringLiteral("motion"));
    bool enableAsPage = false;
    for (const WriteRecord &r : allRecords(store))
        enableAsPage = enableAsPage || (r.address == Dev::DriveEnable && r.path == "page");
    QVERIFY(enableAsPage);
}

// The parameter files' "changes since connecting": the compare dialog's apply brings the
// device back, recorded as "apply".
void TestWindowHistory::compareDialogApply()
{
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    auto *panel = app.findPage<ConfigManagerWidget *>(QString());
    QVERIFY(panel);
    HistoryStore *store = app.window()->history();
    const QVector<quint16> original = app.sim()->registers(1, 0x0512, 1);
    app.sim()->setRegisters(1, 0x0512, {quint16(original.value(0) + 5)});
    const int before = int(allRecords(store).size());
    app.clearRequests();
    bool applied = false;
    ModalDriver driver({applyInDialog(&applied)});
    panel->compareWithConnection();
    QVERIFY(applied);
    QCOMPARE(app.sim()->registers(1, 0x0512, 1), original);
    const QList<WriteRecord> all = allRecords(store);
    const QList<WriteRecord> recs = all.mid(0, all.size() - before);
    QVERIFY(!recs.isEmpty());
    QCOMPARE(wordsRecorded(recs), wordsSent(app.requests()));
    for (const WriteRecord &r : recs) {
        QCOMPARE(r.path, QStringLiteral("apply"));
        QCOMPARE(r.outcome, WriteRecord::Outcome::Verified);
        QCOMPARE(r.readBack, r.written);
    }
}

// A record chosen on the History page is a point of its device's history: the device,
// changed behind the program's back since, is compared with it and, through the compare
// dialog's apply, brought back to it; the writes are recorded as "restore" or "apply".
void TestWindowHistory::restoreFromHistoryPage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("path");
    QTest::newRow("restore") << "btnHistoryRestore" << "restore";
    QTest::newRow("compare") << "btnHistoryCompare" << "apply";
}

void TestWindowHistory::restoreFromHistoryPage()
{
    QFETCH(QString, button);
    QFETCH(QString, path);
    AppFixture app;
    QVERIFY(app.start());
    QVERIFY(app.connectTcp());
    HistoryStore *store = app.window()->history();
    const int before = int(allRecords(store).size());
    // The connection kept the parameters; a Set after it is a record to choose.
    auto *set = app.findPage<QPushButton *>(QStringLiteral("btnAlarmSettingSet"));
    QVERIFY(set);
    QTRY_VERIFY(set->isEnabled());
    QTest::mouseClick(set, Qt::LeftButton);
    QVERIFY(app.waitIdle());
    QTRY_VERIFY(allRecords(store).size() > before);
    // ABS Enco Act Lines, which no other case writes.
    const QVector<quint16> original = app.sim()->registers(1, 0x0512, 1);
    app.sim()->setRegisters(1, 0x0512, {quint16(original.value(0) + 7)});

    auto *page = app.findPage<HistoryPage *>(QString());
    QVERIFY(page);
    page->search();
    auto *table = page->findChild<QTableView *>(QStringLiteral("tableHistory"));
    auto *go = page->findChild<QPushButton *>(button);
    QVERIFY(table && go);
    QVERIFY(!go->isEnabled()); // nothing chosen yet
    table->setCurrentIndex(table->model()->index(0, 0));
    QVERIFY(go->isEnabled());

    const int chosen = int(allRecords(store).size());
    app.clearRequests();
    bool applied = false;
    ModalDriver driver({applyInDialog(&applied)});
    QTest::mouseClick(go, Qt::LeftButton);
    QVERIFY(applied);
    QCOMPARE(app.sim()->registers(1, 0x0512, 1), original);

    const QList<WriteRecord> all = allRecords(store);
    const QList<WriteRecord> recs = all.mid(0, all.size() - chosen);
    QVERIFY(!recs.isEmpty());
    QCOMPARE(wordsRecorded(recs), wordsSent(app.requests()));
    for (const WriteRecord &r : recs) {
        QCOMPARE(r.path, path);
        QCOMPARE(r.outcome, WriteRecord::Outcome::Verified);
    }
}

QTEST_MAIN(TestWindowHistory)
#include "tst_windowhistory.moc"
