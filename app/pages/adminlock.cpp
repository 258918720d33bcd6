/*
 * Sets or clears the tooltip that explains a locked field; the locking itself happens elsewhere.
 */
#include "adminlock.h"

#include <QCoreApplication>
#include <QWidget>

void AdminLock::show(QWidget *widget, bool locked)
{
    widget->setToolTip(locked ? QCoreApplication::translate(
                                    "AdminLock", "Sign in as administrator to change")
                              : QString());
}
