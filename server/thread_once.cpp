// The one-time initialisation that the static runtime (libgcc's frame registration on 32-bit, the
// guards of function-local statics, thread-local data) asks of the thread library, linked in place of
// winpthread's pthread_once (-Wl,--wrap=pthread_once). Winpthread's own makes a record of the calling
// thread, with a thread and an event handle, which only that thread's exit frees: a DLL that is unloaded
// and loaded again while the thread lives would keep one record a round.
#include <windows.h>
#include <pthread.h>

namespace {

// pthread_once_t's values: PTHREAD_ONCE_INIT (0), and 1 once done, as winpthread leaves it.
constexpr LONG NotRun = PTHREAD_ONCE_INIT;
constexpr LONG Done = 1;
constexpr LONG Running = 2;

}  // namespace

extern "C" int __wrap_pthread_once(pthread_once_t* once, void (*init)(void)) {
    for (;;) {
        const LONG state = InterlockedCompareExchange(once, Running, NotRun);
        if (state == Done) return 0;
        if (state == NotRun) {
            init();
            InterlockedExchange(once, Done);
            return 0;
        }
        // Another thread runs init: wait for it, as pthread_once does.
        SwitchToThread();
    }
}
