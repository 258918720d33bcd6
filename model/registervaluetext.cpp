/*
 * Builds display text from register words in two layers. value() and number() need just an
 * encoding, while scaled(), meaning() and shown() take a register's table entry and get numbers
 * from RegisterMap::decodedValue. withUnit() joins the layers: it looks up the address and picks
 * shown() when the table agrees with the caller, value() otherwise. Nothing is stored between
 * calls.
 */
#include "registervaluetext.h"

#include "comm/hexformat.h"
#include "comm/idatamodel.h"
#include "registermap.h"
#include "registertextcodec.h"

#include <cmath>
#include <limits>

namespace {

QList<int> asInts(const QVector<quint16> &words)
{
    QList<int> out;
    for (quint16 w : words)
        out << int(w);
    return out;
}

} // namespace

QString RegisterValueText::unit(int address)
{
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(address);
    // registerAt may return a register that starts before this address, so an address inside a
    // multi-word register gets no unit.
    if (!reg || reg->address != address)
        return QString();
    return reg->unitLabel();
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
        // Reads the word as two's complement: 0xFFF6 becomes -10.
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
    // NaN must be caught before the cast, since converting it to an integer is undefined; a
    // one-word I32 ends here as empty text.
    if (std::isnan(n))
        return QString();
    return QString::number(qint64(n));
}

QString RegisterValueText::scaled(const RegisterConfig &reg, const QVector<quint16> &words)
{
    const std::optional<double> v = RegisterMap::decodedValue(reg, asInts(words));
    if (!v)
        return QString();
    if (reg.encoding == RegisterEncoding::F32)
        return QString::number(*v, 'g', 7);
    if (reg.scale == 1.0)
        return QString::number(qint64(*v));
    // 750 counts with a scale of 0.01 and two decimals give "7.50".
    return QString::number(*v * reg.scale, 'f', reg.scaleDecimals());
}

QString RegisterValueText::meaning(const RegisterConfig &reg, const QVector<quint16> &words)
{
    if (!reg.codeText)
        return QString();
    const std::optional<double> v = RegisterMap::decodedValue(reg, asInts(words));
    // A fractional value cannot be a code, so it is turned away before the cast to int would
    // truncate it to one.
    if (!v || *v != std::floor(*v))
        return QString();
    return reg.codeText(int(*v));
}

QString RegisterValueText::shown(const RegisterConfig &reg, const QVector<quint16> &words)
{
    if (words.size() < reg.count || words.isEmpty())
        return QString();
    // Surplus words are cut off here so that the text does not run on past the register.
    if (reg.isText())
        return value(reg.encoding, words.mid(0, reg.count));
    const QString number = scaled(reg, words);
    const QString word = meaning(reg, words);
    if (!word.isEmpty())
        return QStringLiteral("%1 (%2)").arg(number, word);
    if (reg.unit.isEmpty())
        return number;
    return number + QLatin1Char(' ') + reg.unit;
}

QString RegisterValueText::withUnit(int address, RegisterEncoding encoding,
                                    const QVector<quint16> &words)
{
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(address);
    // With another encoding or word count the caller reads the words in its own way, so the
    // table's scale and unit would not apply.
    if (reg && reg->address == address && reg->count == words.size()
        && reg->encoding == encoding)
        return shown(*reg, words);
    return value(encoding, words);
}
