#pragma once

#include "command.h"
#include "exitcode.h"

#include <QJsonObject>

class FirmwareUpdateFlow;

// tarvikctl update: a firmware transfer that keeps the parameters. With connection
// options it backs up every parameter region first, can restart the device into its
// boot loader, reconnects after the transfer, shows the old and new driver version,
// compares the parameters with the backup and, with --restore, writes back and
// verifies what differs.
class UpdateCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("update"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    bool connectionOptional() const override { return true; }
    int run(CommandContext &context) const override;

private:
    // Says how the update ended and returns the exit code for it.
    static int report(CommandContext &context, const FirmwareUpdateFlow &flow,
                      ExitCode linkFailure, bool interrupted, const QString &kept,
                      QJsonObject result);

protected:
    int minArguments() const override { return 1; }
    int maxArguments() const override { return 1; }
};
