#pragma once

#include "command.h"

// tarvikctl flash: sends firmware to a listening boot loader with YMODEM.
class FlashCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("flash"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    bool needsConnection() const override { return false; }
    int run(CommandContext &context) const override;

protected:
    int minArguments() const override { return 1; }
    int maxArguments() const override { return 1; }
};
