#include "customcontainer.h"

CustomContainer::CustomContainer(QWidget *parent)
    : QWidget(parent)
{
    // Without this a QWidget subclass ignores background and border rules.
    setAttribute(Qt::WA_StyledBackground, true);
}
