/*
 * Works in a fixed order: scale and offset in floats, round to whole pixels, flip for the back
 * buffer, then set the scissor.
 */
#include "Runtime/RenderLoop/LightScissor.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/Math/RectInt.h"

void SetLightScissorRect(const Rectf& lightRect, const Rectf& cameraRect, bool relative, GfxDevice& device)
{
    const float originX = relative ? 0.0f : cameraRect.x;
    const float originY = relative ? 0.0f : cameraRect.y;
    // With a camera rectangle at x 100 and 800 wide, a light x of 0.25 gives pixel 300, or 200
    // when relative.
    const Rectf pixels(originX + lightRect.x * cameraRect.width, originY + lightRect.y * cameraRect.height,
                       lightRect.width * cameraRect.width, lightRect.height * cameraRect.height);
    RectInt scissor = RoundRectToInt(pixels);
    FlipRectForBackBuffer(device, scissor);
    device.SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
}

void RestoreScissor(bool enabled, const int rect[4], GfxDevice& device)
{
    if (enabled)
        device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
    else
        device.DisableScissor();
}
