#pragma once
// RewardIconView: a reward icon's normal and highlighted looks; only a Ready day is highlighted.
#include "Game/Services/DailyRewardTypes.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace ZelvoEngine
{
class GameObject;
}

namespace Game
{
class RewardIconView final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RewardIconView, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::GameObject> normalObject;
    managed::Ref<ZelvoEngine::GameObject> highlightedObject;
    DaySlotState state = DaySlotState::Locked;

    void Start() { Apply(); }
    DaySlotState get_State() const { return state; }
    void set_State(DaySlotState value);
    void Apply();
};
}  // namespace Game
