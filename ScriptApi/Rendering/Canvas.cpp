#include "ScriptApi/Rendering/Canvas.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Rendering/Material.h"

namespace
{
using Self = managed::Object*;
using ObjectResult = managed::Ref<managed::Object>;
const InternalCall<int(Self)> s_CanvasGetRenderMode("ZelvoEngine.Canvas::get_renderMode()");
const InternalCall<bool(Self)> s_CanvasGetIsRootCanvas("ZelvoEngine.Canvas::get_isRootCanvas()");
const InternalCall<ObjectResult(Self)> s_CanvasGetWorldCamera("ZelvoEngine.Canvas::get_worldCamera()");
const InternalCall<float(Self)> s_CanvasGetScaleFactor("ZelvoEngine.Canvas::get_scaleFactor()");
const InternalCall<void(Self, float)> s_CanvasSetScaleFactor("ZelvoEngine.Canvas::set_scaleFactor(System.Single)");
const InternalCall<float(Self)> s_CanvasGetReferencePixelsPerUnit("ZelvoEngine.Canvas::get_referencePixelsPerUnit()");
const InternalCall<void(Self, float)> s_CanvasSetReferencePixelsPerUnit(
    "ZelvoEngine.Canvas::set_referencePixelsPerUnit(System.Single)");
const InternalCall<bool(Self)> s_CanvasGetPixelPerfect("ZelvoEngine.Canvas::get_pixelPerfect()");
const InternalCall<int(Self)> s_CanvasGetRenderOrder("ZelvoEngine.Canvas::get_renderOrder()");
const InternalCall<int(Self)> s_CanvasGetSortingOrder("ZelvoEngine.Canvas::get_sortingOrder()");
const InternalCall<int(Self)> s_CanvasGetCachedSortingLayerValue("ZelvoEngine.Canvas::get_cachedSortingLayerValue()");
const InternalCall<ObjectResult()> s_CanvasGetDefaultCanvasMaterial("ZelvoEngine.Canvas::GetDefaultCanvasMaterial()");
const InternalCall<ObjectResult()> s_CanvasGetDefaultCanvasTextMaterial("ZelvoEngine.Canvas::GetDefaultCanvasTextMaterial()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Canvas, ZelvoEngine::kEngineImage, "ZelvoEngine", "Canvas")
{
    builder.Sealed();
    MANAGED_STATIC_FIELD(willRenderCanvases).Private();
    MANAGED_METHOD(get_renderMode);
    MANAGED_METHOD(get_isRootCanvas);
    MANAGED_METHOD(get_worldCamera);
    MANAGED_METHOD(get_scaleFactor);
    MANAGED_METHOD(set_scaleFactor);
    MANAGED_METHOD(get_referencePixelsPerUnit);
    MANAGED_METHOD(set_referencePixelsPerUnit);
    MANAGED_METHOD(get_pixelPerfect);
    MANAGED_METHOD(get_renderOrder);
    MANAGED_METHOD(get_sortingOrder);
    MANAGED_METHOD(get_cachedSortingLayerValue);
    MANAGED_METHOD(GetDefaultCanvasMaterial);
    MANAGED_METHOD(GetDefaultCanvasTextMaterial);
    MANAGED_METHOD(add_willRenderCanvases);
    MANAGED_METHOD(remove_willRenderCanvases);
    MANAGED_METHOD(SendWillRenderCanvases);
    MANAGED_METHOD(UpdateCanvasesNow);
}

namespace ZelvoEngine
{
managed::Ref<Canvas::WillRenderCanvases> Canvas::willRenderCanvases;

int32_t Canvas::get_renderMode() { return s_CanvasGetRenderMode(this); }
bool Canvas::get_isRootCanvas() { return s_CanvasGetIsRootCanvas(this); }
managed::Ref<Camera> Canvas::get_worldCamera() { return managed::Cast<Camera>(s_CanvasGetWorldCamera(this)); }
float Canvas::get_scaleFactor() { return s_CanvasGetScaleFactor(this); }
void Canvas::set_scaleFactor(float value) { s_CanvasSetScaleFactor(this, value); }
float Canvas::get_referencePixelsPerUnit() { return s_CanvasGetReferencePixelsPerUnit(this); }
void Canvas::set_referencePixelsPerUnit(float value) { s_CanvasSetReferencePixelsPerUnit(this, value); }
bool Canvas::get_pixelPerfect() { return s_CanvasGetPixelPerfect(this); }
int32_t Canvas::get_renderOrder() { return s_CanvasGetRenderOrder(this); }
int32_t Canvas::get_sortingOrder() { return s_CanvasGetSortingOrder(this); }
int32_t Canvas::get_cachedSortingLayerValue() { return s_CanvasGetCachedSortingLayerValue(this); }
managed::Ref<Material> Canvas::GetDefaultCanvasMaterial() { return managed::Cast<Material>(s_CanvasGetDefaultCanvasMaterial()); }
managed::Ref<Material> Canvas::GetDefaultCanvasTextMaterial()
{
    return managed::Cast<Material>(s_CanvasGetDefaultCanvasTextMaterial());
}

void Canvas::add_willRenderCanvases(managed::Ref<WillRenderCanvases> handler)
{
    willRenderCanvases = WillRenderCanvases::Combine(willRenderCanvases, handler);
}

void Canvas::remove_willRenderCanvases(managed::Ref<WillRenderCanvases> handler)
{
    willRenderCanvases = WillRenderCanvases::Remove(willRenderCanvases, handler);
}

void Canvas::SendWillRenderCanvases()
{
    if (managed::Ref<WillRenderCanvases> handlers = willRenderCanvases; !handlers.IsNull())
        handlers->Invoke();
}

void Canvas::UpdateCanvasesNow() { SendWillRenderCanvases(); }
}  // namespace ZelvoEngine
