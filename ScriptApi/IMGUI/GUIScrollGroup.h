#pragma once
// ZelvoEngine.GUIScrollGroup: a layout group whose content may be larger than the group itself; the
// content keeps its own size and the group asks only for a small minimum, leaving room for bars.
#include "ScriptApi/IMGUI/GUILayoutGroup.h"

namespace ZelvoEngine
{
class GUIScrollGroup : public GUILayoutGroup
{
    MANAGED_CLASS(GUIScrollGroup, GUILayoutGroup)
public:
    float contentMinWidth = 0, contentMaxWidth = 0;
    float contentMinHeight = 0, contentMaxHeight = 0;
    float clientWidth = 0, clientHeight = 0;
    bool allowHorizontalScroll = true;
    bool allowVerticalScroll = true;
    bool needsHorizontalScrollbar = false;
    bool needsVerticalScrollbar = false;
    // Their fixed size and leading margin are the room each bar takes.
    managed::Ref<GUIStyle> horizontalScrollbar;
    managed::Ref<GUIStyle> verticalScrollbar;

    void CalcWidth() override;
    void SetHorizontal(float x, float width) override;
    void CalcHeight() override;
    void SetVertical(float y, float height) override;

private:
    float VerticalBarRoom();
    float HorizontalBarRoom();
};
}  // namespace ZelvoEngine
