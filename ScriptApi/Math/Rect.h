#pragma once
// Rect: an axis-aligned rectangle as its minimum corner (x, y) and its size, the engine's Rectf
// layout. Width and height may be negative.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine {

struct Rect {
    MANAGED_VALUE_TYPE(Rect)
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    static Rect FromMinMax(float xmin, float ymin, float xmax, float ymax) { return Rect(xmin, ymin, xmax - xmin, ymax - ymin); }

    float get_x() const { return x; }
    void set_x(float value) { x = value; }
    float get_y() const { return y; }
    void set_y(float value) { y = value; }
    float get_width() const { return width; }
    void set_width(float value) { width = value; }
    float get_height() const { return height; }
    void set_height(float value) { height = value; }
    Vector2 get_position() const { return Vector2(x, y); }
    Vector2 get_center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
    Vector2 get_size() const { return Vector2(width, height); }

    float get_xMin() const { return x; }
    // Keeps the right edge.
    void set_xMin(float value) {
        width = (width + x) - value;
        x = value;
    }
    float get_yMin() const { return y; }
    void set_yMin(float value) {
        height = (height + y) - value;
        y = value;
    }
    float get_xMax() const { return x + width; }
    // Keeps the left edge.
    void set_xMax(float value) { width = value - x; }
    float get_yMax() const { return y + height; }
    void set_yMax(float value) { height = value - y; }

    // Half-open: the minimum edges are inside, the maximum edges are not; z is ignored.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool Contains(Vector3 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }

    managed::Ref<managed::String> ToString() const;
    int32_t GetHashCode() const;
    bool Equals(managed::Object* other) const;
};

// Exact comparison (a NaN is never equal, and always different).
inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) {
    return a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height;
}

}  // namespace ZelvoEngine
