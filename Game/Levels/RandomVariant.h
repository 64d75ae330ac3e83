#pragma once
// RandomVariant: a level object with several looks. It shows the variant at the selected index,
// one index for every variant object of the level: each draws it anew at start, and the director
// draws it when it builds the level and applies it to its copies at every reset.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class RandomVariant : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RandomVariant, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> variants;

    static int32_t selectedIndex;

    void Construct();
    void Start() { Randomize(); }
    int32_t get_VariantCount() const { return variants ? variants->get_Count() : 0; }
    // The selected index becomes a random one of this object's variants.
    void Randomize();
    // Activates the variant at the selected index and deactivates the others; the variant shown, or
    // none (and nothing changes) when the index is not below the variant count.
    managed::Ref<ZelvoEngine::GameObject> ApplySelection();
};
}  // namespace Game
