#include "batchcommand.h"

#include "cliformat.h"

#include "batchreport.h"
#include "batchrunner.h"
#include "batchtargetfile.h"
#include "commandcontext.h"
#include "commandtable.h"
#include "model/filesaver.h"
#include "registertext.h"
#include "tarvikctl.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace {

constexpr int MaxJobs = 64;

const QStringList kOwnOptions = {"jobs", "out-dir", "overwrite", "report"};

} // namespace

QStringList BatchCommand::batchCommands()
{
    return {"info", "export", "import", "diff", "write", "save"};
}

QString BatchCommand::usage() const
{
    return QStringLiteral("batch TARGETS COMMAND [ARGS] [--jobs N] [--out-dir DIR "
                          "[--overwrite]] [--report FILE]");
}

QString BatchCommand::summary() const
{
    return QStringLiteral(
        "Runs COMMAND (info, export, import, diff, write or save) on every device of\n"
        "the targets file: one target per line, written as the connection options of a\n"
        "single command (--tcp 10.0.0.5:502 --id 3, --rtu /dev/ttyUSB0 --id 1-8); '#'\n"
        "starts a comment; an id range stands for one device per id. Devices on\n"
        "different lines or hosts run in parallel, devices sharing one run one after\n"
        "another. A failing device never stops the others; Ctrl-C starts no further\n"
        "device and lets those in progress finish. Exits with 0 when every device\n"
        "succeeded, otherwise with the highest exit code of the devices that failed,\n"
        "also after Ctrl-C; 130 only when Ctrl-C left devices out and none failed.\n"
        "  --jobs N        at most N lines or hosts at a time, 1 to %1 (default: all at\n"
        "                  once)\n"
        "  --out-dir DIR   export: one file per device, named by its serial number (its\n"
        "                  product ID when it has none); devices with the same serial\n"
        "                  number get -2, -3, ... in the order of the targets file\n"
        "  --overwrite     export: replace files that exist (otherwise such a device\n"
        "                  fails and its file stays as it was)\n"
        "  --report FILE   CSV report: target, id, model, product ID, serial number,\n"
        "                  driver and hardware versions, result, exit code, cause,\n"
        "                  duration\n")
        .arg(MaxJobs);
}

QList<QCommandLineOption> BatchCommand::options() const
{
    return {{"jobs", "", "N"}, {"out-dir", "", "DIR"}, {"overwrite", ""},
            {"report", "", "FILE"}};
}

QStringList BatchCommand::acceptedOptions(const QStringList &positional) const
{
    QStringList names = kOwnOptions;
    const QString inner = positional.value(1);
    if (batchCommands().contains(inner))
        names << CommandTable::find(inner)->acceptedOptions(positional.mid(2));
    return names;
}

bool BatchCommand::checkArguments(const QStringList &positional, QString *error) const
{
    if (positional.size() < 2) {
        *error = QStringLiteral("batch needs a targets file and a command");
        return false;
    }
    if (!batchCommands().contains(positional.at(1))) {
        *error = QStringLiteral("batch runs %1, not '%2'")
                     .arg(batchCommands().join(QStringLiteral(", ")), positional.at(1));
        return false;
    }
    return true;
}

int BatchCommand::run(CommandContext &ctx) const
{
    const QString targetsPath = ctx.positional().at(0);
    const QString command = ctx.positional().at(1);
    QStringList arguments = ctx.positional().mid(2);
    QString error;

    QList<BatchTarget> targets;
    if (!BatchTargetFile::read(targetsPath, &targets, &error))
        return ctx.fail(ExitUsage, error);
    int jobs = 0;
    if (ctx.isSet("jobs")) {
        const std::optional<int> n = RegisterText::parseNumber(ctx.value("jobs"), 1, MaxJobs);
        if (!n)
            return ctx.fail(ExitUsage,
                            QStringLiteral("--jobs expects a number from 1 to %1").arg(MaxJobs));
        jobs = *n;
    }

    BatchRunner::Job job;
    job.command = command;
    const bool exporting = command == QLatin1String("export");
    if (exporting) {
        if (!ctx.isSet("out-dir"))
            return ctx.fail(ExitUsage, QStringLiteral("batch export needs --out-dir DIR"));
        if (!arguments.isEmpty())
            return ctx.fail(ExitUsage, QStringLiteral("batch export names the files itself "
                                                      "(by serial number) in --out-dir; "
                                                      "give no FILE"));
        job.outDir = ctx.value("out-dir");
        job.overwrite = ctx.isSet("overwrite");
        const QFileInfo dir(job.outDir);
        if ((!dir.exists() && !QDir().mkpath(job.outDir)) || !QFileInfo(job.outDir).isDir()
            || !QFileInfo(job.outDir).isWritable())
            return ctx.fail(ExitUsage,
                            QStringLiteral("%1: not a folder that can be written").arg(
                                job.outDir));
    } else if (ctx.isSet("out-dir") || ctx.isSet("overwrite")) {
        return ctx.fail(ExitUsage, QStringLiteral("--out-dir and --overwrite apply to batch "
                                                  "export only"));
    }
    const QString reportPath = ctx.value("report");
    if (ctx.isSet("report") && !FileSaver::canSave(reportPath, &error))
        return ctx.fail(ExitUsage, QStringLiteral("%1: %2").arg(reportPath, error));

    // The command's own options go to every device.
    for (const QCommandLineOption &o : CommandTable::find(command)->options()) {
        const QString name = o.names().first();
        if (!ctx.isSet(name))
            continue;
        arguments << QStringLiteral("--") + name;
        if (!o.valueName().isEmpty())
            arguments << ctx.value(name);
    }
    job.arguments = arguments;
    // A command line that is wrong for one device is wrong for all: refused before
    // any device is asked.
    QStringList probe{command};
    if (exporting)
        probe << QDir(job.outDir).filePath(QStringLiteral("probe.cfg"));
    if (!Tarvikctl::check(probe + arguments + targets.first().connection, &error))
        return ctx.fail(ExitUsage, QStringLiteral("%1 %2").arg(command, error));

    // One store for every device: the workers record into it side by side, and the
    // run's read-only reason holds for all of them.
    if (!exporting && command != QLatin1String("info")) {
        int rc = 0;
        job.history = ctx.history(&rc);
        if (!job.history)
            return rc;
        job.writesRefused = ctx.writesRefused();
    }
    BatchRunner runner(targets, job, jobs);
    const QList<BatchRow> rows = runner.run();

    int exitCode = 0;
    int succeeded = 0;
    int failed = 0;
    int notRun = 0;
    QJsonArray devices;
    for (const BatchRow &r : rows) {
        devices.append(r.toJson());
        if (r.result == BatchRow::Succeeded)
            ++succeeded;
        else if (r.result == BatchRow::Failed)
            ++failed;
        else
            ++notRun;
        if (r.result == BatchRow::Failed)
            exitCode = std::max(exitCode, r.exitCode);
        QString line = QStringLiteral("%1  id %2  %3").arg(r.target.where).arg(r.target.id)
                           .arg(r.resultText());
        if (r.result != BatchRow::NotRun)
            line += QStringLiteral("  %1 s").arg(r.durationS, 0, 'f', 2);
        if (!r.model.isEmpty())
            line += QStringLiteral("  model \"%1\"  serial \"%2\"  driver %3")
                        .arg(r.model, r.serialNumber, r.driverVersion);
        if (!r.file.isEmpty())
            line += QStringLiteral("  -> %1").arg(r.file);
        if (!r.cause.isEmpty())
            line += QStringLiteral("  (%1%2)")
                        .arg(r.result == BatchRow::Failed
                                 ? QStringLiteral("exit %1: ").arg(r.exitCode)
                                 : QString(),
                             r.cause);
        ctx.print(line);
    }
    // A failure keeps its own code after Ctrl-C: 130 would tell a script that the
    // run was merely cut short.
    if (exitCode == 0 && notRun > 0)
        exitCode = ExitInterrupted;

    QJsonObject result{{"command", ctx.command()}, {"batch_command", command},
                       {"devices", devices}, {"succeeded", succeeded}, {"failed", failed},
                       {"not_run", notRun}, {"interrupted", runner.interrupted()}};
    if (ctx.isSet("report")) {
        if (FileSaver::save(reportPath, BatchReport::csv(rows), &error)) {
            result.insert("report", reportPath);
        } else {
            ctx.warn(CliFormat::aboutFile(reportPath, error));
            exitCode = std::max(exitCode, int(ExitUsage));
        }
    }
    const QString summary = QStringLiteral("%1: %2 succeeded, %3 failed, %4 not run")
                                .arg(CliFormat::counted(rows.size(), "device", "devices"))
                                .arg(succeeded)
                                .arg(failed)
                                .arg(notRun);
    if (exitCode != 0) {
        ctx.print(summary);
        return ctx.fail(ExitCode(exitCode), summary, result);
    }
    result.insert("ok", true);
    if (ctx.json())
        ctx.printJson(result);
    ctx.print(summary);
    return ExitSuccess;
}
