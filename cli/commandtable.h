#pragma once

#include <QList>
#include <QString>

class Command;

// Every tarvikctl command, in the order the help lists them.
class CommandTable
{
public:
    CommandTable() = delete;

    static const QList<const Command *> &all();
    static const Command *find(const QString &name);
};
