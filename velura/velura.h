#pragma once

#include "velura_global.h"

#include <QObject>

// Library-wide types. The theme is also passed around as a plain int (0 light,
// 1 dark) by code that stores it in settings, so both forms are accepted.
namespace Velura {
Q_NAMESPACE_EXPORT(VELURA_EXPORT)

enum CommonStyleTheme {
    CommonStyleTheme_Light = 0,
    CommonStyleTheme_Dark = 1,
};
Q_ENUM_NS(CommonStyleTheme)

} // namespace Velura
