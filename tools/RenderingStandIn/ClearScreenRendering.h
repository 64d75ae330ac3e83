#pragma once
// The rendering side of the player until the camera and render loop exist:
// each frame the back buffer is cleared in the background colour of the first
// active camera that clears colour. Everything else it is asked does nothing.

#include "Runtime/Player/RenderingServices.h"

class ClearScreenRendering : public RenderingServices
{
public:
    void NotifyInvisible() override {}
    void UpdateRendererRegistrations() override {}
    void RenderOffscreenCameras() override {}
    void RenderOnscreenCameras() override;
    void ClearIntermediateRenderers() override {}
    // 255: no lightmap.
    int GetLightmapIndex(Object&) override { return 255; }
    void SetLightmapIndex(Object&, int) override {}
    void UpdateAllSkinnedMeshes() override {}
    void InitShaderLanguageRuntime() override {}
    void LoadErrorShader() override {}
    void CleanupShaders() override {}
    void ApplyFallbacks() override {}
    void DropAllPropertySheets() override {}
    void CreateTemporaryRenderTexturePool() override {}
    void DestroyTemporaryRenderTexturePool() override {}
    void ReleaseStaleTemporaryRenderTextures(int) override {}
    void UpdateProceduralMaterials() override {}
    void BeginProceduralMaterialLoad() override {}
    void WaitForProceduralMaterials(LoadProgress*) override {}
};

// Registers the camera stand-in's class and installs the clearing renderer.
void InstallRenderingStandIns();
