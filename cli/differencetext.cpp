#include "differencetext.h"

#include "cliformat.h"
#include "model/registermap.h"

QString DifferenceText::name(const ParameterDifference &d)
{
    const QString n = CliFormat::registerName(d.address);
    return n.isEmpty() ? d.entryKey : n;
}

QJsonObject DifferenceText::toJson(const ParameterDifference &d)
{
    QJsonObject o{{"name", name(d)},
                  {"entry", d.entryKey},
                  {"address", d.address},
                  {"device", CliFormat::wordArray(d.deviceWords)},
                  {"file", CliFormat::wordArray(d.otherWords)},
                  {"device_text", CliFormat::valueText(d.address, d.deviceWords)},
                  {"file_text", CliFormat::valueText(d.address, d.otherWords)}};
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(d.address);
    if (reg && reg->address == d.address && !reg->unit.isEmpty())
        o.insert("unit", reg->unit);
    if (!d.deviceRefusal.isEmpty())
        o.insert("device_refused", d.deviceRefusal);
    if (!d.otherRefusal.isEmpty())
        o.insert("file_refused", d.otherRefusal);
    return o;
}

QString DifferenceText::text(const ParameterDifference &d)
{
    const auto side = [&d](const QVector<quint16> &words, const QString &refusal) {
        const QString value = CliFormat::valueText(d.address, words);
        return refusal.isEmpty() ? value
                                 : QStringLiteral("%1 (refused: %2)").arg(value, refusal);
    };
    return QStringLiteral("device %1, file %2")
        .arg(side(d.deviceWords, d.deviceRefusal), side(d.otherWords, d.otherRefusal));
}
