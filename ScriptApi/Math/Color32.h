#pragma once
// Color32: red, green, blue and alpha as bytes, the engine's ColorRGBA32 layout (as a
// little-endian 32-bit word red is the low byte).
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Color.h"

namespace ZelvoEngine {

struct Color32 {
    MANAGED_VALUE_TYPE(Color32)
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to [0, 1] and its product with 255 truncated (0.5 gives 127; NaN 0).
    // Implicit, as in script code. Forced inline: vertex fills convert a colour per graphic, and
    // the compiler keeps a call to it in large units.
    [[gnu::always_inline]] Color32(Color c) : r(TruncatedByte(c.r)), g(TruncatedByte(c.g)), b(TruncatedByte(c.b)), a(TruncatedByte(c.a)) {}
    // Each byte divided by 255.
    operator Color() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    managed::Ref<managed::String> ToString() const;

private:
    [[gnu::always_inline]] static uint8_t TruncatedByte(float channel) {
        if (!(channel >= 0)) return 0;  // below 0, or NaN
        if (channel > 1) return 255;
        return static_cast<uint8_t>(channel * 255.0f);
    }
};

}  // namespace ZelvoEngine
