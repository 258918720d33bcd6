#pragma once

#include "comm/modbuslimits.h"
#include "regioninfo.h"
#include "registerconfig.h"
#include "registertable.h"

#include <QList>
#include <QPair>

#include <optional>

// The device's register vocabulary: regions, the configuration register list, and the
// addresses that pages read, write or poll outside that list. Every address of the
// program is named here once.
class RegisterMap
{
public:
    // Image and regions.
    static constexpr int RegionSize = 256;
    static constexpr int FirstRegion = 0x01;
    static constexpr int LastRegion = 0x0B;
    // Addresses 0..3071: regions 0x00..0x0B.
    static constexpr int RegisterCount = (LastRegion + 1) * RegionSize;
    static constexpr int RegionBaseControl = 0x01;
    static constexpr int RegionMultiPos = 0x02;
    static constexpr int RegionDigitalIo = 0x03;
    static constexpr int RegionMonitor = 0x04;
    static constexpr int RegionMotorBase = 0x05;
    static constexpr int RegionAlarm = 0x06;
    static constexpr int RegionPid = 0x07;
    static constexpr int RegionCurvePlan = 0x08;
    static constexpr int RegionZeroFunc = 0x09;
    static constexpr int RegionCommuni = 0x0A;
    static constexpr int RegionSystem = 0x0B;

    static constexpr int BaseControlFirst = 0x0100;
    static constexpr int MultiPosFirst = 0x0200;
    static constexpr int DigitalIoFirst = 0x0300;
    static constexpr int MonitorFirst = 0x0400;
    static constexpr int MotorBaseFirst = 0x0500;
    static constexpr int AlarmFirst = 0x0600;
    static constexpr int PidFirst = 0x0700;
    static constexpr int CurvePlanFirst = 0x0800;
    static constexpr int ZeroFuncFirst = 0x0900;
    static constexpr int CommuniFirst = 0x0A00;
    static constexpr int SystemFirst = 0x0B00;

    // The live region holds what the device measures and reports: it is read, never
    // written.
    static constexpr bool isReadOnly(int address)
    {
        return address / RegionSize == RegionMonitor;
    }

    // A register that triggers an action (motion start, save, restart, a zero command...):
    // those the register table gives command words. Such a write is never sent twice.
    static bool isCommand(int address);
    // Some register of addr .. addr + count - 1 is a command.
    static bool coversCommand(int address, int count);

    // Protocol limits of one request.
    static constexpr int MaxReadCount = ModbusLimits::MaxReadCount;
    static constexpr int MaxWriteCount = ModbusLimits::MaxWriteCount;
    static constexpr int MaxWriteReadWriteCount = ModbusLimits::MaxWriteAndReadWriteCount;

    // The live block polled while connected.
    static constexpr int LiveBlockFirst = MonitorFirst;
    static constexpr int LiveBlockCount = 36;
    // Reading through a gap of this many undefined registers is cheaper than starting
    // another request: at 9600 baud a request costs 13 bytes of framing plus the
    // device's turnaround (about 25 ms, some 24 byte times), two bytes a register.
    static constexpr int MaxReadThroughGap = 16;

    // Commands and live values that the configuration list does not carry.
    static constexpr int DriveEnable = RegisterTable::address("Drive Enable");
    static constexpr int MotionMode = RegisterTable::address("Motion Mode");
    static constexpr int MotionPosition = RegisterTable::address("Motion Position");
    static constexpr int MotionSpeed = RegisterTable::address("Motion Speed");
    static constexpr int MotionForce = RegisterTable::address("Motion Force");
    static constexpr int MotionUpSlope = RegisterTable::address("Motion Up Slope");
    static constexpr int MotionDownSlope = RegisterTable::address("Motion Down Slope");
    static constexpr int MotionStart = RegisterTable::address("Motion Start");
    // The command block from mode to start flag, written as one list.
    static constexpr int MotionBlockCount = MotionStart - MotionMode + 1;
    static constexpr int AlarmReset = RegisterTable::address("Alarm Reset");
    static constexpr int SaveParameters = RegisterTable::address("Save Parameters");
    static constexpr int MultiPosRun = RegisterTable::address("Multi Pos Run");
    static constexpr int MultiPosStop = RegisterTable::address("Multi Pos Stop");
    static constexpr int ParamsChanged = RegisterTable::address("Params Changed");
    static constexpr int StatusBits = RegisterTable::address("Status Bits");
    static constexpr int AlarmWordA = RegisterTable::address("Alarm Code A");
    static constexpr int AlarmWordB = RegisterTable::address("Alarm Code B");
    static constexpr int EnvTemperature = RegisterTable::address("Env Temperature");
    static constexpr int ActMotorPosition = RegisterTable::address("Act Motor Pos");
    static constexpr int ActMotorSpeed = RegisterTable::address("Act Motor Spd");
    static constexpr int ActMotorCurrent = RegisterTable::address("Act Motor Cur");
    static constexpr int ActUserPosition = RegisterTable::address("Act User Pos");
    static constexpr int MultiPosRunStatus = RegisterTable::address("Multi Pos Run Status");
    static constexpr int MultiPosCurrentCycle = RegisterTable::address("Multi Pos Current Cycle");
    static constexpr int MultiPosCurrentPoint = RegisterTable::address("Multi Pos Current Select");
    static constexpr int ZeroOffsetReserved = RegisterTable::address("Zero Offset Reserved");
    static constexpr int ZeroCommand = RegisterTable::address("Zero Command");
    static constexpr int HomingDirection = RegisterTable::address("Homing Direction");
    static constexpr int ProductModel = RegisterTable::address("Product Model");
    static constexpr int ProductModelCount = RegisterTable::count("Product Model");
    static constexpr int ProductId = RegisterTable::address("Product ID");
    static constexpr int ProductIdCount = RegisterTable::count("Product ID");
    static constexpr int ProductSerial = RegisterTable::address("Product SN");
    static constexpr int ProductSerialCount = RegisterTable::count("Product SN");
    static constexpr int DriverVersion = RegisterTable::address("Driver Version");
    static constexpr int DriverVersionCount = RegisterTable::count("Driver Version");
    static constexpr int HardwareVersion = RegisterTable::address("Hardware Version");
    static constexpr int HardwareVersionCount = RegisterTable::count("Hardware Version");
    static constexpr int SoftwareRestart = RegisterTable::address("Software Restart");
    static constexpr int SoftwareCalibrate = RegisterTable::address("Software Calibrate");
    static constexpr int RestoreDefaults = RegisterTable::address("Restore");

    // Configuration-list registers that behaviour depends on.
    static constexpr int MultiPosUpdateMode = RegisterTable::address("Multi Pos Update Mode");
    static constexpr int MultiPosRunMode = RegisterTable::address("Multi Pos Run Mode");
    static constexpr int MultiPosStartSelect = RegisterTable::address("Multi Pos Start Select");
    static constexpr int MultiPosEndSelect = RegisterTable::address("Multi Pos End Select");
    static constexpr int MultiPosResumeMode = RegisterTable::address("Multi Pos Resume Mode");
    static constexpr int MultiPosRunCycleNum = RegisterTable::address("Multi Pos Run Cycle Num");
    static constexpr int MultiPosRunSelect = RegisterTable::address("Multi Pos Run Select");
    // Point n (1..16) at PointBlockFirst + PointBlockSize * (n - 1).
    static constexpr int PointBlockFirst = RegisterTable::kPointFirst;
    static constexpr int PointBlockSize = RegisterTable::kPointStride;
    static constexpr int PointCount = RegisterTable::kPointCount;
    static constexpr int PointModeOffset = RegisterTable::pointOffset("Pos %1 Mode");
    static constexpr int PointPositionOffset = RegisterTable::pointOffset("Pos %1"); // I32
    static constexpr int PointSpeedOffset = RegisterTable::pointOffset("Pos %1 Speed");
    static constexpr int PointForceOffset = RegisterTable::pointOffset("Pos %1 Force");
    static constexpr int PointUpSlopeOffset = RegisterTable::pointOffset("Pos %1 Up Slope");
    static constexpr int PointDownSlopeOffset =
        RegisterTable::pointOffset("Pos %1 Down Slope");
    static constexpr int PointWaitOffset = RegisterTable::pointOffset("Pos %1 Wait");
    static constexpr int MotorPosMin = RegisterTable::address("Motor Pos Min");
    static constexpr int MotorPosMax = RegisterTable::address("Motor Pos Max");
    static constexpr int PosMappingMin = RegisterTable::address("Pos Mapping Min");
    static constexpr int PosMappingMax = RegisterTable::address("Pos Mapping Max");
    static constexpr int PosWindow = RegisterTable::address("Pos Win");
    static constexpr int SpiEncoderResolution = RegisterTable::address("SPI Enco Resolution");
    static constexpr int MotorSpeedMax = RegisterTable::address("Motor Spd Max");
    static constexpr int SpdMappingMin = RegisterTable::address("Spd Mapping Min");
    static constexpr int SpdMappingMax = RegisterTable::address("Spd Mapping Max");
    static constexpr int SpdWindow = RegisterTable::address("Spd Win");
    static constexpr int ZeroSpdWindow = RegisterTable::address("Zero Spd Win");
    static constexpr int MotorCurrentMax = RegisterTable::address("Motor Cur Max");
    static constexpr int CurMappingMin = RegisterTable::address("Cur Mapping Min");
    static constexpr int CurMappingMax = RegisterTable::address("Cur Mapping Max");
    static constexpr int CurWindow = RegisterTable::address("Cur Win");
    static constexpr int OverLimitMin = RegisterTable::address("Over Limit Min");
    static constexpr int OverLimitMax = RegisterTable::address("Over Limit Max");
    static constexpr int OverSpeedThreshold = RegisterTable::address("Over Spd Thrd");
    static constexpr int OverCurrentThreshold = RegisterTable::address("Over Cur Thrd");
    static constexpr int MotorZeroSpeed = RegisterTable::address("Motor Zero Spd");
    static constexpr int SlaveId = RegisterTable::address("Slave ID");
    static constexpr int BaudRate = RegisterTable::address("Baud Rate");
    static constexpr int DataFormat = RegisterTable::address("Data Format");
    static constexpr int ResponseCycle = RegisterTable::address("Rersponse Cycle");

    // Bits of the status word (StatusBits), of alarm word A and of word B.
    static constexpr int StatusPosReached = RegisterTable::kStatusBits[0].mask;
    static constexpr int StatusSpeedReached = RegisterTable::kStatusBits[1].mask;
    static constexpr int StatusSpeedZero = RegisterTable::kStatusBits[2].mask;
    static constexpr int StatusForceReached = RegisterTable::kStatusBits[3].mask;
    static constexpr int StatusReady = RegisterTable::kStatusBits[4].mask;
    static constexpr int AlarmOverLimitMin = RegisterTable::kAlarmABits[0].mask;
    static constexpr int AlarmOverLimitMax = RegisterTable::kAlarmABits[1].mask;
    static constexpr int AlarmCurvePlan = RegisterTable::kAlarmABits[2].mask;
    static constexpr int AlarmOverSpeed = RegisterTable::kAlarmABits[3].mask;
    static constexpr int AlarmOverCurrent = RegisterTable::kAlarmABits[4].mask;
    static constexpr int AlarmOverVoltage = RegisterTable::kAlarmABits[5].mask;
    static constexpr int AlarmUnderVoltage = RegisterTable::kAlarmABits[6].mask;
    static constexpr int AlarmOverTemp = RegisterTable::kAlarmABits[7].mask;
    static constexpr int AlarmUnderTemp = RegisterTable::kAlarmABits[8].mask;
    static constexpr int AlarmHardwareError = RegisterTable::kAlarmABits[9].mask;
    static constexpr int AlarmNoCalibration = RegisterTable::kAlarmABits[10].mask;
    static constexpr int AlarmSpiCommuni = RegisterTable::kAlarmABits[11].mask;
    static constexpr int AlarmObjectFalling = RegisterTable::kAlarmBBits[0].mask;

    // Values of the zero command register.
    static constexpr int ZeroForwardRun = RegisterTable::kZeroForwardRun;
    static constexpr int ZeroSetOrigin = RegisterTable::kZeroSetOrigin;
    static constexpr int ZeroReciprocatingRun = RegisterTable::kZeroReciprocatingRun;

    // Movement modes that behaviour depends on.
    static constexpr int MovementAbsolute = RegisterTable::kMoveAbsolute;
    static constexpr int MovementRelative = RegisterTable::kMoveRelative;
    // Run modes and run status of a multi-position program.
    static constexpr int RunModeSequence = RegisterTable::kRunSequence;
    static constexpr int RunModeCycle = RegisterTable::kRunCycle;
    static constexpr int RunModeSelection = RegisterTable::kRunSelection;
    static constexpr int RunStatusIdle = RegisterTable::kRunStatusIdle;
    static constexpr int RunStatusRunning = RegisterTable::kRunStatusRunning;
    static constexpr int RunStatusStopped = RegisterTable::kRunStatusStopped;

    // Digital inputs and outputs: IoCount of each, a function and a logic register
    // per input or output.
    static constexpr int IoCount = RegisterTable::kIoCount;
    static constexpr int IoStride = RegisterTable::kIoStride;
    static constexpr int FirstInputFunction = RegisterTable::kInputRows[0].address;
    static constexpr int FirstOutputFunction = RegisterTable::kOutputRows[0].address;

    // One named bit of the status word or an alarm word, in the order the side panel
    // shows them.
    struct Bit
    {
        int mask;
        const char *name; // untranslated; bitText gives it in the current language
    };
    static QList<Bit> statusBits();
    static QList<Bit> alarmABits();
    static QList<Bit> alarmBBits();
    static QString bitText(const Bit &bit);

    // The register's name in the current language ("Pos 3 Mode" translated).
    static QString displayName(const RegisterConfig &reg);

    // The regions 0x01..0x0B in order.
    static QList<RegionInfo> regions();
    // The region with that number; empty for numbers outside 0x01..0x0B.
    static std::optional<RegionInfo> region(int number);

    // The ordered configuration register list of a region. Region 0x04, 0x00 and any
    // number above 0x0B give an empty list. Built afresh on each call.
    static QList<RegisterConfig> regionRegisters(int region);

    // The registers that pages use outside the configuration list, named.
    static QList<RegisterConfig> pageRegisters();

    // Every named register: the configuration list of all regions and the page
    // registers, sorted by address.
    static QList<RegisterConfig> allRegisters();

    // The named register whose words include addr; empty when none does.
    static std::optional<RegisterConfig> registerAt(int addr);
    // The named register with exactly this name; empty when none has it.
    static std::optional<RegisterConfig> registerNamed(const QString &name);

    // The (address, count) requests of the full read at connection time, in address
    // order: the words of every named register of regions 0x01..0x0B, merged into as
    // few requests of at most MaxReadCount as fit. Gaps of at most MaxReadThroughGap
    // undefined registers are read through; a multi-word register is never split
    // across two requests. Registers nothing names are not read.
    static QList<QPair<int, int>> fullImageReads();
    // The same for the named registers of the given regions only.
    static QList<QPair<int, int>> imageReads(const QList<int> &regions);

    // The register's value decoded from its words (count of them): unsigned for U16
    // unless its valid values include negative ones, then signed; empty for text.
    static std::optional<double> decodedValue(const RegisterConfig &reg,
                                              const QList<int> &words);
    // Why words are not a value the register may take, in the current language
    // ("70000 is outside 1 to 10000", "5 is not one of 0, 1, 2"); empty when they are.
    static QString refusal(const RegisterConfig &reg, const QList<int> &words);

    // Serial settings behind the communication registers: the baud rate of a baud
    // code (0 for an unknown code), and the code of a baud rate (-1 when none).
    static int baudRateOfCode(int code);
    static int codeOfBaudRate(int baud);
    // The parity ('N', 'O', 'E') and stop bits of a data-format code; false when the
    // code is unknown. Data bits are always 8.
    static bool dataFormatOfCode(int code, char *parity, int *stopBits);
    static int codeOfDataFormat(char parity, int stopBits);
};
