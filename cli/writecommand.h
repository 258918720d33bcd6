#pragma once

#include "command.h"

// tarvikctl write: writes words, reads them back and compares.
class WriteCommand : public Command
{
public:
    QString name() const override { return QStringLiteral("write"); }
    QString usage() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    bool checkArguments(const QStringList &positional, QString *error) const override;
    int run(CommandContext &context) const override;

protected:
    int minArguments() const override { return 2; }
    int maxArguments() const override;

private:
    // Why the register table refuses a value in the write; empty when it refuses none.
    static QString refusal(int first, const QVector<quint16> &values);
};
