#pragma once
// Text drawn into a picture as a label shows it: one line (cut with an ellipsis
// or clipped when too wide), or lines broken within the box's width as
// TextSizeInBox breaks them, as many as the line count and the box's height
// allow, the last one cut with an ellipsis when text is left over and the
// mode asks for it. Each line is aligned left, centred or right, and the block
// is centred vertically in the box. Only the lines and glyphs that show are
// laid out and drawn, so a long text costs what its box shows. Main thread
// (the faces are).

#include <memory>
#include <string>

#include "Platform/UIKit/Color.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/Layer.h"

namespace uikit
{
struct TextDrawing
{
    std::string text;
    // At the size it shows.
    Font font;
    Color color = Color::Black();
    // TextAlignment.
    int alignment = 0;
    // 0: as many as fit.
    int numberOfLines = 1;
    // LineBreakMode.
    int lineBreakMode = 4;
    // The box the text is laid out in, in points.
    Size box;
    // Pixels per point of the picture.
    double scale = 1.0;
    // The part of the box the picture covers, in the box's points; empty: all of it.
    Rect visible;
};

// Pictures bigger than this on a side are cut to it.
constexpr int kLargestTextPictureSide = 4096;

// Null when nothing of the box shows (no area). The picture's colours are premultiplied.
std::shared_ptr<LayerImage> DrawTextPicture(const TextDrawing& drawing);
}  // namespace uikit
