/*
 * Holds what a control shows and keeps a few shared instances, so that wrapping a string or image
 * for one call needs no new object. Temp refills and returns the shared instance, and
 * ClearTemporaryContents later lets go of what it held.
 */
#include "ScriptApi/IMGUI/GUIContent.h"

namespace ZelvoEngine
{
managed::Ref<GUIContent> GUIContent::s_None;
managed::Ref<GUIContent> GUIContent::s_Text;
managed::Ref<GUIContent> GUIContent::s_Image;

void GUIContent::Construct()
{
    m_Text = managed::String::FromUtf8("");
    m_Tooltip = managed::String::FromUtf8("");
}

managed::Ref<GUIContent> GUIContent::Create(managed::Ref<managed::String> text)
{
    managed::Ref<GUIContent> content = managed::New<GUIContent>();
    content->m_Text = text;
    return content;
}

// The copy refers to the same strings and image, but setting a field on one content leaves the
// other alone.
managed::Ref<GUIContent> GUIContent::Copy(managed::Ref<GUIContent> source)
{
    managed::Ref<GUIContent> content = managed::New<GUIContent>();
    content->m_Text = source->m_Text;
    content->m_Image = source->m_Image;
    content->m_Tooltip = source->m_Tooltip;
    return content;
}

// Returns the same object each time. GUILayout recognises it by identity, so it must not be
// altered or replaced.
managed::Ref<GUIContent> GUIContent::get_none()
{
    if (s_None.IsNull())
        s_None = Create(managed::String::FromUtf8(""));
    return s_None;
}

managed::Ref<GUIContent> GUIContent::Temp(managed::Ref<managed::String> text)
{
    if (s_Text.IsNull())
        s_Text = managed::New<GUIContent>();
    // Overwrites the one shared object: after Temp("A") and then Temp("B"), both results read "B".
    // Use the content before the next call.
    s_Text->m_Text = text;
    return s_Text;
}

// Has its own instance, so an image content and a text content can be in use together.
managed::Ref<GUIContent> GUIContent::Temp(managed::Ref<Texture> image)
{
    if (s_Image.IsNull())
        s_Image = managed::New<GUIContent>();
    s_Image->m_Image = image;
    return s_Image;
}

void GUIContent::ClearTemporaryContents()
{
    // Releases the references but keeps the objects for reuse; an instance that was never made is
    // skipped.
    if (!s_Text.IsNull())
        s_Text->m_Text = nullptr;
    if (!s_Image.IsNull())
        s_Image->m_Image = nullptr;
}
}  // namespace ZelvoEngine

namespace
{
using ZelvoEngine::GUIContent;
using TempText = managed::Ref<GUIContent> (*)(managed::Ref<managed::String>);
using TempImage = managed::Ref<GUIContent> (*)(managed::Ref<ZelvoEngine::Texture>);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GUIContent, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIContent")
{
    MANAGED_FIELD(m_Text).Private();
    MANAGED_FIELD(m_Image).Private();
    MANAGED_FIELD(m_Tooltip).Private();
    MANAGED_STATIC_FIELD(s_None).Private();
    MANAGED_STATIC_FIELD(s_Text).Private();
    MANAGED_STATIC_FIELD(s_Image).Private();
    MANAGED_METHOD(get_text);
    MANAGED_METHOD(set_text);
    MANAGED_METHOD(get_image);
    MANAGED_METHOD(set_image);
    MANAGED_METHOD(get_tooltip);
    MANAGED_METHOD(set_tooltip);
    MANAGED_METHOD(get_none);
    MANAGED_METHOD_OVERLOAD(Temp, TempText);
    MANAGED_METHOD_OVERLOAD(Temp, TempImage);
    MANAGED_METHOD(ClearTemporaryContents);
}
