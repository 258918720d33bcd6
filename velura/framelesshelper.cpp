/*
 * Moves and resizes a frameless widget with the mouse. It filters two objects: the widget, for
 * show, state and leave events, and its native window, for mouse events. A left press near an edge
 * starts a resize, while a move begins when other code calls startMove(). Both ask the platform
 * first, and if it takes over, m_drag is left untouched. Otherwise the start point and geometry
 * are recorded, and mouse moves go to dragTo() until the left button is released.
 */
#include "framelesshelper.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

// The window must not be null, as it is used at once; it also becomes the parent and so deletes
// the helper. If it has no native window yet, attachWindow() does its work later, on Show or
// WinIdChange.
FramelessHelper::FramelessHelper(QWidget *window)
    : QObject(window)
    , m_widget(window)
{
    m_widget->installEventFilter(this);
    m_widget->setMouseTracking(true);
    attachWindow();
}

QWidget *FramelessHelper::widget() const
{
    return m_widget;
}

// A resize cursor that is already showing is dropped at once rather than on the next mouse move.
// Setting the same value again emits nothing.
void FramelessHelper::setWidgetResizable(bool resizable)
{
    if (m_resizable == resizable)
        return;
    m_resizable = resizable;
    if (!resizable)
        updateCursor({});
    emit widgetResizableChanged(resizable);
}

bool FramelessHelper::widgetResizable() const
{
    return m_resizable;
}

void FramelessHelper::setWidgetMovable(bool movable)
{
    m_movable = movable;
}

bool FramelessHelper::widgetMovable() const
{
    return m_movable;
}

void FramelessHelper::setBorderWidth(int width)
{
    // Zero and negative widths become 1, so a resizable window keeps an edge to grab.
    m_borderWidth = qMax(1, width);
}

int FramelessHelper::borderWidth() const
{
    return m_borderWidth;
}

// The position is in widget coordinates. With a border of 5 and a width of 400, x from 0 to 4 is
// the left edge and 395 to 399 the right one. The two axes are tested separately, so a corner
// returns two flags.
Qt::Edges FramelessHelper::edgesAt(const QPoint &pos) const
{
    Qt::Edges edges;
    if (!m_resizable || m_widget->isMaximized() || m_widget->isFullScreen())
        return edges;
    const QRect r = m_widget->rect();
    if (!r.contains(pos))
        return edges;
    if (pos.x() < m_borderWidth)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= r.width() - m_borderWidth)
        edges |= Qt::RightEdge;
    if (pos.y() < m_borderWidth)
        edges |= Qt::TopEdge;
    else if (pos.y() >= r.height() - m_borderWidth)
        edges |= Qt::BottomEdge;
    return edges;
}

bool FramelessHelper::startMove(const QPoint &globalPos)
{
    if (!m_movable || m_widget->isFullScreen())
        return false;
    attachWindow();
    // This comes before the maximized check, so a platform that runs the move itself may also take
    // a maximized window; only the manual fallback turns it down.
    if (m_window && m_window->startSystemMove())
        return true;
    // A maximized window cannot be dragged by hand without first restoring it,
    // which would jump under the cursor; leave it where it is.
    if (m_widget->isMaximized())
        return false;
    m_drag = Drag::Move;
    m_dragStartGlobal = globalPos;
    m_dragStartGeometry = m_widget->geometry();
    return true;
}

bool FramelessHelper::startResize(Qt::Edges edges, const QPoint &globalPos)
{
    if (!edges || !m_resizable)
        return false;
    attachWindow();
    if (m_window && m_window->startSystemResize(edges))
        return true;
    m_drag = Drag::Resize;
    m_dragEdges = edges;
    m_dragStartGlobal = globalPos;
    m_dragStartGeometry = m_widget->geometry();
    return true;
}

// windowHandle() is null until the native window exists, and it changes when that window is
// recreated. The filter has to follow it, or mouse events would no longer reach handleMouse().
void FramelessHelper::attachWindow()
{
    QWindow *window = m_widget->windowHandle();
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    // The native window sees every mouse event before it is handed to the child
    // widget under the cursor, so the edges work even where children cover them.
    if (m_window)
        m_window->installEventFilter(this);
}

void FramelessHelper::updateCursor(Qt::Edges edges)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge)
             || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;

    // Only a cursor set here is unset again, so plain hovering leaves the widget's own cursor
    // alone.
    if (edges) {
        m_widget->setCursor(shape);
        m_cursorOverridden = true;
    } else if (m_cursorOverridden) {
        m_widget->unsetCursor();
        m_cursorOverridden = false;
    }
}

void FramelessHelper::dragTo(const QPoint &globalPos)
{
    // The distance counts from the start of the drag, not from the last move, so an edge held at a
    // size limit meets the pointer again when it comes back.
    const QPoint delta = globalPos - m_dragStartGlobal;
    if (m_drag == Drag::Move) {
        m_widget->move(m_dragStartGeometry.topLeft() + delta);
        return;
    }
    QRect g = m_dragStartGeometry;
    // The largest of the three sizes wins in each direction; an invalid hint of -1 therefore drops
    // out. With a border of 5 the floor is 20 by 20, which keeps opposite edges apart.
    const QSize minimum = m_widget->minimumSizeHint().expandedTo(m_widget->minimumSize())
                              .expandedTo(QSize(m_borderWidth * 4, m_borderWidth * 4));
    const QSize maximum = m_widget->maximumSize();
    if (m_dragEdges & Qt::LeftEdge) {
        int left = g.left() + delta.x();
        // The right edge stays put, and QRect::right() is left + width - 1, hence the + 1. With x
        // 100, width 400 and a minimum of 200, right is 499, so left stops at 300 however far the
        // pointer goes.
        left = qMin(left, g.right() - minimum.width() + 1);
        left = qMax(left, g.right() - maximum.width() + 1);
        g.setLeft(left);
    }
    if (m_dragEdges & Qt::RightEdge)
        g.setWidth(qBound(minimum.width(), m_dragStartGeometry.width() + delta.x(),
                          maximum.width()));
    if (m_dragEdges & Qt::TopEdge) {
        int top = g.top() + delta.y();
        top = qMin(top, g.bottom() - minimum.height() + 1);
        top = qMax(top, g.bottom() - maximum.height() + 1);
        g.setTop(top);
    }
    if (m_dragEdges & Qt::BottomEdge)
        g.setHeight(qBound(minimum.height(), m_dragStartGeometry.height() + delta.y(),
                           maximum.height()));
    m_widget->setGeometry(g);
}

bool FramelessHelper::handleMouse(QEvent *event)
{
    // The cast relies on eventFilter() passing in mouse events only.
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseMove:
        if (m_drag != Drag::None) {
            dragTo(global);
            return true;
        }
        // With a button held, for example while selecting text in a child, crossing the border
        // leaves the cursor as it is.
        if (mouse->buttons() == Qt::NoButton)
            updateCursor(edgesAt(m_widget->mapFromGlobal(global)));
        return false;
    case QEvent::MouseButtonPress: {
        if (mouse->button() != Qt::LeftButton)
            return false;
        const Qt::Edges edges = edgesAt(m_widget->mapFromGlobal(global));
        if (!edges)
            return false;
        // Returning true consumes the press, so a child under the border does not react to it.
        return startResize(edges, global);
    }
    case QEvent::MouseButtonRelease:
        if (m_drag != Drag::None && mouse->button() == Qt::LeftButton) {
            m_drag = Drag::None;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool FramelessHelper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WinIdChange:
            attachWindow();
            break;
        case QEvent::WindowStateChange:
            if (m_widget->isMaximized() || m_widget->isFullScreen())
                updateCursor({});
            break;
        case QEvent::Leave:
            // During a manual drag the pointer may run ahead of the window, so the resize cursor
            // is kept.
            if (m_drag == Drag::None)
                updateCursor({});
            break;
        default:
            break;
        }
        // The widget's own events are only observed and go on to the widget.
        return false;
    }
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            return handleMouse(event);
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
