// The "Line" panel beside the traffic table in the real window, connected over Modbus
// TCP to the simulated gripper: its counts are the requests the simulator logged, an
// exception reply shows under its code, Reset zeroes everything, and the texts follow a
// language switch.
#include "app/diag/linepanel.h"
#include "app/diag/trafficview.h"
#include "comm/linestatistics.h"
#include "comm/machinethread.h"
#include "shell/apptranslator.h"
#include "shell/languagetable.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

constexpr int WaitMs = 20000;
// Past the device's 3072 registers: the device answers with exception 02.
constexpr int BeyondTheRegisters = 3100;

QString valueOf(const LinePanel *panel, const char *name)
{
    const auto *label = panel->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Register requests the simulator received (its log also holds other events).
int requestsAt(const AppFixture &app)
{
    int n = 0;
    for (const QJsonObject &r : app.requests())
        n += r.contains(QStringLiteral("function"));
    return n;
}

int exceptionsAt(const AppFixture &app, int code)
{
    int n = 0;
    for (const QJsonObject &r : app.requests())
        n += r.value(QStringLiteral("exception")).toInt() == code;
    return n;
}

} // namespace

class TestLinePanel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { AppTranslator::instance()->load(LanguageTable::index("en_GB")); }
    void countsAreTheRequestsTheDeviceSaw();
    void languageSwitch();
    void staleBytesRow();
};

void TestLinePanel::countsAreTheRequestsTheDeviceSaw()
{
    AppFixture app;
    QVERIFY(app.start());
    AppTranslator::instance()->load(LanguageTable::index("en_GB"));
    QWidget *dock = app.findPage<QWidget *>("consoleDockWidget");
    dock->show();
    dock->raise();
    app.findPage<QTabWidget *>("consoleTabs")->setCurrentIndex(1);
    auto *panel = app.findPage<LinePanel *>("linePanel");
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    // Beside the table, in the traffic view.
    QVERIFY(app.findPage<TrafficView *>("trafficView")->isAncestorOf(panel));
    QCOMPARE(valueOf(panel, "labelLineRequests"), QStringLiteral("0"));

    QVERIFY(app.connectTcp());
    MachineThread *t = app.thread();
    // Live: the counts grow while the poll runs, without anyone asking.
    QTRY_VERIFY_WITH_TIMEOUT(valueOf(panel, "labelLineRequests").toInt() > 20, WaitMs);
    QVERIFY(valueOf(panel, "labelLineMedian").endsWith(QStringLiteral(" ms")));

    // The exception reply ends the connection, so afterwards nothing more is sent and
    // the simulator's log is complete.
    t->enqueueCommandInfoRead(1, BeyondTheRegisters, 2);
    QTRY_VERIFY_WITH_TIMEOUT(t->isFinished(), WaitMs);
    const int sent = requestsAt(app);
    QCOMPARE(exceptionsAt(app, 2), 1);
    QTRY_COMPARE_WITH_TIMEOUT(valueOf(panel, "labelLineRequests"), QString::number(sent),
                              WaitMs);
    QCOMPARE(valueOf(panel, "labelLineAnswered"), QString::number(sent - 1));
    QCOMPARE(valueOf(panel, "labelLineExceptions"), QStringLiteral("1 (02: 1)"));
    QCOMPARE(valueOf(panel, "labelLineNoAnswer"), QStringLiteral("0"));
    QCOMPARE(valueOf(panel, "labelLineBadCrc"), QStringLiteral("0"));
    // Enough answers for a suggestion; loopback is fast, so it is the floor.
    QCOMPARE(valueOf(panel, "labelLineSuggested"), QStringLiteral("100 ms"));

    QTest::mouseClick(panel->findChild<QPushButton *>("buttonLineStatsReset"), Qt::LeftButton);
    QCOMPARE(valueOf(panel, "labelLineRequests"), QStringLiteral("0"));
    QCOMPARE(valueOf(panel, "labelLineAnswered"), QStringLiteral("0"));
    QCOMPARE(valueOf(panel, "labelLineExceptions"), QStringLiteral("0"));
    QCOMPARE(valueOf(panel, "labelLineMedian"), QStringLiteral("no answers yet"));
    QCOMPARE(valueOf(panel, "labelLineMax"), QStringLiteral("no answers yet"));

    // Counting goes on after a reset, across a new connection of the same thread.
    app.clearRequests();
    QVERIFY(app.connectTcp());
    QTRY_VERIFY_WITH_TIMEOUT(valueOf(panel, "labelLineRequests").toInt() > 0, WaitMs);
    QVERIFY(app.disconnect());
    QTRY_COMPARE_WITH_TIMEOUT(valueOf(panel, "labelLineRequests"),
                              QString::number(requestsAt(app)), WaitMs);
}

void TestLinePanel::languageSwitch()
{
    AppFixture app;
    QVERIFY(app.start());
    auto *panel = app.findPage<LinePanel *>("linePanel");
    QVERIFY(panel);
    auto *reset = panel->findChild<QPushButton *>("buttonLineStatsReset");
    auto *title = panel->findChild<QLabel *>("labelLineTitle");

    AppTranslator::instance()->load(LanguageTable::index("zh_CN"));
    QCOMPARE(title->text(), QStringLiteral("线路"));
    QCOMPARE(reset->text(), QStringLiteral("重置"));
    QCOMPARE(valueOf(panel, "labelLineMedian"), QStringLiteral("尚无应答"));

    AppTranslator::instance()->load(LanguageTable::index("en_GB"));
    QCOMPARE(title->text(), QStringLiteral("Line"));
    QCOMPARE(reset->text(), QStringLiteral("Reset"));
    QCOMPARE(valueOf(panel, "labelLineMedian"), QStringLiteral("no answers yet"));
}

// The stale bytes a connection passed over show in a row of their own, in both languages.
void TestLinePanel::staleBytesRow()
{
    LineStatistics stats;
    stats.recordStaleDiscarded(81);
    stats.recordStaleDiscarded(5);
    LinePanel panel;
    panel.setSource([&stats] { return &stats; });
    panel.refresh();
    QCOMPARE(valueOf(&panel, "labelLineStale"), QStringLiteral("86"));
    // The counts beside it are untouched: stale bytes fail no request.
    QCOMPARE(valueOf(&panel, "labelLineRequests"), QStringLiteral("0"));
    QCOMPARE(valueOf(&panel, "labelLineGarbled"), QStringLiteral("0"));
    const auto named = [&panel](const QString &text) {
        for (const QLabel *label : panel.findChildren<QLabel *>()) {
            if (label->text() == text)
                return true;
        }
        return false;
    };
    QVERIFY(named(QStringLiteral("Stale bytes discarded")));
    // Outside the window nobody relays the switch; the panel is told as the window tells it.
    AppTranslator::instance()->load(LanguageTable::index("zh_CN"));
    panel.retranslateUi();
    QVERIFY(named(QStringLiteral("已丢弃的过期字节")));
    QCOMPARE(valueOf(&panel, "labelLineStale"), QStringLiteral("86"));
}

QTEST_MAIN(TestLinePanel)
#include "tst_linepanel.moc"
