#pragma once

#include <QList>

#include <optional>

// One motion command: the eight words written as one list from the motion mode
// register (257): mode, target position (two words, high word first), speed, force,
// up slope, down slope, and the start flag, always 1. The motion tab, the position
// program's single moves and the reciprocating motion all send it through here.
struct MotionCommand
{
    // The movement mode that takes the position as a target, not as a distance.
    static constexpr int AbsoluteMode = 0;

    int mode = 0;
    qint32 position = 0;
    int speed = 0;
    int force = 0;
    int upSlope = 0;
    int downSlope = 0;

    // The words to write from RegisterMap::MotionMode, RegisterMap::MotionBlockCount
    // of them.
    QList<int> words() const;

    // Where one jog step of `step` in `direction` (+1 or -1) from `from` ends, kept
    // within [minimum, maximum]; nothing when the gripper could not move at all (it
    // is at the limit, the step is not positive, or the limits are reversed).
    static std::optional<qint32> jogTarget(qint32 from, qint32 step, int direction,
                                           qint32 minimum, qint32 maximum);
};
