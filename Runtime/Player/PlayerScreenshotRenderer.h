#pragma once
// What a screenshot needs of the player's rendering: the screen manager's
// current size as the window, and one frame of the on-screen cameras, the
// canvases that render with the camera view and the immediate-mode GUI for
// each tile of a supersized shot. This base has no cameras to shift and no
// textures to change; the rendering libraries install one that has.

#include "Runtime/Screenshot/ScreenshotRenderer.h"

class PlayerScreenshotRenderer : public ScreenshotRenderer
{
public:
    // (0, 0, width, height) of the screen manager; empty without one.
    Rectf GetWindowRect() override;

    void GetLiveCameras(std::vector<int>&) override {}
    bool GetCameraView(int, ScreenshotCameraView&) override { return false; }
    void SetCameraProjection(int, const Matrix4x4f&) override {}
    Rectf GetNormalizedViewportRect(int) override { return Rectf(0.0f, 0.0f, 1.0f, 1.0f); }
    void RestoreNormalizedViewportRect(int, const Rectf&) override {}

    void GetLiveTextures(std::vector<ScreenshotTextureBias>&) override {}
    void SetTextureMipMapBias(int, float) override {}

    // The limits last set, kept for the restore.
    void GetAnisoLimits(int& minimum, int& maximum) override;
    void SetAnisoLimits(int minimum, int maximum) override;

    void RenderFrame() override;

private:
    int m_AnisoMinimum = 1;
    int m_AnisoMaximum = 16;
};

// The renderer the graphics start-up installs instead of this base (null: the base). Not owned.
void SetPlayerScreenshotRenderer(PlayerScreenshotRenderer* renderer);
// The engine's graphics start-up installs the player's renderer; its clean-up removes it.
void InstallPlayerScreenshotRenderer();
void RemovePlayerScreenshotRenderer();
