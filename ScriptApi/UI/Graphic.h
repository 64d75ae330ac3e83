#pragma once
// ZelvoEngine.UI.Graphic: the base of UI elements that draw on a canvas. It keeps a colour and a
// material, turns its rectangle into quads of UI vertices (bottom-left, top-left, top-right,
// bottom-right), lets sibling modifiers edit them and hands both to its canvas renderer. Changes
// only mark it dirty and queue it with the canvas update registry, which rebuilds it once before
// the canvases draw. It lists itself with GraphicRegistry under its canvas for the raycaster and
// cross-fades the canvas renderer's colour.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "ScriptApi/Rendering/UIVertex.h"
#include "ScriptApi/UI/ColorTween.h"
#include "ScriptApi/UI/ComponentListPool.h"
#include "ScriptApi/UI/ICanvasElement.h"
#include "ScriptApi/UI/InstancePool.h"
#include "ScriptApi/UI/TweenDriver.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI
{
class Graphic : public UIBehaviour, public ICanvasElement
{
    MANAGED_CLASS(Graphic, UIBehaviour)
    // The component list version at which the graphic itself was last seen alive (0: not known).
    // First, beside the interface's table pointer: the registry reads it for every queued graphic
    // in passes that read nothing else of it.
    uint64_t m_AliveVersion = 0;

public:
    using VertexList = managed::List<UIVertex>;
    using DirtyCallback = managed::Delegate<void()>;

    void Construct();

    static managed::Ref<Material> get_defaultGraphicMaterial();
    Color get_color() const { return m_Color; }
    // Any channel that differs marks the vertices dirty.
    void set_color(Color value);
    // The canvas renderer's depth: -1 until the canvas has placed it.
    int32_t get_depth();
    managed::Ref<RectTransform> get_rectTransform();
    managed::Ref<Canvas> get_canvas();
    managed::Ref<CanvasRenderer> get_canvasRenderer();

    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    virtual managed::Ref<Material> get_defaultMaterial();
    virtual managed::Ref<Material> get_material();
    virtual void set_material(managed::Ref<Material> value);
    // The material after every sibling material modifier, read anew each time.
    virtual managed::Ref<Material> get_materialForRendering();
    virtual managed::Ref<Texture> get_mainTexture();
    // Only the pre-render stage does anything: geometry, then material.
    void Rebuild(CanvasUpdate update) override;
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();
    virtual void FillVertices(managed::Ref<VertexList> vertices);
    virtual void SetNativeSize() {}
    // False when a raycast filter on the object or above refuses the point; canvas groups above one
    // that ignores its parents are not asked.
    virtual bool Raycast(Vector2 screenPoint, managed::Ref<Camera> eventCamera);

    managed::Ref<Transform> get_transform() override;
    // Asks the engine only after a component anywhere has changed since the graphic was last seen
    // alive: destroying it moves the component list version.
    bool IsDestroyed() override;

    Rect GetPixelAdjustedRect();
    Vector2 PixelAdjustPoint(Vector2 point);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    void RegisterDirtyLayoutCallback(managed::Ref<DirtyCallback> action);
    void UnregisterDirtyLayoutCallback(managed::Ref<DirtyCallback> action);
    void RegisterDirtyVerticesCallback(managed::Ref<DirtyCallback> action);
    void UnregisterDirtyVerticesCallback(managed::Ref<DirtyCallback> action);
    void RegisterDirtyMaterialCallback(managed::Ref<DirtyCallback> action);
    void UnregisterDirtyMaterialCallback(managed::Ref<DirtyCallback> action);

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;
    void OnCanvasHierarchyChanged() override;

    bool IsVerticesDirty() const { return m_VertsDirty; }
    bool IsMaterialDirty() const { return m_MaterialDirty; }

    managed::Ref<Material> m_Material;
    Color m_Color = Color(1, 1, 1, 1);

    static managed::Ref<Material> s_DefaultUI;
    static managed::Ref<Texture2D> s_WhiteTexture;

protected:
    static InstancePool<VertexList>& VertexListPool();
    // The fill of UpdateGeometry: FillVertices, answering false. A graphic whose fill no script
    // code watches may instead give the canvas renderer its vertices itself when
    // RendererForUnseenList finds one, leave the list empty and answer true.
    virtual bool FillForGeometry(managed::Ref<VertexList> vertices);
    // The live canvas renderer when the object has no vertex modifier, so that the list would go
    // to it unread; else null.
    CanvasRenderer* RendererForUnseenList();

private:
    // The cached components and canvas (found again when gone) without a counted copy: the
    // rebuild reads them for every dirty graphic in every frame.
    const managed::Ref<RectTransform>& CachedRectTransform();
    const managed::Ref<Canvas>& CachedCanvas();
    const managed::Ref<CanvasRenderer>& CachedCanvasRenderer();
    // The cached canvas and canvas renderer when alive (found again when gone), else null: one
    // alive check where the cached reference is still good, none while the three cached
    // components are known to be alive.
    Canvas* LiveCanvas();
    CanvasRenderer* LiveCanvasRenderer();
    bool IsRectTransformAlive();
    // Whether no component anywhere has changed since the three were last seen alive together.
    bool CachedComponentsKnownAlive() const;
    // Notes the three alive when they are and nothing changed since `version` was read.
    void NoteCachedComponentsAlive(uint64_t version);
    // The vertex modifiers on the graphic's object, searched again only after a component list
    // changed anywhere; null when there are none.
    const managed::Ref<ComponentListPool::ComponentList>& VertexModifiers();
    // The vertex modifiers' edits, then the list to the canvas renderer.
    void ModifyAndUpload(const managed::Ref<VertexList>& vertices);
    static managed::Ref<VertexList>& SpareVertexList();
    static managed::Ref<VertexList> TakeVertexList();
    static void ReturnVertexList(managed::Ref<VertexList> vertices);
    void CacheCanvas();
    void NotifySiblings();
    managed::Ref<TweenDriver<ColorTween>> ColorTweenRunner();

    managed::Ref<RectTransform> m_RectTransform;
    managed::Ref<CanvasRenderer> m_CanvasRender;
    managed::Ref<Canvas> m_Canvas;
    bool m_VertsDirty = false;
    bool m_MaterialDirty = false;
    managed::Ref<DirtyCallback> m_OnDirtyLayoutCallback;
    managed::Ref<DirtyCallback> m_OnDirtyVertsCallback;
    managed::Ref<DirtyCallback> m_OnDirtyMaterialCallback;
    managed::Ref<TweenDriver<ColorTween>> m_ColorTweenRunner;
    // The rectangle UpdateGeometry has just read, for the fill it calls; dropped when the fill
    // returns or the rectangle changes.
    Rect m_GeometryRect;
    bool m_HasGeometryRect = false;
    // The component list version at which the rect transform, canvas and canvas renderer above
    // were seen alive (0: not known). Destroying any of them moves the version; setting any of
    // the three references clears it.
    uint64_t m_CachedComponentsAliveVersion = 0;
    managed::Ref<ComponentListPool::ComponentList> m_VertexModifiers;
    uint64_t m_VertexModifiersVersion = 0;  // the component list version they were found at; 0: never
    // Walks over m_VertexModifiers under way: a search meanwhile fills a new list.
    int32_t m_VertexModifierWalks = 0;
    // The fill's colour as bytes, with the colour it was converted from (compared bit for bit).
    Color m_FillColor;
    Color32 m_FillColor32;
};
}  // namespace ZelvoEngine::UI
