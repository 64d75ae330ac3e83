#pragma once
// Color: red, green, blue and alpha as floats (nominally 0 to 1, not enforced), the engine's
// ColorRGBA layout.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector4.h"

namespace ZelvoEngine {

struct Color {
    MANAGED_VALUE_TYPE(Color)
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1) {}
    constexpr operator Vector4() const { return Vector4(r, g, b, a); }

    // t clamped to [0, 1] (NaN stays NaN); alpha is interpolated too.
    static Color Lerp(Color a, Color b, float t);
    static Color get_red() { return Color(1, 0, 0, 1); }
    static Color get_green() { return Color(0, 1, 0, 1); }
    static Color get_blue() { return Color(0, 0, 1, 1); }
    static Color get_white() { return Color(1, 1, 1, 1); }
    static Color get_black() { return Color(0, 0, 0, 1); }
    static Color get_yellow() { return Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1); }
    static Color get_cyan() { return Color(0, 1, 1, 1); }
    static Color get_gray() { return Color(0.5f, 0.5f, 0.5f, 1); }

    managed::Ref<managed::String> ToString() const;
    int32_t GetHashCode() const;
    bool Equals(managed::Object* other) const;
};

// All four channels, alpha included.
inline Color operator*(Color c, float d) { return Color(c.r * d, c.g * d, c.b * d, c.a * d); }

}  // namespace ZelvoEngine
