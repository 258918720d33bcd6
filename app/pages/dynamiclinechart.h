#pragma once

#include <QChart>
#include <QColor>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

// A strip chart that keeps a rolling time window: new values enter at the right edge
// and anything older than the window falls off the left. A second value axis on the
// right has an empty series of its own so the mouse can be mapped against it too.
class DynamicLineChart : public QChart
{
    Q_OBJECT
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)

public:
    static constexpr qint64 DefaultTimeWindowMs = 10000;
    static constexpr int TimeTickCount = 3;

    explicit DynamicLineChart(QGraphicsItem *parent = nullptr);

    QLineSeries *mainSeries() const { return m_mainSeries; }
    QLineSeries *rightSeries() const { return m_rightSeries; }
    QDateTimeAxis *timeAxis() const { return m_axisX; }
    QValueAxis *leftAxis() const { return m_axisY; }
    QValueAxis *rightAxis() const { return m_axisYRight; }
    qint64 timeWindow() const { return m_timeWindow; }

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    // Colours of text, plot area and grid for the light or the dark theme.
    void setDarkTheme(bool dark);
    // Names both value axes. The names are shown side by side above the plot, where
    // they stay whole however low the chart is; the axes keep them for the crosshair.
    void setAxisTitles(const QString &left, const QString &right);

    // Removes every point of the data series.
    void clearData();

    // While not live (the chart cannot be seen) values are only kept; the series and
    // the time axis, whose labels and line shape are costly to rebuild, catch up when
    // the chart goes live again.
    void setLive(bool live);
    bool isLive() const { return m_live; }

public slots:
    void updateData(int value);
    // The same at a given time; updateData() uses the current time.
    void updateDataAt(qint64 msecsSinceEpoch, int value);

private:
    void applyTextColor();
    void showPoints();

    QLineSeries *m_mainSeries = nullptr;
    QLineSeries *m_rightSeries = nullptr;
    QDateTimeAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    QValueAxis *m_axisYRight = nullptr;
    QColor m_textColor;
    qint64 m_timeWindow = DefaultTimeWindowMs;
    QList<QPointF> m_points;
    qint64 m_latest = 0;
    bool m_live = true;
};
