#pragma once
// TweenDriver<T>: runs one tween at a time as a coroutine of its owner behaviour. Starting a tween
// stops the running one; on an inactive owner the tween jumps to its end at once. Each frame adds
// the (unscaled, when the tween ignores the time scale) delta time and applies the progress; the
// last step always applies progress 1. T provides HasTarget, get_duration, get_ignoreTimeScale
// and ApplyProgress.
#include <algorithm>
#include <cmath>

#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Time.h"

namespace ZelvoEngine::UI
{
template <class T>
class TweenDriver final : public managed::Object
{
    MANAGED_GENERIC_CLASS(TweenDriver, managed::Object, kEngineImage, "ZelvoEngine.UI", "TweenDriver`1")
public:
    void Init(managed::Ref<MonoBehaviour> owner) { coroutineOwner = std::move(owner); }

    void StartTween(T info)
    {
        if (!coroutineOwner.IsAlive())
        {
            Debug::LogWarning(managed::Ref<managed::Object>(managed::String::FromUtf8("A tween needs a behaviour to run on.")));
            return;
        }
        if (!runningTween.IsNull())
        {
            coroutineOwner->StopCoroutine(runningTween);
            runningTween = nullptr;
        }
        if (!coroutineOwner->get_gameObject()->get_activeInHierarchy())
        {
            info.ApplyProgress(1.0f);
            return;
        }
        runningTween = Run(info);
        coroutineOwner->StartCoroutine(runningTween);
    }

    static managed::IEnumerator Run(T info)
    {
        if (!info.HasTarget())
            co_return;
        float elapsed = 0.0f;
        // Written as "not below" so that a duration of zero, below zero or not a number ends at once.
        while (!(elapsed >= info.get_duration()))
        {
            elapsed += info.get_ignoreTimeScale() ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
            info.ApplyProgress(std::clamp(elapsed / info.get_duration(), 0.0f, 1.0f));
            co_yield managed::Ref<managed::Object>();
        }
        info.ApplyProgress(1.0f);
    }

private:
    managed::Ref<MonoBehaviour> coroutineOwner;
    managed::IEnumerator runningTween;
};

template <class T>
MANAGED_REGISTER_GENERIC(TweenDriver<T>)
{
    builder.Sealed();
    MANAGED_FIELD(coroutineOwner).Private().NotSerialized();
    MANAGED_FIELD(runningTween).Private().NotSerialized();
    MANAGED_METHOD(Init);
    MANAGED_METHOD(StartTween);
    MANAGED_METHOD(Run);
}
}  // namespace ZelvoEngine::UI
