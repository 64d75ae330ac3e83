/*
 * Switches a set of objects so that at most the chosen one is active, and remembers the choice for
 * get_Selected; an empty list leaves the earlier selection as it was.
 */
#include "Game/Utility/NamedListLookup.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::NamedListLookup, Game::kGameImage, "", "NamedListLookup")
{
    MANAGED_FIELD(entries);
    MANAGED_FIELD(selected);
    MANAGED_METHOD(FindByName);
    MANAGED_METHOD(get_Selected);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;

Ref<GameObject> NamedListLookup::FindByName(Ref<managed::String> name)
{
    if (!entries || entries->get_Count() == 0)
        return nullptr;
    Ref<GameObject> hit;
    // The test of hit in the condition ends the search at the first match, so of two entries with
    // the same name the earlier one wins.
    for (int32_t i = 0; i < entries->get_Count() && !hit; ++i)
    {
        Ref<GameObject> entry = entries->get_Item(i);
        if (entry && name && entry->get_name()->View() == name->View())
            hit = entry;
    }
    if (!hit)
        hit = entries->get_Item(0);
    for (int32_t i = 0; i < entries->get_Count(); ++i)
        if (Ref<GameObject> entry = entries->get_Item(i))
            entry->SetActive(entry == hit);
    selected = hit;
    return hit;
}
}  // namespace Game
