#pragma once
// ChildStacker: stacks its active items along one direction with a fixed step from the local
// origin, skipping inactive ones; directions 4 and 5 centre the stack on the origin.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ChildStacker : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ChildStacker, ZelvoEngine::MonoBehaviour)
public:
    // 0 right, 1 left, 2 down, 3 up, 4 right centred, 5 down centred; any other value is up.
    int32_t direction = 0;
    float spacing = 0;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> items;

    void Start() { Arrange(); }
    void Arrange();
    // Out of the list, then destroyed.
    void RemoveItem(managed::Ref<ZelvoEngine::GameObject> item);
};
}  // namespace Game
