// A level scene file from arbitrary bytes, read by a level scene builder with a terrain prefab and a
// prop prefab (first byte even), or a component description from arbitrary text applied to a small
// object with a camera, a box collider, a particle system and a game component (first byte odd).
// Bad input must end in a script-level exception with the building flag cleared: no crash, no
// sanitizer report, no allocation beyond what the bytes can hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Levels/ComponentDescription.h"
#include "Game/Levels/LevelSceneBuilder.h"
#include "Game/Levels/Terrain2D.h"
#include "Platform/Managed/Exception.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "TestSupport/GameMachine/GameSceneEngine.h"

namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;

Ref<GameObject> MakeObject(const char* name)
{
    return GameObject::Create(managed::String::FromUtf8(name));
}

Ref<GameObject> TerrainPrefab()
{
    Ref<GameObject> object = MakeObject("TerrainPrefab");
    object->SetActive(false);
    Ref<Game::Terrain2D> terrain = object->AddComponent<Game::Terrain2D>();
    terrain->nodes->Add(managed::New<Game::TerrainNode>(0.0f, 0.0f));
    terrain->nodes->Add(managed::New<Game::TerrainNode>(4.0f, 0.0f));
    object->SetActive(true);
    // No shader runs here: the fill gets a plain engine material.
    ::Object* material = ::Object::CreateByClassID(kMaterialClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->get_transform()->Find(managed::String::FromUtf8("TerrainFill"))->get_gameObject()->get_renderer()->set_sharedMaterial(
        managed::Cast<ZelvoEngine::Object>(Ref<managed::Object>(ObjectToScriptingWrapper(material))));
    return object;
}

Ref<GameObject> SmallObject()
{
    Ref<GameObject> object = MakeObject("Prop");
    object->AddComponent<ZelvoEngine::BoxCollider>();
    object->AddComponent<ZelvoEngine::Camera>();
    object->AddComponent<ZelvoEngine::ParticleSystem>();
    object->AddComponent<Game::Terrain2D>();
    Ref<GameObject> child = MakeObject("Arm");
    child->get_transform()->set_parent(object->get_transform());
    return object;
}

void Run(const uint8_t* data, size_t size)
{
    Ref<GameObject> prop = SmallObject();
    if (size > 0 && (data[0] & 1) != 0)
    {
        const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        Ref<managed::List<Ref<ZelvoEngine::Object>>> assets = managed::New<managed::List<Ref<ZelvoEngine::Object>>>();
        assets->Add(prop);
        Game::ComponentDescription::Apply(prop, managed::New<Game::ComponentTextReader>(managed::String::FromUtf8(text), assets));
        return;
    }
    Ref<GameObject> level = MakeObject("Level");
    level->SetActive(false);
    Ref<Game::LevelSceneBuilder> builder = level->AddComponent<Game::LevelSceneBuilder>();
    builder->AddPrefab(TerrainPrefab());
    builder->AddPrefab(prop);
    builder->assetList->Add(prop);
    Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(static_cast<int32_t>(size > 0 ? size - 1 : 0));
    for (size_t i = 1; i < size; ++i)
        (*bytes)[static_cast<int32_t>(i - 1)] = data[i];
    builder->ReadScene(bytes);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gamescene::StartOnce();
    const int classIDs[4] = {kGameObjectClassID, kMeshClassID, kTexture2DClassID, kMaterialClassID};
    std::vector<std::set<int32_t>> before;
    for (int classID : classIDs)
        before.push_back(gamescene::LiveObjects(classID));
    try
    {
        Run(data, size);
    }
    catch (const managed::ManagedException&)
    {
        // Bad input: the build ends with a script-level error.
    }
    if (Game::LevelSceneBuilder::IsBuilding())
        std::abort();
    gamescene::DestroyMadeSince(before, classIDs);
    return 0;
}
