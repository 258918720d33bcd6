#include "settingswarning.h"

#include <QCoreApplication>

// The start-up code owns this dialog, so its texts share the context "Main".

QString SettingsWarning::title()
{
    return QCoreApplication::translate("Main", "Warning");
}

QString SettingsWarning::text()
{
    return QCoreApplication::translate("Main", "This program requires administrator privileges");
}

QString SettingsWarning::informativeText()
{
    return QCoreApplication::translate("Main", "Please right click to run as administrator");
}
