/*
 * Draws one static index and shows the matching entry of an object's variant list. Since every
 * instance shares that index, the latest Randomize decides for all of them, and drawing alone
 * changes nothing on screen until ApplySelection runs.
 */
#include "Game/Levels/RandomVariant.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::RandomVariant, Game::kGameImage, "", "RandomVariant")
{
    MANAGED_FIELD(variants);
    MANAGED_STATIC_FIELD(selectedIndex);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(get_VariantCount);
    MANAGED_METHOD(Randomize);
    MANAGED_METHOD(ApplySelection);
}

namespace Game
{
int32_t RandomVariant::selectedIndex = 0;

void RandomVariant::Construct()
{
    MonoBehaviour::Construct();
    variants = managed::New<managed::List<managed::Ref<ZelvoEngine::GameObject>>>();
}

void RandomVariant::Randomize() { selectedIndex = ZelvoEngine::Random::Range(0, get_VariantCount()); }

managed::Ref<ZelvoEngine::GameObject> RandomVariant::ApplySelection()
{
    const int32_t count = get_VariantCount();
    // The index may come from an object with more variants: index 2 does not fit a list of two.
    if (selectedIndex < 0 || selectedIndex >= count)
        return nullptr;
    for (int32_t i = 0; i < count; ++i)
        if (managed::Ref<ZelvoEngine::GameObject> variant = variants->get_Item(i))
            variant->SetActive(i == selectedIndex);
    // This is null when the selected entry itself is empty.
    return variants->get_Item(selectedIndex);
}
}  // namespace Game
