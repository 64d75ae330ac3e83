#include "Classes/Zelvo/MovieDrawingGLES.h"

#include <GLES2/gl2.h>

#include <memory>

#include "Classes/EngineEntryPoints.h"
#include "Classes/UI/LaunchImage.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/DisplayManager.h"
#include "Classes/Zelvo/FullScreenMovie.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Classes/Zelvo/SplashDrawingGLES.h"
#include "Platform/GLES/Context.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/Video/ScriptedAssets.h"
#include "Runtime/Core/Log.h"

namespace moviedrawing_detail
{
struct MovieDrawing
{
    std::unique_ptr<SplashDrawingGLES> drawing;
    LaunchImage image;
    const video::ScriptedFrame* shownFrame = nullptr;
};
MovieDrawing g_Movie;

ZelvoDisplaySurfaceGLES* MainSurfaceGLES()
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    return main != nullptr ? main->GetSurfaceGLES() : nullptr;
}

gles::DrawableLayer* MainLayer()
{
    ZelvoView* view = GetMainView();
    return view != nullptr ? dynamic_cast<gles::DrawableLayer*>(&view->GetLayer()) : nullptr;
}

// The movie's picture at its playback time: the last frame not after it (else the first); null
// without frames.
const video::ScriptedFrame* CurrentFrameOf(const mediaplayer::MoviePlayer& movie)
{
    const std::shared_ptr<const video::ScriptedAsset> asset = video::FindScriptedAsset(movie.GetURL());
    if (asset == nullptr || asset->frames.empty())
        return nullptr;
    const video::MediaTime now = video::MakeTimeWithSeconds(movie.GetCurrentPlaybackTime(), 1000000);
    const video::ScriptedFrame* shown = &asset->frames.front();
    for (const video::ScriptedFrame& frame : asset->frames)
        if (!(now < frame.time))
            shown = &frame;
    return shown;
}

// The copy drawing takes R, G, B, A.
void ImageOfFrame(const video::ScriptedFrame& frame, LaunchImage& image)
{
    image.width = frame.width;
    image.height = frame.height;
    image.rgba.resize(frame.bgra.size());
    for (size_t i = 0; i + 3 < frame.bgra.size(); i += 4)
    {
        image.rgba[i] = frame.bgra[i + 2];
        image.rgba[i + 1] = frame.bgra[i + 1];
        image.rgba[i + 2] = frame.bgra[i];
        image.rgba[i + 3] = frame.bgra[i + 3];
    }
}
}  // namespace moviedrawing_detail

using namespace moviedrawing_detail;

bool PresentFullScreenMovieFrame()
{
    MoviePlayerContext* context = MoviePlayerContext::CurrentPlayingContext();
    mediaplayer::MoviePlayer* movie = context != nullptr ? context->GetMoviePlayer() : nullptr;
    const video::ScriptedFrame* frame = movie != nullptr ? CurrentFrameOf(*movie) : nullptr;
    ZelvoDisplaySurfaceGLES* surface = MainSurfaceGLES();
    gles::DrawableLayer* layer = MainLayer();
    if (frame == nullptr || surface == nullptr || surface->context == nullptr || layer == nullptr)
        return false;
    if (!g_Movie.drawing)
        g_Movie.drawing = std::make_unique<SplashDrawingGLES>(surface->context.get());
    const bool changed = frame != g_Movie.shownFrame;
    if (changed)
        ImageOfFrame(*frame, g_Movie.image);
    g_Movie.shownFrame = frame;
    const bool presented = g_Movie.drawing->Present(*layer, &g_Movie.image, changed, 0, false, 0, 0);
    // The engine's device caches the state the drawing changed.
    InvalidateGraphicsState();
    return presented;
}

void EndFullScreenMovieDrawing()
{
    if (!g_Movie.drawing)
        return;
    g_Movie.drawing.reset();
    g_Movie.image = LaunchImage();
    g_Movie.shownFrame = nullptr;
    ZelvoDisplaySurfaceGLES* surface = MainSurfaceGLES();
    gles::DrawableLayer* layer = MainLayer();
    if (surface == nullptr || surface->context == nullptr || surface->systemColorRB == 0 || layer == nullptr)
        return;
    CurrentContextGuard guard(surface->context.get());
    glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB);
    if (!surface->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, layer))
        ConsolePrintf("OpenGLES: the view's layer gave no storage back to the screen buffer\n");
    CheckGLESError("Classes/Zelvo/MovieDrawingGLES", __LINE__);
    InvalidateGraphicsState();
}
