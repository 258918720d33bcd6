#include "simdevice.h"

#include "comm/idatamodel.h"
#include "model/registermap.h"

#include <algorithm>
#include <array>
#include <cmath>

using RM = RegisterMap;

namespace {

bool isLive(int addr)
{
    return RM::isReadOnly(addr);
}

// The registers that trigger an action and read back as 0 once it is taken.
bool isCommand(int addr)
{
    return RM::isCommand(addr);
}

// Words whose writes change the device's stored parameters (and so light the
// parameters-changed indicator): everything but the drive switch, the motion command
// block, the command registers and the live values.
bool isParameter(int addr)
{
    if (addr >= RM::DriveEnable && addr <= RM::MotionStart)
        return false;
    return !isCommand(addr) && !isLive(addr);
}

double clampd(double v, double lo, double hi)
{
    return std::max(lo, std::min(hi, v));
}

} // namespace

SimDevice::SimDevice(int id, const QVector<quint16> &profile)
    : m_id(id), m_profile(profile)
{
    m_profile.resize(RegisterCount);
    for (int a = 0; a < RegisterCount; ++a)
        m_regs[size_t(a)] = m_profile.at(a);
    m_saved = m_profile;
    m_pos = get32(RM::ActMotorPosition);
    m_target = m_pos;
    updateLive();
}

quint16 SimDevice::word(int addr) const
{
    if (addr < 0 || addr >= RegisterCount)
        return 0;
    return m_regs[size_t(addr)];
}

QVector<quint16> SimDevice::read(int addr, int count) const
{
    QVector<quint16> out;
    out.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i)
        out << word(addr + i);
    return out;
}

qint32 SimDevice::get32(int addr) const
{
    const unsigned short w[2] = {m_regs[size_t(addr)], m_regs[size_t(addr + 1)]};
    return IDataModel::getLongABCD(w);
}

void SimDevice::set32(int addr, qint32 v)
{
    unsigned short w[2];
    IDataModel::setLongABCD(v, w);
    m_regs[size_t(addr)] = w[0];
    m_regs[size_t(addr + 1)] = w[1];
}

bool SimDevice::alarmed() const
{
    return (m_regs[RM::AlarmWordA] & ~RM::AlarmObjectFalling & 0xFFFF) != 0;
}

double SimDevice::userToMotor(double user) const
{
    const double mapMin = get32(RM::PosMappingMin), mapMax = get32(RM::PosMappingMax);
    const double motMin = get32(RM::MotorPosMin), motMax = get32(RM::MotorPosMax);
    if (mapMax == mapMin || motMax == motMin)
        return user;
    return motMin + (user - mapMin) * (motMax - motMin) / (mapMax - mapMin);
}

double SimDevice::motorToUser(double motor) const
{
    const double mapMin = get32(RM::PosMappingMin), mapMax = get32(RM::PosMappingMax);
    const double motMin = get32(RM::MotorPosMin), motMax = get32(RM::MotorPosMax);
    if (mapMax == mapMin || motMax == motMin)
        return motor;
    return mapMin + (motor - motMin) * (mapMax - mapMin) / (motMax - motMin);
}

double SimDevice::countsPerSpeedUnit() const
{
    const qint32 perRev = get32(RM::SpiEncoderResolution);
    return (perRev > 0 ? perRev : 4096) / 100.0;
}

double SimDevice::maxSpeedCounts() const
{
    const int max = m_regs[RM::MotorSpeedMax];
    return std::max(1.0, (max > 0 ? max : 1000) * countsPerSpeedUnit());
}

int SimDevice::write(int addr, const QVector<quint16> &values)
{
    const int end = addr + int(values.size());
    if (addr < 0 || end > RegisterCount)
        return 2;
    if (addr < RM::MonitorFirst + RM::RegionSize && end > RM::MonitorFirst)
        return 2;
    bool parameter = false;
    for (int i = 0; i < values.size(); ++i) {
        m_regs[size_t(addr + i)] = values.at(i);
        parameter = parameter || isParameter(addr + i);
    }
    if (parameter)
        m_regs[RM::ParamsChanged] = 1;
    // Commands run after every word of the request is stored: the motion block is
    // written as one list whose last word starts the motion.
    for (int i = 0; i < values.size(); ++i)
        execute(addr + i, values.at(i));
    updateLive();
    return 0;
}

void SimDevice::poke(int addr, const QVector<quint16> &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const int a = addr + i;
        if (a < 0 || a >= RegisterCount)
            continue;
        m_regs[size_t(a)] = values.at(i);
        m_saved[a] = values.at(i);
    }
    if (addr <= RM::ActMotorPosition + 1 && addr + values.size() > RM::ActMotorPosition) {
        m_pos = get32(RM::ActMotorPosition);
        m_target = m_pos;
        m_moving = false;
        m_vel = 0;
    }
    updateLive();
}

void SimDevice::execute(int addr, quint16 value)
{
    if (addr == RM::DriveEnable) {
        if (value == 0) {
            stopMotion();
            m_runState = RunIdle;
        }
        return;
    }
    if (!isCommand(addr))
        return;
    m_regs[size_t(addr)] = 0;
    if (value == 0)
        return;
    switch (addr) {
    case RM::MotionStart:
        startMotionCommand();
        break;
    case RM::AlarmReset:
        m_regs[RM::AlarmWordA] = 0;
        m_regs[RM::AlarmWordB] = 0;
        break;
    case RM::SaveParameters:
        for (int a = 0; a < RegisterCount; ++a)
            if (!isLive(a))
                m_saved[a] = m_regs[size_t(a)];
        m_regs[RM::ParamsChanged] = 0;
        break;
    case RM::MultiPosRun:
        startMultiPos();
        break;
    case RM::MultiPosStop:
        if (m_runState == RunActive) {
            m_runState = RunStopped;
            stopMotion();
        }
        break;
    case RM::ZeroCommand:
        startZero(value);
        break;
    case RM::SoftwareRestart:
        restart();
        break;
    case RM::SoftwareCalibrate:
        m_regs[RM::AlarmWordA] &= quint16(~RM::AlarmNoCalibration);
        break;
    case RM::RestoreDefaults:
        restoreProfile();
        break;
    default:
        break;
    }
}

void SimDevice::startMotionCommand()
{
    if (!enabled() || alarmed())
        return;
    m_runState = RunIdle;
    m_homingPhase = 0;
    startMove(m_regs[RM::MotionMode], get32(RM::MotionPosition), m_regs[RM::MotionSpeed],
              m_regs[RM::MotionForce], m_regs[RM::MotionUpSlope], m_regs[RM::MotionDownSlope]);
}

// Position in user units (the position mapping range), speed and force in the speed
// and current mapping ranges. Relative mode adds the position to the current one;
// the force modes move like absolute ones, limited by the commanded force.
bool SimDevice::startMove(int mode, double userPos, int speed, int force, int upSlope,
                          int downSlope)
{
    double target = userToMotor(userPos);
    if (mode == RM::MovementRelative)
        target = m_pos + userToMotor(userPos) - userToMotor(0);

    const int spdMapMin = m_regs[RM::SpdMappingMin], spdMapMax = m_regs[RM::SpdMappingMax];
    const double spdSpan = spdMapMax > 0 ? spdMapMax : 100;
    const double spdFrac = clampd(std::max(speed, spdMapMin) / spdSpan, 0.01, 1.0);
    const int curMapMin = m_regs[RM::CurMappingMin], curMapMax = m_regs[RM::CurMappingMax];
    const double curSpan = curMapMax > 0 ? curMapMax : 100;
    const double curFrac = clampd(std::max(force, curMapMin) / curSpan, 0.01, 1.0);
    const int curMax = m_regs[RM::MotorCurrentMax] > 0 ? m_regs[RM::MotorCurrentMax] : 300;

    m_cruiseUnits = int(std::lround(spdFrac * (m_regs[RM::MotorSpeedMax] > 0
                                                   ? m_regs[RM::MotorSpeedMax] : 1000)));
    return moveTo(target, spdFrac * maxSpeedCounts(), upSlope, downSlope,
                  int(std::lround(curFrac * curMax)));
}

bool SimDevice::moveTo(double target, double cruise, int upSlope, int downSlope,
                       int forceCurrent, bool checkLimits)
{
    const qint32 overMin = get32(RM::OverLimitMin), overMax = get32(RM::OverLimitMax);
    if (checkLimits && overMax > overMin) {
        if (target < overMin) {
            m_regs[RM::AlarmWordA] |= RM::AlarmOverLimitMin;
            stopMotion();
            return false;
        }
        if (target > overMax) {
            m_regs[RM::AlarmWordA] |= RM::AlarmOverLimitMax;
            stopMotion();
            return false;
        }
    }
    const qint32 motMin = get32(RM::MotorPosMin), motMax = get32(RM::MotorPosMax);
    if (motMax > motMin)
        target = clampd(target, motMin, motMax);

    // A slope in per mille of full speed gained per 50 ms; 0 means no planning.
    const auto rate = [this](int slope) {
        const int s = (slope <= 0 || slope > 1000) ? 1000 : slope;
        return maxSpeedCounts() * s / 1000.0 * 20.0;
    };
    if ((target - m_pos) * m_vel < 0)
        m_vel = 0; // a reversal starts from standstill
    m_target = target;
    m_cruise = std::max(1.0, cruise);
    m_acc = rate(upSlope);
    m_dec = rate(downSlope);
    m_forceCurrent = forceCurrent;
    m_blocked = false;
    m_moving = std::abs(m_target - m_pos) > 1e-9;
    if (!m_moving)
        m_vel = 0;
    return true;
}

void SimDevice::stopMotion()
{
    m_moving = false;
    m_vel = 0;
    m_target = m_pos;
    m_homingPhase = 0;
}

void SimDevice::startMultiPos()
{
    if (!enabled() || alarmed())
        return;
    if (m_runState == RunStopped && m_regs[RM::MultiPosResumeMode] == 0) {
        m_runState = RunActive;
        m_pointStarted = false;
        return;
    }
    const int mode = m_regs[RM::MultiPosRunMode];
    if (mode == RM::RunModeSelection) {
        m_runFirst = m_runLast =
            std::clamp<int>(m_regs[RM::MultiPosRunSelect], 1, RM::PointCount);
        m_runCycles = 1;
    } else {
        m_runFirst = std::clamp<int>(m_regs[RM::MultiPosStartSelect], 1, RM::PointCount);
        m_runLast =
            std::clamp<int>(m_regs[RM::MultiPosEndSelect], m_runFirst, RM::PointCount);
        m_runCycles = mode == RM::RunModeCycle ? s16(RM::MultiPosRunCycleNum) : 1;
        if (m_runCycles == 0)
            return; // a cycle run of zero cycles does nothing
    }
    m_runPoint = m_runFirst;
    m_runCycle = 1;
    m_pointStarted = false;
    m_runState = RunActive;
}

bool SimDevice::startPoint()
{
    const int b = RM::PointBlockFirst + RM::PointBlockSize * (m_runPoint - 1);
    m_pointStarted = true;
    m_waitLeft = m_regs[size_t(b + RM::PointWaitOffset)];
    return startMove(m_regs[size_t(b + RM::PointModeOffset)],
                     get32(b + RM::PointPositionOffset),
                     m_regs[size_t(b + RM::PointSpeedOffset)],
                     m_regs[size_t(b + RM::PointForceOffset)],
                     m_regs[size_t(b + RM::PointUpSlopeOffset)],
                     m_regs[size_t(b + RM::PointDownSlopeOffset)]);
}

void SimDevice::stepMultiPos(int ms)
{
    if (m_runState != RunActive)
        return;
    if (!enabled() || alarmed()) {
        m_runState = RunIdle;
        return;
    }
    if (!m_pointStarted) {
        if (!startPoint())
            m_runState = RunIdle;
        return;
    }
    if (m_moving)
        return;
    m_waitLeft -= ms;
    if (m_waitLeft > 0)
        return;
    m_pointStarted = false;
    if (++m_runPoint <= m_runLast)
        return;
    m_runPoint = m_runFirst;
    if (m_runCycles >= 0 && m_runCycle >= m_runCycles) {
        m_runPoint = m_runLast;
        m_runState = RunIdle;
        return;
    }
    if (m_runCycle < 0xFFFF)
        ++m_runCycle;
}

// 1: a run to the end given by the homing direction (-1 or 0 toward the minimum);
// 160: a run to the far end and back to the near one; 2: the current position becomes
// the motor origin.
void SimDevice::startZero(int command)
{
    if (!enabled() || alarmed())
        return;
    if (command == RM::ZeroSetOrigin) {
        stopMotion();
        m_pos = 0;
        m_target = 0;
        return;
    }
    if (command != RM::ZeroForwardRun && command != RM::ZeroReciprocatingRun)
        return;
    m_runState = RunIdle;
    const double lo = get32(RM::MotorPosMin), hi = get32(RM::MotorPosMax);
    const bool towardMax = s16(RM::HomingDirection) > 0;
    const double home = towardMax ? hi : lo, far = towardMax ? lo : hi;
    const int spd = m_regs[RM::MotorZeroSpeed] > 0 ? m_regs[RM::MotorZeroSpeed]
                                                   : std::max(1, m_regs[RM::MotorSpeedMax] / 10);
    const double cruise = spd * countsPerSpeedUnit();
    const int cur = m_regs[RM::MotorCurrentMax] / 2;
    m_cruiseUnits = spd;
    // Homing runs inside the motor's travel, so the over-limit alarm does not apply.
    if (command == RM::ZeroReciprocatingRun) {
        moveTo(far, cruise, 1000, 1000, cur, false);
        m_homingPhase = 2;
        m_homingSecond = home;
    } else {
        moveTo(home, cruise, 1000, 1000, cur, false);
        m_homingPhase = 1;
    }
}

void SimDevice::restart()
{
    stopMotion();
    m_runState = RunIdle;
    m_runPoint = m_runCycle = 0;
    for (int a = 0; a < RegisterCount; ++a)
        if (!isLive(a))
            m_regs[size_t(a)] = m_saved.at(a);
    for (int a = RM::MonitorFirst; a < RM::MonitorFirst + RM::RegionSize; ++a)
        m_regs[size_t(a)] = 0;
    constexpr int autoEnable = RegisterTable::address("Motor Auto Enable");
    m_regs[RM::DriveEnable] = m_regs[autoEnable] != 0 ? 1 : 0;
    for (int a = 0; a < RegisterCount; ++a)
        if (isCommand(a))
            m_regs[size_t(a)] = 0;
}

void SimDevice::restoreProfile()
{
    stopMotion();
    m_runState = RunIdle;
    const quint16 drive = m_regs[RM::DriveEnable];
    for (int a = 0; a < RegisterCount; ++a)
        if (!isLive(a)) {
            m_regs[size_t(a)] = m_profile.at(a);
            m_saved[a] = m_profile.at(a);
        }
    m_regs[RM::DriveEnable] = drive;
    m_regs[RM::ParamsChanged] = 0;
}

void SimDevice::moveMotor(double dt)
{
    if (!m_moving)
        return;
    const double dist = m_target - m_pos;
    const double dir = dist > 0 ? 1 : -1;
    double v = std::abs(m_vel);
    const double stopDist = v * v / (2 * m_dec);
    if (std::abs(dist) <= stopDist)
        v = std::max(v - m_dec * dt, std::min(m_cruise, m_dec * dt));
    else
        v = std::min(v + m_acc * dt, m_cruise);
    const double travel = v * dt;
    double next = travel >= std::abs(dist) ? m_target : m_pos + dir * travel;

    if (m_object) {
        const double obj = userToMotor(*m_object);
        const bool crosses = (m_pos < obj && next >= obj) || (m_pos > obj && next <= obj);
        if (crosses) {
            m_pos = obj;
            m_vel = 0;
            m_moving = false;
            m_blocked = true;
            m_homingPhase = 0;
            return;
        }
    }
    m_pos = next;
    if (next == m_target) {
        m_vel = 0;
        m_moving = false;
        if (m_homingPhase == 2) {
            m_homingPhase = 1;
            moveTo(m_homingSecond, m_cruise, 1000, 1000, m_forceCurrent, false);
        } else {
            m_homingPhase = 0;
        }
        return;
    }
    m_vel = dir * v;
    const int threshold = m_regs[RM::OverSpeedThreshold];
    if (threshold > 0 && std::abs(m_vel) / countsPerSpeedUnit() > threshold) {
        m_regs[RM::AlarmWordA] |= RM::AlarmOverSpeed;
        stopMotion();
        m_runState = RunIdle;
    }
}

void SimDevice::step(int ms)
{
    if (ms <= 0)
        return;
    m_timeMs += ms;
    if (m_moving && (!enabled() || alarmed()))
        stopMotion();
    moveMotor(ms / 1000.0);
    stepMultiPos(ms);
    updateLive();
}

void SimDevice::updateLive()
{
    const double speedUnits = m_vel / countsPerSpeedUnit();
    set32(RM::ActMotorPosition, qint32(std::lround(m_pos)));
    set32(RM::ActUserPosition, qint32(std::lround(motorToUser(m_pos))));
    m_regs[RM::ActMotorSpeed] = quint16(qint16(clampd(std::lround(speedUnits), -32768, 32767)));

    int current = 0;
    if (m_blocked)
        current = m_forceCurrent;
    else if (m_moving)
        current = std::min<int>(m_forceCurrent,
                                int(30 + 0.05 * std::abs(speedUnits)))
                  * (m_vel < 0 ? -1 : 1);
    else if (enabled())
        current = 8;
    m_regs[RM::ActMotorCurrent] = quint16(qint16(current));

    const double posWin = std::max<qint32>(get32(RM::PosWindow), 0);
    quint16 status = 0;
    if (enabled() && !m_moving && !m_blocked && std::abs(m_target - m_pos) <= posWin)
        status |= RM::StatusPosReached;
    if (m_moving && std::abs(std::abs(speedUnits) - m_cruiseUnits) <= m_regs[RM::SpdWindow])
        status |= RM::StatusSpeedReached;
    if (std::abs(speedUnits) <= m_regs[RM::ZeroSpdWindow])
        status |= RM::StatusSpeedZero;
    if (m_blocked)
        status |= RM::StatusForceReached;
    if (enabled() && !alarmed())
        status |= RM::StatusReady;
    m_regs[RM::StatusBits] = status;

    const double t = m_timeMs / 1000.0;
    m_regs[RM::EnvTemperature] =
        quint16(2500 + std::lround(12 * std::sin(t / 20.0)) + (m_moving ? 6 : 0));
    // Temperatures and their thresholds are signed hundredths of a degree; an alarm
    // stays raised until it is reset.
    constexpr int overTemperature = RegisterTable::address("Over Temp Thrd");
    constexpr int underTemperature = RegisterTable::address("Under Temp Thrd");
    const int temperature = qint16(m_regs[RM::EnvTemperature]);
    if (temperature > qint16(m_regs[size_t(overTemperature)]))
        m_regs[RM::AlarmWordA] |= RM::AlarmOverTemp;
    if (temperature < qint16(m_regs[size_t(underTemperature)]))
        m_regs[RM::AlarmWordA] |= RM::AlarmUnderTemp;
    m_regs[RM::MultiPosRunStatus] = quint16(m_runState);
    m_regs[RM::MultiPosCurrentCycle] = quint16(m_runCycle);
    m_regs[RM::MultiPosCurrentPoint] = quint16(m_runPoint);
}
