#pragma once
// What a screenshot needs of the render loop, the textures and the GUI: the
// screen rectangle and, for a supersized shot, the cameras to shift, the
// textures whose mip-map bias to lower, the anisotropy limits and one frame of
// the on-screen cameras. The render loop installs it; while none is installed
// no screenshot can be taken.

#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"

struct ScreenshotCameraView
{
    // The camera's viewport on the screen, in pixels.
    Rectf pixelRect;
    Matrix4x4f projection;
    bool orthographic = false;
};

struct ScreenshotTextureBias
{
    int instanceID = 0;
    float mipMapBias = 0.0f;
    bool hasMipMaps = false;
};

class ScreenshotRenderer
{
public:
    virtual ~ScreenshotRenderer() = default;

    // The camera manager's window rectangle, in pixels.
    virtual Rectf GetWindowRect() = 0;

    // The live cameras of the camera manager's list, by instance ID.
    virtual void GetLiveCameras(std::vector<int>& cameras) = 0;
    // Marks the camera's matrices for recomputation and answers its view with its
    // own projection; false when the camera is gone.
    virtual bool GetCameraView(int camera, ScreenshotCameraView& view) = 0;
    // Makes the matrix the camera's explicit projection.
    virtual void SetCameraProjection(int camera, const Matrix4x4f& projection) = 0;
    virtual Rectf GetNormalizedViewportRect(int camera) = 0;
    // Sets the rectangle and marks the matrices for recomputation, so the camera
    // returns to its own projection. Nothing when the camera is gone.
    virtual void RestoreNormalizedViewportRect(int camera, const Rectf& rect) = 0;

    // Every live texture with its mip-map bias.
    virtual void GetLiveTextures(std::vector<ScreenshotTextureBias>& textures) = 0;
    // Stores the bias and applies the texture's sampling settings to the device.
    virtual void SetTextureMipMapBias(int texture, float bias) = 0;

    virtual void GetAnisoLimits(int& minimum, int& maximum) = 0;
    virtual void SetAnisoLimits(int minimum, int maximum) = 0;

    // Renders the on-screen cameras, repaints the immediate-mode GUI and draws the
    // canvases that render with the camera view.
    virtual void RenderFrame() = 0;
};

// Null uninstalls. Not owned.
void SetScreenshotRenderer(ScreenshotRenderer* renderer);
ScreenshotRenderer* GetScreenshotRenderer();
