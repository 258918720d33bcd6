#include "command.h"

QStringList Command::acceptedOptions(const QStringList &) const
{
    QStringList names;
    for (const QCommandLineOption &o : options())
        names << o.names();
    return names;
}

bool Command::checkArguments(const QStringList &positional, QString *error) const
{
    const int n = int(positional.size());
    if (n >= minArguments() && n <= maxArguments())
        return true;
    *error = n < minArguments()
                 ? QStringLiteral("%1 needs more arguments").arg(name())
                 : QStringLiteral("unexpected argument '%1'").arg(positional.last());
    return false;
}
