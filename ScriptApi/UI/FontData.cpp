/*
 * Registers the text settings with the managed runtime and puts loaded sizes back into range.
 * Registration lists each stored field with its attributes and each accessor by name, so a field
 * or method added to the class needs a line here to be registered too. The setters do not check
 * sizes; the clamp runs only in the hook that follows loading.
 */
#include "ScriptApi/UI/FontData.h"

#include <algorithm>

#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"

namespace
{
// Wraps an earlier stored name as an attribute, so that a value saved as "font" can still load
// into m_Font.
managed::Ref<ZelvoEngine::Serialization::FormerlySerializedAsAttribute> FormerName(const char* name)
{
    return managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8(name));
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::UI::FontData, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "FontData")
{
    builder.Serializable();
    builder.Sealed();
    builder.template Implements<ZelvoEngine::ISerializationCallbackReceiver>();
    MANAGED_FIELD(m_Font).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(FormerName("font"));
    MANAGED_FIELD(m_FontSize).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(FormerName("fontSize"));
    MANAGED_FIELD(m_FontStyle).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(FormerName("fontStyle"));
    // This field carries no former name, so stored data can reach it only under its present name,
    // as with the size limits, overflow modes and line spacing.
    MANAGED_FIELD(m_BestFit).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_MinSize).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_MaxSize).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Alignment).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(FormerName("alignment"));
    MANAGED_FIELD(m_RichText).Private().Attribute(managed::New<ZelvoEngine::SerializeField>()).Attribute(FormerName("richText"));
    MANAGED_FIELD(m_HorizontalOverflow).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_VerticalOverflow).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_LineSpacing).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_METHOD(get_defaultFontData);
    MANAGED_METHOD(get_font);
    MANAGED_METHOD(set_font);
    MANAGED_METHOD(get_fontSize);
    MANAGED_METHOD(set_fontSize);
    MANAGED_METHOD(get_fontStyle);
    MANAGED_METHOD(set_fontStyle);
    MANAGED_METHOD(get_bestFit);
    MANAGED_METHOD(set_bestFit);
    MANAGED_METHOD(get_minSize);
    MANAGED_METHOD(set_minSize);
    MANAGED_METHOD(get_maxSize);
    MANAGED_METHOD(set_maxSize);
    MANAGED_METHOD(get_alignment);
    MANAGED_METHOD(set_alignment);
    MANAGED_METHOD(get_richText);
    MANAGED_METHOD(set_richText);
    MANAGED_METHOD(get_horizontalOverflow);
    MANAGED_METHOD(set_horizontalOverflow);
    MANAGED_METHOD(get_verticalOverflow);
    MANAGED_METHOD(set_verticalOverflow);
    MANAGED_METHOD(get_lineSpacing);
    MANAGED_METHOD(set_lineSpacing);
    MANAGED_METHOD(OnBeforeSerialize).Virtual();
    MANAGED_METHOD(OnAfterDeserialize).Virtual();
}

namespace ZelvoEngine::UI
{
namespace
{
constexpr int32_t kLargestFontSize = 300;
}

// Makes a new object at every call, so a caller may change the result without altering anyone
// else's defaults.
managed::Ref<FontData> FontData::get_defaultFontData() { return managed::New<FontData>(); }

void FontData::OnAfterDeserialize()
{
    // Each size is clamped on its own: a stored 500 becomes 300 and -5 becomes 0, while a minimum
    // of 50 with a maximum of 40 passes through unchanged.
    m_FontSize = std::clamp(m_FontSize, 0, kLargestFontSize);
    m_MinSize = std::clamp(m_MinSize, 0, kLargestFontSize);
    m_MaxSize = std::clamp(m_MaxSize, 0, kLargestFontSize);
}
}  // namespace ZelvoEngine::UI
