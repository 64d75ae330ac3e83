#pragma once
// AltMaterialSet: a resource holding two material lists, the alternative looks that menus give to
// clones of level objects (entry 0 the plain look, entry 1 the lit one).
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/ScriptableObject.h"

namespace ZelvoEngine
{
class GameObject;
}

namespace Game
{
class AltMaterialSet : public ZelvoEngine::ScriptableObject
{
    MANAGED_CLASS(AltMaterialSet, ZelvoEngine::ScriptableObject)
public:
    using Materials = managed::List<managed::Ref<ZelvoEngine::Object>>;
    static constexpr const char* kResourcePath = "AltMaterialSet";

    managed::Ref<Materials> materials;
    managed::Ref<Materials> materialsSecond;

    // The resource, or null when the game has none.
    static managed::Ref<AltMaterialSet> Load();
    // Entry 1 when the renderer's shared material name starts with the prefix, else entry 0; the
    // renderer keeps its material when the set lacks the entry.
    void Apply(managed::Ref<ZelvoEngine::GameObject> target, managed::Ref<managed::String> litPrefix);
};
}  // namespace Game
