#pragma once
// ZelvoEngine.UI.ColorBlock and AnimationTriggers: the tint colours (with multiplier and fade time)
// and the animator trigger names of a control's four selection states.
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color.h"

namespace ZelvoEngine::UI
{
struct ColorBlock
{
    MANAGED_VALUE_TYPE(ColorBlock)
    Color m_NormalColor;
    Color m_HighlightedColor;
    Color m_PressedColor;
    Color m_DisabledColor;
    float m_ColorMultiplier = 0;
    float m_FadeDuration = 0;

    Color get_normalColor() const { return m_NormalColor; }
    void set_normalColor(Color value) { m_NormalColor = value; }
    Color get_highlightedColor() const { return m_HighlightedColor; }
    void set_highlightedColor(Color value) { m_HighlightedColor = value; }
    Color get_pressedColor() const { return m_PressedColor; }
    void set_pressedColor(Color value) { m_PressedColor = value; }
    Color get_disabledColor() const { return m_DisabledColor; }
    void set_disabledColor(Color value) { m_DisabledColor = value; }
    float get_colorMultiplier() const { return m_ColorMultiplier; }
    void set_colorMultiplier(float value) { m_ColorMultiplier = value; }
    float get_fadeDuration() const { return m_FadeDuration; }
    void set_fadeDuration(float value) { m_FadeDuration = value; }

    // White, 245, 200 and half-transparent 200 grey (bytes over 255); multiplier 1, fade 0.1 s.
    static ColorBlock get_defaultColorBlock();
};

class AnimationTriggers final : public managed::Object
{
    MANAGED_CLASS(AnimationTriggers, managed::Object)
public:
    AnimationTriggers();

    managed::Ref<managed::String> m_NormalTrigger;
    managed::Ref<managed::String> m_HighlightedTrigger;
    managed::Ref<managed::String> m_PressedTrigger;
    managed::Ref<managed::String> m_DisabledTrigger;

    managed::Ref<managed::String> get_normalTrigger() { return m_NormalTrigger; }
    void set_normalTrigger(managed::Ref<managed::String> value) { m_NormalTrigger = std::move(value); }
    managed::Ref<managed::String> get_highlightedTrigger() { return m_HighlightedTrigger; }
    void set_highlightedTrigger(managed::Ref<managed::String> value) { m_HighlightedTrigger = std::move(value); }
    managed::Ref<managed::String> get_pressedTrigger() { return m_PressedTrigger; }
    void set_pressedTrigger(managed::Ref<managed::String> value) { m_PressedTrigger = std::move(value); }
    managed::Ref<managed::String> get_disabledTrigger() { return m_DisabledTrigger; }
    void set_disabledTrigger(managed::Ref<managed::String> value) { m_DisabledTrigger = std::move(value); }
};
}  // namespace ZelvoEngine::UI
