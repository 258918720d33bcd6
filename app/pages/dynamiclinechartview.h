#pragma once

#include <QChartView>
#include <QColor>
#include <QImage>

class QGraphicsLineItem;

// A chart view with a dashed crosshair under the mouse and a tooltip giving the time
// and the values of both value axes at that point.
class DynamicLineChartView : public QChartView
{
    Q_OBJECT
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)

public:
    explicit DynamicLineChartView(QWidget *parent = nullptr);
    explicit DynamicLineChartView(QChart *chart, QWidget *parent = nullptr);

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);

    // Replaces the chart and deletes the one the view held before.
    void replaceChart(QChart *chart);

    QGraphicsLineItem *verticalLine() const { return m_verticalLine; }
    QGraphicsLineItem *horizontalLine() const { return m_horizontalLine; }

    // The tooltip text for a time and the two axis values.
    static QString tooltipText(qint64 msecsSinceEpoch, double y, double ry);

    // The points of the visible time window as CSV (UTF-8 with a byte-order mark):
    // ISO time with milliseconds and the value, headed by the value axis title.
    QByteArray visibleCsv() const;

    // What the view shows at one moment, ready to be saved: the picture with the
    // chart's title and the date above it, and the visible points. Exports are made
    // from a snapshot taken before any dialog opens, since the chart scrolls on
    // while the user picks a file.
    struct Snapshot
    {
        QImage picture;
        QByteArray csv;
    };
    Snapshot snapshot();
    // Save a snapshot as PNG or CSV; false with the reason otherwise.
    static bool savePng(const Snapshot &snapshot, const QString &path, QString *error);
    static bool saveCsv(const Snapshot &snapshot, const QString &path, QString *error);
    // The same for what the view shows now.
    bool exportPng(const QString &path, QString *error);
    bool exportCsv(const QString &path, QString *error) const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void init();
    void hideCrosshair();

    QGraphicsLineItem *m_verticalLine = nullptr;
    QGraphicsLineItem *m_horizontalLine = nullptr;
    QColor m_textColor;
};
