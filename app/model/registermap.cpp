/*
 * Holds the table of named device registers and answers questions about it: which register sits at
 * an address or carries a name, and which block reads fetch chosen regions. Small builder
 * functions produce one region's entries each; allRegisters merges them with the page registers
 * and sorts by address, and the look-ups and the read planner depend on that order. Three
 * functions keep their own static copy of the merged list, built on first use. The rest converts
 * baud rate and data format codes, which are positions in two constant arrays, to their values and
 * back.
 */
#include "registermap.h"

#include <algorithm>
#include <iterator>

namespace {

// A count above zero is taken as given; otherwise the width follows from the encoding: two words
// for I32 and F32, one for the rest. Text encodings therefore need an explicit count, or the entry
// covers just its first word.
RegisterConfig entry(const QString &name, int address, RegisterEncoding enc, int count = 0)
{
    RegisterConfig c;
    c.name = name;
    c.address = address;
    c.encoding = enc;
    if (count > 0)
        c.count = count;
    else
        c.count = (enc == RegisterEncoding::I32 || enc == RegisterEncoding::F32) ? 2 : 1;
    return c;
}

RegisterConfig u16(const QString &name, int address)
{
    return entry(name, address, RegisterEncoding::U16);
}

// Takes two words, so the next free address is address + 2: "Motor Pos Min" at 1280 covers 1280
// and 1281, and "Motor Pos Max" follows at 1282.
RegisterConfig i32(const QString &name, int address)
{
    return entry(name, address, RegisterEncoding::I32);
}

// Addresses the table skips, such as 280, get no name from here. Each literal must stay inside the
// region's own address block, because imageReads works out the region from the address and not
// from the function that listed it.
QList<RegisterConfig> baseControl()
{
    return {
        u16("Motor Auto Calib Check", 274),  u16("Motor Auto Return Zero", 275),
        u16("Motor Auto Enable", 276),       u16("Motor Direction", 277),
        u16("Motor Movement Mode", 278),     u16("Motor Lock Rotor Mode", 279),
        u16("Motor Pos Ctrl Mode", 281),     u16("Multi Pos Update Mode", 287),
        u16("Multi Pos Run Mode", 288),      u16("Multi Pos Start Select", 289),
        u16("Multi Pos End Select", 290),    u16("Multi Pos Resume Mode", 291),
        u16("Multi Pos Run Cycle Num", 292), u16("Multi Pos Run Select", 294),
        u16("Buildin Auto Run", 297),        u16("Delay Time Unit", 298),
    };
}

// Names count from 1 but blocks from 0, hence n - 1: point 1 starts at PointBlockFirst itself and
// point 3 two block sizes later. The position is the one two-word value in a block, so the offset
// after it has to leave room for both words.
QList<RegisterConfig> multiPos()
{
    QList<RegisterConfig> out;
    for (int n = 1; n <= RegisterMap::PointCount; ++n) {
        const int base = RegisterMap::PointBlockFirst + RegisterMap::PointBlockSize * (n - 1);
        const QString num = QString::number(n);
        out << u16(QString("Pos %1 Mode").arg(num), base + RegisterMap::PointModeOffset)
            << i32(QString("Pos %1").arg(num), base + RegisterMap::PointPositionOffset)
            << u16(QString("Pos %1 Speed").arg(num), base + RegisterMap::PointSpeedOffset)
            << u16(QString("Pos %1 Force").arg(num), base + RegisterMap::PointForceOffset)
            << u16(QString("Pos %1 Up Slope").arg(num), base + RegisterMap::PointUpSlopeOffset)
            << u16(QString("Pos %1 Down Slope").arg(num),
                   base + RegisterMap::PointDownSlopeOffset)
            << u16(QString("Pos %1 Wait").arg(num), base + RegisterMap::PointWaitOffset);
    }
    return out;
}

// Function and logic words alternate, two per channel. DI 1 gives 784 and 785, DI 8 gives 798 and
// 799; DO 1 continues at 800 and 801, and DO 8 ends at 814 and 815. Raising the channel count of
// the first loop would run into the DO addresses.
QList<RegisterConfig> digitalIo()
{
    QList<RegisterConfig> out{u16("Digital IO Mode", 768), u16("DIO Win Time", 769)};
    for (int n = 1; n <= 8; ++n)
        out << u16(QString("Func DI %1").arg(n), 782 + 2 * n)
            << u16(QString("Logic DI %1").arg(n), 783 + 2 * n);
    for (int n = 1; n <= 8; ++n)
        out << u16(QString("Func DO %1").arg(n), 798 + 2 * n)
            << u16(QString("Logic DO %1").arg(n), 799 + 2 * n);
    return out;
}

QList<RegisterConfig> motorBase()
{
    return {
        i32("Motor Pos Min", 1280),     i32("Motor Pos Max", 1282),
        i32("Pos Mapping Min", 1284),   i32("Pos Mapping Max", 1286),
        i32("Pos Win", 1288),           u16("Pos Win Time", 1290),
        i32("Motor Revolutions", 1292), i32("Shaft Revolutions", 1294),
        i32("SPI Enco Resolution", 1296), u16("ABS Enco Act Lines", 1298),
        u16("Motor SC Pulse", 1300),    u16("Enco Type", 1302),
        u16("Motor Spd Max", 1313),     u16("Spd Mapping Min", 1315),
        u16("Spd Mapping Max", 1316),   u16("Spd Win", 1317),
        u16("Spd Win Time", 1318),      u16("Zero Spd Win", 1319),
        u16("Zero Spd Win Time", 1320), u16("Motor Cur Max", 1331),
        u16("Cur Mapping Min", 1332),   u16("Cur Mapping Max", 1333),
        u16("Cur Win", 1334),           u16("Cur Win Time", 1335),
    };
}

// The temperature thresholds are signed so that values below zero keep their meaning: read as U16,
// -10 would appear as 65526.
QList<RegisterConfig> alarm()
{
    return {
        i32("Over Limit Min", 1536),
        i32("Over Limit Max", 1538),
        u16("Over Spd Thrd", 1540),
        u16("Over Cur Thrd", 1541),
        i32("Curve Plan Thrd", 1542),
        entry("Under Temp Thrd", 1544, RegisterEncoding::S16),
        entry("Over Temp Thrd", 1545, RegisterEncoding::S16),
        u16("Under Voltage Thrd", 1546),
        u16("Over Voltage Thrd", 1547),
    };
}

// Each loop has a block of 16 words holding seven two-word floats, so the last two words of a
// block stay unnamed. The order of both arrays fixes the addresses: "VL PID KD" has k = 1 and f =
// 2, which gives 1792 + 16 + 4 = 1812. Inserting a field in the middle would shift those after it.
QList<RegisterConfig> pid()
{
    static const char *const loops[] = {"PL", "VL", "DCL", "QCL", "WVL"};
    static const char *const fields[] = {"%1 PID KP",       "%1 PID KI",    "%1 PID KD",
                                         "%1 Output Min",   "%1 Output Max",
                                         "%1 Error Limit",  "%1 Integral Limit"};
    QList<RegisterConfig> out;
    for (int k = 0; k < 5; ++k)
        for (int f = 0; f < 7; ++f)
            out << entry(QString(fields[f]).arg(loops[k]), 1792 + 16 * k + 2 * f,
                         RegisterEncoding::F32);
    return out;
}

QList<RegisterConfig> curvePlan()
{
    return {u16("Motor Profile Type", 2048), u16("Motor Acc Max", 2049),
            u16("Motor Dec Max", 2050),      u16("Motor Jerk 1 Max", 2051),
            u16("Motor Jerk 2 Max", 2052)};
}

// Two-word distances and offsets are mixed with single words here, so addresses do not simply
// count up: "Zero Fwd Offset" fills 2316 and 2317, and its timeout comes at 2318.
QList<RegisterConfig> zeroFunc()
{
    return {
        i32("Motor Zero Dist", 2304),          u16("Motor Zero Spd", 2306),
        u16("Motor Zero Cur", 2307),           u16("Motor Zero Acc", 2308),
        u16("Motor Zero Dec", 2309),           u16("Motor Zero Jerk 1 Max", 2310),
        u16("Motor Zero Jerk 2 Max", 2311),    u16("Motor Zero Timeout", 2312),
        u16("Motor Zero Baud Timeout", 2313),  u16("Motor Zero Mode", 2314),
        u16("Motor Zero Profile Type", 2315),  i32("Zero Fwd Offset", 2316),
        u16("Zero Fwd Offset Timeout", 2318),  i32("Zero Rev Offset", 2320),
        u16("Zero Rev Offset Timeout", 2322),
    };
}

QList<RegisterConfig> communi()
{
    // "Rersponse Cycle" is the key that configuration files carry; keep its spelling.
    return {u16("Slave ID", 2560), u16("Baud Rate", 2561), u16("Data Format", 2562),
            u16("Rersponse Cycle", 2564)};
}

// Both texts state their length in words, as the encoding alone would give one: the model covers
// 2816 to 2831 and the hardware version 2856 to 2863.
QList<RegisterConfig> systemRegion()
{
    return {entry("Product Model", 2816, RegisterEncoding::Str, 16),
            entry("Hardware Version", 2856, RegisterEncoding::Str, 8)};
}

} // namespace

// The number decides the region's first address, so the rows' order affects only the order of the
// result. The monitor region is listed like the others but is marked as not belonging in
// configuration files.
QList<RegionInfo> RegisterMap::regions()
{
    struct Row { int number; const char *tab; const char *label; };
    static const Row rows[] = {
        {0x01, "0x01 Base Control", "Base Control"}, {0x02, "0x02 Multi Pos", "Multi Pos"},
        {0x03, "0x03 Digital I/O", "Digital I/O"},   {0x04, "0x04 Monitor", ""},
        {0x05, "0x05 Motor Base", "Motor Base"},     {0x06, "0x06 Alarm Config", "Alarm"},
        {0x07, "0x07 PID Gain", "PID"},              {0x08, "0x08 Curve Plan", "Curve Plan"},
        {0x09, "0x09 Zero Func", "Zero Func"},       {0x0A, "0x0A Communi.", "Communi."},
        {0x0B, "0x0B System", "System"},
    };
    QList<RegionInfo> out;
    for (const Row &r : rows) {
        RegionInfo info;
        info.number = r.number;
        info.firstAddress = r.number * RegionSize;
        info.tabTitle = QString::fromUtf8(r.tab);
        info.selectionLabel = QString::fromUtf8(r.label);
        info.inConfigFiles = r.number != RegionMonitor;
        out << info;
    }
    return out;
}

// Returns a copy of the matching row, or nullopt for a number without one. The list is built anew
// on each call.
std::optional<RegionInfo> RegisterMap::region(int number)
{
    for (const RegionInfo &r : regions())
        if (r.number == number)
            return r;
    return std::nullopt;
}

// The monitor region has no case and so yields an empty list, as an unknown number does. An empty
// result therefore does not prove that the region is missing from regions().
QList<RegisterConfig> RegisterMap::regionRegisters(int region)
{
    switch (region) {
    case RegionBaseControl: return baseControl();
    case RegionMultiPos: return multiPos();
    case RegionDigitalIo: return digitalIo();
    case RegionMotorBase: return motorBase();
    case RegionAlarm: return alarm();
    case RegionPid: return pid();
    case RegionCurvePlan: return curvePlan();
    case RegionZeroFunc: return zeroFunc();
    case RegionCommuni: return communi();
    case RegionSystem: return systemRegion();
    default: return {};
    }
}

// These registers are addressed through named constants and kept apart from the region tables, so
// regionRegisters does not return them; they join the rest in allRegisters. The text entries pass
// their word counts explicitly, as entry() cannot derive them.
QList<RegisterConfig> RegisterMap::pageRegisters()
{
    const auto s16 = RegisterEncoding::S16;
    return {
        u16("Drive Enable", DriveEnable),
        u16("Motion Mode", MotionMode),
        i32("Motion Position", MotionPosition),
        u16("Motion Speed", MotionSpeed),
        u16("Motion Force", MotionForce),
        u16("Motion Up Slope", MotionUpSlope),
        u16("Motion Down Slope", MotionDownSlope),
        u16("Motion Start", MotionStart),
        u16("Alarm Reset", AlarmReset),
        u16("Save Parameters", SaveParameters),
        u16("Multi Pos Run", MultiPosRun),
        u16("Multi Pos Stop", MultiPosStop),
        u16("Params Changed", ParamsChanged),
        u16("Status Bits", StatusBits),
        u16("Alarm Code A", AlarmWordA),
        u16("Alarm Code B", AlarmWordB),
        u16("Env Temperature", EnvTemperature),
        i32("Act Motor Pos", ActMotorPosition),
        entry("Act Motor Spd", ActMotorSpeed, s16),
        entry("Act Motor Cur", ActMotorCurrent, s16),
        i32("Act User Pos", ActUserPosition),
        u16("Multi Pos Run Status", MultiPosRunStatus),
        u16("Multi Pos Current Cycle", MultiPosCurrentCycle),
        u16("Multi Pos Current Select", MultiPosCurrentPoint),
        u16("Zero Offset Reserved", ZeroOffsetReserved),
        u16("Zero Command", ZeroCommand),
        entry("Homing Direction", HomingDirection, s16),
        entry("Product ID", ProductId, RegisterEncoding::HexText, ProductIdCount),
        entry("Product SN", ProductSerial, RegisterEncoding::Str, ProductSerialCount),
        entry("Driver Version", DriverVersion, RegisterEncoding::Str, DriverVersionCount),
        u16("Software Restart", SoftwareRestart),
        u16("Software Calibrate", SoftwareCalibrate),
        u16("Restore", RestoreDefaults),
    };
}

// Page registers go in first and the sort is stable, so where both sources name the same address
// the page entry stays ahead of the region entry. registerAt and imageReads need the ascending
// order.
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
    // Finds the first entry that starts after addr; the one before it is the last that starts at
    // or below addr. Of several entries with the same address, this picks the last.
    const auto it = std::upper_bound(all.begin(), all.end(), addr,
                                     [](int a, const RegisterConfig &c) {
                                         return a < c.address;
                                     });
    // No entry starts at or below addr, so there is nothing to step back to.
    if (it == all.begin())
        return std::nullopt;
    const RegisterConfig &c = *(it - 1);
    // The nearest start may still end too early. In the motor table, 1283 steps back to "Motor Pos
    // Max" at 1282, whose two words cover it, while 1291 steps back to "Pos Win Time" at 1290,
    // which has one word, and gives nullopt. Just this one entry is tested, so entries must not
    // overlap.
    if (c.covers(addr))
        return c;
    return std::nullopt;
}

// The match is exact, including case and spaces. If a name occurs twice, the entry with the lowest
// address wins.
std::optional<RegisterConfig> RegisterMap::registerNamed(const QString &name)
{
    static const QList<RegisterConfig> all = allRegisters();
    for (const RegisterConfig &c : all)
        if (c.name == name)
            return c;
    return std::nullopt;
}

// Page registers whose address lies outside the first to last region are not part of the image,
// because imageReads selects by region number.
QList<QPair<int, int>> RegisterMap::fullImageReads()
{
    QList<int> all;
    for (int r = FirstRegion; r <= LastRegion; ++r)
        all << r;
    return imageReads(all);
}

// Plans (first address, word count) reads in one pass over the sorted registers, growing an open
// request until the next register is too far away or would make it too long. The order of the
// given regions and repeats among them do not matter; an empty list gives no reads. A single
// register longer than MaxReadCount is not split.
QList<QPair<int, int>> RegisterMap::imageReads(const QList<int> &regions)
{
    static const QList<RegisterConfig> named = allRegisters();
    QList<QPair<int, int>> out;
    int first = -1; // the open request: [first, end)
    int end = -1;
    for (const RegisterConfig &c : named) {
        // A register belongs to the region of its first word. Skipped registers do not close the
        // open request, so their words may still be read as part of a gap.
        if (!regions.contains(c.address / RegionSize))
            continue;
        const int cEnd = c.address + c.count;
        if (first >= 0 && cEnd <= end)
            continue; // words already in the open request
        // Reading a few unnamed words costs less than another request. With [1280, 1291) open,
        // "Motor Revolutions" at 1292 leaves a gap of 1; if the limits allow it, the request
        // becomes [1280, 1294), 14 words. The length test counts the gap words too.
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
    // The loop emits a request only when the next one opens, so the last is still pending here.
    // first is still -1 if no register matched.
    if (first >= 0)
        out << qMakePair(first, end - first);
    return out;
}

// Pairs each status constant with its label. A caller that walks this list sees just the bits
// named here, in this order.
QList<RegisterMap::Bit> RegisterMap::statusBits()
{
    return {{StatusPosReached, "Pos Reached"},     {StatusSpeedReached, "Speed Reached"},
            {StatusSpeedZero, "Speed Zero"},       {StatusForceReached, "Force Reached"},
            {StatusReady, "Ready"}};
}

QList<RegisterMap::Bit> RegisterMap::alarmABits()
{
    return {{AlarmOverLimitMin, "Over Limit Min"}, {AlarmOverLimitMax, "Over Limit Max"},
            {AlarmCurvePlan, "Curve Plan"},        {AlarmOverSpeed, "Over Speed"},
            {AlarmOverCurrent, "Over Current"},    {AlarmOverVoltage, "Over Voltage"},
            {AlarmUnderVoltage, "Under Voltage"},  {AlarmOverTemp, "Over Temp"},
            {AlarmUnderTemp, "Under Temp"},        {AlarmHardwareError, "Hardware Error"},
            {AlarmNoCalibration, "No Calibration"}, {AlarmSpiCommuni, "SPI Communi."}};
}

QList<RegisterMap::Bit> RegisterMap::alarmBBits()
{
    return {{AlarmObjectFalling, "Object Falling"}};
}

namespace {
// The index is the code, so 9600 is code 2. Reordering or inserting in the middle changes the
// meaning of existing codes; the same holds for kFormats.
constexpr int kBauds[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};
struct Format { char parity; int stopBits; };
constexpr Format kFormats[] = {{'N', 2}, {'N', 1}, {'O', 1}, {'E', 1}};
} // namespace

// Returns 0 for a code outside 0 to 6, so callers must check before using the result as a rate.
int RegisterMap::baudRateOfCode(int code)
{
    if (code < 0 || code >= int(std::size(kBauds)))
        return 0;
    return kBauds[code];
}

// Failure is -1 here and not 0, since 0 is the valid code of 2400.
int RegisterMap::codeOfBaudRate(int baud)
{
    for (int i = 0; i < int(std::size(kBauds)); ++i)
        if (kBauds[i] == baud)
            return i;
    return -1;
}

// Either output pointer may be null if the caller does not need that value. On false both outputs
// are left untouched.
bool RegisterMap::dataFormatOfCode(int code, char *parity, int *stopBits)
{
    if (code < 0 || code >= int(std::size(kFormats)))
        return false;
    if (parity)
        *parity = kFormats[code].parity;
    if (stopBits)
        *stopBits = kFormats[code].stopBits;
    return true;
}

// Both parts must match one row: 'E' with 1 stop bit gives 3, but 'E' with 2 gives -1, as does a
// lower-case parity letter.
int RegisterMap::codeOfDataFormat(char parity, int stopBits)
{
    for (int i = 0; i < int(std::size(kFormats)); ++i)
        if (kFormats[i].parity == parity && kFormats[i].stopBits == stopBits)
            return i;
    return -1;
}
