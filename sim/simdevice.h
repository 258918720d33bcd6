#pragma once

#include "model/registermap.h"

#include <QVector>

#include <array>
#include <optional>

// The behaviour of one simulated gripper: its 3072 holding registers, the commands
// written to them, and a motor that moves in steps of simulated time. Not thread-safe;
// the owner serialises access.
class SimDevice
{
public:
    static constexpr int RegisterCount = RegisterMap::RegisterCount;

    // profile: the 3072 words the device has after a restore (its factory settings).
    SimDevice(int id, const QVector<quint16> &profile);

    int id() const { return m_id; }

    quint16 word(int addr) const;
    QVector<quint16> read(int addr, int count) const;
    // A write from the bus: stores the words and carries out the commands among them.
    // Returns 0, or the Modbus exception code when the device refuses the write (the
    // live values are read only).
    int write(int addr, const QVector<quint16> &values);
    // Stores words as they are, without acting on them (register snapshots, tests).
    // Stored words become the ones a restart returns to.
    void poke(int addr, const QVector<quint16> &values);

    // Back to the profile's words (the factory settings), stored ones included; the
    // drive switch and the live values stay.
    void restoreProfile();

    // Advances the simulation by ms milliseconds.
    void step(int ms);

    // An object between the jaws at this user position stops any motion that reaches it.
    void setObjectPosition(std::optional<int> userPosition) { m_object = userPosition; }

private:
    bool enabled() const { return m_regs[RegisterMap::DriveEnable] != 0; }
    bool alarmed() const;
    qint32 get32(int addr) const;
    void set32(int addr, qint32 v);
    qint16 s16(int addr) const { return qint16(m_regs[size_t(addr)]); }

    double userToMotor(double user) const;
    double motorToUser(double motor) const;
    double countsPerSpeedUnit() const; // motor counts per second for 0.01 r/s
    double maxSpeedCounts() const;

    void execute(int addr, quint16 value);
    void startMotionCommand();
    bool startMove(int mode, double userPos, int speed, int force, int upSlope, int downSlope);
    bool moveTo(double target, double cruise, int upSlope, int downSlope, int forceCurrent,
                bool checkLimits = true);
    void stopMotion();
    void startMultiPos();
    void stepMultiPos(int ms);
    bool startPoint();
    void startZero(int command);
    void restart();
    void updateLive();
    void moveMotor(double dt);

    int m_id;
    std::array<quint16, RegisterCount> m_regs{};
    QVector<quint16> m_profile;
    QVector<quint16> m_saved;
    std::optional<int> m_object;

    double m_pos = 0;      // motor counts
    double m_vel = 0;      // counts per second, signed
    double m_target = 0;
    double m_cruise = 0;   // counts per second
    double m_acc = 1;
    double m_dec = 1;
    int m_forceCurrent = 0;
    int m_cruiseUnits = 0; // commanded speed in 0.01 r/s
    bool m_moving = false;
    bool m_blocked = false;
    qint64 m_timeMs = 0;

    int m_homingPhase = 0; // legs of a zero run still to go
    double m_homingSecond = 0;

    // What the run status register reports of a multi-position program.
    enum {
        RunIdle = RegisterMap::RunStatusIdle,
        RunActive = RegisterMap::RunStatusRunning,
        RunStopped = RegisterMap::RunStatusStopped
    };
    int m_runState = RunIdle;
    int m_runFirst = 1;
    int m_runLast = 1;
    int m_runCycles = 1;   // -1: endless
    int m_runPoint = 0;
    int m_runCycle = 0;
    bool m_pointStarted = false;
    int m_waitLeft = 0;
};
