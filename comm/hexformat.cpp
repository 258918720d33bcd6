/*
 * Formats numbers in hexadecimal, padded to four digits but never cut: 255 gives 00FF, 0x12345
 * gives 12345.
 */
#include "hexformat.h"

QString HexFormat::digits(quint32 value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString HexFormat::prefixed(quint32 value)
{
    return QStringLiteral("0x") + digits(value);
}
