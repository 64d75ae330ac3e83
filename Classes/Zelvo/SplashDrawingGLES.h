#pragma once
// Draws the splash screen into a view's drawable layer and presents it: the
// window's background (black), the launch image stretched over the whole view
// and turned by quarter turns, and the activity indicator's mark; or a picture
// in a place of its own over a background colour (the full-screen movie). It
// uses the context it is given and a copy program of its own; its objects go
// with it, and the layer keeps what it last presented until another
// renderbuffer presents on it.

#include <cstdint>

namespace gles
{
class Context;
class DrawableLayer;
}  // namespace gles
struct LaunchImage;

// A picture's place in the view: its rectangle in pixels from the top left (what reaches past the
// view is cut), over a background colour (red, green, blue, alpha, from 0 to 1; over black).
struct SplashPicturePlacement
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    float background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

class SplashDrawingGLES
{
public:
    explicit SplashDrawingGLES(gles::Context* context) : m_Context(context) {}
    ~SplashDrawingGLES();
    SplashDrawingGLES(const SplashDrawingGLES&) = delete;
    SplashDrawingGLES& operator=(const SplashDrawingGLES&) = delete;

    // The image is uploaded again when it changed; null draws the background only. The mark, a small
    // square, is centred on (markX, markY) in pixels from the top left when drawn.
    bool Present(gles::DrawableLayer& layer, const LaunchImage* image, bool imageChanged, int quarterTurns,
                 bool drawMark, int markX, int markY);
    // The image in its place over the background: not turned, no mark.
    bool PresentPicture(gles::DrawableLayer& layer, const LaunchImage& image, bool imageChanged,
                        const SplashPicturePlacement& placement);

private:
    struct Frame;
    bool PresentFrame(gles::DrawableLayer& layer, const Frame& frame);
    void UploadImage(const LaunchImage& image, bool imageChanged);
    // False when no part of the place is inside the view.
    bool DrawImage(int quarterTurns, const SplashPicturePlacement& placement, int width, int height);

    gles::Context* m_Context;
    gles::DrawableLayer* m_Layer = nullptr;
    uint32_t m_Renderbuffer = 0;
    uint32_t m_Texture = 0;
    uint32_t m_Program = 0;
};
