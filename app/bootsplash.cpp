#include "bootsplash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr int SplashWidth = 360;
constexpr int SplashHeight = 220;
constexpr qreal CornerRadius = 10.0;
constexpr double CycleMs = 1200.0;  // one open-and-close of the jaws
constexpr double Pi = 3.14159265358979323846;

} // namespace

BootSplash::BootSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("BootSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(SplashWidth, SplashHeight);
    // The card has rounded corners; the window is cut to them so no square corners of
    // the window show around it (a mask works with or without a compositing desktop).
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    setMask(QRegion(card.toFillPolygon().toPolygon()));
    m_clock.start();
    m_frameTimer.setInterval(FrameIntervalMs);
    connect(&m_frameTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_frameTimer.start();
}

BootSplash *BootSplash::showIfEnabled(bool enabled)
{
    if (!enabled)
        return nullptr;
    auto *splash = new BootSplash;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        splash->move(screen->availableGeometry().center() - splash->rect().center());
    splash->show();
    // The event loop is not running yet; let the first frame reach the screen before
    // the main window's construction keeps the GUI thread busy.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    splash->repaint();
    return splash;
}

void BootSplash::finish(QWidget *window)
{
    if (window)
        window->raise();
    raise();
    const qint64 remaining = std::max<qint64>(0, MinimumShowMs - m_clock.elapsed());
    QTimer::singleShot(int(remaining), this, &QWidget::close);
}

QImage BootSplash::frameAt(int elapsedMs) const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintFrame(painter, elapsedMs);
    return image;
}

void BootSplash::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    paintFrame(painter, int(m_clock.elapsed()));
}

void BootSplash::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    close();
}

void BootSplash::paintFrame(QPainter &painter, int elapsedMs) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // Background card.
    QLinearGradient background(area.topLeft(), area.bottomLeft());
    background.setColorAt(0.0, QColor(0x2b, 0x33, 0x40));
    background.setColorAt(1.0, QColor(0x1c, 0x21, 0x2a));
    painter.setPen(QPen(QColor(0x4a, 0x55, 0x68), 1.0));
    painter.setBrush(background);
    painter.drawRoundedRect(area, CornerRadius, CornerRadius);

    // Opening of the jaws: 0 closed .. 1 open, eased so the motion slows at its ends.
    const double phase = std::fmod(std::max(0, elapsedMs) / CycleMs, 1.0);
    const double opening = 0.5 - 0.5 * std::cos(2.0 * Pi * phase);

    const double cx = area.center().x();
    const double bodyTop = 40.0;
    const QRectF body(cx - 46, bodyTop, 92, 52);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8d, 0x99, 0xae));
    painter.drawRoundedRect(body, 6, 6);
    painter.setBrush(QColor(0x5e, 0x6a, 0x80));
    painter.drawRect(QRectF(body.left() + 8, body.bottom() - 10, body.width() - 16, 10));

    // Two jaws sliding apart and together below the body.
    const double gap = 6.0 + 40.0 * opening;
    const double jawWidth = 16.0, jawHeight = 58.0;
    const double jawTop = body.bottom();
    painter.setBrush(QColor(0x3d, 0xa5, 0xd9));
    for (int side : {-1, 1}) {
        const double inner = cx + side * gap / 2.0;
        const double outer = inner + side * jawWidth;
        const double left = std::min(inner, outer), right = std::max(inner, outer);
        // The outer edge tapers, so the fingertips point inwards.
        const double bottomLeft = side < 0 ? left + 4.0 : left;
        const double bottomRight = side < 0 ? right : right - 4.0;
        QPainterPath jaw;
        jaw.moveTo(left, jawTop);
        jaw.lineTo(right, jawTop);
        jaw.lineTo(bottomRight, jawTop + jawHeight);
        jaw.lineTo(bottomLeft, jawTop + jawHeight);
        jaw.closeSubpath();
        painter.drawPath(jaw);
    }

    // A progress line along the bottom, running once per cycle.
    const QRectF track(area.left() + 30, area.bottom() - 22, area.width() - 60, 4);
    painter.setBrush(QColor(0x3a, 0x43, 0x52));
    painter.drawRoundedRect(track, 2, 2);
    QRectF bar = track;
    bar.setWidth(track.width() * phase);
    painter.setBrush(QColor(0x3d, 0xa5, 0xd9));
    painter.drawRoundedRect(bar, 2, 2);

    painter.setPen(QColor(0xd8, 0xde, 0xe9));
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    painter.drawText(QRectF(track.left(), track.top() - 24, track.width(), 18),
                     Qt::AlignLeft | Qt::AlignVCenter, tr("Starting..."));
}
