/*
 * Takes screenshots on request and hands the image to a store job. One pending request is kept in
 * a static; RequestScreenshot fills it, and a later CaptureScreenshot or
 * CaptureScreenshotFromPixels serves it and clears it, whether the capture works or not. A plain
 * shot is a single readback of the window. A supersized one renders the frame s x s times with the
 * cameras shifted by parts of a pixel, interleaves the tiles into one larger image and then
 * restores the cameras and texture settings it changed.
 */
#include "Runtime/Screenshot/Screenshot.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Screenshot/ScreenshotRenderer.h"
#include "Runtime/Screenshot/ScreenshotStoreJob.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace screenshot_detail
{
// The anisotropy a supersized shot renders with.
constexpr int kSupersizeAniso = 16;
// Image sides beyond this cannot be allocated with their row size in an int.
constexpr int64_t kMaximumImageSide = 0x7fffffff / 4;

// The one pending request; fileName empty while none is pending.
struct ScreenshotRequest
{
    // Values below 2 give a plain shot at window size.
    int supersize = 0;
    // A pointer, so that a request with an empty name still differs from no request.
    std::unique_ptr<std::string> fileName;
};

ScreenshotRequest& PendingRequest()
{
    static ScreenshotRequest request;
    return request;
}

struct ScreenRect
{
    int x, y, width, height;
};

bool ReadBackInto(OwnedImageBuffer& image, const ScreenRect& rect)
{
    // Screenshots are taken while the frame is presented, on the render thread when there is one.
    GfxDevice* device = GetGfxDeviceForCallingThread();
    // An image without pixels has nowhere to read into and counts as a failed readback.
    if (device == nullptr || !image.HasPixels())
        return false;
    // The image must have the size of the rectangle; both callers create it from the same one.
    return device->ReadbackImage(rect.x, rect.y, rect.width, rect.height, image.GetImageData());
}

std::unique_ptr<OwnedImageBuffer> CaptureAtScreenResolution(const ScreenRect& rect)
{
    // A failed readback drops the image, so callers see null and never a partly filled picture.
    auto image = std::make_unique<OwnedImageBuffer>(rect.width, rect.height, kTexFormatRGBA32);
    if (!ReadBackInto(*image, rect))
        image.reset();
    return image;
}

// Tile pixel (c, r) goes to result pixel (c * s + column, r * s + row).
void InterleaveTile(OwnedImageBuffer& result, const OwnedImageBuffer& tile, int column, int row, int supersize)
{
    // Matches kTexFormatRGBA32, the format of both images.
    const int bytesPerPixel = 4;
    for (int r = 0; r < tile.GetHeight(); ++r)
    {
        const uint8_t* source = tile.GetRow(r);
        // With supersize 2, column 1 and row 0, tile pixel (3, 5) lands on result pixel (7, 10).
        // The s x s tiles together fill each result pixel exactly once.
        uint8_t* destination = result.GetRow(r * supersize + row);
        for (int c = 0; c < tile.GetWidth(); ++c)
        {
            const uint8_t* from = source + c * bytesPerPixel;
            uint8_t* to = destination + (c * supersize + column) * bytesPerPixel;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = from[3];
        }
    }
}

// What a supersized shot changes, remembered so it can be put back.
struct SupersizeState
{
    // Cameras are remembered by instance ID and looked up again for each tile.
    struct CameraState
    {
        int instanceID;
        Rectf viewport;
    };
    std::vector<CameraState> cameras;
    // Holds the original bias values, so restoring writes them back as they were instead of adding
    // the drop again.
    std::vector<ScreenshotTextureBias> textures;
    int anisoMinimum = 0;
    int anisoMaximum = 0;
};

SupersizeState PrepareSupersize(ScreenshotRenderer& renderer, int supersize)
{
    SupersizeState state;
    std::vector<int> cameras;
    renderer.GetLiveCameras(cameras);
    for (int camera : cameras)
        state.cameras.push_back({camera, renderer.GetNormalizedViewportRect(camera)});

    // Sharper textures for the finer sampling.
    renderer.GetLiveTextures(state.textures);
    // Supersize 2 lowers the bias by 1 + 1 = 2, supersize 4 by 1 + 2 = 3. The value must be
    // positive for the logarithm; the caller passes 2 or more.
    const float biasDrop = 1.0f + std::log2(float(supersize));
    for (const ScreenshotTextureBias& texture : state.textures)
        if (texture.hasMipMaps)
            renderer.SetTextureMipMapBias(texture.instanceID, texture.mipMapBias - biasDrop);

    // The old limits must be read before the next line overwrites them.
    renderer.GetAnisoLimits(state.anisoMinimum, state.anisoMaximum);
    renderer.SetAnisoLimits(kSupersizeAniso, kSupersizeAniso);
    return state;
}

void RestoreAfterSupersize(ScreenshotRenderer& renderer, const SupersizeState& state)
{
    renderer.SetAnisoLimits(state.anisoMinimum, state.anisoMaximum);
    // Covers textures without mip maps too; their bias was not changed, so they get the same value
    // back.
    for (const ScreenshotTextureBias& texture : state.textures)
        renderer.SetTextureMipMapBias(texture.instanceID, texture.mipMapBias);
    for (const SupersizeState::CameraState& camera : state.cameras)
        renderer.RestoreNormalizedViewportRect(camera.instanceID, camera.viewport);
}

void ShiftCamerasForTile(ScreenshotRenderer& renderer, const SupersizeState& state, int column, int row,
                         int supersize)
{
    for (const SupersizeState::CameraState& camera : state.cameras)
    {
        ScreenshotCameraView view;
        // A camera that yields no view is left out of this tile while the others are still
        // shifted.
        if (!renderer.GetCameraView(camera.instanceID, view))
            continue;
        renderer.SetCameraProjection(camera.instanceID, ShiftProjectionForTile(view.projection, view.orthographic,
                                                                               view.pixelRect, column, row, supersize));
    }
}

// s x s renders of the screen, each with every camera moved by a fraction of a
// pixel, interleaved into one image s times the size.
std::unique_ptr<OwnedImageBuffer> CaptureSupersized(const ScreenRect& rect, int supersize)
{
    ScreenshotRenderer* renderer = GetScreenshotRenderer();
    // The products are computed in 64 bits so they cannot wrap before the comparison. The limit is
    // 536870911 pixels, whose row of four bytes each is 2147483644 bytes and still fits an int.
    if (renderer == nullptr || int64_t(rect.width) * supersize > kMaximumImageSide ||
        int64_t(rect.height) * supersize > kMaximumImageSide)
        return nullptr;
    auto result = std::make_unique<OwnedImageBuffer>(rect.width * supersize, rect.height * supersize, kTexFormatRGBA32);
    // One buffer serves each tile in turn, since its pixels are copied out before the next render.
    OwnedImageBuffer tile(rect.width, rect.height, kTexFormatRGBA32);

    // Changes global state, so it comes after the early return; from here on the function must
    // reach the restore below.
    const SupersizeState state = PrepareSupersize(*renderer, supersize);
    // Once a readback fails, this ends both loops.
    bool complete = true;
    for (int row = 0; row < supersize && complete; ++row)
    {
        for (int column = 0; column < supersize && complete; ++column)
        {
            // The order matters: shift, render, read back, then copy. The readback has to see the
            // frame drawn with this tile's projection.
            ShiftCamerasForTile(*renderer, state, column, row, supersize);
            renderer->RenderFrame();
            complete = ReadBackInto(tile, rect);
            if (complete)
                InterleaveTile(*result, tile, column, row, supersize);
        }
    }
    // Runs after a failed tile as well, so the game does not keep the altered settings.
    RestoreAfterSupersize(*renderer, state);
    if (!complete)
        result.reset();
    return result;
}

std::unique_ptr<OwnedImageBuffer> Capture(int supersize)
{
    ScreenshotRenderer* renderer = GetScreenshotRenderer();
    if (renderer == nullptr)
        return nullptr;
    const Rectf window = renderer->GetWindowRect();
    // Fractions are cut off, so a width of 1280.7 becomes 1280 and one below 1 becomes 0, which is
    // refused next.
    const ScreenRect rect = {int(window.x), int(window.y), int(window.width), int(window.height)};
    if (rect.width <= 0 || rect.height <= 0)
        return nullptr;
    // Zero and negative factors end up here too.
    if (supersize < 2)
        return CaptureAtScreenResolution(rect);
    return CaptureSupersized(rect, supersize);
}
}  // namespace screenshot_detail

using namespace screenshot_detail;

void RequestScreenshot(const char* fileName, int supersize)
{
    ScreenshotRequest& request = PendingRequest();
    // The name is copied, so the caller's string need not outlive the call. A new request replaces
    // a pending one, and a null name cancels it.
    request.fileName = fileName != nullptr ? std::make_unique<std::string>(fileName) : nullptr;
    request.supersize = supersize;
}

bool IsScreenshotRequested()
{
    return PendingRequest().fileName != nullptr;
}

void CaptureScreenshot()
{
    ScreenshotRequest& request = PendingRequest();
    // Does nothing without a request, so it may be called each frame.
    if (request.fileName == nullptr)
        return;
    std::unique_ptr<OwnedImageBuffer> image = Capture(request.supersize);
    if (image != nullptr)
    {
        auto job = std::make_unique<ScreenshotStoreJob>();
        // Copies the name and moves the pixels; ownership of both then passes on with the job.
        job->fileName = *request.fileName;
        job->image = std::move(image);
        StartScreenshotStore(std::move(job));
    }
    else
    {
        ErrorString("Failed to capture screen shot");
    }
    // Cleared after a failure too, otherwise the same shot would be tried again on the next call.
    request.fileName.reset();
}

// Serves the pending request from pixels the caller already has. The requested supersize is not
// used, and the pixels are copied, so the caller keeps its buffer.
void CaptureScreenshotFromPixels(const unsigned char* rgba, int width, int height)
{
    ScreenshotRequest& request = PendingRequest();
    if (request.fileName == nullptr)
        return;
    if (rgba == nullptr || width <= 0 || height <= 0)
    {
        ErrorString("Failed to capture screen shot");
        request.fileName.reset();
        return;
    }
    auto job = std::make_unique<ScreenshotStoreJob>();
    job->fileName = *request.fileName;
    job->image = std::make_unique<OwnedImageBuffer>(width, height, kTexFormatRGBA32);
    // The source is tightly packed, so with width 640 row 2 starts at byte 5120. Copying by row
    // leaves the destination's row layout to GetRow, and the size_t casts keep large images from
    // overflowing an int.
    for (int row = 0; row < height; ++row)
        std::memcpy(job->image->GetRow(row), rgba + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    StartScreenshotStore(std::move(job));
    request.fileName.reset();
}

// Returns a copy of the projection moved by part of a pixel; the input is not changed.
Matrix4x4f ShiftProjectionForTile(const Matrix4x4f& projection, bool orthographic, const Rectf& pixelRect,
                                  int column, int row, int supersize)
{
    const float s = float(supersize);
    // Clip space is 2 wide, so one pixel is 1 / (width / 2). With supersize 2 and width 800,
    // column 0 gives -0.5 / 400 = -0.00125 and column 1 gives 0; with supersize 4 the steps are
    // -0.5, -0.25, 0 and 0.25 pixels.
    const float t = (float(column) / s - 0.5f) / (pixelRect.width * 0.5f);
    const float u = (float(row) / s - 0.5f) / (pixelRect.height * 0.5f);
    Matrix4x4f shifted = projection;
    if (orthographic)
    {
        // An orthographic projection has w = 1, so a change in the translation column moves the
        // image by -t directly.
        shifted.Get(0, 3) -= t;
        shifted.Get(1, 3) -= u;
    }
    else
    {
        // In the usual perspective projection w is -z, so t in the z column turns into -t after
        // the divide: the same shift at any depth and in the same direction as the orthographic
        // case.
        shifted.Get(0, 2) += t;
        shifted.Get(1, 2) += u;
    }
    return shifted;
}
