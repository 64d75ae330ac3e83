#pragma once
// ButtonSlots: puts the shown buttons of its list, in list order, on its slots (local positions under
// its own object), so that the run's controls that only some machines use leave no holes and never
// sit on one another. A button is shown while its renderer is enabled; a hidden one keeps its place.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class ButtonSlots : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ButtonSlots, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<ZelvoEngine::Vector3>> slots;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> buttons;

    void Construct();
    // Shown buttons beyond the last slot keep their places.
    void Arrange();
    void LateUpdate();
};
}  // namespace Game
