#pragma once

#include "command.h"

// tarvikctl doctor: finds out why a connection does not work, or which settings do,
// and prints the evidence for each step and a verdict.
class DoctorCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("doctor"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    int run(CommandContext &context) const override;
};
