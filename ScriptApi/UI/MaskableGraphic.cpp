/*
 * Decides which material a graphic draws with when masks may lie above it. Enabling, re-parenting
 * and a mask's change of state only mark the cached depth as stale; the walk up the ancestors
 * waits until get_material next runs. The depth found there becomes the stencil reference of a
 * material taken from StencilMaterial, which is kept until the material is dirtied or the graphic
 * is disabled.
 */
#include "ScriptApi/UI/MaskableGraphic.h"

#include <algorithm>

#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/UI/PooledComponentList.h"
#include "ScriptApi/UI/StencilMaterial.h"

MANAGED_REGISTER(ZelvoEngine::UI::MaskableGraphic, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "MaskableGraphic")
{
    builder.template Implements<ZelvoEngine::UI::IMaskable>();
    MANAGED_FIELD(m_Maskable).Private().NotSerialized();
    MANAGED_FIELD(m_MaskMaterial).Private().NotSerialized();
    MANAGED_FIELD(m_IncludeForMasking).Private().NotSerialized();
    MANAGED_FIELD(m_StencilValue).Private().NotSerialized();
    MANAGED_FIELD(m_ShouldRecalculate).Private().NotSerialized();
    MANAGED_METHOD(get_maskable);
    MANAGED_METHOD(set_maskable);
    MANAGED_METHOD(get_material).Virtual();
    MANAGED_METHOD(set_material).Virtual();
    MANAGED_METHOD(SetMaterialDirty).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(OnTransformParentChanged).Virtual();
    MANAGED_METHOD(ParentMaskStateChanged).Virtual();
    MANAGED_METHOD(GetStencilForGraphic);
}

namespace ZelvoEngine::UI
{
namespace
{
constexpr int32_t kStencilBits = 8;
}

void MaskableGraphic::set_maskable(bool value)
{
    if (value == m_Maskable)
        return;
    m_Maskable = value;
    SetMaterialDirty();
}

int32_t MaskableGraphic::GetStencilForGraphic()
{
    int32_t depth = 0;
    PooledComponentList masks;
    // The walk starts at the parent, so a mask on the graphic's own object does not add to its
    // depth.
    for (managed::Ref<Transform> t = get_transform()->get_parent(); t.IsAlive(); t = t->get_parent())
    {
        masks.Fill<IMask>(t->get_gameObject());
        for (int32_t i = 0; i < masks.Count(); ++i)
        {
            if (masks.As<IMask>(i)->MaskEnabled())
            {
                // The break makes an object with several enabled masks count once. A ninth masking
                // ancestor leaves the depth at 8.
                depth = std::clamp(depth + 1, 0, kStencilBits);
                break;
            }
        }
    }
    return depth;
}

void MaskableGraphic::UpdateInternalState()
{
    if (!m_ShouldRecalculate)
        return;
    m_StencilValue = GetStencilForGraphic();
    m_IncludeForMasking = false;
    if (m_Maskable)
    {
        PooledComponentList masks;
        for (managed::Ref<Transform> t = get_transform()->get_parent(); t.IsAlive(); t = t->get_parent())
        {
            masks.Fill<IMask>(t->get_gameObject());
            if (masks.Count() > 0)
            {
                // The mere presence of a mask is enough here, even one whose MaskEnabled answers
                // false. With only such masks above, the depth is 0 and the reference is (1 << 0)
                // - 1 = 0.
                m_IncludeForMasking = true;
                break;
            }
        }
    }
    m_ShouldRecalculate = false;
}

managed::Ref<Material> MaskableGraphic::get_material()
{
    UpdateInternalState();
    if (m_IncludeForMasking)
    {
        // Depth 3 gives (1 << 3) - 1 = 7, the three low bits, and depth 8 gives 255. Keeping the
        // result means later calls do not add the material again.
        if (!ZelvoEngine::Object::op_Implicit(m_MaskMaterial.Get()))
            m_MaskMaterial = StencilMaterial::Add(Graphic::get_material(), (1 << m_StencilValue) - 1);
        if (ZelvoEngine::Object::op_Implicit(m_MaskMaterial.Get()))
            return m_MaskMaterial;
    }
    return Graphic::get_material();
}

void MaskableGraphic::set_material(managed::Ref<Material> value) { Graphic::set_material(std::move(value)); }

void MaskableGraphic::SetMaterialDirty()
{
    Graphic::SetMaterialDirty();
    // Without this, get_material would go on returning the copy made from the earlier base
    // material.
    ClearMaskMaterial();
}

void MaskableGraphic::OnEnable()
{
    Graphic::OnEnable();
    m_ShouldRecalculate = true;
}

void MaskableGraphic::OnDisable()
{
    Graphic::OnDisable();
    ClearMaskMaterial();
}

void MaskableGraphic::OnTransformParentChanged()
{
    Graphic::OnTransformParentChanged();
    m_ShouldRecalculate = true;
}

void MaskableGraphic::ParentMaskStateChanged()
{
    // Both steps are needed: the flag renews the depth, and dirtying drops the cached material
    // that still tests against the old reference.
    m_ShouldRecalculate = true;
    SetMaterialDirty();
}

void MaskableGraphic::ClearMaskMaterial()
{
    // Remove needs the reference, so it runs before the field is reset. It is also called with
    // null when the graphic holds no stencil material.
    StencilMaterial::Remove(m_MaskMaterial);
    m_MaskMaterial = nullptr;
}
}  // namespace ZelvoEngine::UI
