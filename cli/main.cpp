// tarvikctl: the gripper's configuration, diagnostics and firmware update from a shell.

#include "tarvikctl.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {

// The command line speaks in its own words on stdout and stderr; the libraries' debug
// and information lines are the window's log, not the user's output. Warnings stay.
void messages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(messages);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvikctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
    // A reader that goes away (tarvikctl ... | head) must not kill a write half done.
    std::signal(SIGPIPE, SIG_IGN);
    Tarvikctl tool;
    return tool.run(app.arguments().mid(1));
}
