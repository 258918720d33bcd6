#include "interruptguard.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_raised = 0;
using Handler = void (*)(int);
Handler g_previous = SIG_DFL;

extern "C" void onInterrupt(int)
{
    g_raised = 1;
}

} // namespace

InterruptGuard::InterruptGuard()
{
    g_raised = 0;
    g_previous = std::signal(SIGINT, onInterrupt);
}

InterruptGuard::~InterruptGuard()
{
    std::signal(SIGINT, g_previous == SIG_ERR ? SIG_DFL : g_previous);
}

bool InterruptGuard::raised()
{
    return g_raised != 0;
}
