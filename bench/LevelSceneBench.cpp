// Building a level's scenery from its level scene file against placing the same prefab clones
// directly, in the same run: 300 leaves in groups of 30, every tenth with a short component
// description (a box collider's size and a transform's position). The direct side instantiates the
// same prefabs and sets the same names, parents, positions, rotations and scales through the script
// API. Aim: the file costs at most 1.3 times the direct placement.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Game/Levels/LevelSceneBuilder.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "TestSupport/GameMachine/GameMachine.h"
#include "TestSupport/LevelScenes/LevelSceneWriter.h"

namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

constexpr int kGroups = 10;
constexpr int kLeavesPerGroup = 30;

const char* const kDescription = "Object Prop\n"
                                 "\tComponent BoxCollider\n"
                                 "\t\tVector3 size\n"
                                 "\t\t\tfloat x = 2\n"
                                 "\tComponent Transform\n"
                                 "\t\tVector3 localPosition\n"
                                 "\t\t\tfloat z = 1\n";

levelscenes::Point3 PlaceOf(int group, int leaf)
{
    return {static_cast<float>(leaf), static_cast<float>(group), 0};
}

std::vector<uint8_t> SceneFile()
{
    std::vector<levelscenes::SceneNode> groups;
    for (int g = 0; g < kGroups; ++g)
    {
        std::vector<levelscenes::SceneNode> leaves;
        for (int i = 0; i < kLeavesPerGroup; ++i)
        {
            levelscenes::SceneNode leaf = levelscenes::Leaf("Prop", static_cast<int16_t>(i % 2), PlaceOf(g, i));
            leaf.rotation = {0, 0, static_cast<float>(i)};
            if (i % 10 == 0)
            {
                leaf.extraKind = 2;
                leaf.description = kDescription;
            }
            leaves.push_back(leaf);
        }
        groups.push_back(levelscenes::Group("Group", {0, 0, 0}, leaves));
    }
    return levelscenes::LevelSceneWriter::Write(groups);
}

void DestroyNamed(const char* name)
{
    while (Ref<GameObject> object = GameObject::Find(managed::String::FromUtf8(name)))
        gamemachine::DestroyNow(object);
}

void PlaceDirectly(const std::vector<Ref<GameObject>>& prefabs)
{
    const Ref<managed::String> groupName = managed::String::FromUtf8("DirectGroup");
    const Ref<managed::String> propName = managed::String::FromUtf8("Prop");
    for (int g = 0; g < kGroups; ++g)
    {
        Ref<GameObject> group = GameObject::Create(groupName);
        group->get_transform()->set_position(Vector3(0, 0, 0));
        for (int i = 0; i < kLeavesPerGroup; ++i)
        {
            Ref<GameObject> clone =
                managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefabs[static_cast<size_t>(i % 2)].Get()));
            clone->set_name(propName);
            Ref<ZelvoEngine::Transform> transform = clone->get_transform();
            transform->set_parent(group->get_transform());
            const levelscenes::Point3 at = PlaceOf(g, i);
            transform->set_position(Vector3(at.x, at.y, at.z));
            transform->set_rotation(ZelvoEngine::Quaternion::Euler(0, 0, static_cast<float>(i)));
            transform->set_localScale(Vector3(1, 1, 1));
        }
    }
}

void BuildScenery(benchmark::State& state)
{
    gamemachine::StartGameMachineOnce();
    std::vector<Ref<GameObject>> prefabs = {gamemachine::MakeObject("PrefabA", true), gamemachine::MakeObject("PrefabB", true)};
    Ref<GameObject> level = gamemachine::MakeObject("Level", false);
    level->SetActive(false);
    Ref<Game::LevelSceneBuilder> builder = level->AddComponent<Game::LevelSceneBuilder>();
    for (const Ref<GameObject>& prefab : prefabs)
        builder->AddPrefab(prefab);
    const std::vector<uint8_t> sceneFile = SceneFile();
    Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(static_cast<int32_t>(sceneFile.size()));
    for (size_t i = 0; i < sceneFile.size(); ++i)
        (*bytes)[static_cast<int32_t>(i)] = sceneFile[i];

    using Clock = std::chrono::steady_clock;
    Clock::duration fileTime{}, directTime{};
    bool fileFirst = true;
    for (auto _ : state)
    {
        Clock::duration file{}, placed{};
        for (int side = 0; side < 2; ++side)
        {
            const Clock::time_point start = Clock::now();
            if ((side == 0) == fileFirst)
            {
                builder->ReadScene(bytes);
                file = Clock::now() - start;
            }
            else
            {
                PlaceDirectly(prefabs);
                placed = Clock::now() - start;
            }
        }
        fileFirst = !fileFirst;
        fileTime += file;
        directTime += placed;
        state.SetIterationTime(std::chrono::duration<double>(file + placed).count());
        DestroyNamed("Group");
        DestroyNamed("DirectGroup");
    }
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    const double fileSeconds = std::chrono::duration<double>(fileTime).count();
    const double directSeconds = std::chrono::duration<double>(directTime).count();
    state.counters["file_us"] = fileSeconds / runs * 1e6;
    state.counters["direct_us"] = directSeconds / runs * 1e6;
    state.counters["ratio"] = fileSeconds / directSeconds;
    state.counters["file_bytes"] = static_cast<double>(sceneFile.size());
    gamemachine::DestroyNow(level);
    for (const Ref<GameObject>& prefab : prefabs)
        gamemachine::DestroyNow(prefab);
}
}  // namespace

BENCHMARK(BuildScenery)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

BENCHMARK_MAIN();
