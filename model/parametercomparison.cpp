#include "parametercomparison.h"

#include "configdocument.h"
#include "connectsnapshot.h"
#include "registermap.h"
#include "tarvikdatamodel.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

QVector<quint16> toWords(const QVector<unsigned short> &words)
{
    QVector<quint16> out;
    out.reserve(words.size());
    for (unsigned short w : words)
        out.append(quint16(w));
    return out;
}

} // namespace

QList<int> ParameterComparison::fileRegions()
{
    QList<int> regions;
    for (const RegionInfo &r : RegisterMap::regions()) {
        if (r.inConfigFiles)
            regions.append(r.number);
    }
    return regions;
}

QList<ParameterDifference> ParameterComparison::withDocument(const QJsonObject &document,
                                                             const QList<int> &regions,
                                                             const TarvikDataModel *image,
                                                             QStringList *skipped)
{
    const ConfigImportPlan plan = ConfigDocument::plan(document, regions);
    if (skipped) {
        // Entries with refused values are compared, not skipped.
        *skipped = plan.errors;
        for (int i = 0; i < plan.refused.size(); ++i)
            skipped->removeAll(ConfigDocument::refusedEntryText(plan.refused.at(i).entryKey,
                                                                plan.refusedReasons.value(i)));
        for (const QString &key : plan.notImported)
            skipped->append(key);
    }
    return withPlan(plan, image, true);
}

QList<ParameterDifference> ParameterComparison::withPlan(const ConfigImportPlan &plan,
                                                         const TarvikDataModel *image,
                                                         bool withRefused)
{
    QList<ParameterDifference> out;
    if (!image)
        return out;
    QList<ConfigWrite> entries = plan.writes;
    if (withRefused)
        entries += plan.refused;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ConfigWrite &a, const ConfigWrite &b) {
                         return a.regionIndex != b.regionIndex ? a.regionIndex < b.regionIndex
                                                               : a.entryIndex < b.entryIndex;
                     });
    for (const ConfigWrite &w : entries) {
        ParameterDifference d = fromWrite(w);
        d.deviceWords = toWords(image->registers(w.address, int(w.values.size())));
        QList<int> deviceWords;
        for (quint16 v : d.deviceWords)
            deviceWords.append(v);
        d.deviceRefusal = ConfigDocument::refusal(w.address, deviceWords);
        for (int i = 0; i < plan.refused.size(); ++i) {
            if (plan.refused.at(i).regionKey == w.regionKey
                && plan.refused.at(i).entryKey == w.entryKey)
                d.otherRefusal = plan.refusedReasons.value(i);
        }
        out.append(d);
    }
    return out;
}

ParameterDifference ParameterComparison::fromWrite(const ConfigWrite &w)
{
    ParameterDifference d;
    d.address = w.address;
    d.region = w.address / RegisterMap::RegionSize;
    d.entryKey = w.entryKey;
    // The file's entry may be cut differently from ours; name and decode it by our
    // table only when it is exactly our entry.
    const std::optional<RegisterConfig> rc = RegisterMap::registerAt(w.address);
    if (rc && rc->address == w.address && rc->count == w.values.size()) {
        d.name = rc->name;
        d.encoding = rc->encoding;
    } else {
        d.name = rc ? rc->name : QString();
        d.encoding = RegisterEncoding::HexText;
    }
    for (int v : w.values)
        d.otherWords.append(quint16(v));
    return d;
}

QList<ParameterDifference> ParameterComparison::withSnapshot(const ConnectSnapshot &snapshot,
                                                             const QList<int> &regions,
                                                             const TarvikDataModel *image)
{
    QList<ParameterDifference> out;
    if (!image)
        return out;
    for (int region : regions) {
        for (const RegisterConfig &rc : RegisterMap::regionRegisters(region)) {
            if (!snapshot.has(rc.address, rc.count))
                continue;
            ParameterDifference d;
            d.region = region;
            d.address = rc.address;
            d.name = rc.name;
            d.entryKey = ConfigDocument::entryKey(rc.address);
            d.encoding = rc.encoding;
            d.otherWords = snapshot.words(rc.address, rc.count);
            d.deviceWords = toWords(image->registers(rc.address, rc.count));
            out.append(d);
        }
    }
    return out;
}

QList<ParameterDifference> ParameterComparison::differing(const QList<ParameterDifference> &all)
{
    QList<ParameterDifference> out;
    for (const ParameterDifference &d : all) {
        if (d.differs())
            out.append(d);
    }
    return out;
}

QJsonObject ParameterComparison::document(const QList<ParameterDifference> &entries,
                                          bool deviceSide, const QDateTime &timestamp)
{
    // The export's own builder makes the entries, from an image that holds the chosen
    // side's words; then everything but the chosen entries is dropped.
    TarvikDataModel image;
    QSet<int> regionSet;
    QSet<QString> keys;
    for (const ParameterDifference &d : entries) {
        const QVector<quint16> &words = deviceSide ? d.deviceWords : d.otherWords;
        image.setRegisters(d.address, int(words.size()),
                           reinterpret_cast<const unsigned short *>(words.constData()));
        regionSet.insert(d.region);
        keys.insert(ConfigDocument::entryKey(d.address));
    }
    QList<int> regions(regionSet.begin(), regionSet.end());
    std::sort(regions.begin(), regions.end());
    QJsonObject doc = ConfigDocument::build(&image, regions, timestamp);
    if (doc.isEmpty())
        return doc;
    QJsonObject registers = doc.value(QStringLiteral("registers")).toObject();
    for (const QString &regionKey : registers.keys()) {
        QJsonObject region = registers.value(regionKey).toObject();
        for (const QString &key : region.keys()) {
            if (!keys.contains(key))
                region.remove(key);
        }
        // An entry that the file cut differently from the table is kept with the
        // extent that was compared, so the file holds exactly the words shown.
        for (const ParameterDifference &d : entries) {
            const QString key = ConfigDocument::entryKey(d.address);
            if (ConfigDocument::regionKey(d.region) != regionKey)
                continue;
            const QVector<quint16> &words = deviceSide ? d.deviceWords : d.otherWords;
            const QJsonArray built =
                region.value(key).toObject().value(QStringLiteral("value")).toArray();
            if (built.size() == words.size())
                continue;
            QJsonArray values;
            for (quint16 w : words)
                values.append(int(w));
            QJsonObject config{{QStringLiteral("name"), d.name},
                               {QStringLiteral("addr"), d.address},
                               {QStringLiteral("num"), int(words.size())},
                               {QStringLiteral("export"), true},
                               {QStringLiteral("import"), true},
                               {QStringLiteral("write"), true},
                               {QStringLiteral("desc"), QString()}};
            region.insert(key, QJsonObject{{QStringLiteral("config"), config},
                                           {QStringLiteral("value"), values}});
        }
        registers.insert(regionKey, region);
    }
    doc.insert(QStringLiteral("registers"), registers);
    return doc;
}
