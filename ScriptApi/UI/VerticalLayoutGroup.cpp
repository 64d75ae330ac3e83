/*
 * Lays children out in a column by handing each layout pass to the shared axis helpers. Axis 0 is
 * horizontal and axis 1 vertical; the second argument is true in all four passes.
 */
#include "ScriptApi/UI/VerticalLayoutGroup.h"

#include "ScriptApi/Core/EngineAttributes.h"

MANAGED_REGISTER(ZelvoEngine::UI::VerticalLayoutGroup, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "VerticalLayoutGroup")
{
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Layout/Vertical Layout Group"), 151));
    MANAGED_METHOD(CalculateLayoutInputHorizontal).Virtual();
    MANAGED_METHOD(CalculateLayoutInputVertical).Virtual();
    MANAGED_METHOD(SetLayoutHorizontal).Virtual();
    MANAGED_METHOD(SetLayoutVertical).Virtual();
}

namespace ZelvoEngine::UI
{
void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    // The qualified name runs LayoutGroup's version without virtual dispatch, before the axis
    // calculation; the vertical pass makes no such call.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }
}  // namespace ZelvoEngine::UI
