#pragma once
// AnalyticsBootstrap: placed in the first scene; kept across scene loads, it makes the analytics
// reporter on its object when analytics is on, then starts the session and logs the start event
// (so a launch through it does both twice: once in the reporter's own wake).
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class AnalyticsBootstrap : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AnalyticsBootstrap, ZelvoEngine::MonoBehaviour)
public:
    void Awake();
};
}  // namespace Game
