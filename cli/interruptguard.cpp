#include "interruptguard.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_raised = 0;
using Handler = void (*)(int);
Handler g_previous = SIG_DFL;
// Guards live on the main thread only; nested ones (a command that runs another
// step with a guard of its own) share the outermost one's flag and handler.
int g_depth = 0;

extern "C" void onInterrupt(int)
{
    g_raised = 1;
}

} // namespace

InterruptGuard::InterruptGuard()
{
    // Only the outermost guard starts afresh: an inner one that cleared the flag would
    // lose a Ctrl-C pressed between two steps of the same command.
    if (g_depth++ > 0)
        return;
    g_raised = 0;
    g_previous = std::signal(SIGINT, onInterrupt);
}

InterruptGuard::~InterruptGuard()
{
    if (--g_depth > 0)
        return;
    std::signal(SIGINT, g_previous == SIG_ERR ? SIG_DFL : g_previous);
}

QString InterruptGuard::message(const QString &detail)
{
    const QString text = QStringLiteral("interrupted by Ctrl-C");
    return detail.isEmpty() ? text : text + QStringLiteral(": ") + detail;
}

bool InterruptGuard::raised()
{
    return g_raised != 0;
}
