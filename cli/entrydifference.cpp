#include "entrydifference.h"

#include "cliformat.h"
#include "model/configdocument.h"
#include "model/registermap.h"
#include "model/tarvikdatamodel.h"

#include <algorithm>

QString EntryDifference::name() const
{
    const QString n = CliFormat::registerName(write.address);
    return n.isEmpty() ? write.entryKey : n;
}

QJsonObject EntryDifference::toJson() const
{
    QJsonObject o{{"name", name()},
                  {"entry", write.entryKey},
                  {"address", write.address},
                  {"device", CliFormat::wordArray(device)},
                  {"file", CliFormat::wordArray(file)},
                  {"device_text", CliFormat::valueText(write.address, device)},
                  {"file_text", CliFormat::valueText(write.address, file)}};
    const std::optional<RegisterConfig> reg = RegisterMap::registerAt(write.address);
    if (reg && reg->address == write.address && !reg->unit.isEmpty())
        o.insert("unit", reg->unit);
    if (!deviceRefusal.isEmpty())
        o.insert("device_refused", deviceRefusal);
    if (!fileRefusal.isEmpty())
        o.insert("file_refused", fileRefusal);
    return o;
}

QString EntryDifference::text() const
{
    const auto side = [this](const QVector<quint16> &words, const QString &refusal) {
        const QString value = CliFormat::valueText(write.address, words);
        return refusal.isEmpty() ? value
                                 : QStringLiteral("%1 (refused: %2)").arg(value, refusal);
    };
    return QStringLiteral("device %1, file %2")
        .arg(side(device, deviceRefusal), side(file, fileRefusal));
}

QVector<quint16> EntryDifference::wordsOf(const ConfigWrite &write)
{
    QVector<quint16> words;
    for (int v : write.values)
        words << quint16(v);
    return words;
}

QList<EntryDifference> EntryDifference::compared(const ConfigImportPlan &plan,
                                                 const TarvikDataModel &image)
{
    QList<ConfigWrite> all = plan.writes + plan.refused;
    std::stable_sort(all.begin(), all.end(), [](const ConfigWrite &a, const ConfigWrite &b) {
        return a.regionIndex != b.regionIndex ? a.regionIndex < b.regionIndex
                                              : a.entryIndex < b.entryIndex;
    });
    QList<EntryDifference> out;
    for (const ConfigWrite &w : all) {
        EntryDifference d{w, image.registers(w.address, int(w.values.size())), wordsOf(w),
                          QString(), QString()};
        for (int i = 0; i < plan.refused.size(); ++i) {
            const ConfigWrite &r = plan.refused.at(i);
            if (r.regionKey == w.regionKey && r.entryKey == w.entryKey)
                d.fileRefusal = plan.refusedReasons.value(i);
        }
        QList<int> deviceWords;
        for (quint16 v : d.device)
            deviceWords << v;
        d.deviceRefusal = ConfigDocument::refusal(w.address, deviceWords);
        out.append(d);
    }
    return out;
}

QList<EntryDifference> EntryDifference::differing(const ConfigImportPlan &plan,
                                                  const TarvikDataModel &image)
{
    QList<EntryDifference> out;
    for (const ConfigWrite &w : plan.writes) {
        const QVector<quint16> file = wordsOf(w);
        const QVector<quint16> device = image.registers(w.address, int(file.size()));
        if (device != file)
            out.append(EntryDifference{w, device, file, QString(), QString()});
    }
    return out;
}
