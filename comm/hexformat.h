#pragma once

#include "comm/corvane_global.h"

#include <QString>

// Register addresses and words in hexadecimal as the device documentation writes them:
// four upper-case digits at least. One formatter for every place that shows them.
namespace HexFormat {

// "0x0100"
CORVANE_EXPORT QString prefixed(quint32 value);
// "0100"
CORVANE_EXPORT QString digits(quint32 value);

} // namespace HexFormat
