#pragma once
// VariantPrefabOnce: once the game's start-up set-up has run, clones the resource prefab of the
// variant the configuration asks for, once.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class VariantPrefabOnce : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(VariantPrefabOnce, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kVariantB = "B";
    static constexpr const char* kVariantA = "A";
    // The resource path; {0} is the variant.
    static constexpr const char* kPathFormat = "Variants/Prefab{0}";

    void Update();
    static void Spawn();

    bool spawned = false;
};
}  // namespace Game
