/*
 * Turns finished register reads into three strip charts and four read-outs. A read reaches
 * readResult() as an address range only; applyRegisters() then takes the values from the session's
 * register image, fits the axes to the device's limits and adds points for position, speed and
 * current. A change of device phase takes another path and empties the read-outs. Whether new
 * points are drawn or just kept depends on visibility, passed on through setChartsLive().
 */
#include "monitorwidget.h"
#include "ui_monitorwidget.h"

#include "app/global.h"
#include "dynamiclinechart.h"
#include "dynamiclinechartview.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"
#include "readout.h"

#include <QValueAxis>

#include <limits>

namespace {

using RM = RegisterMap;

// A 32-bit value fills two registers, addr and addr + 1. Callers test the second one for a hit, so
// a read that ends after the first does not show half of a new value.
int long32(const TarvikDataModel &image, int addr)
{
    const QVector<unsigned short> words = image.registers(addr, 2);
    return IDataModel::getLongABCD(words.constData());
}

// The image holds unsigned words, while speed and current can be negative. Going through qint16
// turns 65436 into -100; a plain conversion to int would keep 65436.
int signed16(const TarvikDataModel &image, int addr)
{
    return static_cast<qint16>(static_cast<quint16>(image.registerValue(addr)));
}

// The read-outs and axes show a fifth more than the motor's maximum so a value at the
// limit stays inside the plot.
int headroom(int maximum)
{
    // The fraction is cut, not rounded: 333 * 1.2 = 399.6 gives 399.
    return static_cast<int>(maximum * 1.2);
}

// Keeps zero in the middle of the plot, as speed and current run both ways. c is 0 when the limit
// register reads 0.
void setSymmetricRange(QValueAxis *axis, int c)
{
    // A range whose ends coincide would collapse the axis; it keeps its old range.
    if (-c != c)
        axis->setRange(-c, c);
}

} // namespace

MonitorWidget::MonitorWidget(QWidget *parent)
    : BaseWidget(parent)
    , m_positionChart(new DynamicLineChart)
    , m_speedChart(new DynamicLineChart)
    , m_currentChart(new DynamicLineChart)
    , ui(new Ui::MonitorWidget)
{
    ui->setupUi(this);
    // The charts are created without a parent and handed to their views, which own them from here
    // on; the members only point to them.
    ui->widgetChartPosition->replaceChart(m_positionChart);
    ui->widgetChartSpeed->replaceChart(m_speedChart);
    ui->widgetChartForce->replaceChart(m_currentChart);

    // A QDoubleSpinBox clamps what it is given to its range, 0 to 99.99 by default. The position
    // boxes therefore get the whole int range, which a double holds exactly.
    for (QDoubleSpinBox *box : {ui->dSBoxActMotorPos, ui->dSBoxActUserPos}) {
        box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    // A first range only: applyRegisters() replaces it with -c to c once the maximum has been
    // read.
    for (QDoubleSpinBox *box : {ui->dSBoxActMotorSpd, ui->dSBoxActMotorCur})
        box->setRange(0, 100);
    for (QDoubleSpinBox *box :
         {ui->dSBoxActMotorPos, ui->dSBoxActUserPos, ui->dSBoxActMotorSpd, ui->dSBoxActMotorCur}) {
        box->setReadOnly(true);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->setDecimals(0);
        // Empty until the device has been read.
        Readout::clear(box);
    }

    // Starting ranges. The right axes of speed and current stay at 0 to 100; the other four follow
    // the limit registers.
    m_positionChart->leftAxis()->setRange(0, 100);
    m_positionChart->rightAxis()->setRange(0, 100);
    m_speedChart->leftAxis()->setRange(0, 100);
    m_speedChart->rightAxis()->setRange(0, 100);
    m_currentChart->leftAxis()->setRange(0, 500);
    m_currentChart->rightAxis()->setRange(0, 100);
    setAxisTitles();
    applyTheme(int(Global::theme()));
    // With this as context object the connection ends with the widget, so the lambda cannot run on
    // a destroyed one.
    connect(Global::instance(), &Global::themeChanged, this,
            [this](Velura::CommonStyleTheme theme) { applyTheme(int(theme)); });
}

void MonitorWidget::applyTheme(int theme)
{
    for (DynamicLineChart *chart : {m_positionChart, m_speedChart, m_currentChart})
        chart->setDarkTheme(theme != 0);
    // Must follow the loop above: the views copy the text colour that setDarkTheme() has just set.
    // It is the same in all three charts, so one is asked.
    for (DynamicLineChartView *view :
         {ui->widgetChartPosition, ui->widgetChartSpeed, ui->widgetChartForce})
        view->setTextColor(m_positionChart->textColor());
}

MonitorWidget::~MonitorWidget()
{
    delete ui;
}

void MonitorWidget::setAxisTitles()
{
    m_positionChart->setAxisTitles(tr("Position"), tr("Position(%)"));
    m_speedChart->setAxisTitles(tr("Speed(0.01 r/s)"), tr("Speed(%)"));
    m_currentChart->setAxisTitles(tr("Current(0.01 A)"), tr("Current(%)"));
}

// Needs session() to be set. The unique connections allow a repeated call for the same session; a
// doubled one would enter every point twice.
void MonitorWidget::onSessionRegistered()
{
    connect(session(), &DeviceSession::phaseChanged, this, &MonitorWidget::receiveDeviceState,
            Qt::UniqueConnection);
    connect(session(), &DeviceSession::valuesRead, this, &MonitorWidget::readResult,
            Qt::UniqueConnection);
}

// Values read before the device left OP are no longer live: they must not look it.
void MonitorWidget::refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash)
{
    if (state == DeviceSession::Operational)
        return;
    // The charts are left alone: their points already stand at the time they arrived.
    for (QDoubleSpinBox *box : {ui->dSBoxActMotorPos, ui->dSBoxActUserPos,
                                ui->dSBoxActMotorSpd, ui->dSBoxActMotorCur})
        Readout::clear(box);
}

void MonitorWidget::readResult(int id, int addr, int num)
{
    Q_UNUSED(id)
    const TarvikDataModel *image = session() ? &session()->image() : nullptr;
    if (image)
        applyRegisters(*image, addr, num);
}

// Limits are handled before live values: when one read brings both, the read-out already has its
// new range and does not clamp the value to the old one.
void MonitorWidget::applyRegisters(const TarvikDataModel &image, int addr, int num)
{
    auto hit = [addr, num](int reg) { return TarvikDataModel::updateFlag(reg, addr, num); };

    QValueAxis *posLeft = m_positionChart->leftAxis();
    QValueAxis *posRight = m_positionChart->rightAxis();
    // Each end is set on its own because a read may cover just one of them.
    if (hit(RM::MotorPosMin + 1)) {
        const int v = long32(image, RM::MotorPosMin);
        if (v != posLeft->max())
            posLeft->setMin(v);
    }
    if (hit(RM::MotorPosMax + 1)) {
        const int v = long32(image, RM::MotorPosMax);
        if (v != posLeft->min())
            posLeft->setMax(v);
    }
    if (hit(RM::PosMappingMin + 1)) {
        const int v = long32(image, RM::PosMappingMin);
        if (v != posRight->max())
            posRight->setMin(v);
    }
    if (hit(RM::PosMappingMax + 1)) {
        const int v = long32(image, RM::PosMappingMax);
        if (v != posRight->min())
            posRight->setMax(v);
    }
    // A maximum of 3000 gives c = 3600, so read-out and axis both span -3600 to 3600.
    if (hit(RM::MotorSpeedMax)) {
        const int c = headroom(image.registerValue(RM::MotorSpeedMax));
        ui->dSBoxActMotorSpd->setRange(-c, c);
        setSymmetricRange(m_speedChart->leftAxis(), c);
    }
    if (hit(RM::MotorCurrentMax)) {
        const int c = headroom(image.registerValue(RM::MotorCurrentMax));
        ui->dSBoxActMotorCur->setRange(-c, c);
        m_currentChart->rightAxis()->setRange(0, 100);
        setSymmetricRange(m_currentChart->leftAxis(), c);
    }
    // updateData() stamps the point with the current time: the axis shows when a value arrived
    // here, not when the device measured it.
    if (hit(RM::ActMotorPosition + 1)) {
        const int v = long32(image, RM::ActMotorPosition);
        m_positionChart->updateData(v);
        setReadout(ui->dSBoxActMotorPos, v);
    }
    if (hit(RM::ActUserPosition + 1))
        setReadout(ui->dSBoxActUserPos, long32(image, RM::ActUserPosition));
    if (hit(RM::ActMotorSpeed)) {
        const int v = signed16(image, RM::ActMotorSpeed);
        m_speedChart->updateData(v);
        setReadout(ui->dSBoxActMotorSpd, v);
    }
    if (hit(RM::ActMotorCurrent)) {
        const int v = signed16(image, RM::ActMotorCurrent);
        m_currentChart->updateData(v);
        setReadout(ui->dSBoxActMotorCur, v);
    }
}

void MonitorWidget::setChartsLive(bool live)
{
    for (DynamicLineChart *chart : {m_positionChart, m_speedChart, m_currentChart})
        chart->setLive(live);
}

// A closed monitor dock, or the console tab in front of it, hides the charts; they
// keep their values but stop redrawing until they can be seen again.
void MonitorWidget::showEvent(QShowEvent *event)
{
    BaseWidget::showEvent(event);
    // Going live redraws at once from the kept points, so values that arrived while hidden appear
    // too.
    setChartsLive(true);
}

void MonitorWidget::hideEvent(QHideEvent *event)
{
    BaseWidget::hideEvent(event);
    setChartsLive(false);
}

void MonitorWidget::retranslateUi()
{
    ui->retranslateUi(this);
    // The chart titles are set in code, not in the form, so the call above does not reach them.
    setAxisTitles();
}

// Empties the curves only; axis ranges and read-outs stay as they are.
void MonitorWidget::chartClear()
{
    m_positionChart->clearData();
    m_speedChart->clearData();
    m_currentChart->clearData();
}
