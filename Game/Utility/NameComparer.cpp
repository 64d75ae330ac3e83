/*
 * Lets a sort order engine objects by comparing their names; both references are used without a
 * null test, so the items compared must not be empty.
 */
#include "Game/Utility/NameComparer.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::NameComparer, Game::kGameImage, "", "NameComparer")
{
    builder.Sealed().Implements<managed::IComparer<managed::Ref<ZelvoEngine::GameObject>>>();
    MANAGED_METHOD(Compare);
}

namespace Game
{
int32_t NameComparer::Compare(managed::Ref<ZelvoEngine::GameObject> a, managed::Ref<ZelvoEngine::GameObject> b)
{
    return managed::Compare(a->get_name(), b->get_name());
}
}  // namespace Game
