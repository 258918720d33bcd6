#pragma once

#include "corvane_global.h"
#include "fsm.h"

#include <QString>

class CORVANE_EXPORT MachineData
{
public:
    static QString toStateString(FSM::MapperState state);
};
