#pragma once

#include "velura_global.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QWindow;
class QWidget;
class QMouseEvent;

// Gives a frameless top-level widget back what the window manager's frame used to
// provide: resizing from its edges and moving by its title bar. The compositor does
// the work through QWindow::startSystemResize()/startSystemMove(), which is the only
// way that works on Wayland; where the platform refuses (offscreen, some X11 window
// managers) the helper moves and resizes the widget itself.
class VELURA_EXPORT FramelessHelper : public QObject
{
    Q_OBJECT

public:
    explicit FramelessHelper(QWidget *window);

    QWidget *widget() const;

    void setWidgetResizable(bool resizable);
    bool widgetResizable() const;

    void setWidgetMovable(bool movable);
    bool widgetMovable() const;

    // Width in pixels of the band along the edges that starts a resize.
    void setBorderWidth(int width);
    int borderWidth() const;

    // The edges under a point given in the widget's coordinates; none while the
    // widget is maximized, full screen or not resizable.
    Qt::Edges edgesAt(const QPoint &pos) const;

    // Starts moving the window, as a press on the title bar does. Returns whether a
    // move began.
    bool startMove(const QPoint &globalPos);
    bool startResize(Qt::Edges edges, const QPoint &globalPos);

signals:
    void widgetResizableChanged(bool resizable);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { None, Move, Resize };

    void attachWindow();
    void updateCursor(Qt::Edges edges);
    bool handleMouse(QEvent *event);
    void dragTo(const QPoint &globalPos);

    QWidget *m_widget = nullptr;
    QPointer<QWindow> m_window;
    bool m_resizable = true;
    bool m_movable = true;
    int m_borderWidth = 6;
    bool m_cursorOverridden = false;

    Drag m_drag = Drag::None;
    Qt::Edges m_dragEdges;
    QPoint m_dragStartGlobal;
    QRect m_dragStartGeometry;
};
