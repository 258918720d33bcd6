#pragma once

#include "velura_global.h"

#include <QDockWidget>

class CustomDockTitleBar;

// A dock widget in the house style, with its own title strip whose font can be set
// apart from the dock's content (setWindowTitleFont). With the theme colour on, the
// strip takes the window chrome colour.
class VELURA_EXPORT CustomDockWidget : public QDockWidget
{
    Q_OBJECT
    Q_PROPERTY(bool useThemeColor READ useThemeColor WRITE setUseThemeColor)

public:
    explicit CustomDockWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    explicit CustomDockWidget(const QString &title, QWidget *parent = nullptr,
                              Qt::WindowFlags flags = {});

    void setWindowTitleFont(const QFont &font);
    QFont windowTitleFont() const;

    void setUseThemeColor(bool use);
    bool useThemeColor() const;

    CustomDockTitleBar *dockTitleBar() const;

protected:
    bool event(QEvent *event) override;

private:
    void init();

    CustomDockTitleBar *m_titleBar = nullptr;
    bool m_useThemeColor = false;
};
