#include "registermap.h"

#include <array>

#include "comm/idatamodel.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

RegisterConfig fromRow(const RegisterTable::Row &row, const QString &arg, int address)
{
    RegisterConfig c;
    c.nameSource = row.name;
    c.nameArg = arg;
    c.name = arg.isEmpty() ? QString::fromUtf8(row.name) : QString::fromUtf8(row.name).arg(arg);
    c.address = address;
    c.count = row.count;
    c.encoding = row.encoding;
    c.minimum = row.minimum;
    c.maximum = row.maximum;
    for (int i = 0; i < row.codeCount; ++i)
        c.codes << row.codes[i].code;
    c.codeText = row.codeText;
    c.unit = QString::fromUtf8(row.unit);
    c.scale = row.scale;
    c.decimals = row.decimals;
    return c;
}

RegisterConfig fromRow(const RegisterTable::Row &row)
{
    return fromRow(row, QString(), row.address);
}

// The fixed-address rows of one region, in address order.
QList<RegisterConfig> fixedRows(int region, bool configList)
{
    QList<RegisterConfig> out;
    for (const RegisterTable::Row &row : RegisterTable::kRows)
        if (row.address / RegisterMap::RegionSize == region && row.inConfigList == configList)
            out << fromRow(row);
    return out;
}

template<std::size_t N>
void appendNumbered(QList<RegisterConfig> *out, const RegisterTable::Row (&rows)[N], int n,
                    int offset)
{
    for (const RegisterTable::Row &row : rows)
        *out << fromRow(row, QString::number(n), row.address + offset);
}

QList<RegisterConfig> multiPos()
{
    QList<RegisterConfig> out;
    for (int n = 1; n <= RegisterTable::kPointCount; ++n)
        appendNumbered(&out, RegisterTable::kPointRows, n, RegisterTable::kPointStride * (n - 1));
    return out;
}

QList<RegisterConfig> digitalIo()
{
    QList<RegisterConfig> out = fixedRows(RegisterMap::RegionDigitalIo, true);
    for (int n = 1; n <= RegisterTable::kIoCount; ++n)
        appendNumbered(&out, RegisterTable::kInputRows, n, RegisterTable::kIoStride * (n - 1));
    for (int n = 1; n <= RegisterTable::kIoCount; ++n)
        appendNumbered(&out, RegisterTable::kOutputRows, n, RegisterTable::kIoStride * (n - 1));
    return out;
}

QList<RegisterConfig> pid()
{
    QList<RegisterConfig> out;
    int k = 0;
    for (const char *loop : RegisterTable::kLoopNames) {
        for (const RegisterTable::Row &row : RegisterTable::kLoopRows)
            out << fromRow(row, QString::fromLatin1(loop),
                           row.address + RegisterTable::kLoopStride * k);
        ++k;
    }
    return out;
}

} // namespace

QList<RegionInfo> RegisterMap::regions()
{
    QList<RegionInfo> out;
    for (const RegisterTable::Region &r : RegisterTable::kRegions) {
        RegionInfo info;
        info.number = r.number;
        info.firstAddress = r.number * RegionSize;
        info.tabTitle = QCoreApplication::translate("RegisterTable", r.tabTitle);
        if (*r.selectionLabel != '\0')
            info.selectionLabel = QCoreApplication::translate("RegisterTable",
                                                              r.selectionLabel);
        info.inConfigFiles = r.number != RegionMonitor;
        out << info;
    }
    return out;
}

std::optional<RegionInfo> RegisterMap::region(int number)
{
    for (const RegionInfo &r : regions())
        if (r.number == number)
            return r;
    return std::nullopt;
}

QList<RegisterConfig> RegisterMap::regionRegisters(int region)
{
    switch (region) {
    case RegionMultiPos: return multiPos();
    case RegionDigitalIo: return digitalIo();
    case RegionPid: return pid();
    case RegionMonitor: return {};
    default:
        if (region < FirstRegion || region > LastRegion)
            return {};
        return fixedRows(region, true);
    }
}

QList<RegisterConfig> RegisterMap::pageRegisters()
{
    QList<RegisterConfig> out;
    for (const RegisterTable::Row &row : RegisterTable::kRows)
        if (!row.inConfigList)
            out << fromRow(row);
    return out;
}

QList<RegisterConfig> RegisterMap::allRegisters()
{
    QList<RegisterConfig> out = pageRegisters();
    for (int r = FirstRegion; r <= LastRegion; ++r)
        out << regionRegisters(r);
    std::stable_sort(out.begin(), out.end(), [](const RegisterConfig &a,
                                                const RegisterConfig &b) {
        return a.address < b.address;
    });
    return out;
}

std::optional<RegisterConfig> RegisterMap::registerAt(int addr)
{
    // Built once: the map never changes while the program runs.
    static const QList<RegisterConfig> all = allRegisters();
    const auto it = std::upper_bound(all.begin(), all.end(), addr,
                                     [](int a, const RegisterConfig &c) {
                                         return a < c.address;
                                     });
    if (it == all.begin())
        return std::nullopt;
    const RegisterConfig &c = *(it - 1);
    if (c.covers(addr))
        return c;
    return std::nullopt;
}

std::optional<RegisterConfig> RegisterMap::registerNamed(const QString &name)
{
    static const QList<RegisterConfig> all = allRegisters();
    for (const RegisterConfig &c : all)
        if (c.name == name)
            return c;
    return std::nullopt;
}

QList<QPair<int, int>> RegisterMap::fullImageReads()
{
    QList<int> all;
    for (int r = FirstRegion; r <= LastRegion; ++r)
        all << r;
    return imageReads(all);
}

QList<QPair<int, int>> RegisterMap::imageReads(const QList<int> &regions)
{
    static const QList<RegisterConfig> named = allRegisters();
    QList<QPair<int, int>> out;
    int first = -1; // the open request: [first, end)
    int end = -1;
    for (const RegisterConfig &c : named) {
        if (!regions.contains(c.address / RegionSize))
            continue;
        const int cEnd = c.address + c.count;
        if (first >= 0 && cEnd <= end)
            continue; // words already in the open request
        const bool joins = first >= 0 && c.address - end <= MaxReadThroughGap
                           && cEnd - first <= MaxReadCount;
        if (joins) {
            end = cEnd;
            continue;
        }
        if (first >= 0)
            out << qMakePair(first, end - first);
        first = c.address;
        end = cEnd;
    }
    if (first >= 0)
        out << qMakePair(first, end - first);
    return out;
}

namespace {

template<std::size_t N>
QList<RegisterMap::Bit> bitsOf(const RegisterTable::BitName (&names)[N])
{
    QList<RegisterMap::Bit> out;
    for (const RegisterTable::BitName &b : names)
        out.append({b.mask, b.name});
    return out;
}

} // namespace

QList<RegisterMap::Bit> RegisterMap::statusBits()
{
    return bitsOf(RegisterTable::kStatusBits);
}

QList<RegisterMap::Bit> RegisterMap::alarmABits()
{
    return bitsOf(RegisterTable::kAlarmABits);
}

QList<RegisterMap::Bit> RegisterMap::alarmBBits()
{
    return bitsOf(RegisterTable::kAlarmBBits);
}

QString RegisterMap::bitText(const Bit &bit)
{
    return QCoreApplication::translate("RegisterTable", bit.name);
}

QString RegisterMap::displayName(const RegisterConfig &reg)
{
    // A register put together outside the table (a file's entry) keeps its own name.
    if (!reg.nameSource || *reg.nameSource == '\0')
        return reg.name;
    const QString name = QCoreApplication::translate("RegisterTable", reg.nameSource);
    return reg.nameArg.isEmpty() ? name : name.arg(reg.nameArg);
}

namespace {
using RegisterTable::kBaudRates;
using RegisterTable::kDataFormats;
} // namespace

int RegisterMap::baudRateOfCode(int code)
{
    if (code < 0 || code >= int(std::size(kBaudRates)))
        return 0;
    return kBaudRates[code];
}

int RegisterMap::codeOfBaudRate(int baud)
{
    for (int i = 0; i < int(std::size(kBaudRates)); ++i)
        if (kBaudRates[i] == baud)
            return i;
    return -1;
}

bool RegisterMap::dataFormatOfCode(int code, char *parity, int *stopBits)
{
    if (code < 0 || code >= int(std::size(kDataFormats)))
        return false;
    if (parity)
        *parity = kDataFormats[code].parity;
    if (stopBits)
        *stopBits = kDataFormats[code].stopBits;
    return true;
}

int RegisterMap::codeOfDataFormat(char parity, int stopBits)
{
    for (int i = 0; i < int(std::size(kDataFormats)); ++i)
        if (kDataFormats[i].parity == parity && kDataFormats[i].stopBits == stopBits)
            return i;
    return -1;
}

std::optional<double> RegisterMap::decodedValue(const RegisterConfig &reg,
                                                const QList<int> &words)
{
    if (reg.isText() || words.size() < reg.count)
        return std::nullopt;
    unsigned short w[2] = {quint16(words.value(0)), quint16(words.value(1))};
    switch (reg.encoding) {
    case RegisterEncoding::I32:
        return double(IDataModel::getLongABCD(w));
    case RegisterEncoding::F32:
        return double(IDataModel::getFloatABCD(w));
    case RegisterEncoding::S16:
        return double(qint16(w[0]));
    default:
        // Registers whose valid values include negative ones carry them as two's
        // complement words, as the pages write them.
        return reg.minimum < 0 ? double(qint16(w[0])) : double(w[0]);
    }
}

QString RegisterMap::refusal(const RegisterConfig &reg, const QList<int> &words)
{
    const std::optional<double> value = decodedValue(reg, words);
    if (!value || reg.accepts(*value))
        return QString();
    const QString shown = QString::number(*value, 'g', 10);
    if (!reg.codes.isEmpty()) {
        QStringList codes;
        for (int code : reg.codes)
            codes << QString::number(code);
        return QCoreApplication::translate("RegisterMap", "%1 is not one of %2")
            .arg(shown, codes.join(QLatin1String(", ")));
    }
    return QCoreApplication::translate("RegisterMap", "%1 is outside %2 to %3")
        .arg(shown, QString::number(reg.minimum, 'g', 10),
             QString::number(reg.maximum, 'g', 10));
}

namespace {

constexpr std::array<bool, RegisterMap::RegisterCount> commandRegisters()
{
    std::array<bool, RegisterMap::RegisterCount> command{};
    for (const RegisterTable::Row &row : RegisterTable::kRows)
        if (row.codes == RegisterTable::kCommandNames
            || row.codes == RegisterTable::kZeroCommandNames)
            command[size_t(row.address)] = true;
    return command;
}

constexpr std::array<bool, RegisterMap::RegisterCount> kCommandRegisters = commandRegisters();

} // namespace

bool RegisterMap::isCommand(int address)
{
    return address >= 0 && address < RegisterCount && kCommandRegisters[size_t(address)];
}

bool RegisterMap::coversCommand(int address, int count)
{
    for (int a = address; a < address + count; ++a) {
        if (isCommand(a))
            return true;
    }
    return false;
}
