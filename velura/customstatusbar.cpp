#include "customstatusbar.h"

#include <QStyle>

CustomStatusBar::CustomStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setUseThemeColor(false);
}

void CustomStatusBar::setUseThemeColor(bool use)
{
    m_useThemeColor = use;
    // The style sheet selects on the property; re-polish so it is read again.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

bool CustomStatusBar::useThemeColor() const
{
    return m_useThemeColor;
}
