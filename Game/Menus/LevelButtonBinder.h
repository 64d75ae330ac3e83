#pragma once
// LevelButtonBinder: the level button an episode button places on its face. It takes over the
// episode button's press while the episode's first level is locked (or when told to), so the press
// shows the locked-level notice instead of opening the episode; otherwise the button hides.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelButtonBinder : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelButtonBinder, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPressedMessage = "OnPressed";

    // Called by the episode button on the instance it placed under itself.
    void Setup(bool force);
    // The episode button's press, bound here: the locked-level notice.
    void OnPressed();
};
}  // namespace Game
