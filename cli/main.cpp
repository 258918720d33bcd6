// tarvikctl: the gripper's configuration, diagnostics and firmware update from a shell.

#include "tarvikctl.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvikctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
    // A reader that goes away (tarvikctl ... | head) must not kill a write half done.
    std::signal(SIGPIPE, SIG_IGN);
    Tarvikctl tool;
    return tool.run(app.arguments().mid(1));
}
