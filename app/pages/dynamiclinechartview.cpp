/*
 * Lays a crosshair and a value tooltip over a chart and exports the visible time window as PNG or
 * CSV. A mouse position is mapped from the view to the scene, to the chart and then to axis
 * values, and the crosshair shows only while those values lie within the axes. The context menu
 * freezes picture and CSV in one snapshot before it asks for a format and a path, and FileSaver
 * writes the bytes. The crosshair lines belong to the scene rather than to the chart, so they
 * survive replaceChart().
 */
#include "dynamiclinechartview.h"
#include "dynamiclinechart.h"
#include "model/filesaver.h"
#include "shell/recentfolder.h"
#include "velura/framelessmessagebox.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include "dynamiclinechart.h"

#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QMouseEvent>
#include <QToolTip>
#include <QValueAxis>

#include <climits>

DynamicLineChartView::DynamicLineChartView(QWidget *parent)
    : QChartView(parent)
{
    init();
}

DynamicLineChartView::DynamicLineChartView(QChart *chart, QWidget *parent)
    : QChartView(chart, parent)
{
    init();
}

// Both constructors call this after QChartView has set up its scene, which the lines need at once
// and which then owns them.
void DynamicLineChartView::init()
{
    // No colour has been set yet at this point; setTextColor() recolours the pens later.
    QPen pen(m_textColor);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(1);
    m_verticalLine = new QGraphicsLineItem;
    m_horizontalLine = new QGraphicsLineItem;
    for (QGraphicsLineItem *line : {m_verticalLine, m_horizontalLine}) {
        line->setPen(pen);
        // Lifts the lines above the chart, whose z value is 0 by default.
        line->setZValue(2);
        line->hide();
        scene()->addItem(line);
    }
    setRenderHint(QPainter::Antialiasing, true);
    // Every update moves the axis labels and reshapes the lines; keeping a spatial
    // index of the chart's few dozen items up to date costs more than it saves.
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
}

void DynamicLineChartView::setTextColor(const QColor &color)
{
    m_textColor = color;
    for (QGraphicsLineItem *line : {m_verticalLine, m_horizontalLine}) {
        // Working on a copy of the present pen keeps its dash pattern and width.
        QPen pen = line->pen();
        pen.setColor(color);
        line->setPen(pen);
    }
    if (auto *c = qobject_cast<DynamicLineChart *>(chart()))
        c->setTextColor(color);
}

void DynamicLineChartView::replaceChart(QChart *newChart)
{
    // The view lets go of its previous chart without deleting it.
    QChart *old = chart();
    setChart(newChart);
    // Deletion waits until the view has let go of the old chart, and is skipped when the same
    // chart is set again. Pointers to the old chart or its series are invalid afterwards.
    if (old && old != newChart)
        delete old;
    // A colour set on the view carries over to the new chart; if none was set, the chart keeps its
    // own.
    if (auto *c = qobject_cast<DynamicLineChart *>(newChart); c && m_textColor.isValid())
        c->setTextColor(m_textColor);
}

QString DynamicLineChartView::tooltipText(qint64 msecsSinceEpoch, double y, double ry)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    // The time is given in the local zone and both values with two decimals, so 12.5 reads 12.50.
    return QStringLiteral("%1<br>X: %2<br>Y: %3<br>RY: %4")
        .arg(at.toString(QStringLiteral("yyyy-MM-dd")),
             at.toString(QStringLiteral("hh:mm:ss.zzz")))
        .arg(y, 0, 'f', 2)
        .arg(ry, 0, 'f', 2);
}

void DynamicLineChartView::hideCrosshair()
{
    m_verticalLine->hide();
    m_horizontalLine->hide();
    QToolTip::hideText();
}

void DynamicLineChartView::mouseMoveEvent(QMouseEvent *event)
{
    // The base class passes the move on to the scene, so the chart's own hover handling keeps
    // working.
    QChartView::mouseMoveEvent(event);

    QChart *c = chart();
    const auto series = c ? c->series() : QList<QAbstractSeries *>();
    auto *dynamic = qobject_cast<DynamicLineChart *>(c);
    // Any other QChart works too: its first two series stand in for the main and the right one.
    // value() gives null past the end of a list, which the check below relies on.
    QAbstractSeries *mainSeries = dynamic ? dynamic->mainSeries() : series.value(0);
    QAbstractSeries *rightSeries = dynamic ? dynamic->rightSeries() : series.value(1);
    const auto horizontal = c ? c->axes(Qt::Horizontal) : QList<QAbstractAxis *>();
    const auto vertical = c ? c->axes(Qt::Vertical) : QList<QAbstractAxis *>();
    auto *timeAxis = qobject_cast<QDateTimeAxis *>(horizontal.value(0));
    // DynamicLineChart adds its left axis before its right one, so the first vertical axis is the
    // left one.
    auto *valueAxis = qobject_cast<QValueAxis *>(vertical.value(0));
    if (!mainSeries || !timeAxis || !valueAxis) {
        hideCrosshair();
        return;
    }

    // Two positions are needed: the crosshair is drawn in scene coordinates, while mapToValue()
    // expects chart coordinates.
    const QPointF scenePos = mapToScene(event->position().toPoint());
    const QPointF chartPos = c->mapFromScene(scenePos);
    const QPointF value = c->mapToValue(chartPos, mainSeries);
    // The same point read against the right axis; a chart without a second series reports 0.
    const double ry = rightSeries ? c->mapToValue(chartPos, rightSeries).y() : 0.0;

    const double x = value.x();
    const double y = value.y();
    // mapToValue() also gives values for points beyond the plot, so this test is what keeps the
    // crosshair off labels, title and margins.
    const bool inTime = x >= double(timeAxis->min().toMSecsSinceEpoch())
                        && x <= double(timeAxis->max().toMSecsSinceEpoch());
    const bool inValue = y >= valueAxis->min() && y <= valueAxis->max();
    if (!inTime || !inValue) {
        hideCrosshair();
        return;
    }

    const QRectF area = c->mapRectToScene(c->plotArea());
    m_verticalLine->setLine(scenePos.x(), area.top(), scenePos.x(), area.bottom());
    m_horizontalLine->setLine(area.left(), scenePos.y(), area.right(), scenePos.y());
    m_verticalLine->show();
    m_horizontalLine->show();
    // INT_MAX as the display time keeps the tooltip from expiring while the mouse rests on a
    // point.
    QToolTip::showText(event->globalPosition().toPoint(),
                       tooltipText(qRound64(x), y, ry), this, QRect(), INT_MAX);
}

void DynamicLineChartView::leaveEvent(QEvent *event)
{
    QChartView::leaveEvent(event);
    hideCrosshair();
}

QByteArray DynamicLineChartView::visibleCsv() const
{
    auto *dyn = qobject_cast<DynamicLineChart *>(chart());
    // The byte-order mark helps spreadsheet programs recognise UTF-8, which matters for translated
    // headings.
    QByteArray out("\xEF\xBB\xBF");
    QString title;
    const QList<QAbstractAxis *> vertical = chart() ? chart()->axes(Qt::Vertical)
                                                    : QList<QAbstractAxis *>();
    if (!vertical.isEmpty())
        title = vertical.first()->titleText();
    out += (tr("Time") + QLatin1Char(',') + (title.isEmpty() ? tr("Value") : title))
               .toUtf8()
           + "\r\n";
    // For any other kind of chart the heading row is the whole result.
    if (!dyn)
        return out;
    const qint64 from = dyn->timeAxis()->min().toMSecsSinceEpoch();
    const qint64 to = dyn->timeAxis()->max().toMSecsSinceEpoch();
    for (const QPointF &p : dyn->mainSeries()->points()) {
        // Both ends count as visible. The newest point sits exactly on the right edge of the axis
        // and would be lost with a strict comparison.
        const qint64 t = qint64(p.x());
        if (t < from || t > to)
            continue;
        // Ten significant digits keep any 32-bit value exact: -2147483648 stays whole, where the
        // default of six would give -2.14748e+09.
        out += QDateTime::fromMSecsSinceEpoch(t)
                   .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                   .toUtf8()
               + ',' + QByteArray::number(p.y(), 'g', 10) + "\r\n";
    }
    return out;
}

DynamicLineChartView::Snapshot DynamicLineChartView::snapshot()
{
    // Must come before grab(), or the crosshair would be part of the picture.
    hideCrosshair();
    Snapshot shot;
    shot.csv = visibleCsv();

    const QImage view = grab().toImage();
    const QString title = chart() ? chart()->title() : QString();
    const QString date =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // A strip above the chart names it and says when it was taken: a picture passed on
    // alone still tells what it shows.
    QFont font = this->font();
    const QFontMetrics metrics(font);
    const int pad = metrics.height() / 2;
    // The grabbed image is measured in device pixels, the header in logical ones. With a text
    // height of 16 the header is 32, and at a ratio of 2 it adds 64 rows to the picture.
    const qreal ratio = view.devicePixelRatio();
    const int header = metrics.height() + 2 * pad;
    QImage picture(view.width(), view.height() + qRound(header * ratio), QImage::Format_ARGB32);
    picture.setDevicePixelRatio(ratio);
    // The strip takes the chart's background when that is visible, otherwise the window's, so it
    // blends with the view below it.
    const QBrush background = chart() && chart()->isBackgroundVisible()
                                  ? chart()->backgroundBrush()
                                  : palette().window();
    picture.fill(background.color().isValid() ? background.color() : QColor(Qt::white));
    {
        // The inner scope ends the painting before the picture is given its texts and copied into
        // the snapshot.
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(m_textColor.isValid() ? m_textColor : palette().color(QPalette::Text));
        // Dividing by the ratio returns to the logical units in which the painter works.
        const QRect strip(pad, 0, qRound(view.width() / ratio) - 2 * pad, header);
        painter.drawText(strip, Qt::AlignVCenter | Qt::AlignLeft, title);
        painter.drawText(strip, Qt::AlignVCenter | Qt::AlignRight, date);
        painter.drawImage(QPointF(0, header), view);
    }
    // Stored as text inside the PNG as well, next to the visible strip.
    picture.setText(QStringLiteral("Title"), title);
    picture.setText(QStringLiteral("Creation Time"), date);
    shot.picture = picture;
    return shot;
}

bool DynamicLineChartView::savePng(const Snapshot &snapshot, const QString &path,
                                   QString *error)
{
    // Encoding in memory first means that a failure leaves the file at path untouched. The error
    // pointer must be valid, as it is written without a test.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (snapshot.picture.isNull() || !snapshot.picture.save(&buffer, "PNG")) {
        *error = tr("The picture could not be made");
        return false;
    }
    return FileSaver::save(path, bytes, error);
}

bool DynamicLineChartView::saveCsv(const Snapshot &snapshot, const QString &path,
                                   QString *error)
{
    return FileSaver::save(path, snapshot.csv, error);
}

bool DynamicLineChartView::exportPng(const QString &path, QString *error)
{
    return savePng(snapshot(), path, error);
}

bool DynamicLineChartView::exportCsv(const QString &path, QString *error) const
{
    // Needs no picture, so it skips the snapshot and leaves the crosshair on screen.
    return FileSaver::save(path, visibleCsv(), error);
}

void DynamicLineChartView::contextMenuEvent(QContextMenuEvent *event)
{
    // What is on screen now is what gets saved, however long the menu and the file
    // dialog stay open.
    const Snapshot shot = snapshot();
    QMenu menu(this);
    QAction *png = menu.addAction(tr("Export visible window as PNG..."));
    menu.addAction(tr("Export visible window as CSV..."));
    QAction *chosen = menu.exec(event->globalPos());
    if (!chosen)
        return;
    // The menu has two entries, so a choice other than PNG means CSV.
    const bool asPng = chosen == png;
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString proposal = QDir(RecentFolder::folder(QStringLiteral("chart")))
                                 .absoluteFilePath(QStringLiteral("chart_%1.%2")
                                                       .arg(stamp, asPng ? "png" : "csv"));
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export chart"), proposal,
        asPng ? tr("PNG pictures (*.png)") : tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    // Called before the write, so it also happens for an export that then fails.
    RecentFolder::remember(QStringLiteral("chart"), path);
    QString error;
    const bool ok = asPng ? savePng(shot, path, &error) : saveCsv(shot, path, &error);
    if (!ok) {
        FramelessMessageBox box(this);
        box.setIcon(FramelessMessageBox::Warning);
        box.setWindowTitle(tr("Export chart"));
        box.setText(tr("The chart was not exported"));
        box.setInformativeText(error);
        box.btnCancel()->hide();
        box.exec();
    }
}
