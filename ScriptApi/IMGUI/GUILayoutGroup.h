#pragma once
// ZelvoEngine.GUILayoutGroup: a layout entry holding other entries, stacked vertically or side by side,
// that shares its room among them. The layout pass runs one axis at a time over the whole tree: every
// width calculation (children first), the horizontal placement from the top down, then the same for
// heights. Later events read the placed children back in order through the cursor.
#include <cstdint>

#include "Platform/Managed/List.h"
#include "ScriptApi/IMGUI/GUILayoutEntry.h"

namespace ZelvoEngine
{
class GUILayoutGroup : public GUILayoutEntry
{
    MANAGED_CLASS(GUILayoutGroup, GUILayoutEntry)
public:
    managed::Ref<managed::List<managed::Ref<GUILayoutEntry>>> entries;
    bool isVertical = true;
    // Children placed from 0 rather than from the group's own position.
    bool resetCoords = false;
    float spacing = 0;
    bool isWindow = false;
    int32_t windowID = -1;
    int32_t cursor = 0;
    int32_t stretchableCountX = 100;
    int32_t stretchableCountY = 100;
    // Crossed on purpose: a height option switches the width calculation to the padding rule, and the
    // other way round.
    bool heightOptionGiven = false;
    bool widthOptionGiven = false;
    float childMinWidth = 100, childMaxWidth = 100;
    float childMinHeight = 100, childMaxHeight = 100;
    managed::Ref<RectOffset> m_Margin;

    void Construct();

    managed::Ref<RectOffset> get_margin() override { return m_Margin; }
    void ApplyStyle(managed::Ref<GUIStyle> style) override;
    void ApplyOptions(GUILayoutOptions options) override;
    void ResetCursor() { cursor = 0; }
    // Throws an argument exception past the last entry.
    managed::Ref<GUILayoutEntry> NextEntry();
    void Add(managed::Ref<GUILayoutEntry> entry);
    void CalcWidth() override;
    void SetHorizontal(float x, float width) override;
    void CalcHeight() override;
    void SetVertical(float y, float height) override;
    managed::Ref<managed::String> ToString() override;

private:
    bool HasStyle();
};
}  // namespace ZelvoEngine
