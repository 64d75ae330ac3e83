#pragma once
// Draws the splash screen into a view's drawable layer and presents it: the
// window's background (black), the launch image stretched over the whole view
// and turned by quarter turns, and the activity indicator's mark. It uses the
// context it is given and a copy program of its own; its objects go with it,
// and the layer keeps what it last presented until another renderbuffer
// presents on it.

#include <cstdint>

namespace gles
{
class Context;
class DrawableLayer;
}  // namespace gles
struct LaunchImage;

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

private:
    void DrawImage(int quarterTurns, int width, int height);

    gles::Context* m_Context;
    gles::DrawableLayer* m_Layer = nullptr;
    uint32_t m_Renderbuffer = 0;
    uint32_t m_Texture = 0;
    uint32_t m_Program = 0;
};
