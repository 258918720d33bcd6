#include "dynamiclinechart.h"

#include <QDateTime>
#include <QDateTimeAxis>
#include <QFont>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

QFont chartFont(int pointSize)
{
    QFont font; // the application's, whose fallback finds the CJK glyphs
    font.setPointSize(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

DynamicLineChart::DynamicLineChart(QGraphicsItem *parent)
    : QChart(parent)
    , m_mainSeries(new QLineSeries(this))
    , m_rightSeries(new QLineSeries(this))
    , m_axisX(new QDateTimeAxis(this))
    , m_axisY(new QValueAxis(this))
    , m_axisYRight(new QValueAxis(this))
{
    addSeries(m_mainSeries);
    addSeries(m_rightSeries);
    // Whole seconds and few ticks: the labels of a ten second window stay apart even
    // in a narrow chart; the crosshair tooltip gives the milliseconds. The hour is
    // part of every label: minutes and seconds alone ("16:57") read as a time of day.
    m_axisX->setFormat(QStringLiteral("HH:mm:ss"));
    m_axisX->setTickCount(TimeTickCount);

    addAxis(m_axisX, Qt::AlignBottom);
    addAxis(m_axisY, Qt::AlignLeft);
    addAxis(m_axisYRight, Qt::AlignRight);
    m_mainSeries->attachAxis(m_axisX);
    m_mainSeries->attachAxis(m_axisY);
    m_rightSeries->attachAxis(m_axisYRight);

    const QDateTime now = QDateTime::currentDateTime();
    m_axisX->setRange(now.addMSecs(-m_timeWindow), now);

    m_axisY->setRange(-1000, 2000);
    m_axisY->setTickCount(3);
    m_axisY->setMinorTickCount(1);
    m_axisYRight->setRange(-1000, 2000);
    m_axisYRight->setGridLineVisible(false);

    // The theme resets fonts and colours, so it goes first.
    setTheme(QChart::ChartThemeDark);
    setBackgroundVisible(false);
    legend()->hide();
    setMargins(QMargins(0, 0, 0, 0));
    layout()->setContentsMargins(0, 0, 0, 0);

    setTitleFont(chartFont(10));
    for (QValueAxis *axis : {m_axisY, m_axisYRight}) {
        axis->setLabelsFont(chartFont(9));
        axis->setTitleFont(chartFont(9));
        // The values are whole register values: decimals only widen the labels
        // until the chart elides them.
        axis->setLabelFormat(QStringLiteral("%.0f"));
        axis->setTitleVisible(false);
    }
    m_axisX->setLabelsFont(chartFont(9));
    applyTextColor();
}

void DynamicLineChart::setAxisTitles(const QString &left, const QString &right)
{
    m_axisY->setTitleText(left);
    m_axisYRight->setTitleText(right);
    setTitle(QStringLiteral("%1    |    %2").arg(left, right));
}

void DynamicLineChart::setDarkTheme(bool dark)
{
    setTextColor(dark ? QColor(0xe2, 0xe6, 0xec) : QColor(0x1f, 0x27, 0x33));
    // The chart paints its whole area in the colour of the panels around it, so the
    // labels are never light text on a light view or the other way round.
    setBackgroundBrush(dark ? QColor(0x25, 0x2a, 0x31) : QColor(Qt::white));
    setBackgroundPen(Qt::NoPen);
    setBackgroundRoundness(0);
    setBackgroundVisible(true);
    setPlotAreaBackgroundBrush(dark ? QColor(0x1d, 0x21, 0x26) : QColor(0xfb, 0xfc, 0xfd));
    setPlotAreaBackgroundVisible(true);
    const QColor grid = dark ? QColor(0x3d, 0x45, 0x50) : QColor(0xd5, 0xdb, 0xe3);
    for (QAbstractAxis *axis : {static_cast<QAbstractAxis *>(m_axisX),
                                static_cast<QAbstractAxis *>(m_axisY),
                                static_cast<QAbstractAxis *>(m_axisYRight)}) {
        axis->setGridLineColor(grid);
        axis->setMinorGridLineColor(grid);
        axis->setLinePenColor(grid);
    }
    QPen pen = m_mainSeries->pen();
    pen.setColor(dark ? QColor(0x55, 0xa0, 0xf0) : QColor(0x1f, 0x6f, 0xc4));
    pen.setWidthF(1.5);
    m_mainSeries->setPen(pen);
}

void DynamicLineChart::setTextColor(const QColor &color)
{
    m_textColor = color;
    applyTextColor();
}

void DynamicLineChart::applyTextColor()
{
    setTitleBrush(m_textColor);
    m_axisY->setTitleBrush(m_textColor);
    m_axisYRight->setTitleBrush(m_textColor);
    m_axisX->setLabelsColor(m_textColor);
    m_axisY->setLabelsColor(m_textColor);
    m_axisYRight->setLabelsColor(m_textColor);
}

void DynamicLineChart::clearData()
{
    m_points.clear();
    m_mainSeries->clear();
}

void DynamicLineChart::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    if (live && m_latest != 0)
        showPoints();
}

void DynamicLineChart::updateData(int value)
{
    updateDataAt(QDateTime::currentMSecsSinceEpoch(), value);
}

void DynamicLineChart::updateDataAt(qint64 msecsSinceEpoch, int value)
{
    const qint64 t = msecsSinceEpoch;
    const qint64 oldest = t - m_timeWindow;

    // Appending and trimming separately would redraw the series twice; building the
    // new list and replacing once keeps each update to a single redraw. Points after t
    // can only come from a clock that stepped back: they are outside the window too.
    const auto first =
        std::find_if(m_points.cbegin(), m_points.cend(),
                     [oldest](const QPointF &p) { return p.x() >= double(oldest); });
    m_points.erase(m_points.cbegin(), first);
    while (!m_points.isEmpty() && m_points.constLast().x() > double(t))
        m_points.removeLast();
    m_points.append(QPointF(double(t), value));
    m_latest = t;
    if (m_live)
        showPoints();
}

void DynamicLineChart::showPoints()
{
    // The axis keeps its range as milliseconds and shows labels in local time either
    // way; UTC values spare two time zone look-ups per update.
    m_axisX->setRange(QDateTime::fromMSecsSinceEpoch(m_latest - m_timeWindow, Qt::UTC),
                      QDateTime::fromMSecsSinceEpoch(m_latest, Qt::UTC));
    m_mainSeries->replace(m_points);
}
