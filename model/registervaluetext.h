#pragma once

#include "registerconfig.h"
#include "registerencoding.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

// Turns the words of one named register into the text a user reads, by the register
// table alone: decoded by the register's encoding, scaled to its unit ("7.50 °C" for
// 750 counts of 0.01 °C), and a code followed by its word ("1 (Cycle)").
class RegisterValueText
{
    Q_DECLARE_TR_FUNCTIONS(RegisterValueText)

public:
    // The unit of one raw count of the register at this first address ("0.01 °C");
    // empty when it has none.
    static QString unit(int address);
    // The value alone, decoded: "-10", "1.25", "0x00FF", text for STR registers.
    static QString value(RegisterEncoding encoding, const QVector<quint16> &words);
    // The value as a user reads it: scaled and with the unit, or with the code's word.
    // Empty when words are fewer than the register's.
    static QString shown(const RegisterConfig &reg, const QVector<quint16> &words);
    // The number alone with the register's scale applied ("7.50"); empty for text.
    static QString scaled(const RegisterConfig &reg, const QVector<quint16> &words);
    // The word of the code the words hold; empty for a register without codes or a
    // code without a word.
    static QString meaning(const RegisterConfig &reg, const QVector<quint16> &words);
    // shown() for the register starting at address with that many words; the decoded
    // value alone where no such register exists.
    static QString withUnit(int address, RegisterEncoding encoding,
                            const QVector<quint16> &words);
    // The value as a number (I32, S16, U16, F32); NaN for text registers.
    static double number(RegisterEncoding encoding, const QVector<quint16> &words);
};
