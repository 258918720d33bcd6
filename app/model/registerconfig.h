#pragma once

#include "registerencoding.h"

#include <QString>

// One named device register (or multi-word value): the unit that configuration files
// carry and that address look-ups return.
struct RegisterConfig
{
    QString name;
    int address = 0;
    int count = 1;
    bool exportFlag = true;
    bool importFlag = true;
    bool writeFlag = true;
    QString description;
    RegisterEncoding encoding = RegisterEncoding::U16;

    // Whether addr lies inside this register's words.
    bool covers(int addr) const { return addr >= address && addr < address + count; }
};
