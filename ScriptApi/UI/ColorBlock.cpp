#include "ScriptApi/UI/ColorBlock.h"

#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"

namespace
{
// Data stored before the fields were renamed is read under these names too.
managed::Ref<ZelvoEngine::Serialization::FormerlySerializedAsAttribute> FormerSelectionName(const char* name)
{
    return managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8(name));
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::UI::ColorBlock, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ColorBlock")
{
    builder.Serializable();
    MANAGED_FIELD(m_NormalColor).Attribute(FormerSelectionName("normalColor"));
    MANAGED_FIELD(m_HighlightedColor).Attribute(FormerSelectionName("m_SelectedColor")).Attribute(FormerSelectionName("highlightedColor"));
    MANAGED_FIELD(m_PressedColor).Attribute(FormerSelectionName("pressedColor"));
    MANAGED_FIELD(m_DisabledColor).Attribute(FormerSelectionName("disabledColor"));
    MANAGED_FIELD(m_ColorMultiplier);
    MANAGED_FIELD(m_FadeDuration).Attribute(FormerSelectionName("fadeDuration"));
    MANAGED_METHOD(get_normalColor);
    MANAGED_METHOD(set_normalColor);
    MANAGED_METHOD(get_highlightedColor);
    MANAGED_METHOD(set_highlightedColor);
    MANAGED_METHOD(get_pressedColor);
    MANAGED_METHOD(set_pressedColor);
    MANAGED_METHOD(get_disabledColor);
    MANAGED_METHOD(set_disabledColor);
    MANAGED_METHOD(get_colorMultiplier);
    MANAGED_METHOD(set_colorMultiplier);
    MANAGED_METHOD(get_fadeDuration);
    MANAGED_METHOD(set_fadeDuration);
    MANAGED_METHOD(get_defaultColorBlock);
}

MANAGED_REGISTER(ZelvoEngine::UI::AnimationTriggers, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "AnimationTriggers")
{
    builder.Serializable();
    MANAGED_FIELD(m_NormalTrigger).Attribute(FormerSelectionName("normalTrigger"));
    MANAGED_FIELD(m_HighlightedTrigger).Attribute(FormerSelectionName("m_SelectedTrigger")).Attribute(FormerSelectionName("highlightedTrigger"));
    MANAGED_FIELD(m_PressedTrigger).Attribute(FormerSelectionName("pressedTrigger"));
    MANAGED_FIELD(m_DisabledTrigger).Attribute(FormerSelectionName("disabledTrigger"));
    MANAGED_METHOD(get_normalTrigger);
    MANAGED_METHOD(set_normalTrigger);
    MANAGED_METHOD(get_highlightedTrigger);
    MANAGED_METHOD(set_highlightedTrigger);
    MANAGED_METHOD(get_pressedTrigger);
    MANAGED_METHOD(set_pressedTrigger);
    MANAGED_METHOD(get_disabledTrigger);
    MANAGED_METHOD(set_disabledTrigger);
}

namespace ZelvoEngine::UI
{
ColorBlock ColorBlock::get_defaultColorBlock()
{
    ColorBlock block;
    block.m_NormalColor = Color(255 / 255.0f, 255 / 255.0f, 255 / 255.0f, 255 / 255.0f);
    block.m_HighlightedColor = Color(245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 255 / 255.0f);
    block.m_PressedColor = Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 255 / 255.0f);
    block.m_DisabledColor = Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f);
    block.m_ColorMultiplier = 1.0f;
    block.m_FadeDuration = 0.1f;
    return block;
}

AnimationTriggers::AnimationTriggers()
    : m_NormalTrigger(managed::String::FromUtf8("Normal")),
      m_HighlightedTrigger(managed::String::FromUtf8("Highlighted")),
      m_PressedTrigger(managed::String::FromUtf8("Pressed")),
      m_DisabledTrigger(managed::String::FromUtf8("Disabled"))
{
}
}  // namespace ZelvoEngine::UI
