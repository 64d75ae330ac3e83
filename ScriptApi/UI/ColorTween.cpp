#include "ScriptApi/UI/ColorTween.h"

#include "Platform/Managed/Text/Enum.h"

namespace ZelvoEngine::UI
{
MANAGED_ENUM(ColorTweenMode, kEngineImage, "ZelvoEngine.UI", "ColorTweenMode")
MANAGED_ENUM_NAMES(ColorTweenMode, {"All", ColorTweenMode::All}, {"RGB", ColorTweenMode::RGB}, {"Alpha", ColorTweenMode::Alpha})
}  // namespace ZelvoEngine::UI

MANAGED_REGISTER(ZelvoEngine::UI::ColorTweenCallback, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ColorTweenCallback")
{
    builder.Sealed();
    builder.Serializable();
}

MANAGED_REGISTER(ZelvoEngine::UI::ColorTween, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "ColorTween")
{
    MANAGED_FIELD(m_Target).Private();
    MANAGED_FIELD(m_StartColor).Private();
    MANAGED_FIELD(m_TargetColor).Private();
    MANAGED_FIELD(m_TweenMode).Private();
    MANAGED_FIELD(m_Duration).Private();
    MANAGED_FIELD(m_IgnoreTimeScale).Private();
    MANAGED_METHOD(get_startColor);
    MANAGED_METHOD(set_startColor);
    MANAGED_METHOD(get_targetColor);
    MANAGED_METHOD(set_targetColor);
    MANAGED_METHOD(get_tweenMode);
    MANAGED_METHOD(set_tweenMode);
    MANAGED_METHOD(get_duration);
    MANAGED_METHOD(set_duration);
    MANAGED_METHOD(get_ignoreTimeScale);
    MANAGED_METHOD(set_ignoreTimeScale);
    MANAGED_METHOD(ApplyProgress);
    MANAGED_METHOD(AddOnChangedCallback);
    MANAGED_METHOD(HasTarget);
}

namespace ZelvoEngine::UI
{
void ColorTween::ApplyProgress(float progress)
{
    if (!HasTarget())
        return;
    Color color = Color::Lerp(m_StartColor, m_TargetColor, progress);
    if (m_TweenMode == ColorTweenMode::RGB)
    {
        color.a = m_StartColor.a;
    }
    else if (m_TweenMode == ColorTweenMode::Alpha)
    {
        color.r = m_StartColor.r;
        color.g = m_StartColor.g;
        color.b = m_StartColor.b;
    }
    m_Target->Invoke(color);
}

void ColorTween::AddOnChangedCallback(managed::Ref<EventAction<Color>> callback)
{
    if (m_Target.IsNull())
        m_Target = managed::New<ColorTweenCallback>();
    m_Target->AddHandler(std::move(callback));
}
}  // namespace ZelvoEngine::UI
