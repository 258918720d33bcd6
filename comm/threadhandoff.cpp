#include "threadhandoff.h"

#include <QtCore/qnamespace.h>

#if defined(__SANITIZE_THREAD__)
#define CORVANE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CORVANE_TSAN 1
#endif
#endif

#ifdef CORVANE_TSAN
#include <sanitizer/tsan_interface.h>

// Provided by the ThreadSanitizer runtime, not declared by its public header.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

// One channel for all hand-overs: an event only knows that it was posted earlier, not
// by whom, so it receives everything published before it.
char s_channel;

bool receiveBeforeEvent(void **)
{
    ThreadHandoff::receive();
    return false; // not handled: the event is delivered as usual
}

// Hooked in when the library is loaded, before any thread or event exists.
[[maybe_unused]] const bool s_hooked =
    QInternal::registerCallback(QInternal::EventNotifyCallback, receiveBeforeEvent);

} // namespace

void ThreadHandoff::publish()
{
    __tsan_release(&s_channel);
}

void ThreadHandoff::receive()
{
    __tsan_acquire(&s_channel);
}

ThreadHandoff::Emit::Emit()
{
    publish();
    __tsan_ignore_thread_begin();
}

ThreadHandoff::Emit::~Emit()
{
    __tsan_ignore_thread_end();
}

#else

void ThreadHandoff::publish() {}

void ThreadHandoff::receive() {}

ThreadHandoff::Emit::Emit() {}

ThreadHandoff::Emit::~Emit() {}

#endif
