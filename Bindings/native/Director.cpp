#include "Bindings/native/Director.h"

#include <atomic>
#include <cstdlib>
#include <exception>

#include "Bindings/native/CallbackRegistry.h"
#include "Quillon/source/lang/Log.h"

namespace {

std::atomic<svcbind_CallbackHandleRelease> g_HandleRelease{nullptr};
std::atomic<svc::bind::DirectorErrorReporter> g_ErrorReporter{nullptr};

void logError(const char* slot, const char* text) {
    lang::log::write("Bindings", lang::log::Error, "%s: %s", slot, text);
}

}  // namespace

extern "C" void svcbind_RegisterCallbackHandleRelease(svcbind_CallbackHandleRelease release) {
    g_HandleRelease.store(release, std::memory_order_release);
}

namespace svc::bind {

EntryText::EntryText(const std::string& text) : m_Text(copyTextForScript(text.c_str())) {}

// The string callback's copies come from the marshalling allocator, which is malloc.
EntryText::~EntryText() { std::free(m_Text); }

namespace {
thread_local bool t_LastEntryTextNull = false;
}  // namespace

bool takeNullEntryText() {
    const bool wasNull = t_LastEntryTextNull;
    t_LastEntryTextNull = false;
    return wasNull;
}

std::string takeEntryText(char* text, const char* slot) {
    t_LastEntryTextNull = text == nullptr;
    if (text == nullptr) {
        logError(slot, "the script callback answered a null text: the empty text is used");
        return std::string();
    }
    std::string result(text);
    std::free(text);
    return result;
}

void reportDirectorError(const char* slot) {
    if (DirectorErrorReporter reporter = g_ErrorReporter.load(std::memory_order_acquire)) {
        reporter(slot);
        return;
    }
    try {
        throw;
    } catch (const std::exception& error) {
        logError(slot, error.what());
    } catch (...) {
        logError(slot, "an error of unknown kind");
    }
}

void setDirectorErrorReporter(DirectorErrorReporter reporter) { g_ErrorReporter.store(reporter, std::memory_order_release); }

CallbackHandleToken::~CallbackHandleToken() {
    svcbind_CallbackHandleRelease release = g_HandleRelease.load(std::memory_order_acquire);
    if (release != nullptr && m_Handle != nullptr) release(m_Handle);
}

}  // namespace svc::bind
