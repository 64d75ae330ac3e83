#pragma once
// Finalizers. An object whose class overrides Object::Finalize is not freed when it becomes
// unreachable (its last reference goes, or the collector finds it in a garbage cycle): it waits
// in a queue, which holds one reference to it, and the main thread runs its finalizer after the
// next collection (Collector::Collect ends with RunPending). Each finalizer runs at most once; a
// finalizer that stores its object somewhere keeps it alive. An exception leaving a finalizer
// goes to the exception handler (the engine logs it) and never ends the process.
#include <cstddef>

namespace managed {

class Exception;
class Object;

class Finalizers {
public:
    using ExceptionHandler = void (*)(Exception* exception);

    // Runs the finalizers queued so far on the calling thread; returns how many ran. Objects
    // that die while they run wait for the next call.
    static std::size_t RunPending();
    static std::size_t GetPendingCount();
    // Null restores the default handler, which writes the exception to standard error.
    static void SetExceptionHandler(ExceptionHandler handler);
    // System.GC.SuppressFinalize: the object's finalizer will not run (null does nothing).
    static void Suppress(Object* object);

    // Runtime internal: queues a finalizable object together with one reference that the queue
    // now owns, and marks its finalizer as run.
    static void Enqueue(const Object* object) noexcept;
};

}  // namespace managed
