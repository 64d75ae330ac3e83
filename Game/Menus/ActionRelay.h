#pragma once
// ActionRelay: two messages, each running its callback when one is set.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ActionRelay : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ActionRelay, ZelvoEngine::MonoBehaviour)
public:
    using Callback = managed::Delegate<void()>;

    managed::Ref<Callback> first;
    managed::Ref<Callback> second;

    void OnFirst()
    {
        if (first)
            first->Invoke();
    }
    void OnSecond()
    {
        if (second)
            second->Invoke();
    }
};
}  // namespace Game
