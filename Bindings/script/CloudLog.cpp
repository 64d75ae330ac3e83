/*
 * Passes the client's log lines to one script delegate held in a file-wide slot guarded by a
 * mutex. The client is given LogLine, a plain native function, and LogLine looks the delegate up
 * anew for each line. Setting, replacing and dropping the delegate all go through Install.
 */
#include "Bindings/script/CloudLog.h"

#include <cstring>
#include <mutex>

#include "Bindings/generated/script/Cloud.h"
#include "Bindings/native/BindingShutdown.h"
#include "Bindings/script/NativeThreadScope.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Platform/Managed/StandardExceptions.h"

namespace Svc {

namespace {

std::mutex g_Mutex;
managed::Ref<CloudLog::LogCallback> g_Callback;

// Returns its own reference, so the delegate outlives a replacement during the call and g_Mutex is
// already free when script code runs.
managed::Ref<CloudLog::LogCallback> CurrentCallback() {
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_Callback;
}

// The client's log sink calls this with its lock held: nothing here may log.
void LogLine(const char* line) {
    if (line == nullptr) return;
    // Declared before the delegate reference and so destroyed after it: the reference is released
    // while the scope still stands.
    NativeThreadScope thread;
    managed::Ref<CloudLog::LogCallback> callback = CurrentCallback();
    if (callback.IsNull()) return;
    try {
        callback->Invoke(managed::String::FromUtf8(std::string_view(line, std::strlen(line))));
    } catch (...) {
        // An error of the game's log function is dropped: reporting it would log again.
    }
}

void Install(const managed::Ref<CloudLog::LogCallback>& callback) {
    {
        // Stored before the sink is switched on, so the first line already finds its delegate.
        std::lock_guard<std::mutex> lock(g_Mutex);
        g_Callback = callback;
    }
    SvcNative::Cloud_setLogCallback(callback.IsNull() ? nullptr : reinterpret_cast<void*>(&LogLine));
}

void DropCallback() { Install({}); }

}  // namespace

void CloudLog::setLogCallback(const managed::Ref<LogCallback>& callback) {
    // Checked before anything changes: a refused delegate leaves the earlier one in place.
    if (!callback.IsNull() && callback->GetFunctionPointer() == nullptr)
        managed::Throw<managed::ArgumentException>(
            "The log callback must stand for one static function that native code can call.");
    svc::bind::addShutdownStep(&DropCallback);
    Install(callback);
    RaisePendingException();
}

}  // namespace Svc

MANAGED_REGISTER(Svc::CloudLog, Svc::kSvcImage, "Svc", "CloudLog")
{
    builder.Sealed().Abstract();
    MANAGED_METHOD(setLogCallback);
}
