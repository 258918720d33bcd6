#include "advancedtagwidget.h"

AdvancedTagWidget::AdvancedTagWidget(QWidget *parent)
    : BaseWidget(parent)
{
}
