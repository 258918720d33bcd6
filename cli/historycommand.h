#pragma once

#include "command.h"

#include <QDateTime>

// tarvikctl history: the write history of this station, or of the plant when a
// PostgreSQL server is given, filtered by device, register, user, time and outcome.
class HistoryCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("history"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    bool needsConnection() const override { return false; }
    int run(CommandContext &context) const override;

    // "2027-01-03", "2027-01-03T08:00[:00][Z|+01:00]" (local time without a zone), or a
    // time back from now: "30m", "12h", "7d". Invalid when it is none of them.
    static QDateTime parseTime(const QString &text, const QDateTime &now);
};
