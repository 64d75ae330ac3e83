/*
 * Shows the playing movie's picture in the main view. PresentFullScreenMovieFrame finds the
 * player, has PictureOf put its picture into the shared g_Movie as RGBA pixels, and passes them
 * with a placement to SplashDrawingGLES. g_Movie lasts from call to call, so pixels are converted
 * and uploaded only when the picture changes. EndFullScreenMovieDrawing has to follow the last
 * frame: it frees that state and returns the layer's storage to the screen buffer.
 */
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
#include "Classes/Zelvo/MovieScaling.h"
#include "Classes/Zelvo/SplashDrawingGLES.h"
#include "Platform/GLES/Context.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/Media/VideoPictures.h"
#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/Video/ScriptedAssets.h"
#include "Runtime/Core/Log.h"

namespace moviedrawing_detail
{
struct MovieDrawing
{
    // Also tells whether anything was drawn: EndFullScreenMovieDrawing does nothing while it is
    // null.
    std::unique_ptr<SplashDrawingGLES> drawing;
    LaunchImage image;
    // The scripted frame or the decoded picture shown.
    const void* shownFrame = nullptr;
    // Keeps the decoded picture alive while shownFrame holds its address. If it were freed, a new
    // picture could get the same address and be taken for the old one. Null while a scripted frame
    // is shown.
    std::shared_ptr<const uikit::LayerImage> shownPicture;
};
MovieDrawing g_Movie;

ZelvoDisplaySurfaceGLES* MainSurfaceGLES()
{
    DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
    return main != nullptr ? main->GetSurfaceGLES() : nullptr;
}

// Null as well when the view's layer is not an OpenGL ES one, and then no movie frame is
// presented.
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
    // Relies on the frames being in order of time. With frames at 0, 0.5 and 1.0 seconds, a
    // playback time of 0.7 gives the second, and exactly 1.0 gives the third.
    for (const video::ScriptedFrame& frame : asset->frames)
        if (!(now < frame.time))
            shown = &frame;
    return shown;
}

// The copy drawing takes R, G, B, A.
void ImageOfPixels(int width, int height, const std::vector<uint8_t>& bgra, LaunchImage& image)
{
    image.width = width;
    image.height = height;
    image.rgba.resize(bgra.size());
    // Swaps the first and third byte of each pixel: 10, 20, 30, 255 becomes 30, 20, 10, 255. The
    // bound keeps a tail of fewer than four bytes from being read as a pixel.
    for (size_t i = 0; i + 3 < bgra.size(); i += 4)
    {
        image.rgba[i] = bgra[i + 2];
        image.rgba[i + 1] = bgra[i + 1];
        image.rgba[i + 2] = bgra[i];
        image.rgba[i + 3] = bgra[i + 3];
    }
}

// The movie's picture now: its scripted frame, else the frame of its file; false with neither.
bool PictureOf(mediaplayer::MoviePlayer& movie, const void*& key, std::shared_ptr<const uikit::LayerImage>& decoded)
{
    if (const video::ScriptedFrame* frame = CurrentFrameOf(movie))
    {
        // The key is the address of the picture last converted, so an unchanged picture costs no
        // conversion.
        if (key != frame)
            ImageOfPixels(frame->width, frame->height, frame->bgra, g_Movie.image);
        key = frame;
        return true;
    }
    decoded = movie.GetPicture();
    // The key and the image are left as they were, so the same picture can be shown again later
    // without converting it.
    if (decoded == nullptr)
        return false;
    if (key != decoded.get())
    {
        // The copy drawing takes pixels: a video's planes are converted here.
        std::vector<uint8_t> bgra;
        media::ShownPixels(*decoded, bgra);
        ImageOfPixels(decoded->width, decoded->height, bgra, g_Movie.image);
    }
    key = decoded.get();
    return true;
}

// The picture's place by the player's scaling mode, over its background view's colour.
SplashPicturePlacement PlacementOf(mediaplayer::MoviePlayer& movie, const gles::DrawableLayer& layer,
                                   const LaunchImage& image)
{
    // Worked out in the layer's drawable pixels, the unit the copy drawing uses for its viewport.
    const MoviePictureRect rect = PlaceMoviePicture(movie.GetScalingMode(), layer.GetDrawableWidth(),
                                                    layer.GetDrawableHeight(), image.width, image.height);
    SplashPicturePlacement placement;
    placement.x = rect.x;
    placement.y = rect.y;
    placement.width = rect.width;
    placement.height = rect.height;
    const uikit::Color colour = movie.GetBackgroundView().GetBackgroundColor();
    placement.background[0] = float(colour.red);
    placement.background[1] = float(colour.green);
    placement.background[2] = float(colour.blue);
    placement.background[3] = float(colour.alpha);
    return placement;
}
}  // namespace moviedrawing_detail

using namespace moviedrawing_detail;

bool PresentFullScreenMovieFrame()
{
    MoviePlayerContext* context = MoviePlayerContext::CurrentPlayingContext();
    mediaplayer::MoviePlayer* movie = context != nullptr ? context->GetMoviePlayer() : nullptr;
    ZelvoDisplaySurfaceGLES* surface = MainSurfaceGLES();
    gles::DrawableLayer* layer = MainLayer();
    if (movie == nullptr || surface == nullptr || surface->context == nullptr || layer == nullptr)
        return false;
    // PictureOf overwrites shownFrame, so the old value is kept to tell whether the texture needs
    // a new upload.
    const void* before = g_Movie.shownFrame;
    // The picture shown is held until the next one is in the image.
    std::shared_ptr<const uikit::LayerImage> decoded;
    if (!PictureOf(*movie, g_Movie.shownFrame, decoded))
        return false;
    g_Movie.shownPicture = std::move(decoded);
    // Made at the first frame and tied to the surface's context, which it uses again when it is
    // destroyed.
    if (!g_Movie.drawing)
        g_Movie.drawing = std::make_unique<SplashDrawingGLES>(surface->context.get());
    const bool changed = g_Movie.shownFrame != before;
    const bool presented =
        g_Movie.drawing->PresentPicture(*layer, g_Movie.image, changed, PlacementOf(*movie, *layer, g_Movie.image));
    // The engine's device caches the state the drawing changed.
    InvalidateGraphicsState();
    return presented;
}

void EndFullScreenMovieDrawing()
{
    if (!g_Movie.drawing)
        return;
    // Goes first, as its destructor takes the layer's storage off its own renderbuffer before the
    // screen buffer asks for it below.
    g_Movie.drawing.reset();
    g_Movie.image = LaunchImage();
    g_Movie.shownFrame = nullptr;
    g_Movie.shownPicture.reset();
    ZelvoDisplaySurfaceGLES* surface = MainSurfaceGLES();
    gles::DrawableLayer* layer = MainLayer();
    // The movie's state is already freed here. Only the return of the storage is skipped.
    if (surface == nullptr || surface->context == nullptr || surface->systemColorRB == 0 || layer == nullptr)
        return;
    CurrentContextGuard guard(surface->context.get());
    // The storage call works on the renderbuffer bound at that moment.
    glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB);
    if (!surface->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, layer))
        ConsolePrintf("OpenGLES: the view's layer gave no storage back to the screen buffer\n");
    CheckGLESError("Classes/Zelvo/MovieDrawingGLES", __LINE__);
    InvalidateGraphicsState();
}
