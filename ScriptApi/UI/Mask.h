#pragma once
// ZelvoEngine.UI.Mask: clips the maskable graphics below its object to the graphic beside it. It
// marks that graphic's canvas renderer as a mask (so the canvas writes it into the stencil), can
// hide the graphic's colour while it still writes the stencil, tells the graphics below when it
// changes state, and refuses raycasts outside its rectangle.
#include "ScriptApi/Rendering/ICanvasRaycastFilter.h"
#include "ScriptApi/UI/Graphic.h"
#include "ScriptApi/UI/GraphicInterfaces.h"
#include "ScriptApi/UI/MaskInterfaces.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI
{
class Mask : public UIBehaviour, public IGraphicEnabledDisabled, public IMask, public ICanvasRaycastFilter, public IMaterialModifier
{
    MANAGED_CLASS(Mask, UIBehaviour)
public:
    managed::Ref<Graphic> get_graphic();
    managed::Ref<RectTransform> get_rectTransform();
    bool get_showMaskGraphic() const { return m_ShowMaskGraphic; }
    void set_showMaskGraphic(bool value);

    bool MaskEnabled() override;
    void OnSiblingGraphicEnabledDisabled() override;
    bool IsRaycastLocationValid(Vector2 screenPoint, managed::Ref<Camera> eventCamera) override;
    // A copy of the base whose colour mask shows or hides the mask's own graphic; each call
    // replaces the copy of the one before.
    managed::Ref<Material> GetModifiedMaterial(managed::Ref<Material> baseMaterial) override;

    void OnEnable() override;
    void OnDisable() override;

    bool m_ShowMaskGraphic = true;
    managed::Ref<Material> m_RenderMaterial;
    managed::Ref<Graphic> m_Graphic;
    managed::Ref<RectTransform> m_RectTransform;

private:
    void ClearCachedMaterial();
    void NotifyMaskStateChanged();
};
}  // namespace ZelvoEngine::UI
