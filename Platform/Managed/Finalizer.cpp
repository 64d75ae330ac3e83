/*
 * Keeps a queue of objects awaiting finalization and runs their Finalize methods in batches.
 * Enqueue may be called from several threads, as one mutex guards the list. Each queued pointer
 * stands for one reference, which RunPending adopts and gives up after the finalizer has run.
 * Exceptions from a finalizer go to the installed handler or, without one, to standard error.
 */
#include "Platform/Managed/Finalizer.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/ObjectAccess.h"

namespace managed {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<const Object*> objects;
};

Queue& GetQueue() {
    // Never deleted, so objects can still be queued while other statics are being destroyed.
    static Queue* queue = new Queue();  // lives to the end of the process
    return *queue;
}

void WriteExceptionToStandardError(Exception* exception) {
    Ref<String> text = exception->ToString();
    std::fprintf(stderr, "Exception in a finalizer: %s\n", text.IsNull() ? "" : text->ToUtf8().c_str());
}

std::atomic<Finalizers::ExceptionHandler> g_Handler{nullptr};

void Report(Ref<Exception> exception) {
    Finalizers::ExceptionHandler handler = g_Handler.load(std::memory_order_acquire);
    (handler != nullptr ? handler : &WriteExceptionToStandardError)(exception.Get());
}

// Catches whatever Finalize throws, so one failing object does not stop the rest of the batch. An
// exception that escapes the handler itself ends the process, as this is noexcept.
void RunOne(Ref<Object> object) noexcept {
    try {
        object->Finalize();
    } catch (const ManagedException& thrown) {
        Report(thrown.GetException());
    } catch (const std::exception& thrown) {
        Report(Ref<Exception>(New<Exception>(String::FromUtf8(thrown.what()))));
    } catch (...) {
        Report(Ref<Exception>(New<Exception>(String::FromUtf8("native exception"))));
    }
}
}  // namespace

void Finalizers::Enqueue(const Object* object) noexcept {
    ObjectAccess::Flags(object).fetch_and(~kObjectFinalizable, std::memory_order_relaxed);
    Queue& queue = GetQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.objects.push_back(object);
}

std::size_t Finalizers::RunPending() {
    std::vector<const Object*> due;
    {
        Queue& queue = GetQueue();
        std::lock_guard<std::mutex> lock(queue.mutex);
        // Taking the whole list at once lets finalizers run without the lock, so a finalizer that
        // causes another Enqueue does not deadlock. Objects queued meanwhile wait for the next
        // RunPending.
        due.swap(queue.objects);
    }
    for (const Object* object : due) RunOne(Ref<Object>::Adopt(const_cast<Object*>(object)));
    return due.size();
}

// Objects that a running RunPending has already taken are not counted.
std::size_t Finalizers::GetPendingCount() {
    Queue& queue = GetQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    return queue.objects.size();
}

void Finalizers::SetExceptionHandler(ExceptionHandler handler) { g_Handler.store(handler, std::memory_order_release); }

// Only clears the flag: an object already in the queue stays there and is still finalized.
void Finalizers::Suppress(Object* object) {
    if (object != nullptr) ObjectAccess::Flags(object).fetch_and(~kObjectFinalizable, std::memory_order_relaxed);
}

}  // namespace managed
