#include "flashcommand.h"

#include "commandcontext.h"
#include "firmwaresend.h"
#include "interruptguard.h"
#include "registertext.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

QString FlashCommand::usage() const
{
    return QStringLiteral("flash FIRMWARE --port DEVICE [--baud N]");
}

QString FlashCommand::summary() const
{
    return QStringLiteral(
        "Sends a firmware file to a listening boot loader with YMODEM; shows its MD5\n"
        "first, then the progress and the final status.\n"
        "  --port DEVICE   serial line of the boot loader\n"
        "  --baud N        baud rate (default 115200)\n");
}

QList<QCommandLineOption> FlashCommand::options() const
{
    return {{"port", "", "DEVICE"}, {"baud", "", "N"}};
}

int FlashCommand::run(CommandContext &ctx) const
{
    const QString path = ctx.positional().at(0);
    const QString refused = ctx.writesRefused();
    if (!refused.isEmpty())
        return ctx.fail(ExitRefused, QStringLiteral("flash refused: %1").arg(refused));
    if (!ctx.isSet("port"))
        return ctx.fail(ExitUsage, QStringLiteral("flash needs --port DEVICE"));
    int baud = 115200;
    if (ctx.isSet("baud")) {
        const std::optional<int> b = RegisterText::parseNumber(ctx.value("baud"), 50, 4000000);
        if (!b)
            return ctx.fail(ExitUsage, QStringLiteral("--baud expects a baud rate"));
        baud = *b;
    }
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!QFileInfo(path).isFile() || !file.open(QFile::ReadOnly) || !hash.addData(&file))
        return ctx.fail(ExitUsage, QStringLiteral("cannot read %1").arg(path));
    const qint64 size = file.size();
    file.close();
    const QString md5 = QString::fromLatin1(hash.result().toHex());
    ctx.print(QStringLiteral("file %1, %2 bytes, MD5 %3").arg(path).arg(size).arg(md5));
    std::fflush(stdout);

    QJsonObject result{{"command", ctx.command()}, {"file", path}, {"size", size},
                       {"md5", md5}, {"port", ctx.value("port")}, {"baud", baud}};
    const FirmwareSend::Result sent = FirmwareSend::run(path, ctx.value("port"), baud);
    if (!sent.started)
        return ctx.fail(ExitConnection, sent.error, result);

    if (sent.status == Ymodem::Finished) {
        const bool confirmed = sent.confirmed;
        const QString text = confirmed ? QStringLiteral("finished")
                                       : QStringLiteral("finished; the receiver took the whole "
                                                        "file but did not confirm the closing "
                                                        "block");
        result.insert("ok", true);
        result.insert("status", text);
        if (!confirmed)
            result.insert("warning", QStringLiteral("closing block not confirmed"));
        if (ctx.json())
            ctx.printJson(result);
        ctx.print(QStringLiteral("transfer %1").arg(text));
        return ExitSuccess;
    }
    if (sent.interrupted)
        return ctx.fail(ExitTransfer,
                        InterruptGuard::message(QStringLiteral("the transfer was cancelled "
                                                               "and the receiver told to stop")),
                        result);
    return ctx.fail(ExitTransfer, QStringLiteral("transfer failed: ") + sent.error,
                    result);
}
