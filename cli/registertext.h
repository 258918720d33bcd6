#pragma once

#include "model/registerconfig.h"

#include <QJsonValue>
#include <QString>
#include <QVector>

#include <optional>

// How tarvikctl writes register values: decoded by the register map's encodings, with
// the codecs of the communication library.
class RegisterText
{
public:
    RegisterText() = delete;

    // The value of a whole register from its words (count words of the register).
    static QString decoded(const RegisterConfig &reg, const QVector<quint16> &words);
    static QJsonValue decodedJson(const RegisterConfig &reg, const QVector<quint16> &words);
    // "0x0521".
    static QString address(int addr);
    // "1234 (0x04D2)".
    static QString word(quint16 w);

    // A number as decimal or 0x hexadecimal, within min..max; empty otherwise.
    static std::optional<int> parseNumber(const QString &text, int min, int max);
};
