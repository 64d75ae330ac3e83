#pragma once
// A colour of four channels from 0 to 1, not premultiplied.

namespace uikit
{
struct Color
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 0.0;

    static Color Black() { return Color{0.0, 0.0, 0.0, 1.0}; }
    static Color White() { return Color{1.0, 1.0, 1.0, 1.0}; }
    static Color Clear() { return Color{0.0, 0.0, 0.0, 0.0}; }
    static Color Red() { return Color{1.0, 0.0, 0.0, 1.0}; }
    static Color Grey() { return Color{0.5, 0.5, 0.5, 1.0}; }
    Color WithAlpha(double newAlpha) const { return Color{red, green, blue, newAlpha}; }

    bool operator==(const Color& other) const
    {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }
    bool operator!=(const Color& other) const { return !(*this == other); }
};
}  // namespace uikit
