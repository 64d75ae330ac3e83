#pragma once
// What the presenter draws over a display's frame, as plain data: rounded
// rectangles filled with a colour, rounded rings (borders) and pictures, in
// the order they are drawn, in pixels of the framebuffer (origin top left).
// It is gathered from the view trees on the main thread and may be drawn on
// another (the pictures never change once made).

#include <cstdint>
#include <memory>
#include <vector>

namespace uikit
{
struct LayerImage;
}

struct SceneRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct SceneQuad
{
    enum Kind
    {
        kFill,
        kBorder,
        kPicture,
    };
    Kind kind = kFill;
    // The rounded rectangle the quad covers (a border: its outer edge).
    SceneRect shape;
    float cornerRadius = 0.0f;
    float borderWidth = 0.0f;
    // Premultiplied RGBA, the opacity already applied (pictures: the opacity in alpha alone).
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // A picture: premultiplied BGRA, rows top first; uv (0..1 of the picture) lands on pictureRect.
    std::shared_ptr<const uikit::LayerImage> picture;
    // Raised when the same picture's pixels were made anew.
    uint64_t pictureVersion = 0;
    SceneRect pictureRect;
    SceneRect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // The scissor: what the clipping views around it leave.
    bool clipped = false;
    SceneRect clip;
    // The innermost clipping view with rounded corners, when there is one.
    bool roundClipped = false;
    SceneRect roundClip;
    float roundClipRadius = 0.0f;
};

struct ViewScene
{
    int width = 0;
    int height = 0;
    std::vector<SceneQuad> quads;

    bool IsEmpty() const { return quads.empty(); }
    // Keeps the storage, so a scene gathered every frame allocates nothing once it has grown.
    void Clear()
    {
        quads.clear();
        width = 0;
        height = 0;
    }
};
