#pragma once

#include "linksettings.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

class Command;
class CommandContext;
class HistoryStore;
class QCommandLineParser;

// The command-line tool: parses one command line, finds the command in the command
// table, runs it against the device and says how it went through the exit code, stdout
// (text or JSON) and stderr.
class Tarvikctl
{
public:
    Tarvikctl();
    ~Tarvikctl();
    Tarvikctl(const Tarvikctl &) = delete;
    Tarvikctl &operator=(const Tarvikctl &) = delete;

    // args without the program name.
    int run(const QStringList &args);

    // A run that prints nothing: the JSON result and the warnings are kept. Used for
    // each device of a batch; safe to use on several threads at once.
    struct Outcome
    {
        int exitCode = 0;
        QJsonObject result;
        QStringList warnings;
    };
    static Outcome runCaptured(const QStringList &args, HistoryStore *history = nullptr,
                               const QString &writesRefused = QString());
    // Checks a command line without running it; link receives its connection.
    static bool check(const QStringList &args, QString *error, LinkSettings *link = nullptr);

    static QStringList commands();

private:
    bool parse(const QStringList &args, QString *error);
    bool parseConnection(QString *error);
    QString helpText(const QString &command) const;

    std::unique_ptr<QCommandLineParser> m_parser;
    std::unique_ptr<CommandContext> m_context;
    const Command *m_command = nullptr;
};
