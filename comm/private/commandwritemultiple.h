#pragma once

#include "comm/commandbase.h"

#include <QList>

class CORVANE_EXPORT CommandWriteMultiple : public CommandBase
{
public:
    CommandWriteMultiple() { type = WriteMultiple; }

    int id = 0;
    int addr = 0;
    QList<int> values; // the low 16 bits of each go to consecutive registers
    // Sent once whatever the link's retries: it triggers an action.
    bool once = false;
};
