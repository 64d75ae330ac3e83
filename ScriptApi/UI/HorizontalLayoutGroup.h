#pragma once
// ZelvoEngine.UI.HorizontalLayoutGroup: places its children in a row, left to right.
#include "ScriptApi/UI/HorizontalOrVerticalLayoutGroup.h"

namespace ZelvoEngine::UI
{
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
    MANAGED_CLASS(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};
}  // namespace ZelvoEngine::UI
