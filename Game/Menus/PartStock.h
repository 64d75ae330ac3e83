#pragma once
// PartStock: one entry of the building screen's toolbar: the part prefab, how many the level
// allows and how many the design uses.
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class PartStock final : public managed::Object
{
    MANAGED_CLASS(PartStock, managed::Object)
public:
    managed::Ref<ZelvoEngine::GameObject> prefab;
    int32_t allowance = 0;
    int32_t used = 0;

    // The part kind of the prefab's part; 0 without one.
    int32_t get_PartKind();
    int32_t get_Remaining() const { return allowance - used; }
};

// A kind of part collected in a sandbox level that the toolbar has not taken in yet.
class CollectedPartEntry final : public managed::Object
{
    MANAGED_CLASS(CollectedPartEntry, managed::Object)
public:
    managed::Ref<ZelvoEngine::GameObject> prefab;
    int32_t count = 0;
};
}  // namespace Game
