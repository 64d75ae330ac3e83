#pragma once
// ZelvoEngine.GUISkin: the asset that bundles a font and the styles the controls draw with: twenty
// built-in slots and custom styles, looked up by name regardless of case (a custom style hides a
// built-in one of the same name). One skin is current at a time.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/Font.h"

namespace ZelvoEngine
{
// Text-editing settings a skin carries; nothing here reads them.
class GUISettings : public managed::Object
{
    MANAGED_CLASS(GUISettings, managed::Object)
public:
    bool m_DoubleClickSelectsWord = true;
    bool m_TripleClickSelectsLine = true;
    Color m_CursorColor{1, 1, 1, 1};
    float m_CursorFlashSpeed = -1;
    Color m_SelectionColor{0.5f, 0.5f, 1, 1};
};

class GUISkin : public ScriptableObject, public managed::IEnumerable
{
    MANAGED_CLASS(GUISkin, ScriptableObject)
public:
    static constexpr int kBuiltinStyleCount = 20;
    using Styles = managed::Ref<managed::Array<managed::Ref<GUIStyle>>>;
    using StyleCache = managed::Ref<managed::Dictionary<managed::Ref<managed::String>, managed::Ref<GUIStyle>>>;

    managed::Ref<Font> m_Font;
    managed::Ref<GUIStyle> m_box, m_button, m_toggle, m_label, m_textField, m_textArea, m_window;
    managed::Ref<GUIStyle> m_horizontalSlider, m_horizontalSliderThumb, m_verticalSlider, m_verticalSliderThumb;
    managed::Ref<GUIStyle> m_horizontalScrollbar, m_horizontalScrollbarThumb, m_horizontalScrollbarLeftButton,
        m_horizontalScrollbarRightButton;
    managed::Ref<GUIStyle> m_verticalScrollbar, m_verticalScrollbarThumb, m_verticalScrollbarUpButton,
        m_verticalScrollbarDownButton, m_ScrollView;
    Styles m_CustomStyles;
    managed::Ref<GUISettings> m_Settings;
    StyleCache m_Styles;

    static managed::Ref<GUIStyle> s_Error;
    static managed::Ref<GUISkin> current;

    // New settings and one custom-style entry, null.
    void Construct();
    void OnEnable();

    managed::Ref<Font> get_font() { return m_Font; }
    void set_font(managed::Ref<Font> value);
    managed::Ref<GUIStyle> get_box() { return m_box; }
    void set_box(managed::Ref<GUIStyle> value) { Store(m_box, value); }
    managed::Ref<GUIStyle> get_button() { return m_button; }
    void set_button(managed::Ref<GUIStyle> value) { Store(m_button, value); }
    managed::Ref<GUIStyle> get_label() { return m_label; }
    void set_label(managed::Ref<GUIStyle> value) { Store(m_label, value); }
    managed::Ref<GUIStyle> get_window() { return m_window; }
    void set_window(managed::Ref<GUIStyle> value) { Store(m_window, value); }
    Styles get_customStyles() { return m_CustomStyles; }
    void set_customStyles(Styles value);
    managed::Ref<GUISettings> get_settings() { return m_Settings; }

    // The red, stretching style answered for names the skin does not have.
    static managed::Ref<GUIStyle> get_error();
    void Apply();
    // Null when the skin has no style of that name (or is gone, with an error).
    managed::Ref<GUIStyle> FindStyle(managed::Ref<managed::String> styleName);
    // The error style, with a warning, when the skin has no style of that name.
    managed::Ref<GUIStyle> GetStyle(managed::Ref<managed::String> styleName);
    void MakeCurrent();
    // Over the styles by name, in the order they were entered (built-in slots, then custom styles).
    managed::IEnumerator GetEnumerator() override;

    // The slot's style field, 1 to 20.
    managed::Ref<GUIStyle>& Slot(int index);

private:
    void Store(managed::Ref<GUIStyle>& slot, managed::Ref<GUIStyle> value);
    void BuildStyleCache();
};
}  // namespace ZelvoEngine
