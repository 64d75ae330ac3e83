/*
 * Turns a UI element's rectangle, colour and material into vertices and material settings on its
 * canvas renderer. Changes do no drawing work at once: they set a dirty flag and register the
 * element, and the canvas update later calls Rebuild, which refreshes only what was marked.
 * Component references and the vertex-modifier list are cached against a component-list version,
 * which spares repeated engine look-ups. Enabling, disabling and moves in the hierarchy keep the
 * element registered under the canvas it currently holds. The default material, white texture and
 * vertex lists are shared by all graphics.
 */
#include "ScriptApi/UI/Graphic.h"

#include <cstring>

#include "Platform/Managed/RuntimeType.h"
#include "Runtime/Objects/ComponentListVersion.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/ICanvasRaycastFilter.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "ScriptApi/UI/CanvasListPool.h"
#include "ScriptApi/UI/CanvasUpdateRegistry.h"
#include "ScriptApi/UI/GraphicInterfaces.h"
#include "ScriptApi/UI/GraphicRegistry.h"
#include "ScriptApi/UI/LayoutRebuilder.h"
#include "ScriptApi/UI/PooledComponentList.h"
#include "ScriptApi/UI/SetPropertyUtility.h"

namespace graphic_detail
{
using ZelvoEngine::UI::Graphic;

void ClearVertexList(managed::Ref<Graphic::VertexList> list) { list->Clear(); }

// Whether any script component on the graphic's object is a T. Most graphics have no modifier, and
// this one engine lookup says so without filling a list.
template <class T>
bool HasScriptComponent(Graphic& graphic)
{
    // The static is one per T, so each component type is resolved once and later calls cost a
    // single look-up.
    static managed::Object* const s_Type = managed::TypeObjectOf<T>();
    return !graphic.GetComponent(s_Type).IsNull();
}

// Counts a walk over a graphic's vertex modifiers while it lasts, thrown out of or not.
struct ModifierWalkScope
{
    int32_t& walks;
    explicit ModifierWalkScope(int32_t& count) : walks(count) { ++walks; }
    ~ModifierWalkScope() { --walks; }
};

// Drops the rectangle a fill was given when the fill ends, thrown out of or not.
struct GeometryRectScope
{
    bool& held;
    ~GeometryRectScope() { held = false; }
};

ZelvoEngine::UIVertex CornerVertex(const ZelvoEngine::UIVertex& base, float x, float y, float u, float v)
{
    ZelvoEngine::UIVertex vertex = base;
    vertex.position = ZelvoEngine::Vector3(x, y, 0);
    vertex.uv0 = ZelvoEngine::Vector2(u, v);
    return vertex;
}
}  // namespace graphic_detail

MANAGED_REGISTER(ZelvoEngine::UI::Graphic, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Graphic")
{
    builder.template Implements<ZelvoEngine::UI::ICanvasElement>();
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(
        managed::TypeObjectOf<ZelvoEngine::CanvasRenderer>(), managed::TypeObjectOf<ZelvoEngine::RectTransform>()));
    MANAGED_FIELD(m_AliveVersion).Private().NotSerialized();
    // Only the material and the colour are stored with a scene; the other instance fields are
    // caches, flags and callbacks that are rebuilt or set again at run time.
    MANAGED_FIELD(m_Material).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Color).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_RectTransform).Private().NotSerialized();
    MANAGED_FIELD(m_CanvasRender).Private().NotSerialized();
    MANAGED_FIELD(m_Canvas).Private().NotSerialized();
    MANAGED_FIELD(m_VertsDirty).Private().NotSerialized();
    MANAGED_FIELD(m_MaterialDirty).Private().NotSerialized();
    MANAGED_FIELD(m_OnDirtyLayoutCallback).Private().NotSerialized();
    MANAGED_FIELD(m_OnDirtyVertsCallback).Private().NotSerialized();
    MANAGED_FIELD(m_OnDirtyMaterialCallback).Private().NotSerialized();
    MANAGED_FIELD(m_ColorTweenRunner).Private().NotSerialized();
    MANAGED_FIELD(m_GeometryRect).Private().NotSerialized();
    MANAGED_FIELD(m_HasGeometryRect).Private().NotSerialized();
    MANAGED_FIELD(m_CachedComponentsAliveVersion).Private().NotSerialized();
    MANAGED_FIELD(m_VertexModifiers).Private().NotSerialized();
    MANAGED_FIELD(m_VertexModifiersVersion).Private().NotSerialized();
    MANAGED_FIELD(m_VertexModifierWalks).Private().NotSerialized();
    MANAGED_FIELD(m_FillColor).Private().NotSerialized();
    MANAGED_FIELD(m_FillColor32).Private().NotSerialized();
    MANAGED_STATIC_FIELD(s_DefaultUI).Private();
    MANAGED_STATIC_FIELD(s_WhiteTexture).Private();
    MANAGED_METHOD(get_defaultGraphicMaterial);
    MANAGED_METHOD(get_color);
    MANAGED_METHOD(set_color);
    MANAGED_METHOD(get_depth);
    MANAGED_METHOD(get_rectTransform);
    MANAGED_METHOD(get_canvas);
    MANAGED_METHOD(get_canvasRenderer);
    MANAGED_METHOD(SetAllDirty).Virtual();
    MANAGED_METHOD(SetLayoutDirty).Virtual();
    MANAGED_METHOD(SetVerticesDirty).Virtual();
    MANAGED_METHOD(SetMaterialDirty).Virtual();
    MANAGED_METHOD(get_defaultMaterial).Virtual();
    MANAGED_METHOD(get_material).Virtual();
    MANAGED_METHOD(set_material).Virtual();
    MANAGED_METHOD(get_materialForRendering).Virtual();
    MANAGED_METHOD(get_mainTexture).Virtual();
    MANAGED_METHOD(Rebuild).Virtual();
    MANAGED_METHOD(UpdateGeometry).Virtual();
    MANAGED_METHOD(UpdateMaterial).Virtual();
    MANAGED_METHOD(FillVertices).Virtual();
    MANAGED_METHOD(SetNativeSize).Virtual();
    MANAGED_METHOD(Raycast).Virtual();
    MANAGED_METHOD(get_transform).Virtual();
    MANAGED_METHOD(IsDestroyed).Virtual();
    MANAGED_METHOD(GetPixelAdjustedRect);
    MANAGED_METHOD(PixelAdjustPoint);
    MANAGED_METHOD_OVERLOAD(CrossFadeColor, void (Self::*)(ZelvoEngine::Color, float, bool, bool));
    MANAGED_METHOD_OVERLOAD(CrossFadeColor, void (Self::*)(ZelvoEngine::Color, float, bool, bool, bool));
    MANAGED_METHOD(CrossFadeAlpha);
    MANAGED_METHOD(RegisterDirtyLayoutCallback);
    MANAGED_METHOD(UnregisterDirtyLayoutCallback);
    MANAGED_METHOD(RegisterDirtyVerticesCallback);
    MANAGED_METHOD(UnregisterDirtyVerticesCallback);
    MANAGED_METHOD(RegisterDirtyMaterialCallback);
    MANAGED_METHOD(UnregisterDirtyMaterialCallback);
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(OnRectTransformDimensionsChange).Virtual();
    MANAGED_METHOD(OnBeforeTransformParentChanged).Virtual();
    MANAGED_METHOD(OnTransformParentChanged).Virtual();
    MANAGED_METHOD(OnDidApplyAnimationProperties).Virtual();
    MANAGED_METHOD(OnCanvasHierarchyChanged).Virtual();
}

namespace ZelvoEngine::UI
{
using namespace graphic_detail;

managed::Ref<Material> Graphic::s_DefaultUI;
managed::Ref<Texture2D> Graphic::s_WhiteTexture;

void Graphic::Construct() { ColorTweenRunner(); }

managed::Ref<TweenDriver<ColorTween>> Graphic::ColorTweenRunner()
{
    if (m_ColorTweenRunner.IsNull())
    {
        m_ColorTweenRunner = managed::New<TweenDriver<ColorTween>>();
        m_ColorTweenRunner->Init(managed::Ref<MonoBehaviour>(this));
    }
    return m_ColorTweenRunner;
}

managed::Ref<Graphic::VertexList>& Graphic::SpareVertexList()
{
    // One list is kept outside the pool for the usual case of one rebuild at a time. Null means it
    // is taken or was never made.
    static managed::Ref<VertexList> s_Spare;
    return s_Spare;
}

InstancePool<Graphic::VertexList>& Graphic::VertexListPool()
{
    static managed::Ref<InstancePool<VertexList>> s_Pool = managed::New<InstancePool<VertexList>>(
        // A released list keeps its room, so a warm pool allocates nothing.
        managed::Ref<InstancePool<VertexList>::Action>(),
        InstancePool<VertexList>::Action::FromFunction(&ClearVertexList));
    return *s_Pool;
}

managed::Ref<Material> Graphic::get_defaultGraphicMaterial()
{
    // The shared material is fetched again once the engine object behind it is gone; a plain null
    // test would keep a dead one.
    if (!s_DefaultUI.IsAlive())
        s_DefaultUI = Canvas::GetDefaultCanvasMaterial();
    return s_DefaultUI;
}

void Graphic::set_color(Color value)
{
    if (SetPropertyUtility::SetColor(m_Color, value))
        SetVerticesDirty();
}

int32_t Graphic::get_depth()
{
    managed::Ref<CanvasRenderer> renderer = get_canvasRenderer();
    return renderer.IsAlive() ? renderer->get_absoluteDepth() : -1;
}

managed::Ref<RectTransform> Graphic::get_rectTransform() { return CachedRectTransform(); }
managed::Ref<Canvas> Graphic::get_canvas() { return CachedCanvas(); }
managed::Ref<CanvasRenderer> Graphic::get_canvasRenderer() { return CachedCanvasRenderer(); }

const managed::Ref<RectTransform>& Graphic::CachedRectTransform()
{
    // Tests for null only, so a destroyed transform stays cached here; IsRectTransformAlive makes
    // the liveness test.
    if (m_RectTransform.IsNull())
    {
        m_RectTransform = GetComponent<RectTransform>();
        // A newly cached reference has not been proven alive together with the other two, so the
        // noted version is withdrawn.
        m_CachedComponentsAliveVersion = 0;
    }
    return m_RectTransform;
}

const managed::Ref<Canvas>& Graphic::CachedCanvas()
{
    if (!m_Canvas.IsAlive())
        CacheCanvas();
    return m_Canvas;
}

const managed::Ref<CanvasRenderer>& Graphic::CachedCanvasRenderer()
{
    if (!m_CanvasRender.IsAlive())
    {
        m_CanvasRender = GetComponent<CanvasRenderer>();
        m_CachedComponentsAliveVersion = 0;
    }
    return m_CanvasRender;
}

bool Graphic::CachedComponentsKnownAlive() const
{
    // A match means that all three cached components were alive at this very version, so callers
    // may skip their own liveness tests.
    return m_CachedComponentsAliveVersion == GetComponentListVersion();
}

void Graphic::NoteCachedComponentsAlive(uint64_t version)
{
    // The caller passes the version it read before its work. If components changed meanwhile, say
    // from 7 to 8, nothing is noted, because the references may date from either state.
    if (m_CachedComponentsAliveVersion == version || GetComponentListVersion() != version)
        return;
    if (m_RectTransform.IsAlive() && m_Canvas.IsAlive() && m_CanvasRender.IsAlive())
        m_CachedComponentsAliveVersion = version;
}

bool Graphic::IsRectTransformAlive()
{
    const managed::Ref<RectTransform>& rect = CachedRectTransform();
    return CachedComponentsKnownAlive() || rect.IsAlive();
}

Canvas* Graphic::LiveCanvas()
{
    if (CachedComponentsKnownAlive() || m_Canvas.IsAlive())
        return m_Canvas.Get();
    CacheCanvas();
    // CacheCanvas keeps the old reference when it finds nothing, so the result is tested before it
    // is handed out.
    return m_Canvas.IsAlive() ? m_Canvas.Get() : nullptr;
}

CanvasRenderer* Graphic::LiveCanvasRenderer()
{
    if (CachedComponentsKnownAlive() || m_CanvasRender.IsAlive())
        return m_CanvasRender.Get();
    m_CanvasRender = GetComponent<CanvasRenderer>();
    m_CachedComponentsAliveVersion = 0;
    return m_CanvasRender.IsAlive() ? m_CanvasRender.Get() : nullptr;
}

// The nearest canvas on an active object at or above this one; kept when none is found.
void Graphic::CacheCanvas()
{
    managed::Ref<CanvasListPool::CanvasList> list = CanvasListPool::Get();
    get_gameObject()->GetComponentsInParent<Canvas>(false, list);
    if (list->get_Count() > 0)
    {
        m_Canvas = list->get_Item(0);
        m_CachedComponentsAliveVersion = 0;
    }
    CanvasListPool::Release(list);
}

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty()
{
    // An inactive graphic ignores the request; OnEnable marks everything when it comes back.
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    if (!m_OnDirtyLayoutCallback.IsNull())
        m_OnDirtyLayoutCallback->Invoke();
}

void Graphic::SetVerticesDirty()
{
    if (!IsActive())
        return;
    m_VertsDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(managed::Ref<ICanvasElement>(this));
    if (!m_OnDirtyVertsCallback.IsNull())
        m_OnDirtyVertsCallback->Invoke();
}

void Graphic::SetMaterialDirty()
{
    if (!IsActive())
        return;
    m_MaterialDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(managed::Ref<ICanvasElement>(this));
    if (!m_OnDirtyMaterialCallback.IsNull())
        m_OnDirtyMaterialCallback->Invoke();
}

managed::Ref<Material> Graphic::get_defaultMaterial() { return get_defaultGraphicMaterial(); }

managed::Ref<Material> Graphic::get_material() { return m_Material.IsAlive() ? m_Material : get_defaultMaterial(); }

void Graphic::set_material(managed::Ref<Material> value)
{
    if (ZelvoEngine::Object::op_Equality(m_Material.Get(), value.Get()))
        return;
    m_Material = std::move(value);
    SetMaterialDirty();
}

managed::Ref<Material> Graphic::get_materialForRendering()
{
    managed::Ref<Material> current = get_material();
    if (!HasScriptComponent<IMaterialModifier>(*this))
        return current;
    PooledComponentList modifiers;
    modifiers.FillScriptComponents<IMaterialModifier>(managed::Ref<Graphic>(this));
    // Modifiers are chained: with two of them, the second receives the material that the first
    // returned.
    for (int32_t i = 0; i < modifiers.Count(); ++i)
        current = modifiers.As<IMaterialModifier>(i)->GetModifiedMaterial(current);
    return current;
}

managed::Ref<Texture> Graphic::get_mainTexture() { return s_WhiteTexture; }

void Graphic::Rebuild(CanvasUpdate update)
{
    // Calls for other stages leave the flags standing, so the work waits for PreRender.
    if (update != CanvasUpdate::PreRender)
        return;
    if (m_VertsDirty)
    {
        UpdateGeometry();
        // Cleared only after UpdateGeometry returns, so if it throws the vertices stay marked.
        m_VertsDirty = false;
    }
    if (m_MaterialDirty)
    {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

// The list of the rebuild in progress. A rebuild started from inside another (by a modifier) finds
// it taken and draws one from the pool.
managed::Ref<Graphic::VertexList> Graphic::TakeVertexList()
{
    managed::Ref<VertexList>& spare = SpareVertexList();
    return spare.IsNull() ? VertexListPool().Get() : std::move(spare);
}

void Graphic::ReturnVertexList(managed::Ref<VertexList> vertices)
{
    managed::Ref<VertexList>& spare = SpareVertexList();
    // When a rebuild runs inside another, the inner one returns first and its list becomes the
    // spare; the outer one then finds the slot full and releases its own list to the pool.
    if (!spare.IsNull())
    {
        VertexListPool().Release(std::move(vertices));
        return;
    }
    // The pool clears lists on release, but this path bypasses it, and the next taker expects an
    // empty list.
    vertices->Clear();
    spare = std::move(vertices);
}

void Graphic::UpdateGeometry()
{
    // Read before any work so that NoteCachedComponentsAlive can tell whether components changed
    // during the fill or the modifiers.
    const uint64_t version = GetComponentListVersion();
    managed::Ref<VertexList> vertices = TakeVertexList();
    bool rendererFilled = false;
    if (IsRectTransformAlive())
    {
        // The rectangle is read once and lent to GetPixelAdjustedRect for the length of the fill.
        // A size of 0 is still filled; a negative width or height skips the fill.
        m_GeometryRect = m_RectTransform->get_rect();
        if (m_GeometryRect.width >= 0 && m_GeometryRect.height >= 0)
        {
            m_HasGeometryRect = true;
            GeometryRectScope scope{m_HasGeometryRect};
            rendererFilled = FillForGeometry(vertices);
        }
    }
    // Runs for a skipped fill too: the empty list replaces the old vertices on the renderer,
    // unless a modifier adds some. True from FillForGeometry means the renderer already has its
    // vertices.
    if (!rendererFilled)
        ModifyAndUpload(vertices);
    ReturnVertexList(std::move(vertices));
    NoteCachedComponentsAlive(version);
}

void Graphic::ModifyAndUpload(const managed::Ref<VertexList>& vertices)
{
    // The local reference keeps this list alive if a modifier's call leads to a new search, and
    // the walk count makes that search fill a different list.
    if (managed::Ref<ComponentListPool::ComponentList> modifiers = VertexModifiers(); !modifiers.IsNull())
    {
        ModifierWalkScope walk(m_VertexModifierWalks);
        for (int32_t i = 0; i < modifiers->get_Count(); ++i)
            managed::As<IVertexModifier>(static_cast<managed::Object*>(modifiers->get_Item(i).Get()))->ModifyVertices(vertices);
    }
    if (CanvasRenderer* renderer = LiveCanvasRenderer())
        renderer->SetVertices(vertices);
}

bool Graphic::FillForGeometry(managed::Ref<VertexList> vertices)
{
    FillVertices(std::move(vertices));
    // False tells UpdateGeometry that the list still has to go through the modifiers and the
    // upload.
    return false;
}

// Gives a renderer only when no modifier would see the vertex list. Null means either that a
// modifier exists or that no renderer is alive, and does not say which.
CanvasRenderer* Graphic::RendererForUnseenList() { return VertexModifiers().IsNull() ? LiveCanvasRenderer() : nullptr; }

// Most graphics have no modifier: one engine look-up says so without filling a list. The search
// runs with the graphic's object as it is now, so a graphic destroyed meanwhile fails it as before.
const managed::Ref<ComponentListPool::ComponentList>& Graphic::VertexModifiers()
{
    const uint64_t version = GetComponentListVersion();
    if (m_VertexModifiersVersion == version)
        return m_VertexModifiers;
    if (!HasScriptComponent<IVertexModifier>(*this))
    {
        m_VertexModifiers = nullptr;
    }
    else
    {
        // A list being walked must not be refilled under the loop, so a nested search gets a new
        // one.
        if (m_VertexModifiers.IsNull() || m_VertexModifierWalks > 0)
            m_VertexModifiers = managed::New<ComponentListPool::ComponentList>();
        PooledComponentList::FillScriptComponents<IVertexModifier>(managed::Ref<Graphic>(this), m_VertexModifiers);
    }
    // The version from before the search is stored: a change during the search makes the next call
    // look again.
    m_VertexModifiersVersion = version;
    return m_VertexModifiers;
}

void Graphic::UpdateMaterial()
{
    if (!IsActive())
        return;
    managed::Ref<CanvasRenderer> renderer = get_canvasRenderer();
    if (renderer.IsAlive())
        renderer->SetMaterial(get_materialForRendering(), get_mainTexture());
}

void Graphic::FillVertices(managed::Ref<VertexList> vertices)
{
    const Rect r = GetPixelAdjustedRect();
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // Read once: the list's writes may alias the shared default vertex and the reference.
    if (std::memcmp(&m_FillColor, &m_Color, sizeof(Color)) != 0)
    {
        // The conversion to Color32 is redone only when the bytes of the colour differ. Values
        // that are equal but differ in bytes, such as 0 and -0, cost one extra conversion and no
        // more.
        m_FillColor = m_Color;
        m_FillColor32 = Color32(m_Color);
    }
    UIVertex base = UIVertex::simpleVert;
    base.color = m_FillColor32;
    VertexList& list = *vertices;
    // Corners go around the rectangle from (x0, y0). For x -50, y -20, width 100 and height 40
    // they are (-50, -20), (-50, 20), (50, 20) and (50, -20), with texture coordinates running
    // from 0 to 1.
    list.Add(CornerVertex(base, x0, y0, 0, 0));
    list.Add(CornerVertex(base, x0, y1, 0, 1));
    list.Add(CornerVertex(base, x1, y1, 1, 1));
    list.Add(CornerVertex(base, x1, y0, 1, 0));
}

// Climbs from the graphic's own transform to the root, and one filter that rejects the point
// settles the answer; with no filters the point is accepted.
bool Graphic::Raycast(Vector2 screenPoint, managed::Ref<Camera> eventCamera)
{
    bool ignoreParentGroups = false;
    PooledComponentList components;
    for (managed::Ref<Transform> current = get_transform(); current.IsAlive(); current = current->get_parent())
    {
        components.Fill<ICanvasRaycastFilter>(current->get_gameObject());
        for (int32_t i = 0; i < components.Count(); ++i)
        {
            if (CanvasGroup* group = components.As<CanvasGroup>(i))
            {
                // Once a tested group ignores its parents, groups met later are skipped, while
                // other kinds of filter are still asked. The group that sets the flag is itself
                // tested below. So a rejecting group above an ignoring one has no effect.
                if (ignoreParentGroups)
                    continue;
                ignoreParentGroups = group->get_ignoreParentGroups();
            }
            if (!components.As<ICanvasRaycastFilter>(i)->IsRaycastLocationValid(screenPoint, eventCamera))
                return false;
        }
    }
    return true;
}

managed::Ref<Transform> Graphic::get_transform() { return Component::get_transform(); }
bool Graphic::IsDestroyed()
{
    const uint64_t version = GetComponentListVersion();
    // Only the answer "alive" is remembered, and only for one version; a destroyed graphic is
    // asked again each time.
    if (m_AliveVersion == version)
        return false;
    if (UIBehaviour::IsDestroyed())
        return true;
    m_AliveVersion = version;
    return false;
}

Rect Graphic::GetPixelAdjustedRect()
{
    Canvas* canvas = LiveCanvas();
    // A pixel-perfect canvas does not use the lent rectangle, since the adjusted one is computed
    // from the transform.
    if (canvas == nullptr || !canvas->get_pixelPerfect())
        return m_HasGeometryRect ? m_GeometryRect : CachedRectTransform()->get_rect();
    return RectTransformUtility::PixelAdjustRect(get_rectTransform(), m_Canvas);
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point)
{
    managed::Ref<Canvas> canvas = get_canvas();
    if (!canvas.IsAlive() || !canvas->get_pixelPerfect())
        return point;
    return RectTransformUtility::PixelAdjustPoint(point, get_transform(), canvas);
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha)
{
    CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB)
{
    managed::Ref<CanvasRenderer> renderer = get_canvasRenderer();
    if (!renderer.IsAlive() || (!useRGB && !useAlpha))
        return;
    const Color current = renderer->GetColor();
    // All four channels are compared, whichever are to be faded. CrossFadeAlpha to 0.5 on a
    // renderer at (1, 1, 1, 0.5) therefore still starts a tween, because its target is (0, 0, 0,
    // 0.5).
    if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b && current.a == targetColor.a)
        return;
    ColorTween tween;
    tween.m_StartColor = current;
    tween.m_TargetColor = targetColor;
    tween.m_Duration = duration;
    tween.m_IgnoreTimeScale = ignoreTimeScale;
    tween.m_TweenMode = useRGB && useAlpha ? ColorTweenMode::All : (useRGB ? ColorTweenMode::RGB : ColorTweenMode::Alpha);
    // The tween writes to the renderer's colour and leaves m_Color alone, so a fade needs no new
    // vertices.
    tween.AddOnChangedCallback(EventAction<Color>::FromMethod(renderer, &CanvasRenderer::SetColor));
    ColorTweenRunner()->StartTween(tween);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    CrossFadeColor(Color(0, 0, 0, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::RegisterDirtyLayoutCallback(managed::Ref<DirtyCallback> action)
{
    // The joined callback is Combine's result, so it has to be stored back. The field may be null
    // while nothing is registered, hence the null tests before Invoke.
    m_OnDirtyLayoutCallback = DirtyCallback::Combine(m_OnDirtyLayoutCallback, action);
}
void Graphic::UnregisterDirtyLayoutCallback(managed::Ref<DirtyCallback> action)
{
    m_OnDirtyLayoutCallback = DirtyCallback::Remove(m_OnDirtyLayoutCallback, action);
}
void Graphic::RegisterDirtyVerticesCallback(managed::Ref<DirtyCallback> action)
{
    m_OnDirtyVertsCallback = DirtyCallback::Combine(m_OnDirtyVertsCallback, action);
}
void Graphic::UnregisterDirtyVerticesCallback(managed::Ref<DirtyCallback> action)
{
    m_OnDirtyVertsCallback = DirtyCallback::Remove(m_OnDirtyVertsCallback, action);
}
void Graphic::RegisterDirtyMaterialCallback(managed::Ref<DirtyCallback> action)
{
    m_OnDirtyMaterialCallback = DirtyCallback::Combine(m_OnDirtyMaterialCallback, action);
}
void Graphic::UnregisterDirtyMaterialCallback(managed::Ref<DirtyCallback> action)
{
    m_OnDirtyMaterialCallback = DirtyCallback::Remove(m_OnDirtyMaterialCallback, action);
}

void Graphic::NotifySiblings()
{
    PooledComponentList listeners;
    listeners.Fill<IGraphicEnabledDisabled>(get_gameObject());
    for (int32_t i = 0; i < listeners.Count(); ++i)
        listeners.As<IGraphicEnabledDisabled>(i)->OnSiblingGraphicEnabledDisabled();
}

void Graphic::OnEnable()
{
    // Searches even if a canvas is cached, because OnTransformParentChanged returns early for an
    // inactive graphic and the parent may have changed since.
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(m_Canvas, managed::Ref<Graphic>(this));
    // get_mainTexture hands this out without a test, so it must be live before the marked material
    // is rebuilt.
    if (!s_WhiteTexture.IsAlive())
        s_WhiteTexture = Texture2D::get_whiteTexture();
    SetAllDirty();
    NotifySiblings();
}

void Graphic::OnDisable()
{
    // m_Canvas is used as cached: it has to be the canvas the graphic was registered under.
    GraphicRegistry::UnregisterGraphicForCanvas(m_Canvas, managed::Ref<Graphic>(this));
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(managed::Ref<ICanvasElement>(this));
    if (managed::Ref<CanvasRenderer> renderer = get_canvasRenderer(); renderer.IsAlive())
        renderer->Clear();
    // Goes to the rebuilder directly, as SetLayoutDirty returns without effect when the graphic is
    // not active.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    NotifySiblings();
}

void Graphic::OnRectTransformDimensionsChange()
{
    // Dropped before the active test: if the size changes in the middle of a fill,
    // GetPixelAdjustedRect must read the new rectangle.
    m_HasGeometryRect = false;
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    SetVerticesDirty();
    // A layout pass resizes rectangles itself; marking layout from inside it would ask for another
    // pass for its own result.
    if (!CanvasUpdateRegistry::IsRebuildingLayout())
        SetLayoutDirty();
}

void Graphic::OnBeforeTransformParentChanged()
{
    // Must happen before the move, while m_Canvas still names the old canvas;
    // OnTransformParentChanged registers under the new one.
    GraphicRegistry::UnregisterGraphicForCanvas(m_Canvas, managed::Ref<Graphic>(this));
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void Graphic::OnTransformParentChanged()
{
    if (!IsActive())
        return;
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(m_Canvas, managed::Ref<Graphic>(this));
    SetAllDirty();
}

void Graphic::OnDidApplyAnimationProperties() { SetAllDirty(); }

void Graphic::OnCanvasHierarchyChanged()
{
    if (!IsActive())
        return;
    // Kept before CacheCanvas overwrites the field, since the entry under the old canvas is
    // removed by this reference. If no canvas is found the field stays as it was, the two compare
    // equal and the registration is left alone.
    managed::Ref<Canvas> previous = m_Canvas;
    CacheCanvas();
    if (ZelvoEngine::Object::op_Equality(previous.Get(), m_Canvas.Get()))
        return;
    GraphicRegistry::UnregisterGraphicForCanvas(previous, managed::Ref<Graphic>(this));
    GraphicRegistry::RegisterGraphicForCanvas(m_Canvas, managed::Ref<Graphic>(this));
}
}  // namespace ZelvoEngine::UI
