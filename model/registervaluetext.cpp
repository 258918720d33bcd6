#include "registervaluetext.h"

#include "comm/hexformat.h"
#include "comm/idatamodel.h"
#include "registermap.h"
#include "registertextcodec.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace {

// Units the device documents for its registers, by first address. Registers not
// listed carry plain counts or codes.
const QHash<int, const char *> &unitTable()
{
    static const QHash<int, const char *> table = {
        {RegisterMap::EnvTemperature, QT_TRANSLATE_NOOP("RegisterValueText", "0.01 °C")},
        {RegisterMap::ActMotorSpeed, QT_TRANSLATE_NOOP("RegisterValueText", "0.01 r/s")},
        {RegisterMap::ActMotorCurrent, QT_TRANSLATE_NOOP("RegisterValueText", "0.01 A")},
        {RegisterMap::MotorSpeedMax, QT_TRANSLATE_NOOP("RegisterValueText", "0.01 r/s")},
        {RegisterMap::MotorCurrentMax, QT_TRANSLATE_NOOP("RegisterValueText", "0.01 A")},
        {RegisterMap::OverSpeedThreshold, QT_TRANSLATE_NOOP("RegisterValueText", "0.01 r/s")},
        {RegisterMap::OverCurrentThreshold, QT_TRANSLATE_NOOP("RegisterValueText", "0.01 A")},
        {RegisterMap::MotionUpSlope, "‰"},
        {RegisterMap::MotionDownSlope, "‰"},
        {RegisterMap::ResponseCycle, QT_TRANSLATE_NOOP("RegisterValueText", "ms")},
    };
    return table;
}

} // namespace

QString RegisterValueText::unit(int address)
{
    const auto it = unitTable().constFind(address);
    if (it == unitTable().constEnd())
        return QString();
    return tr(it.value());
}

double RegisterValueText::number(RegisterEncoding encoding, const QVector<quint16> &words)
{
    if (words.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    switch (encoding) {
    case RegisterEncoding::U16:
    case RegisterEncoding::HexText:
        return words[0];
    case RegisterEncoding::S16:
        return qint16(words[0]);
    case RegisterEncoding::I32:
        if (words.size() < 2)
            return std::numeric_limits<double>::quiet_NaN();
        return IDataModel::getLongABCD(words.constData());
    case RegisterEncoding::F32:
        if (words.size() < 2)
            return std::numeric_limits<double>::quiet_NaN();
        return IDataModel::getFloatABCD(words.constData());
    case RegisterEncoding::Str:
        break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

QString RegisterValueText::value(RegisterEncoding encoding, const QVector<quint16> &words)
{
    if (words.isEmpty())
        return QString();
    switch (encoding) {
    case RegisterEncoding::Str:
        return RegisterTextCodec::decode(words);
    case RegisterEncoding::HexText: {
        QStringList parts;
        for (quint16 w : words)
            parts << HexFormat::digits(w);
        return parts.join(QLatin1Char(' '));
    }
    case RegisterEncoding::F32:
        return QString::number(number(encoding, words), 'g', 7);
    default:
        break;
    }
    const double n = number(encoding, words);
    if (std::isnan(n))
        return QString();
    return QString::number(qint64(n));
}

QString RegisterValueText::withUnit(int address, RegisterEncoding encoding,
                                    const QVector<quint16> &words)
{
    const QString text = value(encoding, words);
    const QString u = unit(address);
    if (u.isEmpty() || text.isEmpty())
        return text;
    return text + QLatin1Char(' ') + u;
}
