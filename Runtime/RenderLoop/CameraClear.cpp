/*
 * Turns the camera's clear flags into device clear bits and clears the viewport area through a
 * temporary scissor rectangle.
 */
#include "Runtime/RenderLoop/CameraClear.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"

namespace cameraclear_detail
{
// Device clear bits (1 colour, 2 depth, 4 stencil) for a camera's clear flags.
int CameraClearBits(int clearFlags, bool colorOnly)
{
    int bits = kClearAll;
    if (clearFlags == Camera::kClearDepthOnly)
        bits = kClearDepth | kClearStencil;
    else if (clearFlags == Camera::kClearNothing)
        bits = 0;
    // Depth-only flags combined with a colour-only clear leave no bits, and ClearCameraTarget then
    // returns before it touches the device.
    return colorOnly ? bits & kClearColor : bits;
}
}  // namespace cameraclear_detail

using namespace cameraclear_detail;

void ClearCameraTarget(GfxDevice& device, Camera& camera, bool colorOnly)
{
    const int bits = CameraClearBits(int(camera.GetClearFlags()), colorOnly);
    if (bits == 0)
        return;
    ColorRGBA background = camera.GetBackgroundColor();
    // Only the colour channels are converted; alpha is passed on as it is.
    if (IsLinearColorSpace())
        background = ColorRGBA(GammaToLinearSpace(background.r), GammaToLinearSpace(background.g),
                               GammaToLinearSpace(background.b), background.a);
    int viewport[4];
    device.GetViewport(viewport);
    // The scissor state has to be read before the rectangle is replaced below, or it could not be
    // put back.
    const bool scissored = device.IsScissorEnabled();
    int scissor[4] = {0, 0, 0, 0};
    if (scissored)
        device.GetScissorRect(scissor);
    // The scissor, set to the viewport, is what confines the clear.
    device.SetScissorRect(viewport[0], viewport[1], viewport[2], viewport[3]);
    device.Clear(bits, background, 1.0f, 0);
    if (scissored)
        device.SetScissorRect(scissor[0], scissor[1], scissor[2], scissor[3]);
    else
        device.DisableScissor();
}
