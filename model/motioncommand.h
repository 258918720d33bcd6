#pragma once

#include <QList>

// One motion command: the eight words written as one list from the motion mode
// register (257): mode, target position (two words, high word first), speed, force,
// up slope, down slope, and the start flag, always 1. The motion tab, the position
// program's single moves and the reciprocating motion all send it through here.
struct MotionCommand
{
    int mode = 0;
    qint32 position = 0;
    int speed = 0;
    int force = 0;
    int upSlope = 0;
    int downSlope = 0;

    // The words to write from RegisterMap::MotionMode, RegisterMap::MotionBlockCount
    // of them.
    QList<int> words() const;
};
