#pragma once
// ZelvoEngine.GUILayoutEntry: one rectangle of the automatic layout: the size range it asks for, its
// stretch weights along both axes, its style and, once the layout pass has run, its placed rectangle.
// A plain entry keeps the sizes it was made with; groups and word-wrapped entries measure themselves.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/IMGUI/GUILayoutOption.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Rect.h"

namespace ZelvoEngine
{
class GUILayoutEntry : public managed::Object
{
    MANAGED_CLASS(GUILayoutEntry, managed::Object)
public:
    float minWidth = 0, maxWidth = 0;
    float minHeight = 0, maxHeight = 0;
    Rect rect{0, 0, 0, 0};
    int32_t stretchWidth = 0;
    int32_t stretchHeight = 0;
    managed::Ref<GUIStyle> m_Style;
    static int32_t s_Indent;

    // A null style becomes GUIStyle.none.
    static managed::Ref<GUILayoutEntry> Create(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                               managed::Ref<GUIStyle> style);
    // A null style is not replaced: applying it is a null-reference error.
    static managed::Ref<GUILayoutEntry> Create(float minWidth, float maxWidth, float minHeight, float maxHeight,
                                               managed::Ref<GUIStyle> style, GUILayoutOptions options);

    managed::Ref<GUIStyle> get_style() { return m_Style; }
    void set_style(managed::Ref<GUIStyle> value);

    virtual managed::Ref<RectOffset> get_margin();
    virtual void CalcWidth() {}
    virtual void CalcHeight() {}
    virtual void SetHorizontal(float x, float width);
    virtual void SetVertical(float y, float height);
    virtual void ApplyStyle(managed::Ref<GUIStyle> style);
    // Each option in order, later ones overriding earlier ones; then a maximum below the minimum is raised.
    virtual void ApplyOptions(GUILayoutOptions options);
    managed::Ref<managed::String> ToString() override;

protected:
    void Init(float minWidthValue, float maxWidthValue, float minHeightValue, float maxHeightValue,
              managed::Ref<GUIStyle> style);
    std::string DebugText();
};
}  // namespace ZelvoEngine
