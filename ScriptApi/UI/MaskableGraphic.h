#pragma once
// ZelvoEngine.UI.MaskableGraphic: a graphic that masks above it can clip. It counts the enabled
// masks on its ancestors (at most eight, the stencil's bits) and then draws with the shared copy
// of its material that tests the stencil against that many set bits. The count is recomputed only
// after an enable, a re-parent or a mask above changing state.
#include "ScriptApi/UI/Graphic.h"
#include "ScriptApi/UI/MaskInterfaces.h"

namespace ZelvoEngine::UI
{
class MaskableGraphic : public Graphic, public IMaskable
{
    MANAGED_CLASS(MaskableGraphic, Graphic)
public:
    bool get_maskable() const { return m_Maskable; }
    void set_maskable(bool value);

    managed::Ref<Material> get_material() override;
    void set_material(managed::Ref<Material> value) override;
    void SetMaterialDirty() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void ParentMaskStateChanged() override;

    // The number of enabled masks on the ancestors, at most eight; each ancestor counts once.
    int32_t GetStencilForGraphic();

    bool m_Maskable = true;
    managed::Ref<Material> m_MaskMaterial;
    bool m_IncludeForMasking = false;
    int32_t m_StencilValue = 0;
    bool m_ShouldRecalculate = true;

private:
    void UpdateInternalState();
    void ClearMaskMaterial();
};
}  // namespace ZelvoEngine::UI
