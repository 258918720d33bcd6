#include "customtoolbar.h"

#include <QStyle>

CustomToolBar::CustomToolBar(QWidget *parent)
    : QToolBar(parent)
{
    setUseThemeColor(false);
}

CustomToolBar::CustomToolBar(const QString &title, QWidget *parent)
    : QToolBar(title, parent)
{
    setUseThemeColor(false);
}

void CustomToolBar::setUseThemeColor(bool use)
{
    m_useThemeColor = use;
    // The style sheet selects on the property; re-polish so it is read again.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

bool CustomToolBar::useThemeColor() const
{
    return m_useThemeColor;
}
