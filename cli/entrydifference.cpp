#include "entrydifference.h"

#include "cliformat.h"
#include "model/tarvikdatamodel.h"

QString EntryDifference::name() const
{
    const QString n = CliFormat::registerName(write.address);
    return n.isEmpty() ? write.entryKey : n;
}

QJsonObject EntryDifference::toJson() const
{
    return QJsonObject{{"name", name()},
                       {"entry", write.entryKey},
                       {"address", write.address},
                       {"device", CliFormat::wordArray(device)},
                       {"file", CliFormat::wordArray(file)},
                       {"device_text", CliFormat::valueText(write.address, device)},
                       {"file_text", CliFormat::valueText(write.address, file)}};
}

QVector<quint16> EntryDifference::wordsOf(const ConfigWrite &write)
{
    QVector<quint16> words;
    for (int v : write.values)
        words << quint16(v);
    return words;
}

QList<EntryDifference> EntryDifference::differing(const ConfigImportPlan &plan,
                                                  const TarvikDataModel &image)
{
    QList<EntryDifference> out;
    for (const ConfigWrite &w : plan.writes) {
        const QVector<quint16> file = wordsOf(w);
        const QVector<quint16> device = image.registers(w.address, int(file.size()));
        if (device != file)
            out.append(EntryDifference{w, device, file});
    }
    return out;
}
