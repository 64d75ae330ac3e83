#pragma once
// NamedListLookup: a frame selector: of its entries (objects found by their names) it shows the one
// asked for by name and hides the others. An unknown name selects the first entry.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class NamedListLookup : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(NamedListLookup, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> entries;
    // The last hit.
    managed::Ref<ZelvoEngine::GameObject> selected;

    // Shows and returns the entry of that name (the first entry when none has it); null when empty.
    managed::Ref<ZelvoEngine::GameObject> FindByName(managed::Ref<managed::String> name);
    managed::Ref<ZelvoEngine::GameObject> get_Selected() const { return selected; }
};
}  // namespace Game
