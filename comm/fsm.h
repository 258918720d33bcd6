#pragma once

#include <QMetaType>

namespace FSM {

// The connection state machine of a machine thread.
enum MapperState {
    INIT = 0,
    IP = 1, // INIT to PRE OP
    PRE_OP = 2,
    PS = 3, // PRE OP to SAFE OP
    SAFE_OP = 4,
    SO = 5, // SAFE OP to OP
    OP = 6,
    ERR_QUIT = 7,
    PRE_QUIT = 8,
    QUIT = 9,
};

} // namespace FSM

Q_DECLARE_METATYPE(FSM::MapperState)
