/*
 * Runs tarvikctl once, blocking until it ends, and gathers its result; a run that does not start,
 * overruns its limit or crashes leaves exitCode at -1.
 */
#include "cliprocess.h"

#include <QJsonDocument>

#include <csignal>

CliRun CliRun::exec(const QStringList &args, int timeoutMs)
{
    CliRun r;
    QProcess p;
    p.start(QStringLiteral(TARVIKCTL_EXE), args);
    if (!p.waitForStarted(5000))
        return r;
    if (!p.waitForFinished(timeoutMs)) {
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(3000);
        r.err = QStringLiteral("tarvikctl did not finish in time");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    const QByteArray out = p.readAllStandardOutput();
    r.out = QString::fromUtf8(out);
    r.err = QString::fromUtf8(p.readAllStandardError());
    // Without --json the object stays empty, as it does for unparsable output.
    if (args.contains(QStringLiteral("--json")))
        r.json = QJsonDocument::fromJson(out).object();
    return r;
}
