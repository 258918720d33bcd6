#include "savecommand.h"

#include "commandcontext.h"
#include "devicelink.h"
#include "model/registermap.h"

QString SaveCommand::usage() const
{
    return QStringLiteral("save");
}

QString SaveCommand::summary() const
{
    return QStringLiteral("Stores the current parameters in the device's power-off storage.\n");
}

int SaveCommand::run(CommandContext &ctx) const
{
    int rc = 0;
    if (!ctx.prepareWrites(QStringLiteral("cli save"), &rc))
        return rc;
    DeviceLink link(ctx.link());
    if (!ctx.openLink(&link, &rc))
        return rc;
    // The same command as the side panel's Save button.
    if (!link.write(RegisterMap::SaveParameters, {1}))
        return ctx.fail(link.failureCode(), link.failure());
    if (ctx.json())
        ctx.printJson(QJsonObject{{"ok", true}, {"command", ctx.command()},
                                  {"id", ctx.link().id}});
    ctx.print(QStringLiteral("parameters saved to power-off storage"));
    return ExitSuccess;
}
