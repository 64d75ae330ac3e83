/*
 * Makes the graphic on the same object act as a mask for the objects below it. Enabling, disabling
 * or a change of the sibling graphic leads to NotifyMaskStateChanged, which updates the canvas
 * renderer, marks the material dirty and tells the maskable components underneath.
 * GetModifiedMaterial supplies a private copy of the graphic's material, whose colour mask decides
 * whether the graphic itself is seen. The mask owns that copy and destroys it before making
 * another and when it is disabled.
 */
#include "ScriptApi/UI/Mask.h"

#include <string>

#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/UI/ComponentListPool.h"
#include "ScriptApi/UI/Misc.h"

MANAGED_REGISTER(ZelvoEngine::UI::Mask, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Mask")
{
    builder.template Implements<ZelvoEngine::UI::IGraphicEnabledDisabled>();
    builder.template Implements<ZelvoEngine::UI::IMask>();
    builder.template Implements<ZelvoEngine::ICanvasRaycastFilter>();
    builder.template Implements<ZelvoEngine::UI::IMaterialModifier>();
    // Data saved under the name m_ShowGraphic still loads into this field; without the attribute
    // that setting would be lost.
    MANAGED_FIELD(m_ShowMaskGraphic).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("m_ShowGraphic")));
    MANAGED_FIELD(m_RenderMaterial).Private().NotSerialized();
    MANAGED_FIELD(m_Graphic).Private().NotSerialized();
    MANAGED_FIELD(m_RectTransform).Private().NotSerialized();
    MANAGED_METHOD(get_graphic);
    MANAGED_METHOD(get_rectTransform);
    MANAGED_METHOD(get_showMaskGraphic);
    MANAGED_METHOD(set_showMaskGraphic);
    MANAGED_METHOD(MaskEnabled).Virtual();
    MANAGED_METHOD(OnSiblingGraphicEnabledDisabled).Virtual();
    MANAGED_METHOD(IsRaycastLocationValid).Virtual();
    MANAGED_METHOD(GetModifiedMaterial).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
}

namespace mask_detail
{
const managed::Ref<managed::String>& ColorMaskProperty()
{
    static const managed::Ref<managed::String> s_Name = managed::String::FromUtf8("_ColorMask");
    return s_Name;
}

// A null string becomes an empty one, so names can be joined without a check at each use.
std::string Utf8(const managed::Ref<managed::String>& text) { return text.IsNull() ? std::string() : text->ToUtf8(); }
}  // namespace mask_detail

namespace ZelvoEngine::UI
{
using namespace mask_detail;

managed::Ref<Graphic> Mask::get_graphic()
{
    // Looks again for as long as there is no live graphic, so one that is added or replaced later
    // is still found.
    if (!ZelvoEngine::Object::op_Implicit(m_Graphic.Get()))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

managed::Ref<RectTransform> Mask::get_rectTransform()
{
    if (m_RectTransform.IsNull())
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

void Mask::set_showMaskGraphic(bool value)
{
    if (value == m_ShowMaskGraphic)
        return;
    // The flag is read only while GetModifiedMaterial builds a copy, so the graphic has to be
    // marked dirty for a new value to show.
    m_ShowMaskGraphic = value;
    if (managed::Ref<Graphic> graphic = get_graphic(); ZelvoEngine::Object::op_Implicit(graphic.Get()))
        graphic->SetMaterialDirty();
}

bool Mask::MaskEnabled() { return IsActive() && ZelvoEngine::Object::op_Implicit(get_graphic().Get()); }

void Mask::OnSiblingGraphicEnabledDisabled() { NotifyMaskStateChanged(); }

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, managed::Ref<Camera> eventCamera)
{
    // Only the rectangle is tested; the shape drawn by the graphic plays no part.
    return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), screenPoint, eventCamera);
}

// The result is either baseMaterial itself, while inactive, or a copy that the next call destroys,
// so callers should not hold on to it. An active mask needs a non-null baseMaterial, as its name
// is read.
managed::Ref<Material> Mask::GetModifiedMaterial(managed::Ref<Material> baseMaterial)
{
    ClearCachedMaterial();
    if (!IsActive())
        return baseMaterial;
    m_RenderMaterial = Material::CreateCopy(baseMaterial);
    m_RenderMaterial->set_name(managed::String::FromUtf8("Mask Material " + Utf8(baseMaterial->get_name()) + " (copy)"));
    m_RenderMaterial->set_hideFlags(kHiddenCopyFlags);
    // 15 is binary 1111, which turns on all four colour channels; 0 turns them off, so the graphic
    // still draws but leaves no colour.
    if (m_RenderMaterial->HasProperty(ColorMaskProperty()))
        m_RenderMaterial->SetInt(ColorMaskProperty(), m_ShowMaskGraphic ? 15 : 0);
    else
        Debug::LogWarning(managed::String::FromUtf8("Material " + Utf8(baseMaterial->ToString()) +
                                                    " has no colour mask property: the mask graphic cannot be hidden"),
                          baseMaterial);
    return m_RenderMaterial;
}

void Mask::ClearCachedMaterial()
{
    if (ZelvoEngine::Object::op_Implicit(m_RenderMaterial.Get()))
        Misc::DestroyImmediate(m_RenderMaterial);
    // Reset even when the material was already gone, so no stale reference remains.
    m_RenderMaterial = nullptr;
}

void Mask::NotifyMaskStateChanged()
{
    if (managed::Ref<Graphic> graphic = get_graphic(); ZelvoEngine::Object::op_Implicit(graphic.Get()))
    {
        // The renderer is given the current active state, which is why OnEnable and OnDisable can
        // share this method without passing a flag.
        managed::Ref<CanvasRenderer> renderer = graphic->get_canvasRenderer();
        if (renderer.IsAlive())
            renderer->set_isMask(IsActive());
        graphic->SetMaterialDirty();
    }
    // The list is borrowed from a pool and must reach Release below, so the loop skips entries
    // with continue and does not return early.
    managed::Ref<ComponentListPool::ComponentList> components = ComponentListPool::Get();
    GetComponentsInChildren<Component>(false, components);
    managed::Ref<GameObject> own = get_gameObject();
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        managed::Ref<Component> component = components->get_Item(i);
        // The search also yields components of the mask's own object. They are passed over, since
        // this mask is no parent mask to them.
        if (!ZelvoEngine::Object::op_Implicit(component.Get()) ||
            ZelvoEngine::Object::op_Equality(component->get_gameObject().Get(), own.Get()))
            continue;
        if (IMaskable* maskable = managed::As<IMaskable>(static_cast<managed::Object*>(component.Get())))
            maskable->ParentMaskStateChanged();
    }
    ComponentListPool::Release(components);
}

void Mask::OnEnable() { NotifyMaskStateChanged(); }

void Mask::OnDisable()
{
    // The copy is dropped before the graphic and the children are told, so nothing that reacts to
    // the notice finds it still cached.
    ClearCachedMaterial();
    NotifyMaskStateChanged();
}
}  // namespace ZelvoEngine::UI
