// The monitor charts, the motion tab and the multi-position tab without a device:
// what each shows for register values, and what Go, Run and the dialogs produce.
#include "app/pages/customdoublespindelegate.h"
#include "app/pages/customspindelegate.h"
#include "app/pages/dynamiclinechart.h"
#include "app/pages/dynamiclinechartview.h"
#include "app/pages/monitorwidget.h"
#include "app/pages/motiontabwidget.h"
#include "app/pages/multipostablemodel.h"
#include "app/pages/multipostableview.h"
#include "app/pages/multipostabwidget.h"
#include "app/pages/valuedialog.h"
#include "comm/idatamodel.h"
#include "model/motioncommand.h"
#include "model/tarvikdatamodel.h"
#include "tests/support/deviceregisters.h"
#include "velura/customled.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>

#include <array>
#include <functional>

namespace {

// Each value keeps its low 16 bits, so a test can pass 0xFFFF or a plain count alike, and the
// values land in consecutive registers from addr on. Only the image changes; a page learns of it
// when applyRegisters is called with that image and a register range.
void setWords(TarvikDataModel &image, int addr, const QList<int> &values)
{
    QVector<unsigned short> w;
    for (int v : values)
        w.append(static_cast<unsigned short>(v));
    image.setRegisters(addr, int(w.size()), w.constData());
}

// Splits a 32-bit value into its two register words, in the order setLongABCD writes them. The
// list can be joined with + to lay out neighbouring registers in one setWords call.
QList<int> longWords(int v)
{
    std::array<unsigned short, 2> w{};
    IDataModel::setLongABCD(v, w.data());
    return {w[0], w[1]};
}

// Runs check on the next modal dialog that opens, then closes it.
void onNextModal(std::function<void(QWidget *)> check)
{
    // Must be armed before the action that opens the dialog: a modal dialog blocks the calling
    // test in its own event loop, and this timer fires inside that loop. The timer has no parent
    // and deletes itself once it has found a dialog.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped before check runs, so that a check which processes events cannot be entered a
        // second time for the same dialog. deleteLater is used because the timer is still emitting
        // its timeout signal here.
        timer->stop();
        timer->deleteLater();
        check(modal);
        // Rejecting ends the dialog's event loop, which lets the click or double click that opened
        // it return to the test.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    timer->start();
}

} // namespace

// Tests that need device values write them into a local TarvikDataModel, pass it to applyRegisters
// with a first address and a count, and then read the child widgets by object name. A slot ending
// in _data supplies the rows for the slot named without that ending, which Qt Test runs once per
// row.
class TestControlPages : public QObject
{
    Q_OBJECT

private slots:
    // Monitor
    void speedAndCurrentLimits_data();
    void speedAndCurrentLimits();
    void positionLimitsNeverCollapseAxis();
    void actualValuesPlotted();
    void chartKeepsTenSecondWindow();
    void chartClearEmptiesAllCharts();
    void crosshairTooltip();
    void hiddenChartsCatchUp();
    void chartExportKeepsTheOpenedWindow();
    void timeAxisShowsTheHour();
    // Motion tab
    void goSendsSliderValues();
    void mappingLimitsClampFields();
    void unknownModeSendsZero();
    void buttonsFollowMapperState();
    void jogTarget_data();
    void jogTarget();
    // Multi-position tab
    void runModeShowsPage_data();
    void runModeShowsPage();
    void statusAndFields();
    void cycleRunWithZeroCyclesWarns_data();
    void cycleRunWithZeroCyclesWarns();
    void selectionListsDisableOutOfRangePoints();
    void tableLimitsFollowMapping();
};

// One maximum is used for both the speed and the current registers. The expected ranges are
// symmetric around zero because both values are signed.
void TestControlPages::speedAndCurrentLimits_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<double>("readoutMin");
    QTest::addColumn<double>("readoutMax");
    QTest::addColumn<double>("axisMin");
    QTest::addColumn<double>("axisMax");

    // A fifth is added as headroom: 3000 * 1.2 = 3600.
    QTest::newRow("3000") << 3000 << -3600.0 << 3600.0 << -3600.0 << 3600.0;
    // The headroom ends on a whole number: 1 * 1.2 = 1.2 becomes 1, so a tiny maximum gets no
    // extra room.
    QTest::newRow("1") << 1 << -1.0 << 1.0 << -1.0 << 1.0;
    // A maximum of 0 sets the read-outs to 0..0, but an axis needs a span, so it stays at the
    // -7..7 the test gave it.
    QTest::newRow("0 keeps the axis") << 0 << 0.0 << 0.0 << -7.0 << 7.0;
}

void TestControlPages::speedAndCurrentLimits()
{
    QFETCH(int, max);
    QFETCH(double, readoutMin);
    QFETCH(double, readoutMax);
    QFETCH(double, axisMin);
    QFETCH(double, axisMax);

    MonitorWidget page;
    QCOMPARE(page.speedChart()->leftAxis()->min(), 0.0);
    QCOMPARE(page.currentChart()->leftAxis()->max(), 500.0);
    // A range that neither the start values nor the other rows produce. It lets the zero row tell
    // an axis left alone from one that was reset.
    page.speedChart()->leftAxis()->setRange(-7, 7);
    page.currentChart()->leftAxis()->setRange(-7, 7);
    TarvikDataModel image;
    setWords(image, Dev::MotorSpeedMax, {max});
    setWords(image, Dev::MotorCurrentMax, {max});
    page.applyRegisters(image, Dev::MotorBaseFirst, 125);

    for (const char *name : {"dSBoxActMotorSpd", "dSBoxActMotorCur"}) {
        auto *box = page.findChild<QDoubleSpinBox *>(name);
        QVERIFY(box);
        QCOMPARE(box->minimum(), readoutMin);
        QCOMPARE(box->maximum(), readoutMax);
    }
    for (DynamicLineChart *chart : {page.speedChart(), page.currentChart()}) {
        QCOMPARE(chart->leftAxis()->min(), axisMin);
        QCOMPARE(chart->leftAxis()->max(), axisMax);
    }
    // The right axis of the current chart does not follow the motor maximum; it ends at 100 in
    // each row.
    QCOMPARE(page.currentChart()->rightAxis()->max(), 100.0);
}

void TestControlPages::positionLimitsNeverCollapseAxis()
{
    MonitorWidget page;
    TarvikDataModel image;
    // Four 32-bit values in a row: -5000 and 5000 become the left axis limits, 0 and 100 the right
    // axis limits.
    setWords(image, Dev::MotorPosMin, longWords(-5000) + longWords(5000) + longWords(0)
                                         + longWords(100));
    page.applyRegisters(image, Dev::MotorBaseFirst, 125);
    QCOMPARE(page.positionChart()->leftAxis()->min(), -5000.0);
    QCOMPARE(page.positionChart()->leftAxis()->max(), 5000.0);
    QCOMPARE(page.positionChart()->rightAxis()->min(), 0.0);
    QCOMPARE(page.positionChart()->rightAxis()->max(), 100.0);

    // Minimum equal to the current maximum: the axis keeps its range.
    setWords(image, Dev::MotorPosMin, longWords(5000));
    // The count of 2 covers just the two words of the minimum. The maximum of 5000 from the first
    // call still stands, so the limits now read 5000..5000, a span of zero.
    page.applyRegisters(image, Dev::MotorPosMin, 2);
    QCOMPARE(page.positionChart()->leftAxis()->min(), -5000.0);
}

void TestControlPages::actualValuesPlotted()
{
    MonitorWidget page;
    TarvikDataModel image;
    // The limits go in before the live values because a spin box clamps what it is given to its
    // range. With 3000 and 1000 the ranges are wide enough to show -10 and 250 unchanged.
    setWords(image, Dev::MotorSpeedMax, {3000});
    setWords(image, Dev::MotorCurrentMax, {1000});
    page.applyRegisters(image, Dev::MotorBaseFirst, 125);
    // Layout of the live values: two words of motor position, one of speed, one of current, two of
    // user position. 0xFFF6 is 65526, which read as a signed 16-bit value is 65526 - 65536 = -10.
    setWords(image, Dev::ActMotorPosition, longWords(123456) + QList<int>{0xFFF6, 250}
                                              + longWords(-42));
    page.applyRegisters(image, Dev::LiveBlockFirst, Dev::LiveBlockCount);

    // One call adds one point per chart, although the block spans several registers.
    QCOMPARE(page.positionChart()->mainSeries()->count(), 1);
    QCOMPARE(page.positionChart()->mainSeries()->at(0).y(), 123456.0);
    QCOMPARE(page.speedChart()->mainSeries()->at(0).y(), -10.0);
    QCOMPARE(page.currentChart()->mainSeries()->at(0).y(), 250.0);
    QCOMPARE(page.findChild<QDoubleSpinBox *>("dSBoxActMotorPos")->value(), 123456.0);
    QCOMPARE(page.findChild<QDoubleSpinBox *>("dSBoxActMotorSpd")->value(), -10.0);
    QCOMPARE(page.findChild<QDoubleSpinBox *>("dSBoxActMotorCur")->value(), 250.0);
    QCOMPARE(page.findChild<QDoubleSpinBox *>("dSBoxActUserPos")->value(), -42.0);
    // The user position has a read-out only; the right axis series never gets points.
    QCOMPARE(page.positionChart()->rightSeries()->count(), 0);

    // Only the user position changed: no new chart point.
    setWords(image, Dev::ActUserPosition, longWords(7));
    // The range covers the user position alone, so the registers behind the three charts are not
    // part of this update.
    page.applyRegisters(image, Dev::ActUserPosition, 2);
    QCOMPARE(page.positionChart()->mainSeries()->count(), 1);
    QCOMPARE(page.findChild<QDoubleSpinBox *>("dSBoxActUserPos")->value(), 7.0);
}

void TestControlPages::chartKeepsTenSecondWindow()
{
    DynamicLineChart chart;
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
    int replaced = 0;
    // Both signals are counted to pin down how the series is updated: replacing the whole list
    // emits pointsReplaced once, whereas appending would emit pointAdded and make the chart react
    // to each step separately.
    connect(chart.mainSeries(), &QXYSeries::pointsReplaced, this, [&replaced] { ++replaced; });
    int added = 0;
    connect(chart.mainSeries(), &QXYSeries::pointAdded, this, [&added] { ++added; });
    // 15 s at 50 ms.
    for (int i = 0; i <= 300; ++i) {
        const qint64 t = t0 + 50 * i;
        // The time is passed in, so 15 seconds of data run through without waiting.
        chart.updateDataAt(t, i);
        const QList<QPointF> points = chart.mainSeries()->points();
        QVERIFY(points.first().x() >= double(t - chart.timeWindow()));
        QCOMPARE(points.last().x(), double(t));
        // The oldest point allowed lies exactly on the window's edge, so both ends count: 10000 /
        // 50 + 1 = 201 points.
        QVERIFY(points.size() <= 201);
    }
    QCOMPARE(replaced, 301); // one replacement per update, nothing else
    QCOMPARE(added, 0);
    const qint64 last = t0 + 50 * 300;
    QCOMPARE(chart.mainSeries()->count(), 201);
    // The axis is tied to the newest point, not to the clock: it ends at the last time stamp and
    // starts 10000 ms before it.
    QCOMPARE(chart.timeAxis()->min().toMSecsSinceEpoch(), last - 10000);
    QCOMPARE(chart.timeAxis()->max().toMSecsSinceEpoch(), last);

    // A clock that stepped back leaves no points ahead of the newest one.
    chart.updateDataAt(last - 3000, -1);
    // The newest point is now at last - 3000. Stored points later than that have to go, or the
    // line would run backwards in time, and the window now reaches back to last - 13000.
    const QList<QPointF> points = chart.mainSeries()->points();
    QCOMPARE(points.last().x(), double(last - 3000));
    QVERIFY(points.first().x() >= double(last - 13000));
}

void TestControlPages::chartClearEmptiesAllCharts()
{
    MonitorWidget page;
    TarvikDataModel image;
    setWords(image, Dev::ActMotorPosition, longWords(1) + QList<int>{2, 3});
    page.applyRegisters(image, Dev::LiveBlockFirst, Dev::LiveBlockCount);
    // The same values applied again still add a point: the charts record each reading, not each
    // change.
    page.applyRegisters(image, Dev::LiveBlockFirst, Dev::LiveBlockCount);
    QCOMPARE(page.speedChart()->mainSeries()->count(), 2);
    page.chartClear();
    for (DynamicLineChart *c : {page.positionChart(), page.speedChart(), page.currentChart()})
        QCOMPARE(c->mainSeries()->count(), 0);
    // Clearing drops the points but does not stop the chart; the next reading starts again with a
    // single point.
    page.applyRegisters(image, Dev::LiveBlockFirst, Dev::LiveBlockCount);
    QCOMPARE(page.currentChart()->mainSeries()->count(), 1);
}

void TestControlPages::crosshairTooltip()
{
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    // Values are shown with two decimals, so 12.345 appears as 12.35 and -3 as -3.00, and the
    // milliseconds are padded to three digits, 89 as 089.
    QCOMPARE(DynamicLineChartView::tooltipText(at.toMSecsSinceEpoch(), 12.345, -3),
             QStringLiteral("2026-03-04<br>X: 05:06:07.089<br>Y: 12.35<br>RY: -3.00"));

    MonitorWidget page;
    page.resize(924, 300);
    page.show();
    // The plot area and the mouse positions below depend on a window that is really on screen and
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *view = page.findChild<DynamicLineChartView *>("widgetChartSpeed");
    QVERIFY(view);
    QCOMPARE(view->chart(), page.speedChart());
    page.speedChart()->updateData(50);
    // Pending layout events run first, so that the plot area read next is the one the new point
    // leaves behind.
    QCoreApplication::processEvents();
    const QRectF plot = page.speedChart()->plotArea();
    // plotArea is in chart coordinates while the mouse event needs viewport coordinates, hence the
    // two steps from chart to scene and from scene to viewport.
    const QPoint inside = view->mapFromScene(page.speedChart()->mapToScene(plot.center()));
    QTest::mouseMove(view->viewport(), inside);
    // The simulated move may take effect only after events are processed, so the first check
    // polls. The second line can then be checked at once, as both appear together.
    QTRY_VERIFY(view->verticalLine()->isVisible());
    QVERIFY(view->horizontalLine()->isVisible());
    QCOMPARE(view->horizontalLine()->pen().style(), Qt::DashLine);

    // One call on the view recolours the crosshair and also reaches the chart's own text colour.
    view->setTextColor(QColor(Qt::red));
    QCOMPARE(view->verticalLine()->pen().color(), QColor(Qt::red));
    QCOMPARE(page.speedChart()->textColor(), QColor(Qt::red));

    // Below the plot the value lies outside the left axis range.
    const QPoint below = view->mapFromScene(
        page.speedChart()->mapToScene(QPointF(plot.center().x(), plot.bottom() + 8)));
    QTest::mouseMove(view->viewport(), below);
    QTRY_VERIFY(!view->verticalLine()->isVisible());
    QVERIFY(!view->horizontalLine()->isVisible());
}

// Hidden charts keep their values without redrawing and show all of them, trimmed
// to the window, once they can be seen again.
void TestControlPages::hiddenChartsCatchUp()
{
    MonitorWidget page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    DynamicLineChart *chart = page.speedChart();
    // A fixed start time is enough because the window is measured from the time stamps handed to
    // updateDataAt.
    const qint64 t0 = 1'800'000'000'000;
    chart->updateDataAt(t0, 1);
    QCOMPARE(chart->mainSeries()->count(), 1);

    page.hide();
    QVERIFY(!chart->isLive());
    const qint64 window = chart->timeWindow();
    chart->updateDataAt(t0 + window / 2, 2);
    // The window now begins at t0 + 1, so the point at t0 misses it by one millisecond, while the
    // one at t0 + window / 2 stays inside.
    chart->updateDataAt(t0 + window + 1, 3); // pushes the first point out
    // The series still holds the old point with value 1: while the chart is hidden, new values are
    // kept aside and trimmed there.
    QCOMPARE(chart->mainSeries()->count(), 1);
    QCOMPARE(chart->mainSeries()->at(0).y(), 1.0);

    page.show();
    QVERIFY(chart->isLive());
    // Showing the page alone brings the series up to date, without a further reading. Values 2 and
    // 3 appear and the axis ends at the later one.
    QCOMPARE(chart->mainSeries()->count(), 2);
    QCOMPARE(chart->mainSeries()->at(0).y(), 2.0);
    QCOMPARE(chart->mainSeries()->at(1).y(), 3.0);
    QCOMPARE(chart->timeAxis()->max().toMSecsSinceEpoch(), t0 + window + 1);

    // Clearing has to empty the values kept aside as well as the series; otherwise hiding and
    // showing the page would bring the old points back.
    page.chartClear();
    page.hide();
    page.show();
    QCOMPARE(chart->mainSeries()->count(), 0);
}

void TestControlPages::goSendsSliderValues()
{
    MotionTabWidget page;
    auto *mode = page.findChild<QComboBox *>("cBoxMovementMode");
    QCOMPARE(mode->count(), 5);
    QCOMPARE(mode->itemText(4), QStringLiteral("Force Control"));
    // Starting values: position 0, everything else at its maximum.
    QCOMPARE(page.findChild<QSlider *>("hSliderUpSlope")->value(), 1000);
    // Order of the command words: mode, two words of position, speed, force, up slope, down slope,
    // and a final 1. The position is sent with the high word first.
    QCOMPARE(page.motionCommand(), (QList<int>{0, 0, 0, 100, 100, 1000, 1000, 1}));

    // The mode is found by its item data, the number that goes out as the first command word,
    // rather than by its place in the list.
    mode->setCurrentIndex(mode->findData(1));
    page.findChild<QDoubleSpinBox *>("dSBoxPosition")->setValue(250);
    // Each slider and its number box are coupled in both directions. The test writes now one and
    // now the other, and the command has to come out the same.
    QCOMPARE(page.findChild<QSlider *>("hSliderPosition")->value(), 250);
    page.findChild<QSpinBox *>("sBoxSpeed")->setValue(40);
    page.findChild<QSlider *>("hSliderForce")->setValue(30);
    QCOMPARE(page.findChild<QSpinBox *>("sBoxForce")->value(), 30);
    page.findChild<QSpinBox *>("sBoxUpSlope")->setValue(500);
    page.findChild<QSpinBox *>("sBoxDownSlope")->setValue(600);
    // Position 250 fits in the low word, so it goes out as 0, 250.
    QCOMPARE(page.motionCommand(), (QList<int>{1, 0, 250, 40, 30, 500, 600, 1}));
    page.findChild<QSlider *>("hSliderPosition")->setValue(7);
    QCOMPARE(page.findChild<QDoubleSpinBox *>("dSBoxPosition")->value(), 7.0);
}

void TestControlPages::mappingLimitsClampFields()
{
    MotionTabWidget page;
    TarvikDataModel image;
    setWords(image, Dev::PosMappingMin, longWords(-5000) + longWords(5000));
    setWords(image, Dev::SpdMappingMin, {10, 80});
    setWords(image, Dev::CurMappingMin, {5, 60});
    page.applyRegisters(image, Dev::MotorBaseFirst, 125);
    auto *pos = page.findChild<QDoubleSpinBox *>("dSBoxPosition");
    QCOMPARE(pos->minimum(), -5000.0);
    QCOMPARE(pos->maximum(), 5000.0);
    QCOMPARE(page.findChild<QSlider *>("hSliderPosition")->minimum(), -5000);
    // Speed started at 100; the new upper limit of 80 pulls the box and its slider down together,
    // so the value shown is one the mapping allows.
    QCOMPARE(page.findChild<QSpinBox *>("sBoxSpeed")->value(), 80);
    QCOMPARE(page.findChild<QSlider *>("hSliderSpeed")->value(), 80);
    QCOMPARE(page.findChild<QSpinBox *>("sBoxForce")->maximum(), 60);
    QCOMPARE(page.findChild<QSlider *>("hSliderForce")->minimum(), 5);

    // The command registers as read back.
    setWords(image, Dev::MotionMode,
             QList<int>{2} + longWords(-1234) + QList<int>{20, 25, 300, 400});
    // This register holds the last word of the command, the 1 at the end of the expected list. The
    // values read back here lie within the limits set above, so no field clamps them before the
    // comparison.
    setWords(image, 281, {1});
    page.applyRegisters(image, Dev::BaseControlFirst, 125);
    QCOMPARE(page.motionCommand(), (QList<int>{2} + longWords(-1234)
                                    + QList<int>{20, 25, 300, 400, 1}));
    QCOMPARE(page.findChild<QLabel *>("labelPosUnit")->text(), QStringLiteral("unit"));
}

void TestControlPages::unknownModeSendsZero()
{
    MotionTabWidget page;
    TarvikDataModel image;
    setWords(image, Dev::MotionMode, {9});
    page.applyRegisters(image, Dev::MotionMode, 1);
    // Mode 9 has no entry in the list, so the selection is emptied instead of staying on the
    // previous mode. With nothing selected the command carries mode 0.
    QCOMPARE(page.findChild<QComboBox *>("cBoxMovementMode")->currentIndex(), -1);
    QCOMPARE(page.motionCommand().first(), 0);
}

void TestControlPages::buttonsFollowMapperState()
{
    MotionTabWidget motion;
    MultiPosTabWidget multi;
    auto *go = motion.findChild<QPushButton *>("btnGo");
    auto *jog = motion.findChild<QToolButton *>("btnJogBack");
    auto *run = multi.findChild<QPushButton *>("btnMultiPosRun");
    // The two tabs start differently: Go and the jog buttons wait for the first command block,
    // whereas Run is enabled from the start.
    QVERIFY(!go->isEnabled());
    QVERIFY(!jog->isEnabled());
    QVERIFY(run->isEnabled());
    // Nothing is sent before the command block was read, even in OP.
    motion.receiveDeviceState(DeviceSession::Operational, {});
    // Gives a queued button update the chance to run. Without it the next check could pass merely
    // because the update had not happened yet.
    QTest::qWait(0);
    QVERIFY(!go->isEnabled());
    TarvikDataModel image;
    setWords(image, Dev::MotionMode, QList<int>{0} + longWords(5) + QList<int>{1, 1, 1, 1});
    // Seven registers are read: mode, two words of position and four further fields. This read is
    // what allows the motion buttons to follow the device state from here on.
    motion.applyRegisters(image, Dev::MotionMode, 7);
    // The steps run in order on the same two pages. Operational and Holding enable the buttons,
    // the other states disable them, and the second Operational shows that they come back after a
    // reconnect without another read of the command block.
    const QList<std::pair<DeviceSession::Phase, bool>> steps{
        {DeviceSession::Operational, true}, {DeviceSession::Holding, true},
        {DeviceSession::Failing, false},    {DeviceSession::Connecting, false},
        {DeviceSession::Operational, true}, {DeviceSession::Ended, false}};
    for (const auto &[state, enabled] : steps) {
        motion.receiveDeviceState(state, {});
        multi.receiveDeviceState(state, {});
        // Polls because the buttons may change only after the event loop has run.
        QTRY_COMPARE(go->isEnabled(), enabled);
        QTRY_COMPARE(jog->isEnabled(), enabled);
        QTRY_COMPARE(motion.findChild<QToolButton *>("btnJogForward")->isEnabled(), enabled);
        QTRY_COMPARE(run->isEnabled(), enabled);
        QTRY_COMPARE(multi.findChild<QPushButton *>("btnMultiPosStop")->isEnabled(), enabled);
    }
}

void TestControlPages::jogTarget_data()
{
    // The minimum is 0, so a real target is never negative and -1 is free to stand for no move.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("maximum"); // the minimum is 0
    QTest::addColumn<int>("target");  // -1: no move
    QTest::newRow("forward") << 100 << 25 << 1 << 1000 << 125;
    QTest::newRow("back") << 100 << 25 << -1 << 1000 << 75;
    QTest::newRow("clamped at the maximum") << 990 << 25 << 1 << 1000 << 1000;
    QTest::newRow("clamped at the minimum") << 10 << 25 << -1 << 1000 << 0;
    // Already at the limit, the clamped target would equal the start, which counts as no move
    // rather than as a command to stay.
    QTest::newRow("at the maximum") << 1000 << 1 << 1 << 1000 << -1;
    QTest::newRow("at the minimum") << 0 << 1 << -1 << 1000 << -1;
    // Outside the limits a jog brings the gripper back, never further out.
    QTest::newRow("beyond, towards inside") << 1200 << 25 << -1 << 1000 << 1000;
    QTest::newRow("beyond, outwards") << 1200 << 25 << 1 << 1000 << -1;
    QTest::newRow("no step") << 100 << 0 << 1 << 1000 << -1;
    // 2147483600 + 1000 is more than a 32-bit int can hold. The sum has to be limited to
    // 2147483647 instead of wrapping to a negative position.
    QTest::newRow("near the 32-bit end")
        << 2147483600 << 1000 << 1 << 2147483647 << 2147483647;
}

void TestControlPages::jogTarget()
{
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(int, direction);
    QFETCH(int, maximum);
    QFETCH(int, target);
    // An empty result means no move and is turned into -1 to match the table.
    QCOMPARE(MotionCommand::jogTarget(from, step, direction, 0, maximum).value_or(-1), target);
}

// The export takes what was shown when the menu opened, however long the file dialog
// stays open while new values arrive; the picture names the chart and the date.
void TestControlPages::chartExportKeepsTheOpenedWindow()
{
    auto *chart = new DynamicLineChart;
    chart->setAxisTitles(QStringLiteral("Position"), QStringLiteral("Position(%)"));
    DynamicLineChartView view(chart);
    view.resize(400, 200);
    const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 5; ++i)
        chart->updateDataAt(t0 + 100 * i, 10 + i);
    // Taken while the chart shows the values 10 to 14. The snapshot must hold its own data, since
    // the updates that follow push these points out of the window.
    const DynamicLineChartView::Snapshot shot = view.snapshot();
    // The chart scrolls on: ten seconds later all of the first points are gone.
    for (int i = 0; i < 5; ++i)
        chart->updateDataAt(t0 + 20000 + 100 * i, 900 + i);

    QTemporaryDir dir;
    QString error;
    QVERIFY2(DynamicLineChartView::saveCsv(shot, dir.filePath("c.csv"), &error),
             qPrintable(error));
    QFile csv(dir.filePath("c.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // mid(3) skips the three bytes ahead of the text, the length of a UTF-8 byte order mark. Lines
    // end in CR LF, and the empty piece after the last one is dropped.
    const QStringList lines = QString::fromUtf8(csv.readAll().mid(3)).split("\r\n",
                                                                         Qt::SkipEmptyParts);
    // One heading line and five points.
    QCOMPARE(lines.size(), 6);
    // section takes everything after the first comma, so the match also shows that no further
    // column follows the value.
    QCOMPARE(lines[1].section(',', 1), QStringLiteral("10"));
    QCOMPARE(lines[5].section(',', 1), QStringLiteral("14"));

    QVERIFY2(DynamicLineChartView::savePng(shot, dir.filePath("c.png"), &error),
             qPrintable(error));
    QImage png(dir.filePath("c.png"));
    QVERIFY(!png.isNull());
    QVERIFY(png.text("Title").contains(QStringLiteral("Position")));
    // Just the ten characters of the date are compared; the time after them differs from run to
    // run.
    QCOMPARE(png.text("Creation Time").left(10),
             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The title strip sits above the chart as it was shown.
    QVERIFY(png.height() > view.height() * view.devicePixelRatio());
    // The picture is in device pixels: a view 400 wide gives 800 at a pixel ratio of 2. The title
    // strip adds height but no width.
    QCOMPARE(png.width(), qRound(view.width() * view.devicePixelRatio()));
}

// A label of minutes and seconds alone ("16:57") reads as a time of day.
void TestControlPages::timeAxisShowsTheHour()
{
    DynamicLineChart chart;
    // A one-digit hour shows that the format pads it to two digits; the date has no part in the
    // label.
    const QDateTime at(QDate(2026, 12, 14), QTime(9, 16, 57));
    QCOMPARE(at.toString(chart.timeAxis()->format()), QStringLiteral("09:16:57"));
}

void TestControlPages::runModeShowsPage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("cycleShown");
    QTest::addColumn<QString>("text");

    // Sequence and cycle share one page and differ in whether the cycle fields are shown;
    // selection has a page of its own and shows them too.
    QTest::newRow("sequence") << 0 << "pageMultiPos" << false << "Sequence";
    QTest::newRow("cycle") << 1 << "pageMultiPos" << true << "Cycle";
    QTest::newRow("selection") << 2 << "pageSelection" << true << "Selection";
}

void TestControlPages::runModeShowsPage()
{
    QFETCH(int, mode);
    QFETCH(QString, page);
    QFETCH(bool, cycleShown);
    QFETCH(QString, text);

    MultiPosTabWidget tab;
    TarvikDataModel image;
    setWords(image, Dev::MultiPosRunMode, {mode});
    tab.applyRegisters(image, Dev::BaseControlFirst, 125);
    QCOMPARE(tab.runMode(), mode);
    QCOMPARE(
        tab.findChild<QStackedWidget *>("MultiPosStackedWidget")->currentWidget()->objectName(),
        page);
    QCOMPARE(tab.findChild<QLineEdit *>("dclEditRunMode")->text(), text);
    // isHidden is asked because the tab itself is never shown: isVisible would be false for each
    // of these widgets, whereas isHidden tells whether the widget was hidden on its own.
    for (const char *name : {"sBoxCurrentCycleNum", "labelRunCycleNum", "dclEditRunCycleNum"})
        QCOMPARE(!tab.findChild<QWidget *>(name)->isHidden(), cycleShown);

    // An unknown mode changes no page.
    setWords(image, Dev::MultiPosRunMode, {7});
    tab.applyRegisters(image, Dev::MultiPosRunMode, 1);
    QCOMPARE(
        tab.findChild<QStackedWidget *>("MultiPosStackedWidget")->currentWidget()->objectName(),
        page);
}

void TestControlPages::statusAndFields()
{
    MultiPosTabWidget tab;
    TarvikDataModel image;
    // Eight consecutive registers. 3 and 10 are the start and end point, 0xFFFF is read as signed
    // and shown as -1, and 16 at the end is the selected point.
    setWords(image, Dev::MultiPosUpdateMode, {2, 1, 3, 10, 1, 0xFFFF, 0, 16});
    tab.applyRegisters(image, Dev::BaseControlFirst, 125);
    QCOMPARE(tab.findChild<QLineEdit *>("dclEditUpdateMode")->text(), QStringLiteral("Delayed"));
    QCOMPARE(tab.findChild<QLineEdit *>("dclEditStartSelect")->text(), QStringLiteral("3"));
    QCOMPARE(tab.findChild<QLineEdit *>("dclEditEndSelect")->text(), QStringLiteral("10"));
    QCOMPARE(tab.findChild<QLineEdit *>("dclEditResumeMode")->text(), QStringLiteral("Restart"));
    QCOMPARE(tab.findChild<QLineEdit *>("dclEditRunCycleNum")->text(), QStringLiteral("-1"));
    QCOMPARE(tab.findChild<QLineEdit *>("dclEditRunSelect")->text(), QStringLiteral("16"));
    // The field carries its register address as a dynamic property, so the address is checked
    // along with the text.
    QCOMPARE(tab.findChild<QLineEdit *>("dclEditRunSelect")->property("reg_addr").toInt(), 0x126);

    auto *led = tab.findChild<CustomLED *>("LEDMultiPosRunStatus");
    // Status 17 gives LED style 2 and status 1 gives style 1. 5 stands for a status without a
    // style of its own, which falls back to 0 like the idle value.
    for (const auto &[status, style] : {std::pair{17, 2}, {1, 1}, {0, 0}, {5, 0}}) {
        setWords(image, Dev::MultiPosRunStatus, {status, 4, 9});
        tab.applyRegisters(image, Dev::LiveBlockFirst, Dev::LiveBlockCount);
        QCOMPARE(led->ledStatus(), style);
    }
    // The two registers after the status hold the current cycle and the current point, here 4 and
    // 9.
    QCOMPARE(tab.findChild<QSpinBox *>("sBoxCurrentCycleNum")->value(), 4);
    QCOMPARE(tab.findChild<QSpinBox *>("sBoxCurrentSelectNum")->value(), 9);
    // The run data shows what the registers can hold: cycles 0..65535, points 1..16.
    QCOMPARE(tab.findChild<QSpinBox *>("sBoxCurrentCycleNum")->maximum(), 65535);
    QCOMPARE(tab.findChild<QSpinBox *>("sBoxCurrentSelectNum")->minimum(), 1);
    QCOMPARE(tab.findChild<QSpinBox *>("sBoxCurrentSelectNum")->maximum(), 16);

    // The point table follows region 0x02.
    setWords(image, Dev::PointBlockFirst + 16 * 4 + 1, QList<int>{1} + longWords(250));
    tab.applyRegisters(image, Dev::MultiPosFirst, 125);
    auto *view = tab.findChild<MultiPosTableView *>("pointTableView");
    QCOMPARE(view->model()->index(4, 0).data().toString(), QStringLiteral("Relative"));
    QCOMPARE(view->model()->index(4, 1).data().toInt(), 250);
}

void TestControlPages::cycleRunWithZeroCyclesWarns_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("cycles");
    QTest::addColumn<bool>("warned");

    // The warning belongs to cycle mode alone, where an empty field counts as 0. The sequence and
    // selection rows show that the same contents pass in the other modes.
    QTest::newRow("cycle, 0") << 1 << "0" << true;
    QTest::newRow("cycle, empty") << 1 << "" << true;
    QTest::newRow("cycle, 5") << 1 << "5" << false;
    QTest::newRow("sequence, 0") << 0 << "0" << false;
    QTest::newRow("selection, empty") << 2 << "" << false;
}

void TestControlPages::cycleRunWithZeroCyclesWarns()
{
    QFETCH(int, mode);
    QFETCH(QString, cycles);
    QFETCH(bool, warned);

    MultiPosTabWidget tab;
    TarvikDataModel image;
    setWords(image, Dev::MultiPosRunMode, {mode});
    tab.applyRegisters(image, Dev::MultiPosRunMode, 1);
    tab.findChild<QLineEdit *>("dclEditRunCycleNum")->setText(cycles);

    bool shown = false;
    QString title;
    QString text;
    // Armed only when a dialog is due: the timer stops on finding one, and would otherwise go on
    // polling into later tests and close a dialog there.
    if (warned) {
        // Capturing the locals by reference works because click() returns only after the box is
        // closed, while they are still alive.
        onNextModal([&](QWidget *box) {
            shown = true;
            title = box->windowTitle();
            // A message box may spread its message over several labels, so their texts are joined
            // before the search.
            for (QLabel *l : box->findChildren<QLabel *>())
                text += l->text();
        });
    }
    auto *run = tab.findChild<QPushButton *>("btnMultiPosRun");
    QVERIFY(run->isEnabled());
    run->click();
    QCOMPARE(shown, warned);
    if (warned) {
        QCOMPARE(title, QStringLiteral("提示"));
        QVERIFY(text.contains(QStringLiteral("The number of cycles is 0.")));
        QVERIFY(text.contains(QStringLiteral("positive integer")));
    }
}

void TestControlPages::selectionListsDisableOutOfRangePoints()
{
    MultiPosTabWidget tab;
    TarvikDataModel image;
    // Start point 3 and end point 10; each one limits what the other's dialog offers.
    setWords(image, Dev::MultiPosStartSelect, {3, 10});
    tab.applyRegisters(image, Dev::MultiPosStartSelect, 4);

    // Collects the point numbers that can be chosen. If another kind of dialog is open the list
    // stays empty, so the comparison fails instead of the cast being used unchecked.
    auto enabledItems = [](QWidget *modal) {
        auto *dialog = qobject_cast<ValueDialog *>(modal);
        QList<int> enabled;
        if (!dialog)
            return enabled;
        auto *model = qobject_cast<QStandardItemModel *>(dialog->comboBox()->model());
        for (int i = 0; i < dialog->comboBox()->count(); ++i) {
            if (model->item(i)->isEnabled())
                enabled << dialog->comboBox()->itemData(i).toInt();
        }
        return enabled;
    };
    QList<int> startItems;
    QString startTitle;
    int startSelected = -1;
    onNextModal([&](QWidget *modal) {
        startItems = enabledItems(modal);
        startTitle = modal->windowTitle();
        startSelected = static_cast<ValueDialog *>(modal)->comboBox()->currentData().toInt();
    });
    // The double click blocks until the dialog is rejected, so the captured values are filled in
    // when the comparisons run.
    QTest::mouseDClick(tab.findChild<QLineEdit *>("dclEditStartSelect"), Qt::LeftButton);
    QCOMPARE(startTitle, QStringLiteral("Select Start"));
    // A start point may not lie beyond the end point, but may equal it: 1 to 10.
    QCOMPARE(startItems, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QCOMPARE(startSelected, 3);

    QList<int> endItems;
    onNextModal([&](QWidget *modal) { endItems = enabledItems(modal); });
    QTest::mouseDClick(tab.findChild<QLineEdit *>("dclEditEndSelect"), Qt::LeftButton);
    // The first dialog was rejected, so the start is still 3 and the end may run from 3 to the
    // last point, 16.
    QCOMPARE(endItems, (QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

    int spinMin = 0;
    int spinMax = 0;
    onNextModal([&](QWidget *modal) {
        spinMin = static_cast<ValueDialog *>(modal)->spinBox()->minimum();
        spinMax = static_cast<ValueDialog *>(modal)->spinBox()->maximum();
    });
    QTest::mouseDClick(tab.findChild<QLineEdit *>("dclEditRunCycleNum"), Qt::LeftButton);
    // The cycle count is a signed 16-bit register: -1 is the lowest value offered and 32767 the
    // highest such a register can hold.
    QCOMPARE(spinMin, -1);
    QCOMPARE(spinMax, 32767);
}

void TestControlPages::tableLimitsFollowMapping()
{
    MultiPosTabWidget tab;
    TarvikDataModel image;
    setWords(image, Dev::PosMappingMin, longWords(-300) + longWords(9000));
    setWords(image, Dev::SpdMappingMin, {5, 90});
    setWords(image, Dev::CurMappingMin, {2, 70});
    tab.applyRegisters(image, Dev::MotorBaseFirst, 125);
    auto *view = tab.findChild<MultiPosTableView *>("pointTableView");
    // The limits sit in the column delegates, which supply the cell editors: column 1 is the
    // position with a double range, 2 the speed, 3 the force.
    auto *pos = qobject_cast<CustomDoubleSpinDelegate *>(view->itemDelegateForColumn(1));
    auto *speed = qobject_cast<CustomSpinDelegate *>(view->itemDelegateForColumn(2));
    auto *force = qobject_cast<CustomSpinDelegate *>(view->itemDelegateForColumn(3));
    QCOMPARE(pos->minimum(), -300.0);
    QCOMPARE(pos->maximum(), 9000.0);
    QCOMPARE(speed->minimum(), 5);
    QCOMPARE(speed->maximum(), 90);
    QCOMPARE(force->minimum(), 2);
    QCOMPARE(force->maximum(), 70);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(TestControlPages)
#include "tst_controlpages.moc"
