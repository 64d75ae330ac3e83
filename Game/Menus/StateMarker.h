#pragma once
// StateMarker: shows the stored marker state of its key (0 new, 2 seen, ...) by activating the one of
// its state objects at that index and deactivating the others. A state without an object (a value
// from the save file outside the list) shows none.
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class StateMarker : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(StateMarker, ZelvoEngine::MonoBehaviour)
public:
    using StateObjects = managed::List<managed::Ref<ZelvoEngine::GameObject>>;

    managed::Ref<managed::String> key;
    managed::Ref<StateObjects> states;

    // Does nothing while the progress store is not open or the marker has no key.
    void Refresh();
};
}  // namespace Game
