/*
 * Turns an address and an optional count into one register read and shows the words as rows.
 * Arguments are checked before the link is opened, so a usage error never touches the line.
 * CliFormat builds the rows once, as JSON, and the text output is printed from those same rows.
 */
#include "readcommand.h"

#include "cliformat.h"
#include "commandcontext.h"
#include "devicelink.h"
#include "model/registermap.h"
#include "registertext.h"

QString ReadCommand::usage() const
{
    return QStringLiteral("read ADDR [COUNT] [--raw]");
}

QString ReadCommand::summary() const
{
    return QStringLiteral(
        "Reads COUNT registers from ADDR (decimal or 0x hex; COUNT defaults to the\n"
        "size of the register at ADDR) and shows them by register name and value:\n"
        "scaled to the register's unit (\"7.50 °C\" for 750 counts of 0.01 °C), a code\n"
        "with its meaning (\"1 (Enabled)\"), the words in brackets. In JSON \"value\"\n"
        "is the register's own number, the one write takes.\n"
        "  --raw           plain words only\n");
}

QList<QCommandLineOption> ReadCommand::options() const
{
    return {{"raw", ""}};
}

int ReadCommand::run(CommandContext &ctx) const
{
    const QStringList &args = ctx.positional();
    const std::optional<int> addr = RegisterText::parseNumber(args.at(0), 0, 0xFFFF);
    if (!addr)
        return ctx.fail(ExitUsage, QStringLiteral("ADDR must be 0..65535 (decimal or 0x hex)"));
    int count = 1;
    if (args.size() > 1) {
        // The upper limit keeps the range inside the 16-bit address space: from 0xFFFE at most 2
        // registers can be read.
        const std::optional<int> c = RegisterText::parseNumber(args.at(1), 1, 0x10000 - *addr);
        if (!c)
            return ctx.fail(ExitUsage,
                            QStringLiteral("COUNT must be 1..%1").arg(0x10000 - *addr));
        count = *c;
    } else if (const std::optional<RegisterConfig> reg = RegisterMap::registerAt(*addr)) {
        // The register's own size is taken only when addr is its first word. From an address
        // further inside it the default of 1 stays, since a full count would run into the next
        // register.
        if (reg->address == *addr)
            count = reg->count;
    }
    DeviceLink link(ctx.link());
    int rc = 0;
    if (!ctx.openLink(&link, &rc))
        return rc;
    QVector<quint16> words;
    if (!link.read(*addr, count, &words))
        return ctx.fail(link.failureCode(), link.failure());
    // With --raw set, the rows are asked for as plain words.
    const QJsonArray rows = CliFormat::registerRows(*addr, words, ctx.isSet("raw"));
    if (ctx.json()) {
        ctx.printJson(QJsonObject{{"ok", true}, {"command", ctx.command()},
                                  {"id", ctx.link().id}, {"address", *addr}, {"count", count},
                                  {"registers", rows}});
    } else {
        CliFormat::printRows(rows);
    }
    return ExitSuccess;
}
