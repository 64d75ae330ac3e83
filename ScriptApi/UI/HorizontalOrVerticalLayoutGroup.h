#pragma once
// ZelvoEngine.UI.HorizontalOrVerticalLayoutGroup: the shared work of rows and columns. Along the
// main axis children shrink from preferred toward minimum in proportion when space is short and
// share the surplus by their flexible sizes; across it each child fills the inner size within its
// own limits. Force expand makes every child at least 1 flexible on that axis.
#include "ScriptApi/UI/LayoutGroup.h"

namespace ZelvoEngine::UI
{
class HorizontalOrVerticalLayoutGroup : public LayoutGroup
{
    MANAGED_CLASS(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float get_spacing() const { return m_Spacing; }
    void set_spacing(float value);
    bool get_childForceExpandWidth() const { return m_ChildForceExpandWidth; }
    void set_childForceExpandWidth(bool value);
    bool get_childForceExpandHeight() const { return m_ChildForceExpandHeight; }
    void set_childForceExpandHeight(bool value);

    float m_Spacing = 0;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;

protected:
    void CalcAlongAxis(int32_t axis, bool isVertical);
    void SetChildrenAlongAxis(int32_t axis, bool isVertical);

private:
    struct ChildSizes
    {
        float min;
        float preferred;
        float flexible;
    };
    ChildSizes SizesOf(const managed::Ref<RectTransform>& child, int32_t axis);
    float Spacing() const;
};
}  // namespace ZelvoEngine::UI
