/*
 * Keeps the installed renderer in one global pointer, so installing another replaces it without
 * deleting the old one.
 */
#include "Runtime/Screenshot/ScreenshotRenderer.h"

namespace screenshotrenderer_detail
{
ScreenshotRenderer* g_Renderer = nullptr;
}

void SetScreenshotRenderer(ScreenshotRenderer* renderer)
{
    screenshotrenderer_detail::g_Renderer = renderer;
}

ScreenshotRenderer* GetScreenshotRenderer()
{
    return screenshotrenderer_detail::g_Renderer;
}
