/*
 * Plain float storage with componentwise arithmetic. No operator clamps, so sums, products and an
 * extrapolating Lerp can leave 0..1, and alpha is treated like the other channels.
 */
#pragma once

// The engine's float colour: red, green, blue, alpha, nominally 0..1.
struct ColorRGBA
{
    float r, g, b, a;

    ColorRGBA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    ColorRGBA(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // Indexes from r, so i must be 0 to 3 and the four members must stay adjacent in this order;
    // index 3 is alpha.
    float& operator[](int i) { return (&r)[i]; }
    const float& operator[](int i) const { return (&r)[i]; }
    float* GetPtr() { return &r; }
    const float* GetPtr() const { return &r; }

    bool operator==(const ColorRGBA& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBA& c) const { return !(*this == c); }
};

inline ColorRGBA operator+(const ColorRGBA& x, const ColorRGBA& y) { return ColorRGBA(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
inline ColorRGBA operator*(const ColorRGBA& x, float s) { return ColorRGBA(x.r * s, x.g * s, x.b * s, x.a * s); }
inline ColorRGBA operator*(const ColorRGBA& x, const ColorRGBA& y) { return ColorRGBA(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
inline ColorRGBA Lerp(const ColorRGBA& x, const ColorRGBA& y, float t) { return x + (ColorRGBA(y.r - x.r, y.g - x.g, y.b - x.b, y.a - x.a) * t); }
