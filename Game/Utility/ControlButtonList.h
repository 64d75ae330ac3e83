#pragma once
// ControlButtonList: the run's control buttons in panel order.
#include "Game/Utility/ControlButton.h"
#include "Platform/Managed/List.h"

namespace Game
{
class ControlButtonList : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ControlButtonList, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<managed::Ref<ControlButton>>> entries;

    void Construct();
    // Presses the visible entry of that 1-based position among the visible ones; false when fewer show.
    bool PressVisible(int32_t position);
};
}  // namespace Game
