#include "configdocument.h"

#include "comm/hexformat.h"
#include "filesaver.h"
#include "registermap.h"
#include "tarvikdatamodel.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace {

const QString KeyMetadata = QStringLiteral("metadata");
const QString KeyRegisters = QStringLiteral("registers");
const QString KeyConfig = QStringLiteral("config");
const QString KeyValue = QStringLiteral("value");
const QString KeyImport = QStringLiteral("import");
const QString KeyDeviceType = QStringLiteral("device_type");

// Doubles hold every integer up to 2^53 exactly; beyond that a file's number no
// longer says which word it meant.
constexpr double MaxExactInteger = 9007199254740992.0;

bool isFileRegion(int region)
{
    const std::optional<RegionInfo> info = RegisterMap::region(region);
    return info && info->inConfigFiles;
}

// The low 16 bits of an integral number, so that -1 and 65535 mean the same word and
// 70000 wraps as the device would; empty for anything that is not a whole number.
std::optional<int> wordOf(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > MaxExactInteger)
        return std::nullopt;
    return int(static_cast<qint64>(d) & 0xFFFF);
}

QJsonObject configObject(const RegisterConfig &rc)
{
    QJsonObject config;
    config.insert(QStringLiteral("name"), rc.name);
    config.insert(QStringLiteral("addr"), rc.address);
    config.insert(QStringLiteral("num"), rc.count);
    config.insert(QStringLiteral("export"), rc.exportFlag);
    config.insert(KeyImport, rc.importFlag);
    config.insert(QStringLiteral("write"), rc.writeFlag);
    config.insert(QStringLiteral("desc"), rc.description);
    return config;
}

} // namespace

QString ConfigDocument::regionKey(int region)
{
    return QStringLiteral("0x")
        + QString::number(region, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString ConfigDocument::entryKey(int address)
{
    return HexFormat::prefixed(address);
}

std::optional<int> ConfigDocument::parseHexKey(const QString &key)
{
    QStringView digits(key);
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    // Eight digits at most keeps the value inside an int's range once the sign bit is
    // checked below.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : digits) {
        int d;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            d = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + quint32(d);
    }
    if (value > 0x7FFFFFFFu)
        return std::nullopt;
    return int(value);
}

QJsonObject ConfigDocument::build(const TarvikDataModel *image, QList<int> regions,
                                  const QDateTime &timestamp)
{
    if (regions.isEmpty() || !image)
        return {};
    std::sort(regions.begin(), regions.end());
    regions.erase(std::unique(regions.begin(), regions.end()), regions.end());

    QJsonObject registers;
    for (int region : regions) {
        QJsonObject regionObject;
        const QList<RegisterConfig> entries = RegisterMap::regionRegisters(region);
        for (const RegisterConfig &rc : entries) {
            // One locked read per entry so a two-word value is never half old.
            const QVector<unsigned short> words = image->registers(rc.address, rc.count);
            QJsonArray values;
            for (unsigned short w : words)
                values.append(int(w));
            QJsonObject entry;
            entry.insert(KeyConfig, configObject(rc));
            entry.insert(KeyValue, values);
            regionObject.insert(entryKey(rc.address), entry);
        }
        registers.insert(regionKey(region), regionObject);
    }

    QJsonObject metadata;
    metadata.insert(KeyDeviceType, deviceType());
    metadata.insert(QStringLiteral("timestamp"),
                    timestamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    metadata.insert(QStringLiteral("version"), QStringLiteral("1.0"));

    QJsonObject document;
    document.insert(KeyMetadata, metadata);
    document.insert(KeyRegisters, registers);
    return document;
}

QByteArray ConfigDocument::toJson(const QJsonObject &document)
{
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

int ConfigDocument::valueCount(const QJsonObject &document)
{
    int total = 0;
    const QJsonObject registers = document.value(KeyRegisters).toObject();
    for (auto region = registers.begin(); region != registers.end(); ++region) {
        const QJsonObject entries = region.value().toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            total += int(entry.value().toObject().value(KeyValue).toArray().size());
    }
    return total;
}

ConfigFileResult ConfigDocument::exportToFile(const QString &path, const TarvikDataModel *image,
                                              const QList<int> &regions,
                                              const QDateTime &timestamp)
{
    if (path.isEmpty())
        return ConfigFileResult::failure(emptyPathMessage());

    // A file holding {} would look like a saved parameter set and restore nothing.
    if (!image)
        return ConfigFileResult::failure(tr("Nothing to export: no register values have "
                                            "been read from a device"));
    if (regions.isEmpty())
        return ConfigFileResult::failure(tr("Nothing to export: no region was chosen"));
    // Refused before anything is built when the name belongs to a device or a pipe.
    QString error;
    if (!FileSaver::canSave(path, &error))
        return ConfigFileResult::failure(error);
    const QJsonObject document = build(image, regions, timestamp);
    if (!FileSaver::save(path, toJson(document), &error))
        return ConfigFileResult::failure(error);

    ConfigFileResult result;
    result.total = valueCount(document);
    return result;
}

bool ConfigDocument::parse(const QByteArray &text, QJsonObject *document, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = tr("JSON parse error: %1").arg(parseError.errorString());
        return false;
    }
    // A top-level array or scalar has no "registers" and is refused by the next step.
    if (document)
        *document = doc.object();
    return true;
}

bool ConfigDocument::readFile(const QString &path, QJsonObject *document, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = emptyPathMessage();
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("Cannot open file for reading: %1").arg(file.errorString());
        return false;
    }
    // A parameter set is some ten kilobytes; anything this large is not one and would
    // only exhaust memory in the parser.
    if (file.size() > MaxFileSize) {
        if (error)
            *error = tr("File is too large: %1 bytes").arg(file.size());
        return false;
    }
    const QByteArray text = file.read(MaxFileSize + 1);
    file.close();
    if (text.size() > MaxFileSize) {
        if (error)
            *error = tr("File is too large: %1 bytes").arg(text.size());
        return false;
    }
    return parse(text, document, error);
}

bool ConfigDocument::regionsPresent(const QJsonObject &document, QList<int> *regions,
                                    QString *error)
{
    // "registers" of another type is as useless as a missing one.
    if (!document.value(KeyRegisters).isObject()) {
        if (error)
            *error = missingRegistersMessage();
        return false;
    }
    QList<int> found;
    const QStringList keys = document.value(KeyRegisters).toObject().keys();
    for (const QString &key : keys) {
        if (const std::optional<int> region = parseHexKey(key))
            found.append(*region);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (regions)
        *regions = found;
    return true;
}

ConfigImportPlan ConfigDocument::plan(const QJsonObject &document, const QList<int> &chosen)
{
    ConfigImportPlan plan;
    const QJsonObject registers = document.value(KeyRegisters).toObject();

    for (auto region = registers.begin(); region != registers.end(); ++region) {
        const std::optional<int> number = parseHexKey(region.key());
        if (!number || !chosen.contains(*number))
            continue;
        // The live values and the unused region are read only; a file never sets them.
        if (!isFileRegion(*number)) {
            plan.errors.append(tr("Region cannot be imported: %1").arg(region.key()));
            continue;
        }
        const int regionIndex = plan.regionCount++;
        const int regionFirst = *number * RegisterMap::RegionSize;
        const int regionEnd = regionFirst + RegisterMap::RegionSize;

        const QJsonObject entries = region.value().toObject();
        const int entryCount = int(entries.size());
        int entryIndex = -1;
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            ++entryIndex;
            const QString &key = entry.key();
            const std::optional<int> address = parseHexKey(key);
            if (!address) {
                plan.errors.append(tr("Invalid address format: %1").arg(key));
                continue;
            }
            const QJsonObject object = entry.value().toObject();
            if (!object.contains(KeyValue)) {
                plan.errors.append(tr("Invalid value for register: %1").arg(key));
                continue;
            }
            if (!object.value(KeyConfig).isObject()) {
                plan.errors.append(tr("Invalid config for register: %1").arg(key));
                continue;
            }
            if (object.value(KeyConfig).toObject().value(KeyImport) != QJsonValue(true)) {
                plan.notImported.append(key);
                continue;
            }

            // An empty list or one longer than a request can carry would be refused by
            // the machine thread without a word, and the import would never finish.
            const QJsonValue valueField = object.value(KeyValue);
            const QJsonArray array = valueField.toArray();
            bool valid = valueField.isArray() && !array.isEmpty()
                         && array.size() <= RegisterMap::MaxWriteCount;
            QList<int> words;
            if (valid) {
                words.reserve(array.size());
                for (const QJsonValue &v : array) {
                    const std::optional<int> word = wordOf(v);
                    if (!word) {
                        valid = false;
                        break;
                    }
                    words.append(*word);
                }
            }
            if (!valid) {
                plan.errors.append(tr("Invalid value for register: %1").arg(key));
                continue;
            }

            const qint64 end = qint64(*address) + words.size();
            if (end > RegisterMap::RegisterCount) {
                plan.errors.append(tr("Register out of range: %1").arg(key));
                continue;
            }
            // A file may only set the region it files the entry under, so that a
            // mislabelled entry cannot reach the live values or another region.
            if (*address < regionFirst || end > regionEnd) {
                plan.errors.append(tr("Register outside its region: %1").arg(key));
                continue;
            }
            ConfigWrite write;
            write.address = *address;
            write.values = words;
            write.regionKey = region.key();
            write.entryKey = key;
            write.regionIndex = regionIndex;
            write.entryIndex = entryIndex;
            write.entryCount = entryCount;
            const QString refused = refusal(*address, words);
            if (!refused.isEmpty()) {
                plan.errors.append(refusedEntryText(key, refused));
                plan.refused.append(write);
                plan.refusedReasons.append(refused);
                continue;
            }
            plan.writes.append(write);
        }
    }
    return plan;
}

QString ConfigDocument::refusedEntryText(const QString &key, const QString &reason)
{
    return tr("Value refused for register %1: %2").arg(key, reason);
}

QString ConfigDocument::refusal(int address, const QList<int> &words)
{
    // Every register the entry covers completely must get a value it may take; words
    // that no register names, and a part of a wider register, are written as they are.
    const int end = address + int(words.size());
    for (int a = address; a < end;) {
        const std::optional<RegisterConfig> reg = RegisterMap::registerAt(a);
        if (!reg || reg->address != a || a + reg->count > end) {
            ++a;
            continue;
        }
        const QString why = RegisterMap::refusal(*reg, words.mid(a - address, reg->count));
        if (!why.isEmpty())
            return QStringLiteral("%1 (%2)").arg(reg->name, why);
        a += reg->count;
    }
    return QString();
}

QString ConfigDocument::deviceType()
{
    return QStringLiteral("Tarvik");
}

QString ConfigDocument::foreignDeviceType(const QJsonObject &document)
{
    // Files written by hand often carry no metadata; only a type that is named and
    // differs counts as another device's file.
    const QJsonValue type = document.value(KeyMetadata).toObject().value(KeyDeviceType);
    if (type.isUndefined() || type.isNull())
        return QString();
    const QString text = type.isString() ? type.toString() : QStringLiteral("?");
    return text == deviceType() ? QString() : text;
}

QString ConfigDocument::emptyPathMessage()
{
    return tr("File path is empty");
}

QString ConfigDocument::missingRegistersMessage()
{
    return tr("Invalid JSON format: missing 'registers' section");
}

QString ConfigDocument::cancelledByUserMessage()
{
    return tr("The user manually canceled the import");
}

QString ConfigDocument::noRegionMessage()
{
    return tr("File parsing failed: missing 'Region' field");
}

QString ConfigDocument::noThreadMessage()
{
    return tr("The communication thread has no context");
}

QJsonObject ConfigDocument::build(const QMap<int, quint16> &words, const QList<int> &regions,
                                  const QDateTime &timestamp)
{
    TarvikDataModel image;
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        const quint16 word = it.value();
        image.setRegisters(it.key(), 1, &word);
    }
    return build(&image, regions, timestamp);
}
