#include "writecommand.h"

#include "cliformat.h"
#include "commandcontext.h"
#include "devicelink.h"
#include "model/registermap.h"
#include "registertext.h"

QString WriteCommand::usage() const
{
    return QStringLiteral("write ADDR VALUE... [--raw] [--force]");
}

QString WriteCommand::summary() const
{
    return QStringLiteral(
        "Writes the words (decimal, 0x hex or negative for signed registers) from ADDR,\n"
        "reads them back and compares.\n"
        "  --raw           plain words only\n"
        "  --force         also values outside a named register's range or code list,\n"
        "                  part of a multi-word register, or the read-only live region\n");
}

QList<QCommandLineOption> WriteCommand::options() const
{
    return {{"raw", ""}, {"force", ""}};
}

bool WriteCommand::checkArguments(const QStringList &positional, QString *error) const
{
    const int n = int(positional.size());
    if (n > 1 + RegisterMap::MaxWriteCount) {
        *error = QStringLiteral("write takes at most %1 values, the most one Modbus write "
                                "request carries (%2 given)")
                     .arg(RegisterMap::MaxWriteCount).arg(n - 1);
        return false;
    }
    return Command::checkArguments(positional, error);
}

int WriteCommand::run(CommandContext &ctx) const
{
    const QStringList &args = ctx.positional();
    const std::optional<int> addr = RegisterText::parseNumber(args.at(0), 0, 0xFFFF);
    if (!addr)
        return ctx.fail(ExitUsage, QStringLiteral("ADDR must be 0..65535 (decimal or 0x hex)"));
    QVector<quint16> values;
    for (int i = 1; i < args.size(); ++i) {
        const std::optional<int> v = RegisterText::parseNumber(args.at(i), -32768, 65535);
        if (!v)
            return ctx.fail(ExitUsage, QStringLiteral("'%1' is not a register word "
                                                      "(-32768..65535, decimal or 0x hex)")
                                           .arg(args.at(i)));
        values << quint16(*v & 0xFFFF);
    }
    if (*addr + values.size() > 0x10000)
        return ctx.fail(ExitUsage, QStringLiteral("the values run past address 65535"));
    int rc = 0;
    if (!ctx.prepareWrites(QStringLiteral("cli write"), &rc))
        return rc;
    if (!ctx.isSet("force")) {
        const QString refused = refusal(*addr, values);
        if (!refused.isEmpty()) {
            ctx.recordRefusal(*addr, values, refused);
            return ctx.fail(ExitUsage, refused);
        }
    }

    DeviceLink link(ctx.link());
    if (!ctx.openLink(&link, &rc))
        return rc;
    if (!link.write(*addr, values))
        return ctx.fail(link.failureCode(), link.failure());
    QVector<quint16> back;
    if (!link.read(*addr, int(values.size()), &back))
        return ctx.fail(link.failureCode(),
                        QStringLiteral("written, but the read-back failed: ") + link.failure());

    QJsonArray mismatches;
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i) == back.at(i))
            continue;
        mismatches.append(QJsonObject{{"address", *addr + i}, {"written", int(values.at(i))},
                                      {"read", int(back.at(i))}});
        ctx.warn(QStringLiteral("%1 %2: wrote %3, read back %4")
                     .arg(RegisterText::address(*addr + i), CliFormat::registerName(*addr + i))
                     .arg(values.at(i)).arg(back.at(i)));
    }
    const QJsonArray rows = CliFormat::registerRows(*addr, back, ctx.isSet("raw"));
    QJsonObject result{{"command", ctx.command()}, {"id", ctx.link().id}, {"address", *addr},
                       {"registers", rows}, {"mismatches", mismatches}};
    if (!ctx.json())
        CliFormat::printRows(rows);
    if (!mismatches.isEmpty())
        return ctx.fail(ExitMismatch,
                        QStringLiteral("read-back differs in %1 of %2")
                            .arg(mismatches.size())
                            .arg(CliFormat::counted(values.size(), "register", "registers")),
                        result);
    result.insert("ok", true);
    if (ctx.json())
        ctx.printJson(result);
    ctx.print(QStringLiteral("verified"));
    return ExitSuccess;
}

QString WriteCommand::refusal(int first, const QVector<quint16> &values)
{
    const int end = first + int(values.size());
    if (RegisterMap::isReadOnly(first) || RegisterMap::isReadOnly(end - 1)) {
        const int at = RegisterMap::isReadOnly(first) ? first : end - 1;
        return QStringLiteral("%1 %2 lies in the read-only live region (the device's "
                              "status and measurements); nothing was written (--force "
                              "writes it)")
            .arg(RegisterText::address(at), CliFormat::registerName(at));
    }
    // A wider register cut by either end of the write would get half a value.
    for (int edge : {first, end - 1}) {
        const std::optional<RegisterConfig> reg = RegisterMap::registerAt(edge);
        if (reg && reg->count > 1 && (reg->address < first || reg->address + reg->count > end))
            return QStringLiteral("%1 %2 is %3 registers wide (%1..%4); the write covers only "
                                  "part of it; nothing was written (--force writes it)")
                .arg(RegisterText::address(reg->address), reg->name)
                .arg(reg->count)
                .arg(RegisterText::address(reg->address + reg->count - 1));
    }
    // Every named register whose words all lie in the write is checked against the
    // register table.
    for (int i = 0; i < values.size(); ++i) {
        const std::optional<RegisterConfig> reg = RegisterMap::registerAt(first + i);
        if (!reg || reg->address != first + i || i + reg->count > values.size())
            continue;
        QList<int> words;
        for (int k = 0; k < reg->count; ++k)
            words << values.at(i + k);
        const QString why = RegisterMap::refusal(*reg, words);
        if (!why.isEmpty())
            return QStringLiteral("%1 %2: %3; nothing was written (--force writes it)")
                .arg(RegisterText::address(reg->address), reg->name, why);
    }
    return QString();
}

int WriteCommand::maxArguments() const
{
    return 1 + RegisterMap::MaxWriteCount;
}
