#pragma once

#include "regioninfo.h"
#include "registerconfig.h"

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
    static constexpr int RegisterCount = 3072;     // addresses 0..3071, regions 0x00..0x0B
    static constexpr int RegionSize = 256;
    static constexpr int FirstRegion = 0x01;
    static constexpr int LastRegion = 0x0B;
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

    // Protocol limits of one request.
    static constexpr int MaxReadCount = 125;
    static constexpr int MaxWriteCount = 123;
    static constexpr int MaxWriteReadWriteCount = 121;

    // The live block polled while connected, and the full read at connection time
    // (each region read as 256 registers, split into requests of at most 125).
    static constexpr int LiveBlockFirst = 1024;
    static constexpr int LiveBlockCount = 36;
    static constexpr int FullReadBlockCount = 256;
    static constexpr int FullImageReadCount = 33;

    // Commands and live values that the configuration list does not carry.
    static constexpr int DriveEnable = 256;
    static constexpr int MotionMode = 257;
    static constexpr int MotionPosition = 258;  // I32
    static constexpr int MotionSpeed = 260;
    static constexpr int MotionForce = 261;
    static constexpr int MotionUpSlope = 262;
    static constexpr int MotionDownSlope = 263;
    static constexpr int MotionStart = 264;
    static constexpr int MotionBlockCount = 8;  // 257..264, written as one list
    static constexpr int AlarmReset = 272;
    static constexpr int SaveParameters = 282;
    static constexpr int MultiPosRun = 295;
    static constexpr int MultiPosStop = 296;
    static constexpr int ParamsChanged = 1024;
    static constexpr int StatusBits = 1025;
    static constexpr int AlarmWordA = 1026;
    static constexpr int AlarmWordB = 1027;
    static constexpr int EnvTemperature = 1029;   // 0.01 degC
    static constexpr int ActMotorPosition = 1044; // I32
    static constexpr int ActMotorSpeed = 1046;    // S16
    static constexpr int ActMotorCurrent = 1047;  // S16
    static constexpr int ActUserPosition = 1048;  // I32
    static constexpr int MultiPosRunStatus = 1057;
    static constexpr int MultiPosCurrentCycle = 1058;
    static constexpr int MultiPosCurrentPoint = 1059;
    static constexpr int ZeroOffsetReserved = 2319;
    static constexpr int ZeroCommand = 2323;
    static constexpr int HomingDirection = 2324;  // S16
    static constexpr int ProductModel = 2816;
    static constexpr int ProductModelCount = 16;
    static constexpr int ProductId = 2832;
    static constexpr int ProductIdCount = 6;
    static constexpr int ProductSerial = 2840;
    static constexpr int ProductSerialCount = 8;
    static constexpr int DriverVersion = 2848;
    static constexpr int DriverVersionCount = 8;
    static constexpr int HardwareVersion = 2856;
    static constexpr int HardwareVersionCount = 8;
    static constexpr int SoftwareRestart = 2872;
    static constexpr int SoftwareCalibrate = 2873;
    static constexpr int RestoreDefaults = 2874;

    // Configuration-list registers that behaviour depends on.
    static constexpr int MultiPosUpdateMode = 287;
    static constexpr int MultiPosRunMode = 288;
    static constexpr int MultiPosStartSelect = 289;
    static constexpr int MultiPosEndSelect = 290;
    static constexpr int MultiPosResumeMode = 291;
    static constexpr int MultiPosRunCycleNum = 292;
    static constexpr int MultiPosRunSelect = 294;
    static constexpr int PointBlockFirst = 512;  // point n (1..16) at 512 + 16 * (n - 1)
    static constexpr int PointBlockSize = 16;
    static constexpr int PointCount = 16;
    static constexpr int PointModeOffset = 1;
    static constexpr int PointPositionOffset = 2; // I32
    static constexpr int PointSpeedOffset = 4;
    static constexpr int PointForceOffset = 5;
    static constexpr int PointUpSlopeOffset = 6;
    static constexpr int PointDownSlopeOffset = 7;
    static constexpr int PointWaitOffset = 8;
    static constexpr int MotorPosMin = 1280;     // I32
    static constexpr int MotorPosMax = 1282;     // I32
    static constexpr int PosMappingMin = 1284;   // I32
    static constexpr int PosMappingMax = 1286;   // I32
    static constexpr int PosWindow = 1288;       // I32
    static constexpr int SpiEncoderResolution = 1296; // I32
    static constexpr int MotorSpeedMax = 1313;
    static constexpr int SpdMappingMin = 1315;
    static constexpr int SpdMappingMax = 1316;
    static constexpr int SpdWindow = 1317;
    static constexpr int ZeroSpdWindow = 1319;
    static constexpr int MotorCurrentMax = 1331;
    static constexpr int CurMappingMin = 1332;
    static constexpr int CurMappingMax = 1333;
    static constexpr int CurWindow = 1334;
    static constexpr int OverLimitMin = 1536;    // I32
    static constexpr int OverLimitMax = 1538;    // I32
    static constexpr int OverSpeedThreshold = 1540;
    static constexpr int OverCurrentThreshold = 1541;
    static constexpr int MotorZeroSpeed = 2306;
    static constexpr int SlaveId = 2560;
    static constexpr int BaudRate = 2561;
    static constexpr int DataFormat = 2562;
    static constexpr int ResponseCycle = 2564;

    // Bits of the status word (StatusBits).
    static constexpr int StatusPosReached = 0x0001;
    static constexpr int StatusSpeedReached = 0x0002;
    static constexpr int StatusSpeedZero = 0x0004;
    static constexpr int StatusForceReached = 0x0008;
    static constexpr int StatusReady = 0x0010;
    // Bits of alarm word A; bit 12 of word B reports a falling object.
    static constexpr int AlarmOverLimitMin = 0x0001;
    static constexpr int AlarmOverLimitMax = 0x0002;
    static constexpr int AlarmCurvePlan = 0x0004;
    static constexpr int AlarmOverSpeed = 0x0008;
    static constexpr int AlarmOverCurrent = 0x0010;
    static constexpr int AlarmOverTemperature = 0x0080;
    static constexpr int AlarmUnderTemperature = 0x0100;
    static constexpr int AlarmNoCalibration = 0x0400;
    static constexpr int AlarmObjectFalling = 0x1000;

    // Values of the zero command register.
    static constexpr int ZeroForwardRun = 1;
    static constexpr int ZeroSetOrigin = 2;
    static constexpr int ZeroReciprocatingRun = 160;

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

    // The (address, count) requests of the full read at connection time, in order:
    // regions 0x01..0x0B, each 256 registers in chunks of at most MaxReadCount.
    static QList<QPair<int, int>> fullImageReads();

    // Serial settings behind the communication registers: the baud rate of a baud
    // code (0 for an unknown code), and the code of a baud rate (-1 when none).
    static int baudRateOfCode(int code);
    static int codeOfBaudRate(int baud);
    // The parity ('N', 'O', 'E') and stop bits of a data-format code; false when the
    // code is unknown. Data bits are always 8.
    static bool dataFormatOfCode(int code, char *parity, int *stopBits);
    static int codeOfDataFormat(char parity, int stopBits);
};
