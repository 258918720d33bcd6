#pragma once

#include "velura_global.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class FramelessHelper;

// The title bar of the frameless windows and dialogs: window icon, title and the
// minimize, maximize/restore and close buttons. It follows the window's title, icon,
// state and window flags by itself, so code keeps using setWindowTitle(),
// setWindowIcon() and setWindowFlags() as with a native frame.
class VELURA_EXPORT FramelessBar : public QWidget
{
    Q_OBJECT

public:
    explicit FramelessBar(QWidget *parent = nullptr);

    // The helper that moves the window when the bar is dragged and tells whether it
    // may be maximized; without one the bar moves the window itself.
    void setFramelessHelper(FramelessHelper *helper);

    QLabel *iconLabel() const;
    QLabel *titleLabel() const;
    QToolButton *minimizeButton() const;
    QToolButton *maximizeButton() const;
    QToolButton *closeButton() const;

    // Re-reads title, icon, state and flags from the window.
    void syncWithWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void retranslateUi();
    void toggleMaximized();
    bool canMaximize() const;
    QWidget *targetWindow() const;

    QPointer<FramelessHelper> m_helper;
    QPointer<QWidget> m_watchedWindow;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QToolButton *m_minimizeButton = nullptr;
    QToolButton *m_maximizeButton = nullptr;
    QToolButton *m_closeButton = nullptr;
};
