/*
 * Holds constant data only: a row type, a few limits, the table of registers and the names of the
 * control loops. A row with a repeat above 1 stands for several registers, found by adding the
 * stride once per block to the address and putting the block's number or loop name into the name.
 * The loop names supply that text for region 0x07, while the other repeated rows use numbers.
 * Ranges and codes are the values a user gives, before they are turned into register words, which
 * is why a U16 row may have a negative minimum.
 */
#pragma once

// The device's registers as its documentation lists them, typed in by hand and
// independent of the register table they check: one entry per register, or per
// register of a repeated block (points, inputs and outputs, control loops), with its
// width, encoding, the values a user may give it (a range, or the list of codes) and
// the unit of one raw count as the pages label it.

namespace Documented {

// U16 and S16 rows take one register, I32 and F32 rows two, and the text and HEX rows state their
// own length. The enum is unscoped so that the rows can use the bare names.
enum Enc { U16, S16, I32, F32, STR, HEX };

// Rows are filled by position, so the order of the fields is part of the table's format. A new
// field belongs at the end with a default, or every row has to change.
struct Entry
{
    // Points are numbered from 1: "Pos %1 Mode" with 3 gives "Pos 3 Mode".
    const char *name;  // "%1" stands for the block's number or loop name
    // The high byte is the region, so 513 (0x0201) lies in region 0x02. Block n, counted from 1,
    // starts at address + (n - 1) * stride: "Pos %1" for point 3 is at 514 + 2 * 16 = 546.
    int address;       // of the first block
    // Registers taken by one value, not by the whole block. "Motor Pos Min" covers 1280 and 1281,
    // so the next value can start at 1282 at the earliest.
    int count;
    // The encoding alone does not tell the sign: "Motor Direction" is U16 here, yet -1 is one of
    // its codes and travels as 0xFFFF.
    Enc encoding;
    // Given in raw counts, not in the scaled unit. A double holds every 32-bit integer exactly, so
    // one type serves the integer and the float rows. Text and HEX rows have 0 in both limits,
    // where they mean nothing.
    double minimum;
    // Inclusive, and in raw counts as well: 10000 for "Motor Spd Max" is 100.00 r/s. In rows with
    // codes the two limits are the smallest and the largest code.
    double maximum;
    // A leading number is the size of one count: with "0.01 °C" a raw 750 means 7.50 °C. Some
    // units hold characters outside ASCII, such as ‰ and ³, so the text must not be read as
    // Latin-1.
    const char *unit;  // "" for plain counts
    // Decimal numbers separated by commas without spaces, some of them negative. The list is
    // stricter than the limits: "Motor Auto Return Zero" runs from 0 to 160 but allows only 0, 1
    // and 160.
    const char *codes; // "" for a range
    // False for the live values of region 0x04 and for one-shot commands such as "Save Parameters"
    // or "Restore", but also for some plain values such as "Product SN", so it cannot be derived
    // from the other fields.
    bool inFiles;      // carried by configuration files
    // The defaults of this field and the next let rows for single registers leave both out.
    int repeat = 1;    // blocks
    // May be larger than the registers listed for a block: the points use eight of their sixteen.
    // Inputs have a stride of 2, so "Func DI %1" takes the even addresses from 784 and "Logic DI
    // %1" the odd ones from 785, ending at 799 just before the outputs.
    int stride = 0;    // registers from one block to the next
};

// Written as a double, which represents the value exactly. The motion target, the point positions
// and the actual positions use this full range.
constexpr double I32Min = -2147483648.0;
constexpr double I32Max = 2147483647.0;
// Used by the position limits, mappings and windows of the configuration regions, so the two lower
// bounds are not interchangeable.
constexpr double PosMin = -2147483647.0; // the pages' lower bound, one above the type's
constexpr double F32Max = 3.402823466e38;

// Rows are in ascending order of their first address, but the expanded registers are not: "Pos 16
// Mode" at 753 belongs to a row before "Pos 1" at 514. Addresses that no row covers, such as 273
// or 1028, are gaps. The rows from 257 to 264 follow the eight words of a motion command one after
// the other. Being inline, the table is one object shared by every source file that includes the
// header.
inline constexpr Entry kEntries[] = {
    // Region 0x01: motion command block, commands and base control.
    {"Drive Enable", 256, 1, U16, 0, 1, "", "0,1", false},
    {"Motion Mode", 257, 1, U16, 0, 4, "", "0,1,2,3,4", false},
    {"Motion Position", 258, 2, I32, I32Min, I32Max, "", "", false},
    {"Motion Speed", 260, 1, U16, 1, 100, "", "", false},
    {"Motion Force", 261, 1, U16, 1, 100, "", "", false},
    {"Motion Up Slope", 262, 1, U16, 1, 1000, "‰", "", false},
    {"Motion Down Slope", 263, 1, U16, 1, 1000, "‰", "", false},
    {"Motion Start", 264, 1, U16, 1, 1, "", "1", false},
    {"Alarm Reset", 272, 1, U16, 1, 1, "", "1", false},
    {"Motor Auto Calib Check", 274, 1, U16, 0, 1, "", "0,1", true},
    {"Motor Auto Return Zero", 275, 1, U16, 0, 160, "", "0,1,160", true},
    {"Motor Auto Enable", 276, 1, U16, 0, 1, "", "0,1", true},
    {"Motor Direction", 277, 1, U16, -1, 1, "", "-1,1", true},
    {"Motor Movement Mode", 278, 1, U16, 0, 1, "", "0,1", true},
    {"Motor Lock Rotor Mode", 279, 1, U16, 0, 2, "", "0,1,2", true},
    {"Motor Pos Ctrl Mode", 281, 1, U16, 0, 3, "", "0,1,2,3", true},
    {"Save Parameters", 282, 1, U16, 1, 1, "", "1", false},
    {"Multi Pos Update Mode", 287, 1, U16, 0, 2, "", "0,1,2", true},
    {"Multi Pos Run Mode", 288, 1, U16, 0, 2, "", "0,1,2", true},
    {"Multi Pos Start Select", 289, 1, U16, 1, 16, "", "", true},
    {"Multi Pos End Select", 290, 1, U16, 1, 16, "", "", true},
    {"Multi Pos Resume Mode", 291, 1, U16, 0, 1, "", "0,1", true},
    {"Multi Pos Run Cycle Num", 292, 1, U16, -1, 32767, "", "", true},
    {"Multi Pos Run Select", 294, 1, U16, 1, 16, "", "", true},
    {"Multi Pos Run", 295, 1, U16, 1, 1, "", "1", false},
    {"Multi Pos Stop", 296, 1, U16, 1, 1, "", "1", false},
    {"Buildin Auto Run", 297, 1, U16, 0, 1, "", "0,1", true},
    {"Delay Time Unit", 298, 1, U16, 0, 65535, "", "", true},
    // Region 0x02: sixteen points of sixteen registers. Unused points hold 0, so the
    // point values start at 0 where the motion command starts at 1.
    {"Pos %1 Mode", 513, 1, U16, 0, 4, "", "0,1,2,3,4", true, 16, 16},
    {"Pos %1", 514, 2, I32, I32Min, I32Max, "", "", true, 16, 16},
    {"Pos %1 Speed", 516, 1, U16, 0, 100, "", "", true, 16, 16},
    {"Pos %1 Force", 517, 1, U16, 0, 100, "", "", true, 16, 16},
    {"Pos %1 Up Slope", 518, 1, U16, 0, 1000, "‰", "", true, 16, 16},
    {"Pos %1 Down Slope", 519, 1, U16, 0, 1000, "‰", "", true, 16, 16},
    {"Pos %1 Wait", 520, 1, U16, 0, 65535, "ms", "", true, 16, 16},
    // Region 0x03.
    {"Digital IO Mode", 768, 1, U16, 0, 2, "", "0,1,2", true},
    {"DIO Win Time", 769, 1, U16, 1, 1000, "ms", "", true},
    {"Func DI %1", 784, 1, U16, 0, 35, "", "0,1,2,6,7,8,9,12,28,33,34,35", true, 8, 2},
    {"Logic DI %1", 785, 1, U16, 0, 1, "", "0,1", true, 8, 2},
    {"Func DO %1", 800, 1, U16, 0, 4, "", "0,1,2,3,4", true, 8, 2},
    {"Logic DO %1", 801, 1, U16, 0, 1, "", "0,1", true, 8, 2},
    // Region 0x04: live values.
    {"Params Changed", 1024, 1, U16, 0, 65535, "", "", false},
    {"Status Bits", 1025, 1, U16, 0, 65535, "", "", false},
    {"Alarm Code A", 1026, 1, U16, 0, 65535, "", "", false},
    {"Alarm Code B", 1027, 1, U16, 0, 65535, "", "", false},
    {"Env Temperature", 1029, 1, U16, 0, 65535, "0.01 °C", "", false},
    {"Act Motor Pos", 1044, 2, I32, I32Min, I32Max, "", "", false},
    {"Act Motor Spd", 1046, 1, S16, -32768, 32767, "0.01 r/s", "", false},
    {"Act Motor Cur", 1047, 1, S16, -32768, 32767, "0.01 A", "", false},
    {"Act User Pos", 1048, 2, I32, I32Min, I32Max, "", "", false},
    {"Multi Pos Run Status", 1057, 1, U16, 0, 17, "", "0,1,17", false},
    {"Multi Pos Current Cycle", 1058, 1, U16, 0, 65535, "", "", false},
    {"Multi Pos Current Select", 1059, 1, U16, 1, 16, "", "", false},
    // Region 0x05.
    {"Motor Pos Min", 1280, 2, I32, PosMin, I32Max, "", "", true},
    {"Motor Pos Max", 1282, 2, I32, PosMin, I32Max, "", "", true},
    {"Pos Mapping Min", 1284, 2, I32, PosMin, I32Max, "", "", true},
    {"Pos Mapping Max", 1286, 2, I32, PosMin, I32Max, "", "", true},
    {"Pos Win", 1288, 2, I32, PosMin, I32Max, "", "", true},
    {"Pos Win Time", 1290, 1, U16, 0, 65535, "ms", "", true},
    {"Motor Revolutions", 1292, 2, I32, 0, I32Max, "", "", true},
    {"Shaft Revolutions", 1294, 2, I32, 1, I32Max, "", "", true},
    {"SPI Enco Resolution", 1296, 2, I32, 0, I32Max, "", "", true},
    {"ABS Enco Act Lines", 1298, 1, U16, 0, 65535, "lines", "", true},
    {"Motor SC Pulse", 1300, 1, U16, 0, 65535, "pulse", "", true},
    {"Enco Type", 1302, 1, U16, 0, 2, "", "0,1,2", true},
    {"Motor Spd Max", 1313, 1, U16, 1, 10000, "0.01 r/s", "", true},
    {"Spd Mapping Min", 1315, 1, U16, 0, 65535, "", "", true},
    {"Spd Mapping Max", 1316, 1, U16, 0, 65535, "", "", true},
    {"Spd Win", 1317, 1, U16, -65535, 65535, "", "", true},
    {"Spd Win Time", 1318, 1, U16, 0, 65535, "ms", "", true},
    {"Zero Spd Win", 1319, 1, U16, -65535, 65535, "", "", true},
    {"Zero Spd Win Time", 1320, 1, U16, 0, 65535, "ms", "", true},
    {"Motor Cur Max", 1331, 1, U16, 1, 2000, "0.01 A", "", true},
    {"Cur Mapping Min", 1332, 1, U16, 0, 65535, "", "", true},
    {"Cur Mapping Max", 1333, 1, U16, 0, 65535, "", "", true},
    {"Cur Win", 1334, 1, U16, -65535, 65535, "", "", true},
    {"Cur Win Time", 1335, 1, U16, 0, 65535, "ms", "", true},
    // Region 0x06.
    {"Over Limit Min", 1536, 2, I32, PosMin, I32Max, "", "", true},
    {"Over Limit Max", 1538, 2, I32, PosMin, I32Max, "", "", true},
    {"Over Spd Thrd", 1540, 1, U16, 0, 65535, "", "", true},
    {"Over Cur Thrd", 1541, 1, U16, 0, 65535, "", "", true},
    {"Curve Plan Thrd", 1542, 2, I32, PosMin, I32Max, "", "", true},
    {"Under Temp Thrd", 1544, 1, S16, -32767, 32767, "0.01 °C", "", true},
    {"Over Temp Thrd", 1545, 1, S16, -32767, 32767, "0.01 °C", "", true},
    {"Under Voltage Thrd", 1546, 1, U16, 0, 65535, "V", "", true},
    {"Over Voltage Thrd", 1547, 1, U16, 0, 65535, "V", "", true},
    // Region 0x07: five loops PL, VL, DCL, QCL, WVL of sixteen registers.
    {"%1 PID KP", 1792, 2, F32, -1000000, 1000000, "", "", true, 5, 16},
    {"%1 PID KI", 1794, 2, F32, -1000000, 1000000, "", "", true, 5, 16},
    {"%1 PID KD", 1796, 2, F32, -1000000, 1000000, "", "", true, 5, 16},
    {"%1 Output Min", 1798, 2, F32, -1000000, 1000000, "", "", true, 5, 16},
    {"%1 Output Max", 1800, 2, F32, -1000000, 1000000, "", "", true, 5, 16},
    {"%1 Error Limit", 1802, 2, F32, -1000000, 1000000, "", "", true, 5, 16},
    {"%1 Integral Limit", 1804, 2, F32, -1000000, 1000000, "", "", true, 5, 16},
    // Region 0x08.
    {"Motor Profile Type", 2048, 1, U16, 0, 2, "", "0,1,2", true},
    {"Motor Acc Max", 2049, 1, U16, 1, 10000, "0.01 r/s³", "", true},
    {"Motor Dec Max", 2050, 1, U16, 1, 10000, "0.01 r/s³", "", true},
    {"Motor Jerk 1 Max", 2051, 1, U16, 1, 10000, "0.01 r/s³", "", true},
    {"Motor Jerk 2 Max", 2052, 1, U16, 1, 10000, "0.01 r/s³", "", true},
    // Region 0x09.
    {"Motor Zero Dist", 2304, 2, I32, PosMin, I32Max, "", "", true},
    {"Motor Zero Spd", 2306, 1, U16, 1, 10000, "0.01 r/s", "", true},
    {"Motor Zero Cur", 2307, 1, U16, 1, 2000, "0.01 A", "", true},
    {"Motor Zero Acc", 2308, 1, U16, 1, 10000, "0.01 r/s²", "", true},
    {"Motor Zero Dec", 2309, 1, U16, 1, 10000, "0.01 r/s²", "", true},
    {"Motor Zero Jerk 1 Max", 2310, 1, U16, 1, 10000, "0.01 r/s³", "", true},
    {"Motor Zero Jerk 2 Max", 2311, 1, U16, 1, 10000, "0.01 r/s³", "", true},
    {"Motor Zero Timeout", 2312, 1, U16, 0, 65535, "ms", "", true},
    {"Motor Zero Baud Timeout", 2313, 1, U16, 0, 65535, "ms", "", true},
    {"Motor Zero Mode", 2314, 1, U16, 0, 1, "", "0,1", true},
    {"Motor Zero Profile Type", 2315, 1, U16, 0, 2, "", "0,1,2", true},
    {"Zero Fwd Offset", 2316, 2, I32, -1000000, 1000000, "", "", true},
    {"Zero Fwd Offset Timeout", 2318, 1, U16, 0, 65535, "ms", "", true},
    {"Zero Offset Reserved", 2319, 1, U16, 0, 0, "", "", false},
    {"Zero Rev Offset", 2320, 2, I32, -1000000, 1000000, "", "", true},
    {"Zero Rev Offset Timeout", 2322, 1, U16, 0, 65535, "ms", "", true},
    {"Zero Command", 2323, 1, U16, 1, 160, "", "1,2,160", false},
    {"Homing Direction", 2324, 1, S16, -1, 1, "", "-1,1", false},
    // Region 0x0A. The response cycle is the device's answer period in milliseconds.
    {"Slave ID", 2560, 1, U16, 1, 255, "", "", true},
    {"Baud Rate", 2561, 1, U16, 0, 6, "", "0,1,2,3,4,5,6", true},
    {"Data Format", 2562, 1, U16, 0, 3, "", "0,1,2,3", true},
    {"Rersponse Cycle", 2564, 1, U16, 10, 10000, "ms", "", true},
    // Region 0x0B.
    {"Product Model", 2816, 16, STR, 0, 0, "", "", true},
    {"Product ID", 2832, 6, HEX, 0, 0, "", "", false},
    {"Product SN", 2840, 8, STR, 0, 0, "", "", false},
    {"Driver Version", 2848, 8, STR, 0, 0, "", "", false},
    {"Hardware Version", 2856, 8, STR, 0, 0, "", "", true},
    {"Software Restart", 2872, 1, U16, 1, 1, "", "1", false},
    {"Software Calibrate", 2873, 1, U16, 1, 1, "", "1", false},
    {"Restore", 2874, 1, U16, 1, 1, "", "1", false},
};

// The order is the order of the blocks in the device, so a name's index gives its address: "DCL"
// has index 2 and its KP is at 1792 + 2 * 16 = 1824, and "WVL" at index 4 has it at 1856. The
// number of names has to match the repeat of 5 in the rows of region 0x07.
inline constexpr const char *kLoopNames[] = {"PL", "VL", "DCL", "QCL", "WVL"};

} // namespace Documented
