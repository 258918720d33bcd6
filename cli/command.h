#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class CommandContext;

// One tarvikctl command: its name, help, the options it accepts besides the connection
// options, and what it does once the command line has been checked.
class Command
{
public:
    virtual ~Command() = default;

    virtual QString name() const = 0;
    // "import FILE [--regions LIST] [--dry-run] [--force]".
    virtual QString usage() const = 0;
    // The description that 'tarvikctl COMMAND --help' prints under the usage line.
    virtual QString summary() const = 0;
    // Options of this command; the parser learns those of every command.
    virtual QList<QCommandLineOption> options() const { return {}; }
    // Names of the options allowed with this command line besides the common ones.
    virtual QStringList acceptedOptions(const QStringList &positional) const;
    // Commands that reach a device through the connection options.
    virtual bool needsConnection() const { return true; }
    // Commands that take connection options but also run without them.
    virtual bool connectionOptional() const { return false; }

    // Checks the number (and, where it is known early, the form) of the positional
    // arguments after the command word.
    virtual bool checkArguments(const QStringList &positional, QString *error) const;

    virtual int run(CommandContext &context) const = 0;

protected:
    virtual int minArguments() const { return 0; }
    virtual int maxArguments() const { return 0; }
};
