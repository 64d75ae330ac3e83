#pragma once
// Registers recording callbacks with the native bindings in place of the script side's, so that
// native tests see every report a wrapper makes: its kind, code and texts (null kept apart from
// empty). The string callback copies with malloc; take() turns a copy into a string and frees it.
// Registered for the fixture's life; afterwards no callbacks are registered.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct NativeReport {
    bool argument = false;  // one of the three argument kinds; otherwise a general kind
    int32_t code = 0;
    std::optional<std::string> message;
    std::optional<std::string> paramName;
};

class RecordingCallbacks {
public:
    RecordingCallbacks();
    ~RecordingCallbacks();
    RecordingCallbacks(const RecordingCallbacks&) = delete;
    RecordingCallbacks& operator=(const RecordingCallbacks&) = delete;

    std::vector<NativeReport> reports() const;
    void clear();
    // The one report made since the last clear; a failure of the test when there is not exactly one.
    NativeReport single() const;

    // The text of a string-callback copy, which is freed; nullopt for null.
    static std::optional<std::string> take(char* copy);
};

}  // namespace testsupport
