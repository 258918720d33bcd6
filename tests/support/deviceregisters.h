#pragma once

// The device's register addresses and bits as the device documentation lists them,
// typed in here by hand. Tests that check what reaches the wire compare against these
// and never against the program's own register map, so that a wrong address in the
// map fails a test instead of passing everywhere.
namespace Dev {

// Region starts and sizes.
constexpr int RegionSize = 256;
constexpr int RegisterCount = 3072;  // regions 0x00..0x0B
constexpr int BaseControlFirst = 0x0100;
constexpr int MultiPosFirst = 0x0200;
constexpr int MotorBaseFirst = 0x0500;
constexpr int AlarmFirst = 0x0600;
constexpr int PidFirst = 0x0700;
constexpr int CurvePlanFirst = 0x0800;
constexpr int ZeroFuncFirst = 0x0900;

// Region 0x01: motion command block, commands and multi-position settings.
constexpr int DriveEnable = 256;
constexpr int MotionMode = 257;
constexpr int MotionPosition = 258;  // two words, high first
constexpr int MotionSpeed = 260;
constexpr int MotionForce = 261;
constexpr int MotionUpSlope = 262;
constexpr int MotionDownSlope = 263;
constexpr int MotionStart = 264;
constexpr int MotionBlockCount = 8;  // 257..264
constexpr int AlarmReset = 272;
constexpr int SaveParameters = 282;
constexpr int MultiPosUpdateMode = 287;
constexpr int MultiPosRunMode = 288;
constexpr int MultiPosStartSelect = 289;
constexpr int MultiPosEndSelect = 290;
constexpr int MultiPosResumeMode = 291;
constexpr int MultiPosRunCycleNum = 292;
constexpr int MultiPosRunSelect = 294;
constexpr int MultiPosRun = 295;
constexpr int MultiPosStop = 296;

// Region 0x02: point n (1..16) from 512 + 16 * (n - 1).
constexpr int PointBlockFirst = 512;

// Point 1's speed (percent); the factory profile holds 80.
constexpr int Point1Speed = 516;
constexpr int FactoryPoint1Speed = 80;

// Region 0x04: live values; the poll reads 36 registers from 1024.
constexpr int LiveBlockFirst = 1024;
constexpr int LiveBlockCount = 36;
constexpr int ParamsChanged = 1024;
constexpr int StatusBits = 1025;
constexpr int AlarmWordA = 1026;
constexpr int AlarmWordB = 1027;
constexpr int EnvTemperature = 1029;
constexpr int ActMotorPosition = 1044;  // two words
constexpr int ActMotorSpeed = 1046;
constexpr int ActMotorCurrent = 1047;
constexpr int ActUserPosition = 1048;   // two words
constexpr int MultiPosRunStatus = 1057;
constexpr int MultiPosCurrentCycle = 1058;
constexpr int MultiPosCurrentPoint = 1059;

// Region 0x05: motor base.
constexpr int MotorPosMin = 1280;
constexpr int MotorPosMax = 1282;
constexpr int PosMappingMin = 1284;
constexpr int PosMappingMax = 1286;
constexpr int SpiEncoderResolution = 1296;
constexpr int MotorSpeedMax = 1313;
constexpr int SpdMappingMin = 1315;
constexpr int SpdMappingMax = 1316;
constexpr int SpdWindow = 1317;
constexpr int MotorCurrentMax = 1331;
constexpr int CurMappingMin = 1332;
constexpr int CurMappingMax = 1333;

// Region 0x06: alarm thresholds.
constexpr int OverLimitMin = 1536;
constexpr int OverSpeedThreshold = 1540;
constexpr int FactoryOverSpeedThreshold = 1200;

// Region 0x09: homing.
constexpr int MotorZeroSpeed = 2306;
constexpr int ZeroCommand = 2323;
constexpr int HomingDirection = 2324;
constexpr int ZeroForwardRun = 1;
constexpr int ZeroSetOrigin = 2;
constexpr int ZeroReciprocatingRun = 160;

// Region 0x0A: the device's own Modbus settings.
constexpr int SlaveId = 2560;
constexpr int BaudRate = 2561;
constexpr int DataFormat = 2562;
constexpr int ResponseCycle = 2564;

// Region 0x0B: system.
constexpr int ProductModel = 2816;
constexpr int ProductModelCount = 16;
constexpr int ProductId = 2832;
constexpr int ProductIdCount = 6;
// The factory profile's product ID, word by word.
constexpr unsigned short FactoryProductId[ProductIdCount] = {0x0002, 0xA41C, 0x3F5E,
                                                             0x0000, 0x0000, 0xB7D1};
constexpr int ProductSerial = 2840;
constexpr int ProductSerialCount = 8;
constexpr int DriverVersion = 2848;
constexpr int DriverVersionCount = 8;
constexpr int HardwareVersion = 2856;
constexpr int HardwareVersionCount = 8;
constexpr int SoftwareRestart = 2872;
constexpr int SoftwareCalibrate = 2873;
constexpr int RestoreDefaults = 2874;

// Status word bits.
constexpr int StatusPosReached = 0x0001;
constexpr int StatusSpeedReached = 0x0002;
constexpr int StatusSpeedZero = 0x0004;
constexpr int StatusForceReached = 0x0008;
constexpr int StatusReady = 0x0010;
// Alarm word A bits.
constexpr int AlarmOverLimitMin = 0x0001;
constexpr int AlarmOverLimitMax = 0x0002;
constexpr int AlarmOverSpeed = 0x0008;
constexpr int AlarmOverCurrent = 0x0010;
// Alarm word B bits.
constexpr int AlarmObjectFalling = 0x1000;

} // namespace Dev
