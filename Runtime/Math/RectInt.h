#pragma once
// Axis-aligned rectangle of whole pixels: the corner (x, y) and the size.
struct RectInt
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    RectInt() = default;
    RectInt(int x_, int y_, int w, int h) : x(x_), y(y_), width(w), height(h) {}

    bool operator==(const RectInt& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const RectInt& o) const { return !(*this == o); }
};
