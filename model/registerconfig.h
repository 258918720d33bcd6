#pragma once

#include "registerencoding.h"

#include <QList>
#include <QString>

// One named device register (or multi-word value): the unit that configuration files
// carry and that address look-ups return, with the values it may take and the unit
// its counts are in.
struct RegisterConfig
{
    using TextFunction = QString (*)(int);

    QString name;
    // The untranslated name as the table gives it ("Pos %1 Mode") and what fills its
    // "%1" ("3"); pages show RegisterMap::displayName, in the current language.
    const char *nameSource = "";
    QString nameArg;
    int address = 0;
    int count = 1;
    bool exportFlag = true;
    bool importFlag = true;
    bool writeFlag = true;
    QString description;
    RegisterEncoding encoding = RegisterEncoding::U16;

    // The values a user may give the register, in its decoded numbers. When codes is
    // not empty only those values are valid; minimum and maximum are then their bounds.
    // Text registers have neither.
    double minimum = 0;
    double maximum = 65535;
    QList<int> codes;
    // The translated word of a code; null where the code has no text of its own.
    TextFunction codeText = nullptr;
    // One raw count is `scale` of `unit`; an empty unit means plain counts.
    QString unit;
    double scale = 1.0;
    // Decimals shown for a float register.
    int decimals = 0;

    // Whether addr lies inside this register's words.
    bool covers(int addr) const { return addr >= address && addr < address + count; }
    bool isText() const
    {
        return encoding == RegisterEncoding::Str || encoding == RegisterEncoding::HexText;
    }
    // Whether value (decoded) is one the register may take.
    bool accepts(double value) const
    {
        if (isText())
            return true;
        if (!codes.isEmpty())
            return value == int(value) && codes.contains(int(value));
        return value >= minimum && value <= maximum;
    }
    // The unit of one raw count as pages label it: "ms", "0.01 A"; empty without a
    // unit.
    QString unitLabel() const
    {
        if (unit.isEmpty() || scale == 1.0)
            return unit;
        return QString::number(scale) + QLatin1Char(' ') + unit;
    }
    // Decimals that a value with the scale applied needs: 2 for a scale of 0.01.
    int scaleDecimals() const
    {
        int places = 0;
        for (double s = scale; s < 0.999999 && places < 6; s *= 10)
            ++places;
        return places;
    }
};
