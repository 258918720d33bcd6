#pragma once

#include "corvane_global.h"

// Hand-overs between threads that Qt orders inside its own libraries: a queued or
// blocking signal delivery, a thread that has finished before its object is deleted.
// A race detector compiled into this program cannot see that ordering when Qt itself is
// not instrumented, and would report the data handed over as raced. These calls state
// the same ordering in a form the detector understands. In a build without
// ThreadSanitizer they do nothing.
//
// In an instrumented build every event Qt delivers, in any thread, first receives what
// was published before it, so publishing just before a queued emit covers its slots.
class CORVANE_EXPORT ThreadHandoff
{
public:
    // What the calling thread wrote so far becomes visible to a later receive().
    static void publish();
    // Takes over what other threads published before.
    static void receive();

    // Wraps an emit towards another thread: publishes first, then keeps the detector
    // from recording this thread's memory accesses until the guard ends. Qt copies the
    // arguments of a queued signal into its event, and a blocking receiver reads them
    // where the sender keeps them; both are ordered by Qt, out of the detector's sight.
    // Slots connected directly run unchecked inside the guard, so keep it to the emit.
    class Emit
    {
    public:
        Emit();
        ~Emit();
        Emit(const Emit &) = delete;
        Emit &operator=(const Emit &) = delete;
    };
};
