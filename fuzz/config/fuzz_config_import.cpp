// Arbitrary configuration files against the import's parse-and-plan path.
//
// Input layout: bytes 0 and 1 are a mask of the chosen regions (bit r chooses region
// r, so regions the files never carry are chosen too); the rest is the file's text.
// Whatever the text, the plan may only hold writes that one request can carry, inside
// the register image and inside a chosen region that files carry, and every skipped
// entry must be listed.
#include "model/configdocument.h"
#include "model/registermap.h"

#include <QJsonObject>

#include <cstddef>
#include <cstdint>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int mask = data[0] | (data[1] << 8);
    QList<int> chosen;
    for (int r = 0; r < 16; ++r) {
        if (mask & (1 << r))
            chosen.append(r);
    }
    const QByteArray text(reinterpret_cast<const char *>(data + 2), int(size - 2));

    QJsonObject document;
    QString error;
    if (!ConfigDocument::parse(text, &document, &error)) {
        require(error.startsWith(QLatin1String("JSON parse error: ")));
        return 0;
    }
    QList<int> present;
    if (!ConfigDocument::regionsPresent(document, &present, &error)) {
        require(!error.isEmpty());
        return 0;
    }
    for (int i = 1; i < present.size(); ++i)
        require(present[i - 1] < present[i]);

    const ConfigImportPlan plan = ConfigDocument::plan(document, chosen);
    require(plan.regionCount >= 0);
    for (const ConfigWrite &w : plan.writes) {
        const int n = int(w.values.size());
        require(n >= 1 && n <= RegisterMap::MaxWriteCount);
        require(w.address >= 0 && w.address + n <= RegisterMap::RegisterCount);
        const int region = w.address / RegisterMap::RegionSize;
        require((w.address + n - 1) / RegisterMap::RegionSize == region);
        require(chosen.contains(region));
        const std::optional<RegionInfo> info = RegisterMap::region(region);
        require(info && info->inConfigFiles);
        require(ConfigDocument::parseHexKey(w.regionKey).value_or(-1) == region);
        require(ConfigDocument::parseHexKey(w.entryKey).value_or(-1) == w.address);
        require(w.regionIndex >= 0 && w.regionIndex < plan.regionCount);
        require(w.entryIndex >= 0 && w.entryIndex < w.entryCount);
        for (int v : w.values)
            require(v >= 0 && v <= 0xFFFF);
    }
    for (const QString &e : plan.errors)
        require(!e.isEmpty());
    return 0;
}
