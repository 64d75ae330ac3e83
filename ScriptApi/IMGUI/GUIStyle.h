#pragma once
// ZelvoEngine.GUIStyle: how one kind of GUI control looks and measures. The style owns an engine record;
// the state and offset objects it hands out borrow records inside it and are made on first use, then
// kept, so that reading one twice gives the same object.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyleState.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Font.h"

namespace ZelvoEngine
{
class GUIStyle : public managed::Object
{
    MANAGED_CLASS(GUIStyle, managed::Object)
public:
    void* nativePtr = nullptr;
    managed::Ref<GUIStyleState> m_Normal, m_Hover, m_Active, m_Focused;
    managed::Ref<GUIStyleState> m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
    managed::Ref<RectOffset> m_Border, m_Padding, m_Margin;
    managed::Ref<Font> m_FontInternal;
    static managed::Ref<GUIStyle> s_None;

    void Construct();
    // One shared style with the defaults.
    static managed::Ref<GUIStyle> get_none();
    // The current skin's style of that name (GetStyle); the error style, logged, without a current skin.
    static managed::Ref<GUIStyle> op_Implicit(managed::Ref<managed::String> styleName);

    managed::Ref<managed::String> get_name();
    void set_name(managed::Ref<managed::String> value);
    managed::Ref<GUIStyleState> get_normal() { return State(m_Normal, 0); }
    managed::Ref<GUIStyleState> get_hover() { return State(m_Hover, 1); }
    managed::Ref<GUIStyleState> get_active() { return State(m_Active, 2); }
    managed::Ref<GUIStyleState> get_focused() { return State(m_Focused, 3); }
    managed::Ref<GUIStyleState> get_onNormal() { return State(m_OnNormal, 4); }
    managed::Ref<GUIStyleState> get_onHover() { return State(m_OnHover, 5); }
    managed::Ref<GUIStyleState> get_onActive() { return State(m_OnActive, 6); }
    managed::Ref<GUIStyleState> get_onFocused() { return State(m_OnFocused, 7); }
    managed::Ref<RectOffset> get_border() { return Offset(m_Border, 0); }
    managed::Ref<RectOffset> get_margin() { return Offset(m_Margin, 1); }
    managed::Ref<RectOffset> get_padding() { return Offset(m_Padding, 2); }

    int32_t get_imagePosition();
    void set_alignment(int32_t value);
    bool get_wordWrap();
    void set_contentOffset(Vector2 value);
    float get_fixedWidth();
    float get_fixedHeight();
    bool get_stretchWidth();
    void set_stretchWidth(bool value);
    bool get_stretchHeight();
    void set_stretchHeight(bool value);
    int32_t get_fontSize();
    void set_fontSize(int32_t value);
    // The font's line height, rounded half to even.
    float get_lineHeight();
    bool get_heightDependsOnWidth();

    void Draw(Rect position, managed::Ref<GUIContent> content, int32_t controlID);
    // A null content is reported and draws nothing.
    void Draw(Rect position, managed::Ref<GUIContent> content, int32_t controlID, bool on);
    Vector2 GetCursorPixelPosition(Rect position, managed::Ref<GUIContent> content, int32_t cursorStringIndex);
    Vector2 CalcSize(managed::Ref<GUIContent> content);
    float CalcHeight(managed::Ref<GUIContent> content, float width);
    void CalcMinMaxWidth(managed::Ref<GUIContent> content, float* minWidth, float* maxWidth);
    // The font and every state's background read again from the engine record.
    void RefreshNativeReferences();
    // After the engine filled the record from stored data.
    void InternalOnAfterDeserialize() { RefreshNativeReferences(); }
    managed::Ref<managed::String> ToString() override;

    void Finalize() override;

private:
    managed::Ref<GUIStyleState> State(managed::Ref<GUIStyleState>& slot, int32_t index);
    managed::Ref<RectOffset> Offset(managed::Ref<RectOffset>& slot, int32_t index);
};
}  // namespace ZelvoEngine
