/*
 * Add puts a row under this object and records it in the list that Construct creates; Clear works
 * from that list, so children placed here in other ways stay.
 */
#include "Game/Menus/ScrollList.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ScrollList, Game::kGameImage, "", "ScrollList")
{
    MANAGED_FIELD(rows);
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(get_Count);
}

namespace Game
{
void ScrollList::Construct()
{
    MonoBehaviour::Construct();
    rows = managed::New<managed::List<managed::Ref<ZelvoEngine::GameObject>>>();
}

void ScrollList::Add(managed::Ref<ZelvoEngine::GameObject> row)
{
    if (!row)
        return;
    row->get_transform()->SetParent(get_transform(), false);
    rows->Add(row);
}

void ScrollList::Clear()
{
    // Entries that have become null are passed over.
    for (const managed::Ref<ZelvoEngine::GameObject>& row : *rows)
        if (row)
            ZelvoEngine::Object::Destroy(row.Get());
    rows->Clear();
}
}  // namespace Game
