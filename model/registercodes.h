#pragma once

#include <QtGlobal>

// The code lists of the device's enumerated registers with their words, in code order,
// as translation sources in the context "Tarvik::LocalizedString" with the enumeration
// as disambiguation. The register table points its rows at these lists, and
// Tarvik::LocalizedString turns a code into its word from them, so a code and its word
// are written once.
namespace RegisterTable {

// A translation source with its disambiguation, as QT_TRANSLATE_NOOP3 gives it.
struct Source
{
    const char *text;
    const char *disambiguation;
};

// One code of an enumerated register and its word.
struct CodeName
{
    int code;
    Source name;
};

// Code lists with their words, in code order. A code not listed has no word of its
// own; the four lists with a fallback give "Undefined" for it.
inline constexpr CodeName kSwitchNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Disabled", "Switch")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Enabled", "Switch")},
};
inline constexpr CodeName kZeroNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Manual", "Zero_Manual")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Auto", "Zero_Auto")},
    {160, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Recip", "Zero_Recip")},
};
inline constexpr Source kZeroUndefined =
    QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefined", "Zero_Undefined");
inline constexpr CodeName kDirectionNames[] = {
    {-1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Direction 1", "Direction")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Direction 2", "Direction")},
};
inline constexpr CodeName kAbsIncNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Absolute", "AbsInc")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Increment", "AbsInc")},
};
inline constexpr CodeName kLockRotorNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Continue", "LockRotor")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Release", "LockRotor")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Hold", "LockRotor")},
};
inline constexpr CodeName kPosCtrlModeNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Pulse", "PosCtrlMode_Pulse")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Stroke", "PosCtrlMode_Stroke")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Gear", "PosCtrlMode_Gear")},
    {3, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Ratio", "PosCtrlMode_Ratio")},
};
inline constexpr Source kPosCtrlModeUndefined =
    QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefined", "PosCtrlMode_Undefined");
inline constexpr CodeName kUpdateModeNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Immediate", "UpdateMode_Immediate")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Ignored", "UpdateMode_Ignored")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Delayed", "UpdateMode_Delayed")},
};
// Run modes of a multi-position program; the tab and the simulator branch on them.
inline constexpr int kRunSequence = 0;
inline constexpr int kRunCycle = 1;
inline constexpr int kRunSelection = 2;
inline constexpr CodeName kRunModeNames[] = {
    {kRunSequence,
     QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Sequence", "RunMode_Sequence")},
    {kRunCycle, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Cycle", "RunMode_Cycle")},
    {kRunSelection,
     QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Selection", "RunMode_Selection")},
};
inline constexpr CodeName kResumeModeNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Continue", "ResumeMode_Continue")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Restart", "ResumeMode_Restart")},
};
// What the device reports of a multi-position program: 17 is a run stopped part-way,
// which the resume mode may continue.
inline constexpr int kRunStatusIdle = 0;
inline constexpr int kRunStatusRunning = 1;
inline constexpr int kRunStatusStopped = 17;
inline constexpr CodeName kRunStatusNames[] = {
    {kRunStatusIdle, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Idle", "RunStatus")},
    {kRunStatusRunning,
     QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Running", "RunStatus")},
    {kRunStatusStopped,
     QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Stopped", "RunStatus")},
};
// Movement modes of a motion command or point; a relative move adds to the position.
inline constexpr int kMoveAbsolute = 0;
inline constexpr int kMoveRelative = 1;
inline constexpr CodeName kMovementModeNames[] = {
    {kMoveAbsolute,
     QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Absolute", "MovementMode_Absolute")},
    {kMoveRelative,
     QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Relative", "MovementMode_Relative")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Speed", "MovementMode_Speed")},
    {3, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Torque", "MovementMode_Torque")},
    {4, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Force Control",
                           "MovementMode_ForceControl")},
};
inline constexpr CodeName kDioModeNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Only RTU", "DIOMode")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Only DIO", "DIOMode")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "RTU And DIO", "DIOMode")},
};
inline constexpr CodeName kDiFuncNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefine", "DIFunc")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Enable", "DIFunc")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "AlarmReset", "DIFunc")},
    {6, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MultiPosSelec1", "DIFunc")},
    {7, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MultiPosSelec2", "DIFunc")},
    {8, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MultiPosSelec3", "DIFunc")},
    {9, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MultiPosSelec4", "DIFunc")},
    {12, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Pause", "DIFunc")},
    {28, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MultiPosEnable", "DIFunc")},
    {33, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "OriginSet", "DIFunc")},
    {34, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "OriginEnable", "DIFunc")},
    {35, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "OriginCondition", "DIFunc")},
};
// An input's logic register offers the first two; the edges have words all the same,
// for a device that reports one.
inline constexpr CodeName kDiLogicNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Low", "DILogic")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "High", "DILogic")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "RisingEdge", "DILogic")},
    {3, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "DescendingEdge", "DILogic")},
    {4, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "AllEdge", "DILogic")},
};
inline constexpr int kDiLogicOffered = 2;
inline constexpr CodeName kDoFuncNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefine", "DOFunc")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "PosReached", "DOFunc")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "ForceReached", "DOFunc")},
    {3, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "MotorReady", "DOFunc")},
    {4, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "AlarmFalling", "DOFunc")},
};
inline constexpr CodeName kDoLogicNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Low", "DOLogic")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "High", "DOLogic")},
};
inline constexpr CodeName kEncoderTypeNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "ABZ", "EncoderType_ABZ")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "SPI", "EncoderType_SPI")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "ABZ&SPI", "EncoderType_ABZ_SPI")},
};
inline constexpr Source kEncoderTypeUndefined =
    QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefined", "EncoderType_Undefined");
inline constexpr CodeName kProfileTypeNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "None", "ProfileType_None")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Linear", "ProfileType_Linear")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "S-Curve", "ProfileType_SCurve")},
};
inline constexpr Source kProfileTypeUndefined =
    QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Undefined", "ProfileType_Undefined");
inline constexpr CodeName kZeroModeNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Torque", "ZeroMode")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Condition", "ZeroMode")},
};
// Values of the zero command register.
inline constexpr int kZeroForwardRun = 1;
inline constexpr int kZeroSetOrigin = 2;
inline constexpr int kZeroReciprocatingRun = 160;
inline constexpr CodeName kZeroCommandNames[] = {
    {kZeroForwardRun,
     QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Forward Zero Run", "ZeroCommand")},
    {kZeroSetOrigin,
     QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Set Origin", "ZeroCommand")},
    {kZeroReciprocatingRun,
     QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Reciprocating Zero Run", "ZeroCommand")},
};
// A command register acts on 1 and reads back 0 once the device took the command.
inline constexpr CodeName kCommandNames[] = {
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "Execute", "Command")},
};
// The device's own serial settings: baud code n runs the line at kBaudRates[n], data
// format code n at 8 data bits with kDataFormats[n].
inline constexpr int kBaudRates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};
// The words of the baud codes are the rates themselves and need no translation.
inline constexpr CodeName kBaudNames[] = {
    {0, {"2400", "BaudRate"}},  {1, {"4800", "BaudRate"}},   {2, {"9600", "BaudRate"}},
    {3, {"19200", "BaudRate"}}, {4, {"38400", "BaudRate"}},  {5, {"57600", "BaudRate"}},
    {6, {"115200", "BaudRate"}},
};
struct LineFormat
{
    char parity;
    int stopBits;
};
inline constexpr LineFormat kDataFormats[] = {{'N', 2}, {'N', 1}, {'O', 1}, {'E', 1}};
inline constexpr CodeName kDataFormatNames[] = {
    {0, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "8 data bits, no parity, 2 stop bits",
                           "DataFormat")},
    {1, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "8 data bits, no parity, 1 stop bit",
                           "DataFormat")},
    {2, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "8 data bits, odd parity, 1 stop bit",
                           "DataFormat")},
    {3, QT_TRANSLATE_NOOP3("Tarvik::LocalizedString", "8 data bits, even parity, 1 stop bit",
                           "DataFormat")},
};

} // namespace RegisterTable
