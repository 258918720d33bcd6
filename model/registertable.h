#pragma once

#include "localizedstring.h"
#include "registercodes.h"
#include "registerencoding.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>

// The device's registers as one compile-time table: address, width, encoding, the
// values a user may give a register (a range, or a list of codes with their words),
// and the unit its raw counts are in; beside it the regions, the named bits of the
// status and alarm words and the repeated blocks. The register map builds its lists
// from these rows, and its named address constants are looked up here by register
// name, so a constant cannot point somewhere the table does not.
//
// Texts are translation sources: register names, bit names and region titles in the
// context "RegisterTable", code words in "Tarvik::LocalizedString" with the
// enumeration as disambiguation, so that one catalogue entry serves every page.
namespace RegisterTable {

using TextFunction = QString (*)(int);

// One named bit of a status or alarm word.
struct BitName
{
    int mask;
    const char *name;
};

// Bits of the status word, in the order the side panel shows them.
inline constexpr BitName kStatusBits[] = {
    {0x0001, QT_TRANSLATE_NOOP("RegisterTable", "Pos Reached")},
    {0x0002, QT_TRANSLATE_NOOP("RegisterTable", "Speed Reached")},
    {0x0004, QT_TRANSLATE_NOOP("RegisterTable", "Speed Zero")},
    {0x0008, QT_TRANSLATE_NOOP("RegisterTable", "Force Reached")},
    {0x0010, QT_TRANSLATE_NOOP("RegisterTable", "Ready")},
};
// Bits of alarm word A.
inline constexpr BitName kAlarmABits[] = {
    {0x0001, QT_TRANSLATE_NOOP("RegisterTable", "Over Limit Min")},
    {0x0002, QT_TRANSLATE_NOOP("RegisterTable", "Over Limit Max")},
    {0x0004, QT_TRANSLATE_NOOP("RegisterTable", "Curve Plan")},
    {0x0008, QT_TRANSLATE_NOOP("RegisterTable", "Over Speed")},
    {0x0010, QT_TRANSLATE_NOOP("RegisterTable", "Over Current")},
    {0x0020, QT_TRANSLATE_NOOP("RegisterTable", "Over Voltage")},
    {0x0040, QT_TRANSLATE_NOOP("RegisterTable", "Under Voltage")},
    {0x0080, QT_TRANSLATE_NOOP("RegisterTable", "Over Temp")},
    {0x0100, QT_TRANSLATE_NOOP("RegisterTable", "Under Temp")},
    {0x0200, QT_TRANSLATE_NOOP("RegisterTable", "Hardware Error")},
    {0x0400, QT_TRANSLATE_NOOP("RegisterTable", "No Calibration")},
    {0x0800, QT_TRANSLATE_NOOP("RegisterTable", "SPI Communi.")},
};
// Bits of alarm word B: a falling object is a warning, not an alarm of word A.
inline constexpr BitName kAlarmBBits[] = {
    {0x1000, QT_TRANSLATE_NOOP("RegisterTable", "Object Falling")},
};

// The regions 0x01..0x0B: settings tab title and the label of the region selection
// of configuration files (none for the live region, which files never carry).
struct Region
{
    int number;
    const char *tabTitle;
    const char *selectionLabel;
};
inline constexpr Region kRegions[] = {
    {0x01, QT_TRANSLATE_NOOP("RegisterTable", "0x01 Base Control"),
     QT_TRANSLATE_NOOP("RegisterTable", "Base Control")},
    {0x02, QT_TRANSLATE_NOOP("RegisterTable", "0x02 Multi Pos"),
     QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos")},
    {0x03, QT_TRANSLATE_NOOP("RegisterTable", "0x03 Digital I/O"),
     QT_TRANSLATE_NOOP("RegisterTable", "Digital I/O")},
    {0x04, QT_TRANSLATE_NOOP("RegisterTable", "0x04 Monitor"), ""},
    {0x05, QT_TRANSLATE_NOOP("RegisterTable", "0x05 Motor Base"),
     QT_TRANSLATE_NOOP("RegisterTable", "Motor Base")},
    {0x06, QT_TRANSLATE_NOOP("RegisterTable", "0x06 Alarm Config"),
     QT_TRANSLATE_NOOP("RegisterTable", "Alarm")},
    {0x07, QT_TRANSLATE_NOOP("RegisterTable", "0x07 PID Gain"),
     QT_TRANSLATE_NOOP("RegisterTable", "PID")},
    {0x08, QT_TRANSLATE_NOOP("RegisterTable", "0x08 Curve Plan"),
     QT_TRANSLATE_NOOP("RegisterTable", "Curve Plan")},
    {0x09, QT_TRANSLATE_NOOP("RegisterTable", "0x09 Zero Func"),
     QT_TRANSLATE_NOOP("RegisterTable", "Zero Func")},
    {0x0A, QT_TRANSLATE_NOOP("RegisterTable", "0x0A Communi."),
     QT_TRANSLATE_NOOP("RegisterTable", "Communi.")},
    {0x0B, QT_TRANSLATE_NOOP("RegisterTable", "0x0B System"),
     QT_TRANSLATE_NOOP("RegisterTable", "System")},
};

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
    // The register's code words; the first codeCount of them are the values it may
    // take, the rest are words a device may report.
    const CodeName *codes = nullptr;
    int codeCount = 0;
    int codeNameCount = 0;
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
    // Codes offered: the first `offered` entries of names (all when 0).
    template<std::size_t N>
    constexpr Row codeList(const CodeName (&names)[N], TextFunction text,
                           int offered = 0) const
    {
        Row r = *this;
        r.codes = names;
        r.codeNameCount = int(N);
        r.codeCount = offered > 0 ? offered : int(N);
        r.codeText = text;
        r.minimum = names[0].code;
        r.maximum = names[0].code;
        for (int i = 1; i < r.codeCount; ++i) {
            r.minimum = names[i].code < r.minimum ? names[i].code : r.minimum;
            r.maximum = names[i].code > r.maximum ? names[i].code : r.maximum;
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

using L = Tarvik::LocalizedString;

// Every register with one fixed address, in address order. Names stay in English in
// files and on the command line; pages translate them.
inline constexpr Row kRows[] = {
    // Region 0x01: the motion command block and base control.
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Drive Enable"), 256)
        .codeList(kSwitchNames, &L::switchText).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motion Mode"), 257)
        .codeList(kMovementModeNames, &L::movementModeText).pageOnly(),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Motion Position"), 258).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motion Speed"), 260).range(1, 100).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motion Force"), 261).range(1, 100).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motion Up Slope"), 262)
        .range(1, 1000).in("‰").pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motion Down Slope"), 263)
        .range(1, 1000).in("‰").pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motion Start"), 264)
        .codeList(kCommandNames, &L::commandText).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Alarm Reset"), 272)
        .codeList(kCommandNames, &L::commandText).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Auto Calib Check"), 274)
        .codeList(kSwitchNames, &L::switchText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Auto Return Zero"), 275)
        .codeList(kZeroNames, &L::zeroText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Auto Enable"), 276)
        .codeList(kSwitchNames, &L::switchText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Direction"), 277)
        .codeList(kDirectionNames, &L::directionText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Movement Mode"), 278)
        .codeList(kAbsIncNames, &L::absIncText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Lock Rotor Mode"), 279)
        .codeList(kLockRotorNames, &L::lockRotorText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Pos Ctrl Mode"), 281)
        .codeList(kPosCtrlModeNames, &L::posCtrlModeText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Save Parameters"), 282)
        .codeList(kCommandNames, &L::commandText).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Update Mode"), 287)
        .codeList(kUpdateModeNames, &L::updateModeText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Run Mode"), 288)
        .codeList(kRunModeNames, &L::runModeText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Start Select"), 289).range(1, 16),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos End Select"), 290).range(1, 16),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Resume Mode"), 291)
        .codeList(kResumeModeNames, &L::resumeModeText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Run Cycle Num"), 292).range(-1, 32767),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Run Select"), 294).range(1, 16),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Run"), 295)
        .codeList(kCommandNames, &L::commandText).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Stop"), 296)
        .codeList(kCommandNames, &L::commandText).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Buildin Auto Run"), 297)
        .codeList(kSwitchNames, &L::switchText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Delay Time Unit"), 298),
    // Region 0x03: the two single registers (the input and output pairs are kIoRows).
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Digital IO Mode"), 768)
        .codeList(kDioModeNames, &L::dioModeText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "DIO Win Time"), 769).range(1, 1000).in("ms"),
    // Region 0x04: live values, read only.
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Params Changed"), 1024).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Status Bits"), 1025).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Alarm Code A"), 1026).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Alarm Code B"), 1027).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Env Temperature"), 1029)
        .in("°C", 0.01).pageOnly(),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Act Motor Pos"), 1044).pageOnly(),
    s16(QT_TRANSLATE_NOOP("RegisterTable", "Act Motor Spd"), 1046).in("r/s", 0.01).pageOnly(),
    s16(QT_TRANSLATE_NOOP("RegisterTable", "Act Motor Cur"), 1047).in("A", 0.01).pageOnly(),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Act User Pos"), 1048).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Run Status"), 1057)
        .codeList(kRunStatusNames, &L::runStatusText).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Current Cycle"), 1058).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Multi Pos Current Select"), 1059)
        .range(1, 16).pageOnly(),
    // Region 0x05: motor base.
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Motor Pos Min"), 1280)
        .range(-2147483647, 2147483647),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Motor Pos Max"), 1282)
        .range(-2147483647, 2147483647),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Pos Mapping Min"), 1284)
        .range(-2147483647, 2147483647),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Pos Mapping Max"), 1286)
        .range(-2147483647, 2147483647),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Pos Win"), 1288).range(-2147483647, 2147483647),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Pos Win Time"), 1290).in("ms"),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Motor Revolutions"), 1292).range(0, 2147483647),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Shaft Revolutions"), 1294).range(1, 2147483647),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "SPI Enco Resolution"), 1296)
        .range(0, 2147483647),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "ABS Enco Act Lines"), 1298).in("lines"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor SC Pulse"), 1300).in("pulse"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Enco Type"), 1302)
        .codeList(kEncoderTypeNames, &L::encoderTypeText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Spd Max"), 1313)
        .range(1, 10000).in("r/s", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Spd Mapping Min"), 1315),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Spd Mapping Max"), 1316),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Spd Win"), 1317).range(-65535, 65535),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Spd Win Time"), 1318).in("ms"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Zero Spd Win"), 1319).range(-65535, 65535),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Zero Spd Win Time"), 1320).in("ms"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Cur Max"), 1331)
        .range(1, 2000).in("A", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Cur Mapping Min"), 1332),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Cur Mapping Max"), 1333),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Cur Win"), 1334).range(-65535, 65535),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Cur Win Time"), 1335).in("ms"),
    // Region 0x06: alarm thresholds.
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Over Limit Min"), 1536)
        .range(-2147483647, 2147483647),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Over Limit Max"), 1538)
        .range(-2147483647, 2147483647),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Over Spd Thrd"), 1540),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Over Cur Thrd"), 1541),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Curve Plan Thrd"), 1542)
        .range(-2147483647, 2147483647),
    s16(QT_TRANSLATE_NOOP("RegisterTable", "Under Temp Thrd"), 1544)
        .range(-32767, 32767).in("°C", 0.01),
    s16(QT_TRANSLATE_NOOP("RegisterTable", "Over Temp Thrd"), 1545)
        .range(-32767, 32767).in("°C", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Under Voltage Thrd"), 1546).in("V"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Over Voltage Thrd"), 1547).in("V"),
    // Region 0x08: curve plan.
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Profile Type"), 2048)
        .codeList(kProfileTypeNames, &L::profileTypeText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Acc Max"), 2049)
        .range(1, 10000).in("r/s³", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Dec Max"), 2050)
        .range(1, 10000).in("r/s³", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Jerk 1 Max"), 2051)
        .range(1, 10000).in("r/s³", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Jerk 2 Max"), 2052)
        .range(1, 10000).in("r/s³", 0.01),
    // Region 0x09: homing.
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Dist"), 2304)
        .range(-2147483647, 2147483647),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Spd"), 2306)
        .range(1, 10000).in("r/s", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Cur"), 2307)
        .range(1, 2000).in("A", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Acc"), 2308)
        .range(1, 10000).in("r/s²", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Dec"), 2309)
        .range(1, 10000).in("r/s²", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Jerk 1 Max"), 2310)
        .range(1, 10000).in("r/s³", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Jerk 2 Max"), 2311)
        .range(1, 10000).in("r/s³", 0.01),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Timeout"), 2312).in("ms"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Baud Timeout"), 2313).in("ms"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Mode"), 2314)
        .codeList(kZeroModeNames, &L::zeroModeText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Motor Zero Profile Type"), 2315)
        .codeList(kProfileTypeNames, &L::profileTypeText),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Zero Fwd Offset"), 2316).range(-1000000, 1000000),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Zero Fwd Offset Timeout"), 2318).in("ms"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Zero Offset Reserved"), 2319)
        .range(0, 0).pageOnly(),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Zero Rev Offset"), 2320).range(-1000000, 1000000),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Zero Rev Offset Timeout"), 2322).in("ms"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Zero Command"), 2323)
        .codeList(kZeroCommandNames, &L::zeroCommandText).pageOnly(),
    s16(QT_TRANSLATE_NOOP("RegisterTable", "Homing Direction"), 2324)
        .codeList(kDirectionNames, &L::directionText).pageOnly(),
    // Region 0x0A: the device's own Modbus settings. "Rersponse Cycle" is the key that
    // configuration files carry; keep its spelling.
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Slave ID"), 2560).range(1, 255),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Baud Rate"), 2561)
        .codeList(kBaudNames, &L::baudRateText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Data Format"), 2562)
        .codeList(kDataFormatNames, &L::dataFormatText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Rersponse Cycle"), 2564).range(10, 10000).in("ms"),
    // Region 0x0B: system.
    text(QT_TRANSLATE_NOOP("RegisterTable", "Product Model"), 2816, 16),
    text(QT_TRANSLATE_NOOP("RegisterTable", "Product ID"), 2832, 6, RegisterEncoding::HexText)
        .pageOnly(),
    text(QT_TRANSLATE_NOOP("RegisterTable", "Product SN"), 2840, 8).pageOnly(),
    text(QT_TRANSLATE_NOOP("RegisterTable", "Driver Version"), 2848, 8).pageOnly(),
    text(QT_TRANSLATE_NOOP("RegisterTable", "Hardware Version"), 2856, 8),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Software Restart"), 2872)
        .codeList(kCommandNames, &L::commandText).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Software Calibrate"), 2873)
        .codeList(kCommandNames, &L::commandText).pageOnly(),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Restore"), 2874)
        .codeList(kCommandNames, &L::commandText).pageOnly(),
};

// Point 1 of the sixteen multi-position points; point n lies kPointStride * (n - 1)
// further on, with "%1" in its names replaced by n.
inline constexpr int kPointFirst = 512;
inline constexpr int kPointStride = 16;
inline constexpr int kPointCount = 16;
inline constexpr Row kPointRows[] = {
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Pos %1 Mode"), 513)
        .codeList(kMovementModeNames, &L::movementModeText),
    i32(QT_TRANSLATE_NOOP("RegisterTable", "Pos %1"), 514),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Pos %1 Speed"), 516).range(0, 100),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Pos %1 Force"), 517).range(0, 100),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Pos %1 Up Slope"), 518).range(0, 1000).in("‰"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Pos %1 Down Slope"), 519).range(0, 1000).in("‰"),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Pos %1 Wait"), 520).in("ms"),
};

// Digital input 1 and output 1; input or output n lies 2 * (n - 1) further on.
inline constexpr int kIoCount = 8;
inline constexpr int kIoStride = 2;
inline constexpr Row kInputRows[] = {
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Func DI %1"), 784)
        .codeList(kDiFuncNames, &L::diFuncText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Logic DI %1"), 785)
        .codeList(kDiLogicNames, &L::diLogicText, kDiLogicOffered),
};
inline constexpr Row kOutputRows[] = {
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Func DO %1"), 800)
        .codeList(kDoFuncNames, &L::doFuncText),
    u16(QT_TRANSLATE_NOOP("RegisterTable", "Logic DO %1"), 801)
        .codeList(kDoLogicNames, &L::doLogicText),
};

// The position loop; loop k of kLoopNames lies kLoopStride * k further on, with "%1"
// replaced by its name.
inline constexpr const char *kLoopNames[] = {"PL", "VL", "DCL", "QCL", "WVL"};
inline constexpr int kLoopStride = 16;
inline constexpr Row kLoopRows[] = {
    f32(QT_TRANSLATE_NOOP("RegisterTable", "%1 PID KP"), 1792)
        .range(-1000000, 1000000).shownWith(6),
    f32(QT_TRANSLATE_NOOP("RegisterTable", "%1 PID KI"), 1794)
        .range(-1000000, 1000000).shownWith(6),
    f32(QT_TRANSLATE_NOOP("RegisterTable", "%1 PID KD"), 1796)
        .range(-1000000, 1000000).shownWith(6),
    f32(QT_TRANSLATE_NOOP("RegisterTable", "%1 Output Min"), 1798)
        .range(-1000000, 1000000).shownWith(6),
    f32(QT_TRANSLATE_NOOP("RegisterTable", "%1 Output Max"), 1800)
        .range(-1000000, 1000000).shownWith(6),
    f32(QT_TRANSLATE_NOOP("RegisterTable", "%1 Error Limit"), 1802)
        .range(-1000000, 1000000).shownWith(6),
    f32(QT_TRANSLATE_NOOP("RegisterTable", "%1 Integral Limit"), 1804)
        .range(-1000000, 1000000).shownWith(6),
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

// Whether a code list is in ascending code order without repeats.
template<std::size_t N>
constexpr bool ascending(const CodeName (&names)[N])
{
    for (std::size_t i = 1; i < N; ++i)
        if (names[i].code <= names[i - 1].code)
            return false;
    return true;
}

static_assert(ascending(kRows), "register rows out of order or overlapping");
static_assert(ascending(kPointRows) && kPointRows[6].address < kPointFirst + kPointStride,
              "point rows must fit one point block");
static_assert(sizeof(kBaudNames) / sizeof(CodeName) == sizeof(kBaudRates) / sizeof(int),
              "one baud word per baud code");
static_assert(sizeof(kDataFormatNames) / sizeof(CodeName)
                  == sizeof(kDataFormats) / sizeof(LineFormat),
              "one data-format word per format code");
static_assert(ascending(kZeroCommandNames) && ascending(kDiFuncNames)
                  && ascending(kRunStatusNames) && ascending(kDirectionNames),
              "code lists are in code order");

} // namespace RegisterTable
