#pragma once
// GoalObject: the description of a goal that goal rows show: its icon, as pieces (a prefab each,
// placed and scaled), the information the goal-information view shows, and for a timed goal its
// time limit.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ScriptableObject.h"

namespace Game
{
class GoalIconEntry final : public managed::Object
{
    MANAGED_CLASS(GoalIconEntry, managed::Object)
public:
    float x = 0;
    float y = 0;
    float z = 0;
    float scale = 1;
    managed::Ref<ZelvoEngine::GameObject> prefab;
};

class GoalObject : public ZelvoEngine::ScriptableObject
{
    MANAGED_CLASS(GoalObject, ZelvoEngine::ScriptableObject)
public:
    using IconList = managed::List<managed::Ref<GoalIconEntry>>;

    managed::Ref<IconList> icons;
    managed::Ref<ZelvoEngine::Object> info;
    // Seconds; 0 or less for a goal that is not timed.
    float timeLimit = 0;

    void Construct();
    bool IsTimed() const { return timeLimit > 0; }
};
}  // namespace Game
