#include "doctorcommand.h"

#include "commandcontext.h"
#include "progressbar.h"

#include "model/connectiondoctor.h"

#include <QJsonArray>

#include <cstdio>

namespace {

QString mark(DoctorStep::Status status)
{
    switch (status) {
    case DoctorStep::Passed: return QStringLiteral("[ok]  ");
    case DoctorStep::Warning: return QStringLiteral("[warn]");
    case DoctorStep::Failed: return QStringLiteral("[fail]");
    case DoctorStep::Skipped: return QStringLiteral("[skip]");
    }
    return QString();
}

QJsonObject stepJson(const DoctorStep &s)
{
    QJsonObject o;
    o.insert("check", DoctorStep::checkKey(s.check));
    o.insert("status", DoctorStep::statusKey(s.status));
    o.insert("title", s.title);
    o.insert("summary", s.summary);
    o.insert("evidence", QJsonArray::fromStringList(s.evidence));
    return o;
}

QJsonObject verdictJson(const DoctorVerdict &v)
{
    QJsonObject o;
    o.insert("found", v.found);
    o.insert("summary", v.summary);
    o.insert("evidence", QJsonArray::fromStringList(v.evidence));
    if (!v.found) {
        o.insert("fault", DoctorVerdict::faultKey(v.fault));
        return o;
    }
    const DoctorTarget &t = v.settings;
    QJsonObject settings;
    if (t.isSerial()) {
        settings.insert("port", t.serial.portName);
        settings.insert("baud", t.serial.baudRate);
        settings.insert("parity", QString(t.serial.parity));
        settings.insert("data_bits", t.serial.dataBits);
        settings.insert("stop_bits", t.serial.stopBits);
        settings.insert("echo", t.serial.echo == RTUConnectParam::EchoRemove
                                    ? QStringLiteral("remove") : QStringLiteral("auto"));
    } else {
        settings.insert("host", t.host);
        settings.insert("port", t.port);
    }
    settings.insert("id", t.id);
    o.insert("settings", settings);
    QJsonArray ids;
    for (int id : v.ids)
        ids.append(id);
    o.insert("ids", ids);
    o.insert("options", QJsonArray::fromStringList(t.cliOptions()));
    o.insert("options_text", t.cliOptions().join(QLatin1Char(' ')));
    return o;
}

} // namespace

QString DoctorCommand::usage() const
{
    return QStringLiteral("doctor [--ids A-B] [--sysfs-root DIR] [--proc-root DIR]");
}

QString DoctorCommand::summary() const
{
    return QStringLiteral(
        "Finds out why a connection does not work, or which settings do. For a serial\n"
        "line, in this order, stopping at the first finding that explains a failure:\n"
        "the port exists and opens (who owns it, which group to join), which other\n"
        "programs hold it (ModemManager, brltty), a USB adapter's latency timer, the\n"
        "adapter's echo, whether anything arrives at the settings given, then at the\n"
        "device's other rates and formats, and which ids answer. For --tcp and --rot:\n"
        "whether the host accepts the connection, and whether a device or only a\n"
        "gateway answers (exceptions 0A/0B). Every question is a single-register read;\n"
        "nothing is written. Prints each step with its evidence and a verdict: the\n"
        "settings that work, as tarvikctl options, or the most likely fault.\n"
        "Exits with 0 when a working setting was found, 3 otherwise.\n"
        "  --ids A-B         ids to search and list (default 1-247)\n"
        "  --sysfs-root DIR  read the latency timer below DIR instead of /sys\n"
        "  --proc-root DIR   look for other programs below DIR instead of /proc\n");
}

QList<QCommandLineOption> DoctorCommand::options() const
{
    return {{"ids", "", "A-B"}, {"sysfs-root", "", "DIR"}, {"proc-root", "", "DIR"}};
}

int DoctorCommand::run(CommandContext &ctx) const
{
    const LinkSettings &link = ctx.link();
    int firstId = 0;
    int lastId = 0;
    int exitCode = 0;
    if (!ctx.idRange(&firstId, &lastId, &exitCode))
        return exitCode;

    DoctorTarget target;
    switch (link.kind) {
    case LinkSettings::Rtu:
        target.type = ICommunication::ModbusRTUType;
        target.serial.portName = link.device;
        target.serial.baudRate = link.baudRate;
        target.serial.parity = QLatin1Char(link.parity);
        target.serial.dataBits = link.dataBits;
        target.serial.stopBits = link.stopBits;
        target.serial.echo = link.echo;
        break;
    case LinkSettings::Tcp:
    case LinkSettings::Rot:
        target.type = link.kind == LinkSettings::Tcp ? ICommunication::ModbusTCPType
                                                     : ICommunication::ModbusROTType;
        target.host = link.host;
        target.port = link.port;
        break;
    case LinkSettings::None:
        return ctx.fail(ExitUsage, QStringLiteral("give one of --rtu, --tcp or --rot"));
    }
    target.id = link.id;
    target.timeoutMs = link.timeoutMs;

    ConnectionDoctor doctor(target);
    doctor.setIdRange(firstId, lastId);
    if (ctx.isSet("sysfs-root"))
        doctor.setSysfsRoot(ctx.value("sysfs-root"));
    if (ctx.isSet("proc-root"))
        doctor.setProcRoot(ctx.value("proc-root"));

    ctx.print(target.isSerial()
                  ? QStringLiteral("Diagnosing %1 at %2, id %3")
                        .arg(target.serial.portName, target.lineText()).arg(target.id)
                  : QStringLiteral("Diagnosing %1, id %2").arg(link.lineText()).arg(target.id));
    ProgressBar bar(QStringLiteral("doctor"));
    QObject::connect(&doctor, &ConnectionDoctor::progress,
                     [&bar](int done, int total, const QString &what) {
                         bar.update(done, total, what);
                     });
    QObject::connect(&doctor, &ConnectionDoctor::stepFinished,
                     [&ctx, &bar](const DoctorStep &s) {
                         bar.finish();
                         ctx.print(QStringLiteral("%1 %2: %3").arg(mark(s.status), s.title,
                                                                   s.summary));
                         for (const QString &e : s.evidence)
                             ctx.print(QStringLiteral("         ") + e);
                     });
    const DoctorVerdict verdict = doctor.run();
    bar.finish();

    QJsonArray steps;
    for (const DoctorStep &s : doctor.steps())
        steps.append(stepJson(s));
    QJsonObject o;
    o.insert("command", ctx.command());
    o.insert("first_id", firstId);
    o.insert("last_id", lastId);
    o.insert("steps", steps);
    o.insert("verdict", verdictJson(verdict));
    ctx.print(QString());
    ctx.print(QStringLiteral("Verdict: ") + verdict.summary);
    if (!verdict.found) {
        for (const QString &e : verdict.evidence)
            ctx.print(QStringLiteral("         ") + e);
        return ctx.fail(ExitConnection, verdict.summary, o);
    }
    o.insert("ok", true);
    if (ctx.json())
        ctx.printJson(o);
    return ExitSuccess;
}
