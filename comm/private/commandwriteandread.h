#pragma once

#include "comm/commandbase.h"

#include <QList>

class CORVANE_EXPORT CommandWriteAndRead : public CommandBase
{
public:
    CommandWriteAndRead() { type = WriteAndRead; }

    int id = 0;
    int addr = 0;
    QList<int> values;
    int readAddr = 0;
    int readNum = 0;
    // Sent once whatever the link's retries: it triggers an action.
    bool once = false;
};
