/*
 * Lets the screenshot code draw the player's picture again and measure its window. Either the base
 * instance here or one set through SetPlayerScreenshotRenderer serves, and GetPlayerRenderer makes
 * that choice for both installing and removing.
 */
#include "Runtime/Player/PlayerScreenshotRenderer.h"

#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/Player/GUIServices.h"
#include "Runtime/Player/RenderingServices.h"
#include "Runtime/Settings/ScreenManager.h"

Rectf PlayerScreenshotRenderer::GetWindowRect()
{
    const ScreenManager* screen = GetScreenManager();
    if (screen == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    return Rectf(0.0f, 0.0f, float(screen->GetWidth()), float(screen->GetHeight()));
}

void PlayerScreenshotRenderer::GetAnisoLimits(int& minimum, int& maximum)
{
    // Returns only the stored pair; no graphics state is read or changed.
    minimum = m_AnisoMinimum;
    maximum = m_AnisoMaximum;
}

void PlayerScreenshotRenderer::SetAnisoLimits(int minimum, int maximum)
{
    m_AnisoMinimum = minimum;
    m_AnisoMaximum = maximum;
}

// The rendering part of the player loop's frame.
void PlayerScreenshotRenderer::RenderFrame()
{
    // Leaves out the off-screen cameras and the present that the player loop's frame has.
    if (RenderingServices* rendering = GetRenderingServices())
        rendering->RenderOnscreenCameras();
    CallPlayerLoopHook(GetPlayerLoopHooks().canvasRenderWithViewHook);
    if (GUIServices* gui = GetGUIServices())
        gui->Repaint();
}

namespace playerscreenshotrenderer_detail
{
PlayerScreenshotRenderer g_Renderer;
PlayerScreenshotRenderer* g_Installed = nullptr;

PlayerScreenshotRenderer& GetPlayerRenderer()
{
    return g_Installed != nullptr ? *g_Installed : g_Renderer;
}
}

using namespace playerscreenshotrenderer_detail;

void SetPlayerScreenshotRenderer(PlayerScreenshotRenderer* renderer)
{
    // Has to be set before InstallPlayerScreenshotRenderer, which reads the choice once. It should
    // stay the same until the removal, which compares the slot with the current choice.
    g_Installed = renderer;
}

void InstallPlayerScreenshotRenderer()
{
    SetScreenshotRenderer(&GetPlayerRenderer());
}

void RemovePlayerScreenshotRenderer()
{
    // Another renderer installed meanwhile stays.
    if (GetScreenshotRenderer() == &GetPlayerRenderer())
        SetScreenshotRenderer(nullptr);
}
