#pragma once

#include "velura_global.h"

#include <QColor>
#include <QMainWindow>

class FramelessBar;
class FramelessHelper;

// A main window without the system frame: our own title bar sits above the tool
// bars (it is the window's menu widget), the window resizes from its edges and a
// one-pixel border in the theme's colour outlines it while it is not maximized.
class VELURA_EXPORT FramelessWindow : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)

public:
    explicit FramelessWindow(QWidget *parent = nullptr);

    FramelessBar *framelessBar() const;
    FramelessHelper *framelessHelper() const;

    QColor borderColor() const;
    void setBorderColor(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateMargins();

    FramelessBar *m_bar = nullptr;
    FramelessHelper *m_helper = nullptr;
    QColor m_borderColor = QColor(0x9a, 0xa3, 0xaf);
};
