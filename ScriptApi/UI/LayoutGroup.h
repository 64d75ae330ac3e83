#pragma once
// ZelvoEngine.UI.LayoutGroup: the base of the layout groups, which size and place the child rect
// transforms of their own rect transform. It collects the children that take part (active, not
// ignoring layout), keeps the totals it reports as a layout element, and places a child inside
// its padding by the child alignment. Positions grow rightwards and downwards from the top-left.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/TextLayout.h"
#include "ScriptApi/IMGUI/GUIStyleState.h"
#include "ScriptApi/UI/LayoutInterfaces.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI
{
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup
{
    MANAGED_CLASS(LayoutGroup, UIBehaviour)
public:
    LayoutGroup();

    managed::Ref<RectOffset> get_padding() const { return m_Padding; }
    void set_padding(managed::Ref<RectOffset> value);
    TextAnchor get_childAlignment() const { return m_ChildAlignment; }
    void set_childAlignment(TextAnchor value);

    // Collects the children; the subclasses then add their horizontal totals.
    void CalculateLayoutInputHorizontal() override;
    float get_minWidth() override { return GetTotalMinSize(0); }
    float get_preferredWidth() override { return GetTotalPreferredSize(0); }
    float get_flexibleWidth() override { return GetTotalFlexibleSize(0); }
    float get_minHeight() override { return GetTotalMinSize(1); }
    float get_preferredHeight() override { return GetTotalPreferredSize(1); }
    float get_flexibleHeight() override { return GetTotalFlexibleSize(1); }
    int32_t get_layoutPriority() override { return 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged();

    // Requests a rebuild of the group's layout while it is active.
    void MarkLayoutDirty();

    managed::Ref<RectOffset> m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    Vector2 m_TotalMinSize;
    Vector2 m_TotalPreferredSize;
    Vector2 m_TotalFlexibleSize;
    DrivenRectTracker m_Tracker;

protected:
    managed::Ref<RectTransform> get_rectTransform();
    managed::Ref<managed::List<managed::Ref<RectTransform>>> get_rectChildren() const { return m_RectChildren; }
    float GetTotalMinSize(int32_t axis) const { return m_TotalMinSize.get_Item(axis); }
    float GetTotalPreferredSize(int32_t axis) const { return m_TotalPreferredSize.get_Item(axis); }
    float GetTotalFlexibleSize(int32_t axis) const { return m_TotalFlexibleSize.get_Item(axis); }
    // Where a block of the required size (padding not included) starts along the axis.
    float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding);
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    // Pins the child to the parent's left (horizontal) or top (vertical) edge at the position.
    void SetChildAlongAxis(const managed::Ref<RectTransform>& child, int32_t axis, float position, float size);
    // The parent is missing or is no layout group.
    bool get_isRootLayoutGroup();
    // The padding along the axis: left + right, or top + bottom.
    float PaddingAlong(int32_t axis);
    float PaddingStart(int32_t axis);
    float RectSizeAlong(int32_t axis);

    managed::Ref<managed::List<managed::Ref<RectTransform>>> m_RectChildren;

private:
    managed::Ref<RectTransform> m_Rect;
};
}  // namespace ZelvoEngine::UI
