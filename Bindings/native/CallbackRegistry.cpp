#include "Bindings/native/CallbackRegistry.h"

#include <atomic>

#include "Bindings/native/SocialInstance.h"
#include "Quillon/source/lang/Log.h"

namespace {

// Written once at start-up and read by every wrapper on any thread.
std::atomic<svcbind_ExceptionCallback> g_ExceptionCallbacks[svc::bind::kExceptionCodeCount];
std::atomic<svcbind_ExceptionArgumentCallback> g_ArgumentCallbacks[svc::bind::kArgumentExceptionCodeCount];
std::atomic<svcbind_StringCallback> g_StringCallback{nullptr};

void logMissing(const char* what, int32_t code) {
    lang::log::write("Bindings", lang::log::Error,
                     "No %s callback is registered for code %d: the error is not reported to script code", what, code);
}

}  // namespace

extern "C" {

void svcbind_RegisterExceptionCallbacks(svcbind_ExceptionCallback application, svcbind_ExceptionCallback arithmetic,
                                        svcbind_ExceptionCallback divideByZero, svcbind_ExceptionCallback indexOutOfRange,
                                        svcbind_ExceptionCallback invalidCast, svcbind_ExceptionCallback invalidOperation,
                                        svcbind_ExceptionCallback io, svcbind_ExceptionCallback nullReference,
                                        svcbind_ExceptionCallback outOfMemory, svcbind_ExceptionCallback overflow,
                                        svcbind_ExceptionCallback system) {
    const svcbind_ExceptionCallback callbacks[] = {application, arithmetic,    divideByZero, indexOutOfRange,
                                                   invalidCast, invalidOperation, io,        nullReference,
                                                   outOfMemory, overflow,      system};
    for (int32_t code = 0; code < svc::bind::kExceptionCodeCount; ++code)
        g_ExceptionCallbacks[code].store(callbacks[code], std::memory_order_release);
    // The bindings start here: the one social facade is made before script code can reach it.
    svc::bind::socialDirector();
}

void svcbind_RegisterExceptionArgumentCallbacks(svcbind_ExceptionArgumentCallback argument,
                                                svcbind_ExceptionArgumentCallback argumentNull,
                                                svcbind_ExceptionArgumentCallback argumentOutOfRange) {
    g_ArgumentCallbacks[svc::bind::kArgumentException].store(argument, std::memory_order_release);
    g_ArgumentCallbacks[svc::bind::kArgumentNullException].store(argumentNull, std::memory_order_release);
    g_ArgumentCallbacks[svc::bind::kArgumentOutOfRangeException].store(argumentOutOfRange, std::memory_order_release);
}

void svcbind_RegisterStringCallback(svcbind_StringCallback callback) {
    g_StringCallback.store(callback, std::memory_order_release);
}

void svcbind_SetPendingException(int32_t code, const char* message) {
    svcbind_ExceptionCallback callback = nullptr;
    if (code >= 0 && code < svc::bind::kExceptionCodeCount) callback = g_ExceptionCallbacks[code].load(std::memory_order_acquire);
    if (callback == nullptr) {
        logMissing("exception", code);
        return;
    }
    callback(message);
}

void svcbind_SetPendingArgumentException(int32_t code, const char* message, const char* paramName) {
    svcbind_ExceptionArgumentCallback callback = nullptr;
    if (code >= 0 && code < svc::bind::kArgumentExceptionCodeCount)
        callback = g_ArgumentCallbacks[code].load(std::memory_order_acquire);
    if (callback == nullptr) {
        logMissing("argument exception", code);
        return;
    }
    callback(message, paramName);
}

}  // extern "C"

namespace svc::bind {

char* copyTextForScript(const char* text) {
    svcbind_StringCallback callback = g_StringCallback.load(std::memory_order_acquire);
    if (callback == nullptr) {
        lang::log::write("Bindings", lang::log::Error,
                         "No string callback is registered: a text result is returned as null");
        return nullptr;
    }
    return callback(text);
}

}  // namespace svc::bind
