#pragma once

#include <QString>

// While it lives, Ctrl-C (SIGINT) no longer ends the process at once but raises a flag
// that the running command looks at, so it can end what it started on the line (a
// firmware transfer tells the boot loader to stop). The previous handler comes back
// when the outermost guard goes; guards may nest, and a Ctrl-C seen by an outer one
// stays seen inside.
class InterruptGuard
{
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard &) = delete;
    InterruptGuard &operator=(const InterruptGuard &) = delete;

    static bool raised();
    // The one way every command says it was cut short: "interrupted by Ctrl-C", with
    // what it left undone after a colon when detail is given.
    static QString message(const QString &detail = QString());
};
