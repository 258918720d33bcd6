// The control pages in the real window, connected over Modbus TCP to the simulated
// gripper: what reaches the device for Go, cell edits, teaching and Run, and what the
// charts show of the device's live values.
#include "app/pages/customdoublespindelegate.h"
#include "app/pages/customspindelegate.h"
#include "app/pages/dynamiclinechart.h"
#include "app/pages/monitorwidget.h"
#include "app/pages/motiontabwidget.h"
#include "app/pages/multipostableview.h"
#include "app/pages/multipostabwidget.h"
#include "app/pages/multiposteachdialog.h"
#include "app/pages/siderwidget.h"
#include "app/pages/valuedialog.h"
#include "comm/idatamodel.h"
#include "sim/simconfig.h"
#include "sim/tarviksimulator.h"
#include "tests/support/appfixture.h"
#include "tests/support/deviceregisters.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

namespace {

constexpr int WaitMs = 10000;
constexpr int ModbusWriteSingle = 6;
constexpr int ModbusWriteAndRead = 23;

QList<int> longWords(int v)
{
    std::array<unsigned short, 2> w{};
    IDataModel::setLongABCD(v, w.data());
    return {w[0], w[1]};
}

int toLong(const QVector<quint16> &w)
{
    const std::array<unsigned short, 2> words{w.at(0), w.at(1)};
    return IDataModel::getLongABCD(words.data());
}

QList<int> valuesOf(const QJsonObject &request)
{
    QList<int> out;
    for (const QJsonValue &v : request.value(QStringLiteral("values")).toArray())
        out << v.toInt();
    return out;
}

bool isWrite(const QJsonObject &r)
{
    const int f = r.value(QStringLiteral("function")).toInt();
    return f == 6 || f == 16 || f == 23;
}

// Runs act on the next modal dialog, which act must close.
void onNextModal(std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

void clickButton(QWidget *dialog, const char *name)
{
    auto *button = dialog->findChild<QPushButton *>(QLatin1String(name));
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    else if (auto *d = qobject_cast<QDialog *>(dialog))
        d->reject();
}

} // namespace

class TestControlE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void goWritesMotionBlockAndGripperMoves();
    void chartsShowSimulatorValues();
    void cellEditsWriteRegisters_data();
    void cellEditsWriteRegisters();
    void teachWritesPoint_data();
    void teachWritesPoint();
    void cycleRunWithZeroCyclesWritesNothing();
    void cycleCountDialogThenRunAndStop();
    void goWithDriveDisabledAsksToEnable();

private:
    template <typename T>
    T *page();
    // The first request matching pred since the last clear; waits for it.
    std::optional<QJsonObject>
    waitForRequest(const std::function<bool(const QJsonObject &)> &pred);

    std::unique_ptr<AppFixture> m_fx;
};

template <typename T>
T *TestControlE2E::page()
{
    QWidget *window = reinterpret_cast<QWidget *>(m_fx->window());
    return window->findChild<T *>();
}

std::optional<QJsonObject>
TestControlE2E::waitForRequest(const std::function<bool(const QJsonObject &)> &pred)
{
    QDeadlineTimer deadline(WaitMs);
    while (!deadline.hasExpired()) {
        for (const QJsonObject &r : m_fx->requests()) {
            if (pred(r))
                return r;
        }
        QTest::qWait(20);
    }
    return std::nullopt;
}

void TestControlE2E::initTestCase()
{
    SimConfig config;
    // Enabled, in cycle mode with no cycles, so Run has something to refuse.
    config.state[1][Dev::DriveEnable] = 1;
    config.state[1][Dev::MultiPosRunMode] = 1;
    config.state[1][Dev::MultiPosRunCycleNum] = 0;
    m_fx = std::make_unique<AppFixture>();
    QVERIFY(m_fx->start(config));

    QVERIFY(page<MonitorWidget>());
    QVERIFY(page<MotionTabWidget>());
    QVERIFY(page<MultiPosTabWidget>());
    QVERIFY(m_fx->connectTcp());
    QTRY_VERIFY_WITH_TIMEOUT(page<MotionTabWidget>()->findChild<QPushButton *>("btnGo")
                                 ->isEnabled(), WaitMs);
}

void TestControlE2E::cleanupTestCase()
{
    m_fx.reset();
}

void TestControlE2E::goWritesMotionBlockAndGripperMoves()
{
    MotionTabWidget *motion = page<MotionTabWidget>();
    const int start = toLong(m_fx->sim()->registers(1, Dev::ActUserPosition, 2));
    auto *mode = motion->findChild<QComboBox *>("cBoxMovementMode");
    mode->setCurrentIndex(mode->findData(1)); // Relative
    auto *position = motion->findChild<QDoubleSpinBox *>("dSBoxPosition");
    QVERIFY2(position->minimum() <= 250 && position->maximum() >= 250,
             "the simulator's position mapping must admit 250");
    position->setValue(250);
    motion->findChild<QSpinBox *>("sBoxSpeed")->setValue(40);
    motion->findChild<QSpinBox *>("sBoxForce")->setValue(30);
    motion->findChild<QSpinBox *>("sBoxUpSlope")->setValue(500);
    motion->findChild<QSpinBox *>("sBoxDownSlope")->setValue(600);

    m_fx->clearRequests();
    QTest::mouseClick(motion->findChild<QPushButton *>("btnGo"), Qt::LeftButton);
    const auto request = waitForRequest([](const QJsonObject &r) {
        return r.value("function").toInt() == ModbusWriteAndRead
               && r.value("address").toInt() == Dev::MotionMode;
    });
    QVERIFY(request);
    QCOMPARE(valuesOf(*request), (QList<int>{1} + longWords(250)
                                  + QList<int>{40, 30, 500, 600, 1}));
    QCOMPARE(request->value("read_address").toInt(), Dev::MotionMode);
    QCOMPARE(request->value("read_count").toInt(), 8);

    // The gripper travels 250 user units from where it stood.
    QTRY_COMPARE_WITH_TIMEOUT(toLong(m_fx->sim()->registers(1, Dev::ActUserPosition, 2)),
                              start + 250, 20000);
}

void TestControlE2E::chartsShowSimulatorValues()
{
    MonitorWidget *monitor = page<MonitorWidget>();
    // A motion puts non-zero speed and current on the charts.
    MotionTabWidget *motion = page<MotionTabWidget>();
    monitor->chartClear();
    QTest::mouseClick(motion->findChild<QPushButton *>("btnGo"), Qt::LeftButton);
    auto anyNonZero = [](DynamicLineChart *c) {
        const QList<QPointF> points = c->mainSeries()->points();
        return std::any_of(points.cbegin(), points.cend(),
                           [](const QPointF &p) { return p.y() != 0; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(anyNonZero(monitor->speedChart()), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(anyNonZero(monitor->currentChart()), WaitMs);

    // Standing still at a known position, the newest points are the device's values.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->sim()->registers(1, Dev::ActMotorSpeed, 1).at(0), quint16(0),
                              20000);
    m_fx->sim()->setRegisters(1, Dev::ActMotorPosition, {quint16(longWords(-12345)[0]),
                                                        quint16(longWords(-12345)[1])});
    auto last = [](DynamicLineChart *c) {
        const QList<QPointF> points = c->mainSeries()->points();
        return points.isEmpty() ? qQNaN() : points.last().y();
    };
    QTRY_COMPARE_WITH_TIMEOUT(last(monitor->positionChart()), -12345.0, WaitMs);
    const auto live = m_fx->sim()->registers(1, Dev::ActMotorSpeed, 2);
    QTRY_COMPARE_WITH_TIMEOUT(last(monitor->speedChart()), double(qint16(live.at(0))), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(last(monitor->currentChart()), double(qint16(live.at(1))), WaitMs);
    QCOMPARE(monitor->findChild<QDoubleSpinBox *>("dSBoxActMotorPos")->value(), -12345.0);

    // Polling for a while (1.5 s of chart time) never lets a chart hold more than its
    // window.
    const double from = monitor->positionChart()->mainSeries()->points().last().x();
    QTRY_VERIFY_WITH_TIMEOUT(monitor->positionChart()->mainSeries()->points().last().x()
                                 >= from + 1500,
                             WaitMs);
    for (DynamicLineChart *c :
         {monitor->positionChart(), monitor->speedChart(), monitor->currentChart()}) {
        const QList<QPointF> points = c->mainSeries()->points();
        QVERIFY(points.size() >= 2);
        QVERIFY(points.last().x() - points.first().x() <= double(c->timeWindow()));
    }
}

void TestControlE2E::cellEditsWriteRegisters_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("address");

    QTest::newRow("row 0 position") << 0 << int(MultiPosTableView::Column_Position) << 200
                                    << 0x202;
    QTest::newRow("row 2 force") << 2 << int(MultiPosTableView::Column_Force) << 55 << 0x225;
    QTest::newRow("row 15 mode Torque") << 15 << int(MultiPosTableView::Column_MovementMode) << 3
                                        << 0x2F1;
    QTest::newRow("row 15 wait") << 15 << int(MultiPosTableView::Column_Wait) << 1500 << 0x2F8;
}

void TestControlE2E::cellEditsWriteRegisters()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, wanted);
    QFETCH(int, address);

    MultiPosTabWidget *tab = page<MultiPosTabWidget>();
    auto *view = tab->findChild<MultiPosTableView *>("pointTableView");
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    view->setCurrentIndex(index);
    view->edit(index);
    QWidget *editor = view->indexWidget(index);
    QVERIFY(editor);

    int value = wanted;
    QList<int> words;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(combo->findData(value));
        words = {value};
    } else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(editor)) {
        // Within the device's position mapping.
        value = int(qBound(dspin->minimum(), double(value), dspin->maximum()));
        dspin->setValue(value);
        words = longWords(value);
    } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        value = qBound(spin->minimum(), value, spin->maximum());
        spin->setValue(value);
        words = {value};
    }
    m_fx->clearRequests();
    QTest::keyClick(editor, Qt::Key_Return);

    const auto request = waitForRequest([address](const QJsonObject &r) {
        return r.value("function").toInt() == ModbusWriteAndRead
               && r.value("address").toInt() == address;
    });
    QVERIFY(request);
    QCOMPARE(valuesOf(*request), words);
    QCOMPARE(request->value("read_address").toInt(), address);
    QCOMPARE(request->value("read_count").toInt(), int(words.size()));
    const QVector<quint16> stored = m_fx->sim()->registers(1, address, int(words.size()));
    for (int i = 0; i < words.size(); ++i)
        QCOMPARE(int(stored.at(i)), words.at(i));
    // The read-back rewrites the table from the device.
    QTRY_COMPARE_WITH_TIMEOUT(index.data(column == 0 ? Qt::UserRole : Qt::DisplayRole).toInt(),
                              value, WaitMs);
}

void TestControlE2E::teachWritesPoint_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("address");

    QTest::newRow("row 0") << 0 << 0x201;
    QTest::newRow("row 15") << 15 << 0x2F1;
}

void TestControlE2E::teachWritesPoint()
{
    QFETCH(int, row);
    QFETCH(int, address);

    MultiPosTabWidget *tab = page<MultiPosTabWidget>();
    auto *view = tab->findChild<MultiPosTableView *>("pointTableView");
    QWidget *cell = view->frozenView()->indexWidget(
        view->model()->index(row, MultiPosTableView::Column_Function));
    QPushButton *teach = nullptr;
    for (QPushButton *b : cell->findChildren<QPushButton *>()) {
        if (b->property("func_type").toInt() == MultiPosTableView::Func_Teach)
            teach = b;
    }
    QVERIFY(teach);

    QList<int> offered;
    QString title;
    onNextModal([&](QWidget *modal) {
        title = modal->windowTitle();
        if (auto *dialog = qobject_cast<MultiPosTeachDialog *>(modal)) {
            dialog->findChild<QSpinBox *>("sBoxUpSlope")->setValue(321);
            dialog->values(offered);
        }
        clickButton(modal, "btnOk");
    });
    m_fx->clearRequests();
    teach->click();
    QCOMPARE(title, QStringLiteral("Point Teach"));
    QCOMPARE(offered.size(), 7);

    const auto request = waitForRequest([address](const QJsonObject &r) {
        return r.value("function").toInt() == ModbusWriteAndRead
               && r.value("address").toInt() == address;
    });
    QVERIFY(request);
    QCOMPARE(valuesOf(*request), offered);
    QCOMPARE(valuesOf(*request).at(5), 321);
    QCOMPARE(request->value("read_address").toInt(), address);
    QCOMPARE(request->value("read_count").toInt(), 7);
    // The point's mode..down slope hold the taught values; its wait is not written.
    const QVector<quint16> stored = m_fx->sim()->registers(1, address, 7);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(int(stored.at(i)), offered.at(i));
}

void TestControlE2E::cycleRunWithZeroCyclesWritesNothing()
{
    MultiPosTabWidget *tab = page<MultiPosTabWidget>();
    QCOMPARE(tab->runMode(), 1);
    QCOMPARE(tab->findChild<QLineEdit *>("dclEditRunCycleNum")->text(), QStringLiteral("0"));

    QVERIFY(m_fx->waitIdle());
    m_fx->clearRequests();
    bool warned = false;
    onNextModal([&](QWidget *modal) {
        warned = modal->windowTitle() == QStringLiteral("提示");
        clickButton(modal, "btnOk");
    });
    auto *run = tab->findChild<QPushButton *>("btnMultiPosRun");
    QVERIFY(run->isEnabled());
    QTest::mouseClick(run, Qt::LeftButton);
    QVERIFY(warned);
    // The warning ran inside the click: had the page enqueued a write, the machine
    // thread would have run it before it is idle.
    QVERIFY(m_fx->waitIdle());
    for (const QJsonObject &r : m_fx->requests())
        QVERIFY2(!isWrite(r), qPrintable(QString::number(r.value("address").toInt())));
}

void TestControlE2E::cycleCountDialogThenRunAndStop()
{
    MultiPosTabWidget *tab = page<MultiPosTabWidget>();
    auto *field = tab->findChild<QLineEdit *>("dclEditRunCycleNum");
    onNextModal([](QWidget *modal) {
        if (auto *dialog = qobject_cast<ValueDialog *>(modal))
            dialog->spinBox()->setValue(5);
        clickButton(modal, "btnOk");
    });
    m_fx->clearRequests();
    QTest::mouseDClick(field, Qt::LeftButton);
    auto request = waitForRequest([](const QJsonObject &r) {
        return r.value("function").toInt() == ModbusWriteAndRead
               && r.value("address").toInt() == Dev::MultiPosRunCycleNum;
    });
    QVERIFY(request);
    QCOMPARE(valuesOf(*request), QList<int>{5});
    QCOMPARE(request->value("read_count").toInt(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(field->text(), QStringLiteral("5"), WaitMs);

    m_fx->clearRequests();
    QTest::mouseClick(tab->findChild<QPushButton *>("btnMultiPosRun"), Qt::LeftButton);
    request = waitForRequest([](const QJsonObject &r) {
        return r.value("function").toInt() == ModbusWriteSingle
               && r.value("address").toInt() == Dev::MultiPosRun;
    });
    QVERIFY(request);
    QCOMPARE(valuesOf(*request), QList<int>{1});

    QTest::mouseClick(tab->findChild<QPushButton *>("btnMultiPosStop"), Qt::LeftButton);
    request = waitForRequest([](const QJsonObject &r) {
        return r.value("function").toInt() == ModbusWriteSingle
               && r.value("address").toInt() == Dev::MultiPosStop;
    });
    QVERIFY(request);
    QCOMPARE(valuesOf(*request), QList<int>{1});
}

// A disabled drive ignores a motion command: Go says what to do and sends nothing.
void TestControlE2E::goWithDriveDisabledAsksToEnable()
{
    auto *panel = page<SiderWidget>();
    auto *enable = panel->findChild<QPushButton *>("btnEnable");
    QVERIFY(panel->isEnabled());
    QTest::mouseClick(enable, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isEnabled(), WaitMs);
    QCOMPARE(m_fx->sim()->registers(1, 256, 1).at(0), quint16(0));

    QVERIFY(m_fx->waitIdle());
    m_fx->clearRequests();
    auto *status = m_fx->findPage<QStatusBar *>(QStringLiteral("statusBar"));
    QTest::mouseClick(page<MotionTabWidget>()->findChild<QPushButton *>("btnGo"),
                      Qt::LeftButton);
    QTRY_COMPARE(status->currentMessage(), QStringLiteral("Enable the drive first"));
    QVERIFY(m_fx->waitIdle());
    for (const QJsonObject &r : m_fx->requests())
        QVERIFY2(r.value("address").toInt() != 0x101, "a motion command was sent");

    QTest::mouseClick(enable, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel->isEnabled(), WaitMs);
}

QTEST_MAIN(TestControlE2E)
#include "tst_controle2e.moc"
