#pragma once
// ZelvoEngine.UI.VerticalLayoutGroup: places its children in a column, top to bottom.
#include "ScriptApi/UI/HorizontalOrVerticalLayoutGroup.h"

namespace ZelvoEngine::UI
{
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
    MANAGED_CLASS(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};
}  // namespace ZelvoEngine::UI
