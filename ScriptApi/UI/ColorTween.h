#pragma once
// ZelvoEngine.UI.ColorTween: one colour interpolation for TweenDriver. Each step hands the
// interpolated colour to the target event; RGB mode keeps the start alpha, Alpha mode the start
// red, green and blue.
#include "ScriptApi/Events/ScriptEvent.h"
#include "ScriptApi/Math/Color.h"

namespace ZelvoEngine::UI
{
enum class ColorTweenMode : int32_t
{
    All = 0,
    RGB = 1,
    Alpha = 2,
};
MANAGED_ENUM_DECL(ColorTweenMode)

class ColorTweenCallback final : public ScriptEvent<Color>
{
    MANAGED_CLASS(ColorTweenCallback, ScriptEvent<Color>)
};

struct ColorTween
{
    MANAGED_VALUE_TYPE(ColorTween)
    managed::Ref<ColorTweenCallback> m_Target;
    Color m_StartColor;
    Color m_TargetColor;
    ColorTweenMode m_TweenMode = ColorTweenMode::All;
    float m_Duration = 0;
    bool m_IgnoreTimeScale = false;

    Color get_startColor() const { return m_StartColor; }
    void set_startColor(Color value) { m_StartColor = value; }
    Color get_targetColor() const { return m_TargetColor; }
    void set_targetColor(Color value) { m_TargetColor = value; }
    ColorTweenMode get_tweenMode() const { return m_TweenMode; }
    void set_tweenMode(ColorTweenMode value) { m_TweenMode = value; }
    float get_duration() const { return m_Duration; }
    void set_duration(float value) { m_Duration = value; }
    bool get_ignoreTimeScale() const { return m_IgnoreTimeScale; }
    void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }

    // Nothing without a target; the progress is clamped to [0, 1].
    void ApplyProgress(float progress);
    void AddOnChangedCallback(managed::Ref<EventAction<Color>> callback);
    bool HasTarget() const { return !m_Target.IsNull(); }
};
}  // namespace ZelvoEngine::UI
