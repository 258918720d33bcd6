#pragma once

#include "comm/commandbase.h"

class CORVANE_EXPORT CommandWrite : public CommandBase
{
public:
    CommandWrite() { type = Write; }

    int id = 0;
    int addr = 0;
    int value = 0; // the low 16 bits are written
    // Sent once whatever the link's retries: it triggers an action.
    bool once = false;
};
