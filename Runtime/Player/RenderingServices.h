#pragma once
// What the frame, level loading and shut-down ask of the rendering side: the
// camera and render loop, skinning, shaders and materials, the temporary
// render-texture pool and the procedural-material queue. The rendering
// subsystems install one implementation; while the slot is empty every call
// is skipped (nothing is drawn, nothing is pooled).

class Object;
struct LoadProgress;

class RenderingServices
{
public:
    virtual ~RenderingServices() = default;

    // Camera and render loop.
    // Once per frame before rendering: renderers not seen last frame become invisible.
    virtual void NotifyInvisible() = 0;
    // Brings pending renderer registrations into the scene (after the particle jobs).
    virtual void UpdateRendererRegistrations() = 0;
    virtual void RenderOffscreenCameras() = 0;
    virtual void RenderOnscreenCameras() = 0;
    virtual void ClearIntermediateRenderers() = 0;
    // A renderer's one-byte lightmap index; 254 and 255 name no lightmap.
    virtual int GetLightmapIndex(Object& renderer) = 0;
    virtual void SetLightmapIndex(Object& renderer, int index) = 0;

    // Meshes: skins the frame's skinned meshes.
    virtual void UpdateAllSkinnedMeshes() = 0;

    // Shaders and materials.
    virtual void InitShaderLanguageRuntime() = 0;
    // Loads and keeps the built-in error shader.
    virtual void LoadErrorShader() = 0;
    virtual void CleanupShaders() = 0;
    // Gives queued shaders the error shader's program and refreshes every material.
    virtual void ApplyFallbacks() = 0;
    // Frees every material's cached property sheet.
    virtual void DropAllPropertySheets() = 0;

    // Textures.
    virtual void CreateTemporaryRenderTexturePool() = 0;
    virtual void DestroyTemporaryRenderTexturePool() = 0;
    // Ages the pool one frame and frees textures unused for more than maxAge frames.
    virtual void ReleaseStaleTemporaryRenderTextures(int maxAge) = 0;
    // The procedural-material queue: once per frame, when a background load
    // starts, and while a load waits for the materials it queued.
    virtual void UpdateProceduralMaterials() = 0;
    virtual void BeginProceduralMaterialLoad() = 0;
    virtual void WaitForProceduralMaterials(LoadProgress* progress) = 0;
};

// Null uninstalls. Not owned.
void SetRenderingServices(RenderingServices* services);
RenderingServices* GetRenderingServices();
