/*
 * Remembers the last reported surface size and derives the engine's screen state from it.
 * SetSystemScreenSize first corrects the orientation, then turns the requested size to match it,
 * and finally picks the current size. SetRenderingScreenSize overwrites that current size with the
 * back buffer's and passes it on to the cameras, leaving the remembered surface size alone.
 */
#include "Classes/ShellScreen.h"

#include <utility>

#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Settings/ShellScreenState.h"

namespace
{
int g_SurfaceWidth = 0;
int g_SurfaceHeight = 0;

// Values 1 and 2 count as portrait, 3 and 4 as landscape. Any other value is neither, so it causes
// no correction and no swap.
bool IsPortrait(int orientation) { return orientation == 1 || orientation == 2; }
bool IsLandscape(int orientation) { return orientation == 3 || orientation == 4; }

// The size with its sides swapped when its shape does not fit the orientation.
void OrientSize(int& width, int& height, int orientation)
{
    // A size without two positive sides is no usable request and stays as it is.
    if (width < 1 || height < 1)
        return;
    // A request of 1920 by 1080 under orientation 1 becomes 1080 by 1920; a square fits both
    // shapes and is not swapped.
    if ((IsPortrait(orientation) && height < width) || (IsLandscape(orientation) && width < height))
        std::swap(width, height);
}
}  // namespace

void SetSystemScreenSize(int width, int height, int orientation)
{
    g_SurfaceWidth = width;
    g_SurfaceHeight = height;
    const unsigned w = static_cast<unsigned>(width);
    const unsigned h = static_cast<unsigned>(height);
    // The surface's shape wins over the reported orientation: 1920 by 1080 with orientation 1
    // gives 3, and 1080 by 1920 with orientation 3 gives 2. A square surface keeps what was
    // reported.
    if (IsPortrait(orientation) && h < w)
        orientation = orientation == 1 ? 3 : 4;
    else if (IsLandscape(orientation) && w < h)
        orientation = orientation == 3 ? 2 : 1;
    ShellScreenState& state = GetShellScreenState();
    state.currentOrientation = orientation;
    // Needs the corrected orientation, so it must follow the block above. It changes the stored
    // request in place, and later calls start from the turned size.
    OrientSize(state.requestedWidth, state.requestedHeight, orientation);
    // Each side falls back separately: a requested width of 0 takes the surface's width even when
    // a height was requested.
    state.currentWidth = state.requestedWidth > 0 ? state.requestedWidth : width;
    state.currentHeight = state.requestedHeight > 0 ? state.requestedHeight : height;
}

void SetRenderingScreenSize(int width, int height)
{
    ShellScreenState& state = GetShellScreenState();
    state.currentWidth = width;
    state.currentHeight = height;
    // The state is updated even while no camera manager exists; only the window rectangle is
    // skipped then.
    if (CameraManager* cameras = GetCameraManager())
        cameras->SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

void GetSystemScreenSurfaceSize(int* width, int* height)
{
    if (width != nullptr)
        *width = g_SurfaceWidth;
    if (height != nullptr)
        *height = g_SurfaceHeight;
}

void ResetShellScreen()
{
    g_SurfaceWidth = g_SurfaceHeight = 0;
    GetShellScreenState() = ShellScreenState();
}
