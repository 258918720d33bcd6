#pragma once

#include "comm/commandbase.h"

class CORVANE_EXPORT CommandRead : public CommandBase
{
public:
    CommandRead() { type = Read; }

    int id = 0;
    int addr = 0;
    int num = 0;
    // Sent once more, after the line is quiet, when the first answer is silence or
    // damage (the reads a connection starts with).
    bool repeatOnce = false;
};
