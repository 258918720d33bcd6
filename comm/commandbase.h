#pragma once

#include "corvane_global.h"
#include "failurecause.h"

#include <QVector>

#include <functional>

class CommandBase;

// Called once after a command ran, in the machine thread; the command pointer is
// valid only during the call.
using CommandCallback = std::function<void(bool ok, CommandBase *command)>;

class CORVANE_EXPORT CommandBase
{
public:
    enum CommandType {
        Read = 0,
        Write = 1,
        WriteMultiple = 2,
        WriteAndRead = 3,
    };

    CommandBase() = default;
    CommandBase(const CommandBase &) = default;
    CommandBase &operator=(const CommandBase &) = default;
    virtual ~CommandBase();

    int type = Read;
    CommandCallback callback;
    // Why the command failed, set before its callback runs; empty when it succeeded.
    FailureCause failure;
    // The words a read brought, as the reply carried them, set before its callback
    // runs (the register image keeps only the device's own ranges).
    QVector<quint16> words;
};
