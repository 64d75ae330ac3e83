#pragma once
// ZelvoEngine.UI.LayoutElement: overrides the layout sizes of its game object. A size of -1 leaves
// that size to the other layout elements; its priority 1 outranks the layout groups and texts.
// Every change, and enabling, disabling or moving it, asks for a layout rebuild.
#include "ScriptApi/UI/LayoutInterfaces.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI
{
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer
{
    MANAGED_CLASS(LayoutElement, UIBehaviour)
public:
    bool get_ignoreLayout() override { return m_IgnoreLayout; }
    void set_ignoreLayout(bool value);
    float get_minWidth() override { return m_MinWidth; }
    void set_minWidth(float value);
    float get_minHeight() override { return m_MinHeight; }
    void set_minHeight(float value);
    float get_preferredWidth() override { return m_PreferredWidth; }
    void set_preferredWidth(float value);
    float get_preferredHeight() override { return m_PreferredHeight; }
    void set_preferredHeight(float value);
    float get_flexibleWidth() override { return m_FlexibleWidth; }
    void set_flexibleWidth(float value);
    float get_flexibleHeight() override { return m_FlexibleHeight; }
    void set_flexibleHeight(float value);
    int32_t get_layoutPriority() override { return 1; }
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;
    void OnBeforeTransformParentChanged() override;

    bool m_IgnoreLayout = false;
    float m_MinWidth = -1;
    float m_MinHeight = -1;
    float m_PreferredWidth = -1;
    float m_PreferredHeight = -1;
    float m_FlexibleWidth = -1;
    float m_FlexibleHeight = -1;

protected:
    void SetDirty();

private:
    template <class T>
    void Set(T& field, T value);
};
}  // namespace ZelvoEngine::UI
