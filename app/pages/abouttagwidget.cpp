#include "abouttagwidget.h"

AboutTagWidget::AboutTagWidget(QWidget *parent)
    : BaseWidget(parent)
{
}
