#include "customtagwidget.h"

#include <QTabBar>

CustomTagWidget::CustomTagWidget(QWidget *parent)
    : CustomTabWidget(parent)
{
    // Selected by object name in the style sheet: a type selector would also
    // reach the tab bars of containers nested inside the pages.
    tabBar()->setObjectName(QStringLiteral("veluraTagBar"));
}
