#pragma once
// SharedMaterialSets: the material lists that menu and level objects pick their shared materials
// from by index, on a prefab among the resources. GetInstance instantiates the prefab once (again
// after the copy was destroyed); LoadFromPrefab reads the prefab's own component.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class SharedMaterialSets : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SharedMaterialSets, ZelvoEngine::MonoBehaviour)
public:
    using MaterialList = managed::List<managed::Ref<ZelvoEngine::Material>>;
    static constexpr const char* kPrefabPath = "SharedMaterialSets";

    static managed::Ref<SharedMaterialSets> instance;

    managed::Ref<ZelvoEngine::Object> Primary;
    managed::Ref<MaterialList> SetA;
    managed::Ref<MaterialList> SetB;
    managed::Ref<MaterialList> SetC;

    managed::Ref<ZelvoEngine::Object> get_Primary() { return Primary; }
    managed::Ref<MaterialList> get_SetA() { return SetA; }
    managed::Ref<MaterialList> get_SetB() { return SetB; }
    managed::Ref<MaterialList> get_SetC() { return SetC; }

    // Null when the prefab is missing.
    static managed::Ref<SharedMaterialSets> GetInstance();
    static managed::Ref<SharedMaterialSets> LoadFromPrefab();
};
}  // namespace Game
