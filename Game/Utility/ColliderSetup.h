#pragma once
// ColliderSetup: a level zone whose colliders can be switched between modes; it remembers whether
// the contraption triggered it, so that a replay can restore the zones a run opened.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ColliderSetup : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ColliderSetup, ZelvoEngine::MonoBehaviour)
public:
    bool triggered = false;
    int32_t mode = 0;

    bool get_Triggered() const { return triggered; }
    void SetMode(int32_t value) { mode = value; }
};
}  // namespace Game
