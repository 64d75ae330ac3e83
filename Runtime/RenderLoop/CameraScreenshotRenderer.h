#pragma once
// The player's screenshot renderer with the cameras and textures: a supersized
// shot shifts each live camera's projection tile by tile and lowers the
// textures' mip-map bias while it renders.

#include "Runtime/Player/PlayerScreenshotRenderer.h"

class CameraScreenshotRenderer : public PlayerScreenshotRenderer
{
public:
    void GetLiveCameras(std::vector<int>& cameras) override;
    bool GetCameraView(int camera, ScreenshotCameraView& view) override;
    void SetCameraProjection(int camera, const Matrix4x4f& projection) override;
    Rectf GetNormalizedViewportRect(int camera) override;
    void RestoreNormalizedViewportRect(int camera, const Rectf& rect) override;
    void GetLiveTextures(std::vector<ScreenshotTextureBias>& textures) override;
    void SetTextureMipMapBias(int texture, float bias) override;
};
