#pragma once
// The primitive number types' script-level faces: Parse (FormatException, OverflowException,
// ArgumentNullException), TryParse, and ToString with an optional format, all in the invariant
// culture. Formats are described in NumberFormatter.h.
#include <cstdint>
#include <string_view>

#include "Platform/Managed/String.h"

namespace managed {

struct Int32 {
    static int32_t Parse(const Ref<String>& text);
    static bool TryParse(const Ref<String>& text, int32_t& result);
    static Ref<String> ToString(int32_t value, std::string_view format = {});
};

struct Int64 {
    static int64_t Parse(const Ref<String>& text);
    static bool TryParse(const Ref<String>& text, int64_t& result);
    static Ref<String> ToString(int64_t value, std::string_view format = {});
};

struct UInt32 {
    static uint32_t Parse(const Ref<String>& text);
    static bool TryParse(const Ref<String>& text, uint32_t& result);
    static Ref<String> ToString(uint32_t value, std::string_view format = {});
};

struct Single {
    static float Parse(const Ref<String>& text);
    static bool TryParse(const Ref<String>& text, float& result);
    static Ref<String> ToString(float value, std::string_view format = {});
};

struct Double {
    static double Parse(const Ref<String>& text);
    static bool TryParse(const Ref<String>& text, double& result);
    static Ref<String> ToString(double value, std::string_view format = {});
};

struct Boolean {
    // "True" or "False" in any case, with white space around.
    static bool Parse(const Ref<String>& text);
    static bool TryParse(const Ref<String>& text, bool& result);
    static Ref<String> ToString(bool value) { return String::FromUtf8(value ? "True" : "False"); }
};

// Registers Parse and TryParse on the primitive classes.
void RegisterNumberFunctions();

}  // namespace managed
