#include "Bindings/script/BridgeSupport.h"

#include <cstring>

#include "Bindings/script/MarshalledText.h"
#include "Platform/Managed/GCHandle.h"
#include "Platform/Managed/SafePoint.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Quillon/source/lang/Log.h"

namespace Svc {

namespace {

uint32_t HandleNumber(void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

void LogError(const char* slot, const std::string& text) {
    lang::log::write("Bindings", lang::log::Error, "An error left the script callback of %s: %s", slot, text.c_str());
}

}  // namespace

void* NewCallbackHandle(const managed::Ref<managed::Object>& handler) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(managed::GCHandles::New(handler.Get())));
}

void ReleaseCallbackHandle(void* handle) {
    // The client drops its function objects on its own threads, and the delegate (with what only
    // it kept) dies here: inside a read, so that no collection or reachability walk on the main
    // thread meets the objects while they are destroyed.
    managed::ObjectReadScope read;
    managed::GCHandles::Free(HandleNumber(handle));
}

managed::Ref<managed::Object> TargetOfCallbackHandle(void* handle) {
    if (handle == nullptr) managed::Throw<managed::ArgumentException>("The callback handle is zero.");
    return managed::GCHandles::GetTarget(HandleNumber(handle));
}

void ThrowNullHandler() {
    managed::Throw(managed::Ref<managed::Exception>(managed::New<managed::ArgumentNullException>(
        managed::String::FromUtf8("Value cannot be null."), managed::String::FromUtf8("callback"))));
}

managed::Ref<managed::String> EntryString(const char* text) {
    if (text == nullptr) return {};
    return managed::String::FromUtf8(std::string_view(text, std::strlen(text)));
}

char* EntryResultText(const managed::Ref<managed::String>& text) {
    if (text.IsNull()) return nullptr;
    return MarshalAllocText(text->ToUtf8());
}

void ReportDirectorError(const char* slot) {
    try {
        throw;
    } catch (const managed::ManagedException& thrown) {
        const managed::Ref<managed::Exception>& exception = thrown.GetException();
        LogError(slot, exception.IsNull() ? std::string("null exception") : exception->ToString()->ToUtf8());
    } catch (const std::exception& error) {
        LogError(slot, error.what());
    } catch (...) {
        LogError(slot, "an error of unknown kind");
    }
}

}  // namespace Svc
