/*
 * Lays its children out in a row by handing each layout pass to the shared base with isVertical
 * false and a fixed axis, 0 for widths and 1 for heights, which makes axis 0 the main axis.
 */
#include "ScriptApi/UI/HorizontalLayoutGroup.h"

#include "ScriptApi/Core/EngineAttributes.h"

MANAGED_REGISTER(ZelvoEngine::UI::HorizontalLayoutGroup, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "HorizontalLayoutGroup")
{
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Layout/Horizontal Layout Group"), 150));
    MANAGED_METHOD(CalculateLayoutInputHorizontal).Virtual();
    MANAGED_METHOD(CalculateLayoutInputVertical).Virtual();
    MANAGED_METHOD(SetLayoutHorizontal).Virtual();
    MANAGED_METHOD(SetLayoutVertical).Virtual();
}

namespace ZelvoEngine::UI
{
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    // Of the four passes only this one calls the LayoutGroup version, and it does so before
    // CalcAlongAxis reads m_RectChildren.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }
}  // namespace ZelvoEngine::UI
