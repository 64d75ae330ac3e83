#include "Bindings/script/PendingExceptionStore.h"

#include <string>

#include "Platform/Managed/StandardExceptions.h"
#include "Quillon/source/lang/Log.h"

namespace Svc {

// The slot of one thread; a thread that ends with an exception still in it gives it up.
struct PendingSlot {
    managed::Ref<managed::Exception> exception;

    ~PendingSlot() {
        if (!exception.IsNull()) Drop("the thread ended");
    }

    void Drop(const char* reason) {
        std::string text = exception->ToString()->ToUtf8();
        exception = {};
        PendingExceptionStore::s_PendingCount.fetch_sub(1, std::memory_order_acq_rel);
        lang::log::write("Bindings", lang::log::Warning, "A pending exception was never raised (%s) and is dropped: %s",
                         reason, text.c_str());
    }
};

namespace {

thread_local PendingSlot t_Slot;

}  // namespace

bool PendingExceptionStore::SlotIsFull() { return !t_Slot.exception.IsNull(); }

void PendingExceptionStore::PendingExceptionSet(managed::Ref<managed::Exception> exception) {
    if (!t_Slot.exception.IsNull()) {
        std::string earlier = t_Slot.exception->ToString()->ToUtf8();
        managed::Throw(managed::New<managed::ApplicationException>(
            managed::String::FromUtf8("An exception was set while another was pending, which stays pending: " + earlier +
                                      " (the new one is the inner exception)"),
            std::move(exception)));
    }
    t_Slot.exception = std::move(exception);
    s_PendingCount.fetch_add(1, std::memory_order_acq_rel);
}

managed::Ref<managed::Exception> PendingExceptionStore::PendingExceptionRetrieve() {
    if (s_PendingCount.load(std::memory_order_acquire) < 1) return {};
    if (t_Slot.exception.IsNull()) return {};
    managed::Ref<managed::Exception> exception = std::move(t_Slot.exception);
    t_Slot.exception = {};
    s_PendingCount.fetch_sub(1, std::memory_order_acq_rel);
    return exception;
}

void PendingExceptionStore::DropPending(const char* reason) {
    if (s_PendingCount.load(std::memory_order_acquire) < 1 || t_Slot.exception.IsNull()) return;
    t_Slot.Drop(reason);
}

}  // namespace Svc
