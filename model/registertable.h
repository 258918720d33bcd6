#pragma once

#include "localizedstring.h"
#include "registerencoding.h"

#include <QString>

#include <cstddef>

// The device's registers as one compile-time table: address, width, encoding, the
// values a user may give a register (a range, or a list of codes), and the unit its
// raw counts are in. The register map builds its lists from these rows, and its named
// address constants are looked up here by register name, so a constant cannot point
// somewhere the table does not.
namespace RegisterTable {

using TextFunction = QString (*)(int);

// The text of a baud-rate code: the rate in decimal, empty for an unknown code.
QString baudRateText(int code);

struct Row
{
    const char *name = "";
    int address = 0;
    RegisterEncoding encoding = RegisterEncoding::U16;
    int count = 1;
    // Valid values in the register's own numbers (after decoding); codes, when given,
    // replace the range.
    double minimum = 0;
    double maximum = 65535;
    const int *codes = nullptr;
    int codeCount = 0;
    TextFunction codeText = nullptr;
    // One raw count is `scale` of `unit` ("0.01 A": unit "A", scale 0.01).
    const char *unit = "";
    double scale = 1.0;
    // Decimals shown for a float register.
    int decimals = 0;
    // Whether configuration files carry the register.
    bool inConfigList = true;

    constexpr Row range(double low, double high) const
    {
        Row r = *this;
        r.minimum = low;
        r.maximum = high;
        return r;
    }
    template<std::size_t N>
    constexpr Row codeList(const int (&values)[N], TextFunction text = nullptr) const
    {
        Row r = *this;
        r.codes = values;
        r.codeCount = int(N);
        r.codeText = text;
        r.minimum = values[0];
        r.maximum = values[0];
        for (std::size_t i = 1; i < N; ++i) {
            r.minimum = values[i] < r.minimum ? values[i] : r.minimum;
            r.maximum = values[i] > r.maximum ? values[i] : r.maximum;
        }
        return r;
    }
    constexpr Row in(const char *unitText, double unitScale = 1.0) const
    {
        Row r = *this;
        r.unit = unitText;
        r.scale = unitScale;
        return r;
    }
    constexpr Row shownWith(int places) const
    {
        Row r = *this;
        r.decimals = places;
        return r;
    }
    // A register that pages use and configuration files do not carry.
    constexpr Row pageOnly() const
    {
        Row r = *this;
        r.inConfigList = false;
        return r;
    }
    constexpr Row encoded(RegisterEncoding enc, int words) const
    {
        Row r = *this;
        r.encoding = enc;
        r.count = words;
        return r;
    }
};

constexpr Row u16(const char *name, int address)
{
    Row r;
    r.name = name;
    r.address = address;
    return r;
}

constexpr Row s16(const char *name, int address)
{
    return u16(name, address).encoded(RegisterEncoding::S16, 1).range(-32768, 32767);
}

constexpr Row i32(const char *name, int address)
{
    return u16(name, address)
        .encoded(RegisterEncoding::I32, 2)
        .range(-2147483648.0, 2147483647.0);
}

constexpr Row f32(const char *name, int address)
{
    return u16(name, address)
        .encoded(RegisterEncoding::F32, 2)
        .range(-3.402823466e38, 3.402823466e38);
}

constexpr Row text(const char *name, int address, int words,
                   RegisterEncoding enc = RegisterEncoding::Str)
{
    return u16(name, address).encoded(enc, words).range(0, 0);
}

// Code lists.
inline constexpr int kSwitch[] = {0, 1};
inline constexpr int kZeroCodes[] = {0, 1, 160};
inline constexpr int kDirections[] = {-1, 1};
inline constexpr int kMovementAbsInc[] = {0, 1};
inline constexpr int kLockRotor[] = {0, 1, 2};
inline constexpr int kPosCtrlModes[] = {0, 1, 2, 3};
inline constexpr int kUpdateModes[] = {0, 1, 2};
inline constexpr int kRunModes[] = {0, 1, 2};
inline constexpr int kResumeModes[] = {0, 1};
inline constexpr int kMovementModes[] = {0, 1, 2, 3, 4};
inline constexpr int kDioModes[] = {0, 1, 2};
inline constexpr int kDiFuncs[] = {0, 1, 2, 6, 7, 8, 9, 12, 28, 33, 34, 35};
inline constexpr int kDiLogics[] = {0, 1};
inline constexpr int kDoFuncs[] = {0, 1, 2, 3, 4};
inline constexpr int kDoLogics[] = {0, 1};
inline constexpr int kEncoderTypes[] = {0, 1, 2};
inline constexpr int kProfileTypes[] = {0, 1, 2};
inline constexpr int kZeroModes[] = {0, 1};
inline constexpr int kZeroCommands[] = {1, 2, 160};
inline constexpr int kBaudCodes[] = {0, 1, 2, 3, 4, 5, 6};
inline constexpr int kDataFormats[] = {0, 1, 2, 3};
inline constexpr int kCommand[] = {1};

using L = Tarvik::LocalizedString;

// Every register with one fixed address, in address order.
inline constexpr Row kRows[] = {
    // Region 0x01: the motion command block and base control.
    u16("Drive Enable", 256).codeList(kSwitch).pageOnly(),
    u16("Motion Mode", 257).codeList(kMovementModes, &L::movementModeText).pageOnly(),
    i32("Motion Position", 258).pageOnly(),
    u16("Motion Speed", 260).range(1, 100).pageOnly(),
    u16("Motion Force", 261).range(1, 100).pageOnly(),
    u16("Motion Up Slope", 262).range(1, 1000).in("‰").pageOnly(),
    u16("Motion Down Slope", 263).range(1, 1000).in("‰").pageOnly(),
    u16("Motion Start", 264).codeList(kCommand).pageOnly(),
    u16("Alarm Reset", 272).codeList(kCommand).pageOnly(),
    u16("Motor Auto Calib Check", 274).codeList(kSwitch),
    u16("Motor Auto Return Zero", 275).codeList(kZeroCodes, &L::zeroText),
    u16("Motor Auto Enable", 276).codeList(kSwitch),
    u16("Motor Direction", 277).codeList(kDirections),
    u16("Motor Movement Mode", 278).codeList(kMovementAbsInc),
    u16("Motor Lock Rotor Mode", 279).codeList(kLockRotor),
    u16("Motor Pos Ctrl Mode", 281).codeList(kPosCtrlModes, &L::posCtrlModeText),
    u16("Save Parameters", 282).codeList(kCommand).pageOnly(),
    u16("Multi Pos Update Mode", 287).codeList(kUpdateModes, &L::updateModeText),
    u16("Multi Pos Run Mode", 288).codeList(kRunModes, &L::runModeText),
    u16("Multi Pos Start Select", 289).range(1, 16),
    u16("Multi Pos End Select", 290).range(1, 16),
    u16("Multi Pos Resume Mode", 291).codeList(kResumeModes, &L::resumeModeText),
    u16("Multi Pos Run Cycle Num", 292).range(-1, 32767),
    u16("Multi Pos Run Select", 294).range(1, 16),
    u16("Multi Pos Run", 295).codeList(kCommand).pageOnly(),
    u16("Multi Pos Stop", 296).codeList(kCommand).pageOnly(),
    u16("Buildin Auto Run", 297).codeList(kSwitch),
    u16("Delay Time Unit", 298),
    // Region 0x03: the two single registers (the input and output pairs are kIoRows).
    u16("Digital IO Mode", 768).codeList(kDioModes, &L::dioModeText),
    u16("DIO Win Time", 769).range(1, 1000).in("ms"),
    // Region 0x04: live values, read only.
    u16("Params Changed", 1024).pageOnly(),
    u16("Status Bits", 1025).pageOnly(),
    u16("Alarm Code A", 1026).pageOnly(),
    u16("Alarm Code B", 1027).pageOnly(),
    u16("Env Temperature", 1029).in("°C", 0.01).pageOnly(),
    i32("Act Motor Pos", 1044).pageOnly(),
    s16("Act Motor Spd", 1046).pageOnly(),
    s16("Act Motor Cur", 1047).pageOnly(),
    i32("Act User Pos", 1048).pageOnly(),
    u16("Multi Pos Run Status", 1057).pageOnly(),
    u16("Multi Pos Current Cycle", 1058).pageOnly(),
    u16("Multi Pos Current Select", 1059).range(1, 16).pageOnly(),
    // Region 0x05: motor base.
    i32("Motor Pos Min", 1280).range(-2147483647, 2147483647),
    i32("Motor Pos Max", 1282).range(-2147483647, 2147483647),
    i32("Pos Mapping Min", 1284).range(-2147483647, 2147483647),
    i32("Pos Mapping Max", 1286).range(-2147483647, 2147483647),
    i32("Pos Win", 1288).range(-2147483647, 2147483647),
    u16("Pos Win Time", 1290).in("ms"),
    i32("Motor Revolutions", 1292).range(0, 2147483647),
    i32("Shaft Revolutions", 1294).range(1, 2147483647),
    i32("SPI Enco Resolution", 1296).range(0, 2147483647),
    u16("ABS Enco Act Lines", 1298).in("lines"),
    u16("Motor SC Pulse", 1300).in("pulse"),
    u16("Enco Type", 1302).codeList(kEncoderTypes, &L::encoderTypeText),
    u16("Motor Spd Max", 1313).range(1, 10000).in("r/s", 0.01),
    u16("Spd Mapping Min", 1315),
    u16("Spd Mapping Max", 1316),
    u16("Spd Win", 1317).range(-65535, 65535),
    u16("Spd Win Time", 1318).in("ms"),
    u16("Zero Spd Win", 1319).range(-65535, 65535),
    u16("Zero Spd Win Time", 1320).in("ms"),
    u16("Motor Cur Max", 1331).range(1, 2000).in("A", 0.01),
    u16("Cur Mapping Min", 1332),
    u16("Cur Mapping Max", 1333),
    u16("Cur Win", 1334).range(-65535, 65535),
    u16("Cur Win Time", 1335).in("ms"),
    // Region 0x06: alarm thresholds.
    i32("Over Limit Min", 1536).range(-2147483647, 2147483647),
    i32("Over Limit Max", 1538).range(-2147483647, 2147483647),
    u16("Over Spd Thrd", 1540),
    u16("Over Cur Thrd", 1541),
    i32("Curve Plan Thrd", 1542).range(-2147483647, 2147483647),
    s16("Under Temp Thrd", 1544).range(-32767, 32767).in("°C", 0.01),
    s16("Over Temp Thrd", 1545).range(-32767, 32767).in("°C", 0.01),
    u16("Under Voltage Thrd", 1546).in("V"),
    u16("Over Voltage Thrd", 1547).in("V"),
    // Region 0x08: curve plan.
    u16("Motor Profile Type", 2048).codeList(kProfileTypes, &L::profileTypeText),
    u16("Motor Acc Max", 2049).range(1, 10000).in("r/s³", 0.01),
    u16("Motor Dec Max", 2050).range(1, 10000).in("r/s³", 0.01),
    u16("Motor Jerk 1 Max", 2051).range(1, 10000).in("r/s³", 0.01),
    u16("Motor Jerk 2 Max", 2052).range(1, 10000).in("r/s³", 0.01),
    // Region 0x09: homing.
    i32("Motor Zero Dist", 2304).range(-2147483647, 2147483647),
    u16("Motor Zero Spd", 2306).range(1, 10000).in("r/s", 0.01),
    u16("Motor Zero Cur", 2307).range(1, 2000).in("A", 0.01),
    u16("Motor Zero Acc", 2308).range(1, 10000).in("r/s²", 0.01),
    u16("Motor Zero Dec", 2309).range(1, 10000).in("r/s²", 0.01),
    u16("Motor Zero Jerk 1 Max", 2310).range(1, 10000).in("r/s³", 0.01),
    u16("Motor Zero Jerk 2 Max", 2311).range(1, 10000).in("r/s³", 0.01),
    u16("Motor Zero Timeout", 2312).in("ms"),
    u16("Motor Zero Baud Timeout", 2313).in("ms"),
    u16("Motor Zero Mode", 2314).codeList(kZeroModes),
    u16("Motor Zero Profile Type", 2315).codeList(kProfileTypes, &L::profileTypeText),
    i32("Zero Fwd Offset", 2316).range(-1000000, 1000000),
    u16("Zero Fwd Offset Timeout", 2318).in("ms"),
    u16("Zero Offset Reserved", 2319).range(0, 0).pageOnly(),
    i32("Zero Rev Offset", 2320).range(-1000000, 1000000),
    u16("Zero Rev Offset Timeout", 2322).in("ms"),
    u16("Zero Command", 2323).codeList(kZeroCommands).pageOnly(),
    s16("Homing Direction", 2324).codeList(kDirections).pageOnly(),
    // Region 0x0A: the device's own Modbus settings. "Rersponse Cycle" is the key that
    // configuration files carry; keep its spelling.
    u16("Slave ID", 2560).range(1, 255),
    u16("Baud Rate", 2561).codeList(kBaudCodes, &baudRateText),
    u16("Data Format", 2562).codeList(kDataFormats),
    u16("Rersponse Cycle", 2564).range(10, 10000),
    // Region 0x0B: system.
    text("Product Model", 2816, 16),
    text("Product ID", 2832, 6, RegisterEncoding::HexText).pageOnly(),
    text("Product SN", 2840, 8).pageOnly(),
    text("Driver Version", 2848, 8).pageOnly(),
    text("Hardware Version", 2856, 8),
    u16("Software Restart", 2872).codeList(kCommand).pageOnly(),
    u16("Software Calibrate", 2873).codeList(kCommand).pageOnly(),
    u16("Restore", 2874).codeList(kCommand).pageOnly(),
};

// Point 1 of the sixteen multi-position points; point n lies kPointStride * (n - 1)
// further on, with "%1" in its names replaced by n.
inline constexpr int kPointFirst = 512;
inline constexpr int kPointStride = 16;
inline constexpr int kPointCount = 16;
inline constexpr Row kPointRows[] = {
    u16("Pos %1 Mode", 513).codeList(kMovementModes, &L::movementModeText),
    i32("Pos %1", 514),
    u16("Pos %1 Speed", 516).range(0, 100),
    u16("Pos %1 Force", 517).range(0, 100),
    u16("Pos %1 Up Slope", 518).range(0, 1000).in("‰"),
    u16("Pos %1 Down Slope", 519).range(0, 1000).in("‰"),
    u16("Pos %1 Wait", 520).in("ms"),
};

// Digital input 1 and output 1; input or output n lies 2 * (n - 1) further on.
inline constexpr int kIoCount = 8;
inline constexpr int kIoStride = 2;
inline constexpr Row kInputRows[] = {
    u16("Func DI %1", 784).codeList(kDiFuncs, &L::diFuncText),
    u16("Logic DI %1", 785).codeList(kDiLogics, &L::diLogicText),
};
inline constexpr Row kOutputRows[] = {
    u16("Func DO %1", 800).codeList(kDoFuncs, &L::doFuncText),
    u16("Logic DO %1", 801).codeList(kDoLogics, &L::doLogicText),
};

// The position loop; loop k of kLoopNames lies kLoopStride * k further on, with "%1"
// replaced by its name.
inline constexpr const char *kLoopNames[] = {"PL", "VL", "DCL", "QCL", "WVL"};
inline constexpr int kLoopStride = 16;
inline constexpr Row kLoopRows[] = {
    f32("%1 PID KP", 1792).range(-1000000, 1000000).shownWith(6),
    f32("%1 PID KI", 1794).range(-1000000, 1000000).shownWith(6),
    f32("%1 PID KD", 1796).range(-1000000, 1000000).shownWith(6),
    f32("%1 Output Min", 1798).range(-1000000, 1000000).shownWith(6),
    f32("%1 Output Max", 1800).range(-1000000, 1000000).shownWith(6),
    f32("%1 Error Limit", 1802).range(-1000000, 1000000).shownWith(6),
    f32("%1 Integral Limit", 1804).range(-1000000, 1000000).shownWith(6),
};

constexpr bool sameName(const char *a, const char *b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The row of a register by name. A name the table does not hold is a compile error
// where the result is needed as a constant.
template<std::size_t N>
constexpr const Row &rowIn(const Row (&rows)[N], const char *name)
{
    for (const Row &r : rows)
        if (sameName(r.name, name))
            return r;
    throw "register not in the table";
}

constexpr const Row &row(const char *name)
{
    return rowIn(kRows, name);
}

constexpr int address(const char *name)
{
    return row(name).address;
}

constexpr int count(const char *name)
{
    return row(name).count;
}

// Offset of a point register inside its point block.
constexpr int pointOffset(const char *name)
{
    return rowIn(kPointRows, name).address - kPointFirst;
}

// Whether the rows are in strictly ascending address order without overlaps.
template<std::size_t N>
constexpr bool ascending(const Row (&rows)[N])
{
    for (std::size_t i = 1; i < N; ++i)
        if (rows[i].address < rows[i - 1].address + rows[i - 1].count)
            return false;
    return true;
}

static_assert(ascending(kRows), "register rows out of order or overlapping");
static_assert(ascending(kPointRows) && kPointRows[6].address < kPointFirst + kPointStride,
              "point rows must fit one point block");

} // namespace RegisterTable
