#pragma once

#include "velura_global.h"

#include <QToolBar>

// A tool bar in the house style. With the theme colour on it takes the window
// chrome colour of the title bar instead of the page background, so the top (or
// bottom) of the window reads as one band.
class VELURA_EXPORT CustomToolBar : public QToolBar
{
    Q_OBJECT
    Q_PROPERTY(bool useThemeColor READ useThemeColor WRITE setUseThemeColor)

public:
    explicit CustomToolBar(QWidget *parent = nullptr);
    explicit CustomToolBar(const QString &title, QWidget *parent = nullptr);

    void setUseThemeColor(bool use);
    bool useThemeColor() const;

private:
    bool m_useThemeColor = false;
};
