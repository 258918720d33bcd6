#pragma once

#include "registerencoding.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

// Turns the words of one named register into the text a user reads: decoded by the
// register's encoding and followed by its unit where the device defines one.
class RegisterValueText
{
    Q_DECLARE_TR_FUNCTIONS(RegisterValueText)

public:
    // The unit of the register at this first address; empty when it has none.
    static QString unit(int address);
    // The value alone, decoded: "-10", "1.25", "0x00FF", text for STR registers.
    static QString value(RegisterEncoding encoding, const QVector<quint16> &words);
    // The value followed by the unit of the register at address, if any.
    static QString withUnit(int address, RegisterEncoding encoding,
                            const QVector<quint16> &words);
    // The value as a number (I32, S16, U16, F32); NaN for text registers.
    static double number(RegisterEncoding encoding, const QVector<quint16> &words);
};
