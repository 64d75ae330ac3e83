#pragma once
// SandboxScreen: the sandbox-level selection screen, as far as its level buttons need it: the scene
// name of a sandbox level and the level-chosen message, which plays that level.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SandboxScreen : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SandboxScreen, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kUnknownLevelName = "UnknownSandboxLevel";
    static constexpr const char* kLevelChosenMessage = "OnLevelChosen";

    // The level's scene name from the game data's sandbox collection; a fixed text for a key it lacks.
    managed::Ref<managed::String> GetLevelSceneName(managed::Ref<managed::String> levelKey);
    void OnLevelChosen(managed::Ref<managed::String> levelKey);
};

// NewBadge: the mark a sandbox button gets while its level has not been seen.
class NewBadge : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NewBadge, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
