/*
 * Shows the list entry at a static index that all instances share, so groups with equally ordered
 * lists show matching looks. The code here only reads the index, which starts at 0; it must be set
 * before ShowCurrentVariant is called.
 */
#include "Game/Levels/RandomVariantGroup.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::RandomVariantGroup, Game::kGameImage, "", "RandomVariantGroup")
{
    MANAGED_FIELD(variants);
    MANAGED_STATIC_FIELD(currentIndex);
    MANAGED_METHOD(get_VariantCount);
    MANAGED_METHOD(ShowCurrentVariant);
}

namespace Game
{
int32_t RandomVariantGroup::currentIndex = 0;

void RandomVariantGroup::Construct()
{
    variants = managed::New<managed::List<managed::Ref<ZelvoEngine::GameObject>>>();
}

managed::Ref<ZelvoEngine::GameObject> RandomVariantGroup::ShowCurrentVariant()
{
    const int32_t count = get_VariantCount();
    if (currentIndex < 0 || currentIndex >= count)
        return nullptr;
    // Empty entries are skipped but still count as positions.
    for (int32_t i = 0; i < count; ++i)
        if (managed::Ref<ZelvoEngine::GameObject> variant = variants->get_Item(i))
            variant->SetActive(i == currentIndex);
    return variants->get_Item(currentIndex);
}
}  // namespace Game
