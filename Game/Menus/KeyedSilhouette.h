#pragma once
// KeyedSilhouette: an object without a key shows as a black, still silhouette (its own material's
// colour black, its animation off); one with a key is left as authored.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class KeyedSilhouette : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(KeyedSilhouette, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kColorProperty = "_Color";

    managed::Ref<managed::String> key = managed::String::Empty();

    managed::Ref<managed::String> get_Key() { return key; }
    void Start();
};
}  // namespace Game
