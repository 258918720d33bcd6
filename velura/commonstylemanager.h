#pragma once

#include "velura.h"
#include "velura_global.h"

#include <QString>

// Hands out the complete style sheet of a theme. The sheets are compiled into the
// library's resources, so the look never depends on files beside the program.
class VELURA_EXPORT CommonStyleManager
{
public:
    static QString getStyleSheet(Velura::CommonStyleTheme theme);
    // Any value other than 0 selects the dark theme, so a stray stored value still
    // gives a usable look instead of an unstyled window.
    static QString getStyleSheet(int theme);
};
