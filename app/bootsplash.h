#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// The start-up animation: a small drawn gripper opening and closing while the main
// window is being built. Everything is painted here, so the program carries no
// animation file. It closes itself a moment after the main window has appeared, or
// at once when clicked.
class BootSplash : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FrameIntervalMs = 33;
    // How long the animation plays at least, counted from its start, so that a quick
    // start-up does not just flash it.
    static constexpr int MinimumShowMs = 800;

    explicit BootSplash(QWidget *parent = nullptr);

    // Shows an animation and paints its first frame when the flag is set; otherwise
    // shows nothing and gives nullptr. The splash deletes itself once closed.
    static BootSplash *showIfEnabled(bool enabled);

    // The main window is up: close once the animation has had its minimum time.
    void finish(QWidget *window);

    // One frame of the animation, as it looks elapsedMs after the start.
    QImage frameAt(int elapsedMs) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void paintFrame(QPainter &painter, int elapsedMs) const;

    QElapsedTimer m_clock;
    QTimer m_frameTimer;
};
