#include "ScriptApi/IMGUI/GUISkin.h"

#include <string>

#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Utilities/GUIState.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/Debug.h"

namespace
{
const InternalCall<void(managed::Object*)> s_SetDefaultFont("ZelvoEngine.GUIStyle::SetDefaultFont(ZelvoEngine.Font)");

const char* const kSlotNames[ZelvoEngine::GUISkin::kBuiltinStyleCount] = {
    "box", "button", "toggle", "label", "textfield", "textarea", "window", "horizontalslider",
    "horizontalsliderthumb", "verticalslider", "verticalsliderthumb", "horizontalscrollbar",
    "horizontalscrollbarthumb", "horizontalscrollbarleftbutton", "horizontalscrollbarrightbutton",
    "verticalscrollbar", "verticalscrollbarthumb", "verticalscrollbarupbutton", "verticalscrollbardownbutton",
    "scrollview",
};
// The order styles enter the lookup table: the window before the text fields.
const int kEntryOrder[ZelvoEngine::GUISkin::kBuiltinStyleCount] = {1,  2,  3,  4,  7,  5,  6,  8,  9,  10,
                                                                    11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

std::u16string Folded(const managed::Ref<managed::String>& name)
{
    std::u16string folded(name.IsNull() ? std::u16string_view() : name->View());
    for (char16_t& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return folded;
}
}  // namespace

namespace ZelvoEngine
{
managed::Ref<GUIStyle> GUISkin::s_Error;
managed::Ref<GUISkin> GUISkin::current;

void GUISkin::Construct()
{
    m_Settings = managed::New<GUISettings>();
    ScriptableObject::Construct();
    m_CustomStyles = managed::Array<managed::Ref<GUIStyle>>::New(1);
}

void GUISkin::OnEnable()
{
    Apply();
    for (int index = 1; index <= kBuiltinStyleCount; ++index)
        Slot(index)->RefreshNativeReferences();
    if (!m_CustomStyles.IsNull())
        for (int32_t index = 0; index < m_CustomStyles->GetLength(); ++index)
            if (!(*m_CustomStyles)[index].IsNull())
                (*m_CustomStyles)[index]->RefreshNativeReferences();
}

managed::Ref<GUIStyle>& GUISkin::Slot(int index)
{
    managed::Ref<GUIStyle>* slots[kBuiltinStyleCount] = {
        &m_box, &m_button, &m_toggle, &m_label, &m_textField, &m_textArea, &m_window,
        &m_horizontalSlider, &m_horizontalSliderThumb, &m_verticalSlider, &m_verticalSliderThumb,
        &m_horizontalScrollbar, &m_horizontalScrollbarThumb, &m_horizontalScrollbarLeftButton,
        &m_horizontalScrollbarRightButton, &m_verticalScrollbar, &m_verticalScrollbarThumb,
        &m_verticalScrollbarUpButton, &m_verticalScrollbarDownButton, &m_ScrollView,
    };
    return *slots[index - 1];
}

void GUISkin::set_font(managed::Ref<Font> value)
{
    m_Font = value;
    if (current.Get() == this)
        s_SetDefaultFont(value.Get());
    Apply();
}

void GUISkin::Store(managed::Ref<GUIStyle>& slot, managed::Ref<GUIStyle> value)
{
    slot = value;
    Apply();
}

void GUISkin::set_customStyles(Styles value)
{
    m_CustomStyles = value;
    Apply();
}

managed::Ref<GUIStyle> GUISkin::get_error()
{
    if (s_Error.IsNull())
        s_Error = managed::New<GUIStyle>();
    return s_Error;
}

void GUISkin::Apply()
{
    if (m_CustomStyles.IsNull())
        Debug::Log(managed::String::FromUtf8("The skin has no custom styles."));
    BuildStyleCache();
}

void GUISkin::BuildStyleCache()
{
    for (int index = 1; index <= kBuiltinStyleCount; ++index)
        if (Slot(index).IsNull())
            Slot(index) = managed::New<GUIStyle>();
    m_Styles = managed::New<managed::Dictionary<managed::Ref<managed::String>, managed::Ref<GUIStyle>>>();
    for (int index : kEntryOrder)
    {
        managed::Ref<managed::String> name = managed::String::FromUtf8(kSlotNames[index - 1]);
        Slot(index)->set_name(name);
        m_Styles->set_Item(managed::String::New(Folded(name)), Slot(index));
    }
    if (!m_CustomStyles.IsNull())
        for (int32_t index = 0; index < m_CustomStyles->GetLength(); ++index)
            if (managed::Ref<GUIStyle> style = (*m_CustomStyles)[index]; !style.IsNull())
                m_Styles->set_Item(managed::String::New(Folded(style->get_name())), style);
    managed::Ref<GUIStyle> error = get_error();
    error->set_stretchHeight(true);
    error->get_normal()->set_textColor(Color{1, 0, 0, 1});
}

managed::Ref<GUIStyle> GUISkin::FindStyle(managed::Ref<managed::String> styleName)
{
    if (!managed::Ref<GUISkin>(this))
    {
        Debug::LogError(managed::String::FromUtf8("The skin whose style is asked for is gone."));
        return {};
    }
    if (m_Styles.IsNull())
        BuildStyleCache();
    managed::Ref<GUIStyle> found;
    m_Styles->TryGetValue(managed::String::New(Folded(styleName)), found);
    return found;
}

managed::Ref<GUIStyle> GUISkin::GetStyle(managed::Ref<managed::String> styleName)
{
    if (managed::Ref<GUIStyle> found = FindStyle(styleName); !found.IsNull())
        return found;
    const std::string message = "Unable to find style '" + (styleName.IsNull() ? std::string() : styleName->ToUtf8()) +
                                "' in skin '" + get_name()->ToUtf8() + "' " +
                                std::to_string(GetGUIState().GetCurrentEvent().GetType());
    Debug::LogWarning(managed::String::FromUtf8(message));
    return get_error();
}

void GUISkin::MakeCurrent()
{
    current = managed::Ref<GUISkin>(this);
    s_SetDefaultFont(m_Font.Get());
}
managed::IEnumerator GUISkin::GetEnumerator()
{
    if (m_Styles.IsNull())
        BuildStyleCache();
    return m_Styles->get_Values()->GetEnumerator();
}
}  // namespace ZelvoEngine

MANAGED_REGISTER(ZelvoEngine::GUISettings, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUISettings")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(m_DoubleClickSelectsWord).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_TripleClickSelectsLine).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_CursorColor).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_CursorFlashSpeed).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_SelectionColor).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
}

MANAGED_REGISTER(ZelvoEngine::GUISkin, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUISkin")
{
    builder.template Implements<managed::IEnumerable>();
    MANAGED_FIELD(m_Font).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_box).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_button).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_toggle).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_label).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_textField).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_textArea).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_window).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_horizontalSlider).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_horizontalSliderThumb).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_verticalSlider).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_verticalSliderThumb).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_horizontalScrollbar).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_horizontalScrollbarThumb).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_horizontalScrollbarLeftButton).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_horizontalScrollbarRightButton).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_verticalScrollbar).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_verticalScrollbarThumb).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_verticalScrollbarUpButton).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_verticalScrollbarDownButton).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_ScrollView).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_CustomStyles).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Settings).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Styles).Private();
    MANAGED_STATIC_FIELD(s_Error).Private();
    MANAGED_STATIC_FIELD(current).Private();
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(get_font);
    MANAGED_METHOD(set_font);
    MANAGED_METHOD(get_box);
    MANAGED_METHOD(set_box);
    MANAGED_METHOD(get_button);
    MANAGED_METHOD(set_button);
    MANAGED_METHOD(get_label);
    MANAGED_METHOD(set_label);
    MANAGED_METHOD(get_window);
    MANAGED_METHOD(set_window);
    MANAGED_METHOD(get_customStyles);
    MANAGED_METHOD(set_customStyles);
    MANAGED_METHOD(get_settings);
    MANAGED_METHOD(get_error);
    MANAGED_METHOD(Apply);
    MANAGED_METHOD(FindStyle);
    MANAGED_METHOD(GetStyle);
    MANAGED_METHOD(MakeCurrent);
    MANAGED_METHOD(GetEnumerator);
}
