#pragma once
// ZelvoEngine.Canvas: the script face of a UI canvas. Values that the root decides (render mode,
// camera, scale factor, pixels per unit) are read from the root; the engine calls
// SendWillRenderCanvases by name once a frame, before the canvases draw.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/Behaviour.h"

namespace ZelvoEngine
{
class Camera;
class Material;

class Canvas final : public Behaviour
{
    MANAGED_CLASS(Canvas, Behaviour)
public:
    using WillRenderCanvases = managed::Delegate<void()>;
    static managed::Ref<WillRenderCanvases> willRenderCanvases;

    // 2 is world space; the other values are the screen-space modes.
    int32_t get_renderMode();
    bool get_isRootCanvas();
    managed::Ref<Camera> get_worldCamera();
    float get_scaleFactor();
    // Below 1e-4 is stored as 1e-4.
    void set_scaleFactor(float value);
    float get_referencePixelsPerUnit();
    void set_referencePixelsPerUnit(float value);
    bool get_pixelPerfect();
    int32_t get_renderOrder();
    int32_t get_sortingOrder();
    int32_t get_cachedSortingLayerValue();
    static managed::Ref<Material> GetDefaultCanvasMaterial();
    static managed::Ref<Material> GetDefaultCanvasTextMaterial();

    static void add_willRenderCanvases(managed::Ref<WillRenderCanvases> handler);
    static void remove_willRenderCanvases(managed::Ref<WillRenderCanvases> handler);
    static void SendWillRenderCanvases();
    static void UpdateCanvasesNow();
};
}  // namespace ZelvoEngine
