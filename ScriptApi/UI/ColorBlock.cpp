#include "ScriptApi/UI/ColorBlock.h"

MANAGED_REGISTER(ZelvoEngine::UI::ColorBlock, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ColorBlock")
{
    builder.Serializable();
    MANAGED_FIELD(m_NormalColor);
    MANAGED_FIELD(m_HighlightedColor);
    MANAGED_FIELD(m_PressedColor);
    MANAGED_FIELD(m_DisabledColor);
    MANAGED_FIELD(m_ColorMultiplier);
    MANAGED_FIELD(m_FadeDuration);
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
    MANAGED_FIELD(m_NormalTrigger);
    MANAGED_FIELD(m_HighlightedTrigger);
    MANAGED_FIELD(m_PressedTrigger);
    MANAGED_FIELD(m_DisabledTrigger);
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
