#pragma once
// Sizes and rectangles in points (views, windows, screens) or pixels
// (rendering surfaces), and the interface orientations with their mask bits.

namespace uikit
{
struct Point
{
    double x = 0.0;
    double y = 0.0;

    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

struct Size
{
    double width = 0.0;
    double height = 0.0;

    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
    bool operator!=(const Size& other) const { return !(*this == other); }
};

struct Rect
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    Size GetSize() const { return Size{width, height}; }
    // Left and top edges inclusive, right and bottom exclusive.
    bool Contains(Point point) const
    {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
    bool operator==(const Rect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// The interface's orientations; landscape right has the home side on the right.
enum InterfaceOrientation
{
    kInterfaceOrientationUnknown = 0,
    kInterfaceOrientationPortrait = 1,
    kInterfaceOrientationPortraitUpsideDown = 2,
    kInterfaceOrientationLandscapeRight = 3,
    kInterfaceOrientationLandscapeLeft = 4,
};

// Mask bits of the supported orientations: 1 << orientation.
enum InterfaceOrientationMask
{
    kInterfaceOrientationMaskPortrait = 2,
    kInterfaceOrientationMaskPortraitUpsideDown = 4,
    kInterfaceOrientationMaskLandscapeRight = 8,
    kInterfaceOrientationMaskLandscapeLeft = 16,
    kInterfaceOrientationMaskAll = 30,
};

inline bool IsLandscape(int orientation)
{
    return orientation == kInterfaceOrientationLandscapeRight || orientation == kInterfaceOrientationLandscapeLeft;
}

// The size turned so that its shape matches the orientation (unknown keeps it).
inline Size SizeForOrientation(Size size, int orientation)
{
    const bool wide = size.width > size.height;
    const bool tall = size.height > size.width;
    if ((IsLandscape(orientation) && tall) ||
        ((orientation == kInterfaceOrientationPortrait || orientation == kInterfaceOrientationPortraitUpsideDown) &&
         wide))
        return Size{size.height, size.width};
    return size;
}
}  // namespace uikit
