#pragma once
// RandomVariantGroup: a level object with several looks; it shows the variant at the shared index
// (one index for every group of the level, drawn when the level is built).
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class RandomVariantGroup : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RandomVariantGroup, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> variants;

    static int32_t currentIndex;

    void Construct();
    int32_t get_VariantCount() const { return variants ? variants->get_Count() : 0; }
    // Activates the variant at the shared index and deactivates the others; the variant shown, or none
    // (and nothing changes) when the index is not below the variant count.
    managed::Ref<ZelvoEngine::GameObject> ShowCurrentVariant();
};
}  // namespace Game
