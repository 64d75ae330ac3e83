/*
 * Fills the object with copies of its listed prefabs when it starts; empty entries are skipped,
 * and the prefabs themselves are not changed.
 */
#include "Game/Utility/PrefabListInstancer.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::PrefabListInstancer, Game::kGameImage, "", "PrefabListInstancer")
{
    MANAGED_FIELD(prefabs);
    MANAGED_METHOD(Start);
}

namespace Game
{
using managed::Ref;

void PrefabListInstancer::Construct()
{
    MonoBehaviour::Construct();
    // A new component starts with an empty list, so Start has nothing to copy until entries are
    // added.
    prefabs = managed::New<managed::List<Ref<ZelvoEngine::GameObject>>>();
}

void PrefabListInstancer::Start()
{
    Ref<ZelvoEngine::Transform> own = get_transform();
    const ZelvoEngine::Vector3 p = own->get_position();
    for (int32_t i = 0; prefabs && i < prefabs->get_Count(); ++i)
    {
        Ref<ZelvoEngine::GameObject> prefab = prefabs->get_Item(i);
        if (!prefab)
            continue;
        Ref<ZelvoEngine::GameObject> copy = managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
        if (!copy)
            continue;
        copy->set_name(prefab->get_name());
        copy->get_transform()->set_parent(own);
        // Set after parenting and from the position read before the loop, so each copy lands on
        // the same spot: an own z of 5 puts them at -95.
        copy->get_transform()->set_position(ZelvoEngine::Vector3(p.x, p.y, p.z - kBehind));
    }
}
}  // namespace Game
