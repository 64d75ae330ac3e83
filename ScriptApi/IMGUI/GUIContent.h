#pragma once
// ZelvoEngine.GUIContent: what a GUI control shows, a text, an image and a tooltip. Temp hands out two
// shared contents that the end of every GUI pass empties again.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Rendering/Texture.h"

namespace ZelvoEngine
{
class GUIContent : public managed::Object
{
    MANAGED_CLASS(GUIContent, managed::Object)
public:
    managed::Ref<managed::String> m_Text;
    managed::Ref<Texture> m_Image;
    managed::Ref<managed::String> m_Tooltip;

    static managed::Ref<GUIContent> s_None;
    static managed::Ref<GUIContent> s_Text;
    static managed::Ref<GUIContent> s_Image;

    void Construct();
    static managed::Ref<GUIContent> Create(managed::Ref<managed::String> text);
    // A null source is a null-reference error.
    static managed::Ref<GUIContent> Copy(managed::Ref<GUIContent> source);

    managed::Ref<managed::String> get_text() { return m_Text; }
    void set_text(managed::Ref<managed::String> value) { m_Text = value; }
    managed::Ref<Texture> get_image() { return m_Image; }
    void set_image(managed::Ref<Texture> value) { m_Image = value; }
    managed::Ref<managed::String> get_tooltip() { return m_Tooltip; }
    void set_tooltip(managed::Ref<managed::String> value) { m_Tooltip = value; }

    // One shared content with empty text.
    static managed::Ref<GUIContent> get_none();
    static managed::Ref<GUIContent> Temp(managed::Ref<managed::String> text);
    static managed::Ref<GUIContent> Temp(managed::Ref<Texture> image);
    static void ClearTemporaryContents();
};
}  // namespace ZelvoEngine
