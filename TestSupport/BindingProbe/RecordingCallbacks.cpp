/*
 * Records what the native bindings report, so that tests can inspect it. The constructor installs
 * plain functions that append to one process-wide list under a mutex, and the destructor removes
 * them. Because list and registration are global, fixtures whose lives overlap would share both.
 */
#include "TestSupport/BindingProbe/RecordingCallbacks.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include <gtest/gtest.h>

#include "Bindings/native/CallbackRegistry.h"

namespace testsupport {

namespace {

std::mutex g_Mutex;
std::vector<NativeReport> g_Reports;

std::optional<std::string> text(const char* value) {
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// The callback receives only a message, so the code is baked into the function: each instantiation
// stands for one registration slot.
template <int32_t Code>
void recordGeneral(const char* message) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Reports.push_back({false, Code, text(message), std::nullopt});
}

template <int32_t Code>
void recordArgument(const char* message, const char* paramName) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Reports.push_back({true, Code, text(message), text(paramName)});
}

char* copyText(const char* value) {
    // The extra byte holds the terminator, which memcpy then copies along with the text. The value
    // must not be null.
    std::size_t size = std::strlen(value) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, value, size);
    return copy;
}

void registerAll(bool recording) {
    if (recording) {
        // The position of each argument must match its template number, or reports would be
        // recorded under the wrong code.
        svcbind_RegisterExceptionCallbacks(recordGeneral<0>, recordGeneral<1>, recordGeneral<2>, recordGeneral<3>,
                                           recordGeneral<4>, recordGeneral<5>, recordGeneral<6>, recordGeneral<7>,
                                           recordGeneral<8>, recordGeneral<9>, recordGeneral<10>);
        svcbind_RegisterExceptionArgumentCallbacks(recordArgument<0>, recordArgument<1>, recordArgument<2>);
        svcbind_RegisterStringCallback(copyText);
    } else {
        svcbind_RegisterExceptionCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr);
        svcbind_RegisterExceptionArgumentCallbacks(nullptr, nullptr, nullptr);
        svcbind_RegisterStringCallback(nullptr);
    }
}

}  // namespace

RecordingCallbacks::RecordingCallbacks() {
    // Clearing first keeps reports left by earlier use out of this fixture's list.
    clear();
    registerAll(true);
}

RecordingCallbacks::~RecordingCallbacks() {
    // Callbacks are removed before the list is emptied, so that reports made after the removal do
    // not land in it.
    registerAll(false);
    clear();
}

std::vector<NativeReport> RecordingCallbacks::reports() const {
    std::lock_guard<std::mutex> lock(g_Mutex);
    // Returns a copy made under the lock, so the caller can read it while other threads keep
    // reporting.
    return g_Reports;
}

void RecordingCallbacks::clear() {
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Reports.clear();
}

NativeReport RecordingCallbacks::single() const {
    // The size check and the result use the same snapshot. EXPECT_EQ does not stop the test, so an
    // empty list still needs a default report to return; with several, the first is returned.
    std::vector<NativeReport> all = reports();
    EXPECT_EQ(all.size(), 1u) << "expected exactly one report";
    return all.empty() ? NativeReport{} : all.front();
}

std::optional<std::string> RecordingCallbacks::take(char* copy) {
    if (copy == nullptr) return std::nullopt;
    // The text is copied before the buffer is freed; free matches the malloc in copyText.
    std::string value(copy);
    std::free(copy);
    return value;
}

}  // namespace testsupport
