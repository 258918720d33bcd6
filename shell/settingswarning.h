#pragma once

#include <QString>

// Texts of the warning shown at start-up when the settings file cannot be
// saved (SettingsStore::isWritable() is false), in the current language.
class SettingsWarning
{
public:
    static QString title();
    static QString text();
    static QString informativeText();
};
