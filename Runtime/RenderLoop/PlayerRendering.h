#pragma once
// The rendering side of the player: the camera manager culls and renders every
// camera through the camera render step and the forward loop. The frame's scene
// calls reach the renderer scene and the renderers, the shader calls the shader
// runtime and materials; the skinning call does nothing until skinned meshes draw.

#include "Runtime/Player/RenderingServices.h"

class PlayerRendering : public RenderingServices
{
public:
    void NotifyInvisible() override;
    void UpdateRendererRegistrations() override;
    void RenderOffscreenCameras() override;
    void RenderOnscreenCameras() override;
    void ClearIntermediateRenderers() override;
    // 255 for an object that is no renderer.
    int GetLightmapIndex(Object& renderer) override;
    void SetLightmapIndex(Object& renderer, int index) override;
    void UpdateAllSkinnedMeshes() override;
    // The shader runtime and materials.
    void InitShaderLanguageRuntime() override;
    // The error shader, and the clear shader that quad clears draw with.
    void LoadErrorShader() override;
    void CleanupShaders() override;
    void ApplyFallbacks() override;
    void DropAllPropertySheets() override;
    // The temporary render-texture pool of the texture system.
    void CreateTemporaryRenderTexturePool() override;
    void DestroyTemporaryRenderTexturePool() override;
    void ReleaseStaleTemporaryRenderTextures(int maxAge) override;
    // The procedural generation queue: one frame's update, a new loading batch, and waiting for it.
    void UpdateProceduralMaterials() override;
    void BeginProceduralMaterialLoad() override;
    void WaitForProceduralMaterials(LoadProgress* progress) override;
};

// Adds the classes of the cameras, meshes, mesh and sprite renderers, textures, shaders and materials (procedural
// ones too) to the engine's class list (before the classes are registered), starts the procedural generation
// queue, installs the texture system, the shader runtime's hooks, the camera render step, the rendering services and the screenshot renderer
// that shifts the cameras.
void InstallPlayerRendering();
// The class-list part of it alone. The classes' clean-up at shut-down empties the list, so a second
// start of the engine in one process (in-process player tests) puts them back with this first.
void RegisterPlayerRenderingClasses();
