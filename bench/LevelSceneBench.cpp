// Building the demo level's scenery from its own level scene file, scaled to 300 leaves, against
// placing the same scenery directly, in the same run. The player runs the compiled demo level
// headless; its level scene builder, with the level's terrain and post prefabs and its assets, is
// taken from there. The level's description is read with the scene compiler's own code, its
// scenery (a terrain ground with fill, edge, layers and collider band, and a post with a component
// description) repeated into 10 groups of 15 pairs, shifted along x, and written by the compiler's
// level scene writer. The direct side instantiates the same prefabs and sets the same names,
// parents, positions, rotations and scales through the script API (the post's scale being the one
// its description gives), and gives each terrain clone the same meshes, material, layers and
// collider wall through the builder's own ApplyTerrain, from the description's terrain values held
// in memory; so the difference is what reading the file costs. Before timing, both sides are built
// once and compared. Aim: the file costs at most 1.3 times the direct placement.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Levels/LevelSceneBuilder.h"
#include "Game/Levels/TerrainBlock.h"
#include "Game/Levels/TerrainConstants.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/MeshCollider.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "bench/DemoLevelShell.h"
#include "tools/SceneCompiler/LevelSceneValue.h"
#include "tools/SceneCompiler/SceneValue.h"

namespace
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

constexpr int kGroups = 10;
constexpr int kCopiesPerGroup = 15;
// The demo's ground spans 60 units; each copy of the scenery stands beside the one before.
constexpr double kCopyStride = 60;
// Each group lies 30 units above the one before in y, while the copies within a group run along x.
constexpr double kGroupStride = 30;
// The two sides use different names because the objects are later found, compared and destroyed by
// name alone.
const char* const kGroupName = "ScaledScenery";
const char* const kDirectGroupName = "DirectScenery";

// What the direct side needs to place one object without the file. The position already includes
// the group's offset, and the scale is replaced before timing by the one the file's build
// produced.
struct Leaf
{
    std::string name;
    int prefab = 0;
    Vector3 position;
    Vector3 rotation;
    Vector3 scale{1, 1, 1};
    // The leaf of the demo's scenery this one copies.
    size_t scenery = 0;
};

// Both forms of the same scenery: the bytes for the builder and the leaves for direct placement,
// in the same order. When error is not empty the other members may be incomplete.
struct ScaledScenery
{
    std::vector<uint8_t> file;
    std::vector<std::vector<Leaf>> groups;
    // Per leaf of the demo's scenery: its "terrain" value, null for a leaf without one.
    std::vector<SceneValue> terrains;
    std::string error;
};

// Returns the first member with the key, open to change, or null. The pointer reaches into
// object.members, so it must not be used after a member is appended there.
SceneValue* MemberOf(SceneValue& object, const std::string& key)
{
    for (SceneMember& member : object.members)
        if (member.key == key)
            return &member.value;
    return nullptr;
}

// The "levelScene" value of the description's text asset with the id "levelScene".
SceneValue* FindLevelScene(SceneValue& root)
{
    // Without a "sharedAssets" member the root's own items are searched as the files.
    SceneValue* files = MemberOf(root, "sharedAssets");
    for (SceneValue& file : files != nullptr ? files->items : root.items)
        if (SceneValue* objects = MemberOf(file, "objects"))
            for (SceneValue& object : objects->items)
                if (const SceneValue* id = object.Find("id"); id != nullptr && id->text == "levelScene")
                    if (SceneValue* fields = MemberOf(object, "fields"))
                        if (SceneValue* script = MemberOf(*fields, "m_Script"))
                            return script;
    // Reached also when an object has the right id but no "fields" or "m_Script", since the search
    // then simply goes on.
    return nullptr;
}

// A list that is missing or does not hold exactly three items gives the fallback, without an
// error.
Vector3 Point(const SceneValue* value, Vector3 fallback)
{
    if (value == nullptr || value->items.size() != 3)
        return fallback;
    return Vector3(static_cast<float>(value->items[0].AsDouble()), static_cast<float>(value->items[1].AsDouble()),
                   static_cast<float>(value->items[2].AsDouble()));
}

// The reverse of Point. The line number of the value being replaced is passed on to the new list
// and its numbers.
SceneValue PointValue(const Vector3& point, int line)
{
    SceneValue list = MakeSceneList(line);
    for (float coordinate : {point.x, point.y, point.z})
        list.items.push_back(MakeSceneNumber(coordinate, line));
    return list;
}

// An existing member keeps its place in the order. A new one is appended, which can move the
// others in memory and invalidate pointers taken from MemberOf.
void SetMember(SceneValue& object, const std::string& key, SceneValue value)
{
    if (SceneValue* member = MemberOf(object, key))
        *member = std::move(value);
    else
        object.members.push_back(SceneMember{key, std::move(value)});
}

// Reads the description, swaps its scenery for the repeated groups, and has the compiler's writer
// turn the result into bytes. Each leaf is recorded in memory in the same pass, so that the two
// sides cannot drift apart.
ScaledScenery ScaleDemoScenery()
{
    ScaledScenery scaled;
    std::ifstream in(LEVEL_DESCRIPTION);
    std::stringstream text;
    text << in.rdbuf();
    SceneValue root;
    // The folder is the path up to its last slash: "a/b/level.txt" gives "a/b".
    const std::string folder = std::string(LEVEL_DESCRIPTION).substr(0, std::string(LEVEL_DESCRIPTION).rfind('/'));
    // Text files are resolved only once parsing has succeeded; either step leaves its message in
    // scaled.error.
    if (!ParseSceneValue(text.str(), LEVEL_DESCRIPTION, root, scaled.error) ||
        !ResolveSceneTextFiles(root, LEVEL_DESCRIPTION, folder, scaled.error))
        return scaled;
    // Each lookup passes a null on to the next, so a break anywhere in the chain ends in the one
    // check of children below.
    SceneValue* holder = FindLevelScene(root);
    SceneValue* scene = holder != nullptr ? MemberOf(*holder, "levelScene") : nullptr;
    SceneValue* roots = scene != nullptr ? MemberOf(*scene, "roots") : nullptr;
    SceneValue* children = roots != nullptr && !roots->items.empty() ? MemberOf(roots->items[0], "children") : nullptr;
    if (children == nullptr || children->items.empty())
    {
        scaled.error = "the demo's level scene has no scenery group";
        return scaled;
    }
    // These must be copies: clearing roots->items below destroys the group and the children that
    // the pointers refer to.
    const SceneValue sceneryGroup = roots->items[0];
    const std::vector<SceneValue> scenery = children->items;
    // A leaf without terrain still gets an empty value, which keeps this list's indices equal to
    // those of scenery.
    for (const SceneValue& leaf : scenery)
        scaled.terrains.push_back(leaf.Find("terrain") != nullptr ? *leaf.Find("terrain") : SceneValue());

    roots->items.clear();
    for (int g = 0; g < kGroups; ++g)
    {
        // Copying the demo's group keeps whatever else it describes; its name, position and
        // children are then replaced.
        SceneValue group = sceneryGroup;
        SetMember(group, "name", MakeSceneString(kGroupName, group.line));
        SetMember(group, "position", PointValue(Vector3(0, static_cast<float>(g * kGroupStride), 0), group.line));
        // Looked up after the two SetMember calls, because either may append to the group's
        // members and move this list.
        SceneValue* leaves = MemberOf(group, "children");
        leaves->items.clear();
        scaled.groups.emplace_back();
        // The copies are the outer loop, so with two scenery leaves copy 3 fills places 6 and 7 of
        // its group.
        for (int copy = 0; copy < kCopiesPerGroup; ++copy)
            for (const SceneValue& original : scenery)
            {
                SceneValue leaf = original;
                Leaf placed;
                placed.name = original.Find("name") != nullptr ? original.Find("name")->text : "";
                placed.prefab = original.Find("prefab") != nullptr ? static_cast<int>(original.Find("prefab")->integer) : 0;
                // Copy 3 in group 2 is shifted by (180, 60, 0). The group's height is part of the
                // sum because the direct side sets world positions, and the same sum goes into the
                // file.
                placed.position = Point(original.Find("position"), Vector3(0, 0, 0)) +
                                  Vector3(static_cast<float>(copy * kCopyStride), static_cast<float>(g * kGroupStride), 0);
                placed.rotation = Point(original.Find("rotation"), Vector3(0, 0, 0));
                placed.scale = Point(original.Find("scale"), Vector3(1, 1, 1));
                // The distance from the start of the vector is the index, which holds because
                // original is a reference into scenery and not a copy.
                placed.scenery = static_cast<size_t>(&original - scenery.data());
                // The position is the one member that changes; prefab, rotation, scale and terrain
                // stay as the demo describes them.
                SetMember(leaf, "position", PointValue(placed.position, leaf.line));
                leaves->items.push_back(std::move(leaf));
                scaled.groups.back().push_back(placed);
            }
        roots->items.push_back(std::move(group));
    }
    // The groups were edited in place inside the tree that holder belongs to, so the writer sees
    // them here. The finished scene is then read from holder->text.
    if (!ResolveLevelScenes(*holder, LEVEL_DESCRIPTION, scaled.error))
        return scaled;
    // Copying by iterators takes the string's full length, so zero bytes inside the binary scene
    // do not cut it short.
    scaled.file.assign(holder->text.begin(), holder->text.end());
    return scaled;
}

// The level's builder: a level scene builder whose prefab list the level filled.
Ref<Game::LevelSceneBuilder> FindLevelBuilder()
{
    std::vector<Object*> behaviours;
    Object::FindObjectsOfType(kMonoBehaviourClassID, &behaviours, true);
    for (Object* object : behaviours)
    {
        Ref<managed::Object> instance(static_cast<MonoBehaviour*>(object)->GetInstance());
        // The cast gives null for behaviours of other classes, which the next check skips along
        // with builders that have no prefabs.
        Ref<Game::LevelSceneBuilder> builder = managed::As<Game::LevelSceneBuilder>(instance);
        if (builder && builder->prefabList && builder->prefabList->get_Count() > 0)
            return builder;
    }
    return nullptr;
}

// Removes all the groups of one side, which share a name. The destruction has to be immediate:
// with a deferred one Find would keep returning the same object and the loop would not end.
void DestroyNamed(const char* name)
{
    while (Ref<GameObject> object = GameObject::Find(managed::String::FromUtf8(name)))
        ZelvoEngine::Object::DestroyImmediate(object.Get());
}

// A missing block or list gives an array of length 0 and not a null one. Each vertex must hold at
// least two numbers.
Game::TerrainBlock::MeshData MeshOf(const SceneValue* block)
{
    const SceneValue* vertices = block != nullptr ? block->Find("vertices") : nullptr;
    const SceneValue* indices = block != nullptr ? block->Find("indices") : nullptr;
    Game::TerrainBlock::MeshData mesh;
    const auto count = [](const SceneValue* list) { return list != nullptr ? static_cast<int32_t>(list->items.size()) : 0; };
    mesh.points = managed::Array<ZelvoEngine::Vector2>::New(count(vertices));
    for (int32_t i = 0; i < mesh.points->GetLength(); ++i)
    {
        const SceneValue& point = vertices->items[static_cast<size_t>(i)];
        (*mesh.points)[i] = ZelvoEngine::Vector2(static_cast<float>(point.items[0].AsDouble()),
                                                 static_cast<float>(point.items[1].AsDouble()));
    }
    mesh.triangles = managed::Array<int32_t>::New(count(indices));
    // Indices pass through a signed 16-bit value before they are widened, so 0 to 32767 come
    // through unchanged.
    for (int32_t i = 0; i < mesh.triangles->GetLength(); ++i)
        (*mesh.triangles)[i] = static_cast<int16_t>(indices->items[static_cast<size_t>(i)].integer);
    return mesh;
}

// The two-number form of Point, with the same silent fallback for a list of another length.
ZelvoEngine::Vector2 Point2(const SceneValue* value, ZelvoEngine::Vector2 fallback)
{
    if (value == nullptr || value->items.size() != 2)
        return fallback;
    return ZelvoEngine::Vector2(static_cast<float>(value->items[0].AsDouble()), static_cast<float>(value->items[1].AsDouble()));
}

// The terrain block the scene compiler writes for a "terrain" value, with its defaults.
std::unique_ptr<Game::TerrainBlock> TerrainBlockOf(const SceneValue& terrain, std::string& error)
{
    // Null has two meanings: here the leaf has no terrain and error stays untouched, while an
    // unreadable image further down returns null with error set. The caller tells them apart by
    // error.
    if (terrain.kind != SceneValue::kObject)
        return nullptr;
    auto block = std::make_unique<Game::TerrainBlock>();
    block->fillOffset = Point2(terrain.Find("fillOffset"), ZelvoEngine::Vector2(0, 0));
    block->fill = MeshOf(terrain.Find("fill"));
    // When the colour or the texture is absent, the block keeps the value it was constructed with.
    if (const SceneValue* colour = terrain.Find("fillColour"))
        block->fillColour = static_cast<uint32_t>(colour->integer);
    if (const SceneValue* texture = terrain.Find("fillTexture"))
        block->fillTexture = static_cast<int32_t>(texture->integer);
    block->edge = MeshOf(terrain.Find("edge"));
    if (const SceneValue* layers = terrain.Find("layers"))
        for (const SceneValue& entry : layers->items)
        {
            Game::TerrainBlock::Layer layer;
            // An entry that names nothing becomes texture 0, tiling (1, 1), flag false and value
            // 0.3.
            layer.texture = entry.Find("texture") != nullptr ? static_cast<int32_t>(entry.Find("texture")->integer) : 0;
            layer.size = Point2(entry.Find("tiling"), ZelvoEngine::Vector2(1, 1));
            layer.flag = entry.Find("flag") != nullptr && entry.Find("flag")->boolean;
            layer.value = entry.Find("value") != nullptr ? static_cast<float>(entry.Find("value")->AsDouble()) : 0.3f;
            block->layers.push_back(layer);
        }
    if (const SceneValue* image = terrain.Find("image"))
    {
        std::vector<uint8_t> bytes;
        if (!GetSceneBytes(*image, bytes, error))
            return nullptr;
        block->image = managed::Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), block->image->Data());
    }
    // The collider is on unless the description turns it off: a missing member counts as true.
    block->hasCollider = terrain.Find("collider") == nullptr || terrain.Find("collider")->boolean;
    return block;
}

using TerrainBlocks = std::vector<std::unique_ptr<Game::TerrainBlock>>;

// Repeats the builder's placement through the script API. The terrains list is indexed by
// leaf.scenery, so 300 leaves share the few blocks made from the demo's own scenery.
void PlaceDirectly(Game::LevelSceneBuilder& builder, const std::vector<std::vector<Leaf>>& groups,
                   const TerrainBlocks& terrains)
{
    const Ref<managed::String> groupName = managed::String::FromUtf8(kDirectGroupName);
    for (size_t g = 0; g < groups.size(); ++g)
    {
        Ref<GameObject> group = GameObject::Create(groupName);
        // The group is moved before it has children. A leaf in group 2 is then set to a world
        // height that includes 60, which leaves its local height as the demo has it.
        group->get_transform()->set_position(Vector3(0, static_cast<float>(g * kGroupStride), 0));
        for (const Leaf& leaf : groups[g])
        {
            Ref<GameObject> clone =
                managed::As<GameObject>(ZelvoEngine::Object::Instantiate(builder.prefabList->get_Item(leaf.prefab).Get()));
            clone->set_name(managed::String::FromUtf8(leaf.name));
            Ref<ZelvoEngine::Transform> transform = clone->get_transform();
            // The parent is set first, so that the position, rotation and scale that follow are
            // final and no later change of parent can alter them.
            transform->set_parent(group->get_transform());
            transform->set_position(leaf.position);
            transform->set_rotation(ZelvoEngine::Quaternion::Euler(leaf.rotation));
            transform->set_localScale(leaf.scale);
            // Null for scenery without terrain, which then stays a plain clone of its prefab.
            if (const Game::TerrainBlock* terrain = terrains[leaf.scenery].get())
                builder.ApplyTerrain(clone, *terrain);
        }
    }
}

// Sums the differences of the three axes against 0.001. Exact equality would be too strict: at x =
// 840, the shift of the last copy, neighbouring floats are already about 0.00006 apart.
bool Near(const Vector3& a, const Vector3& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) < 1e-3f; }

template <class T>
bool SameArray(const Ref<managed::Array<T>>& a, const Ref<managed::Array<T>>& b)
{
    // Two missing arrays count as equal; one missing array, or two of different length, count as
    // different.
    if (!a || !b || a->GetLength() != b->GetLength())
        return !a && !b;
    for (int32_t i = 0; i < a->GetLength(); ++i)
        if (!((*a)[i] == (*b)[i]))
            return false;
    return true;
}

bool SameMesh(const Ref<ZelvoEngine::Mesh>& a, const Ref<ZelvoEngine::Mesh>& b)
{
    // Two missing meshes match, which lets leaves without terrain pass. Otherwise vertices,
    // texture coordinates and triangles must agree exactly and in order, with no tolerance as in
    // Near.
    if (!a || !b)
        return !a && !b;
    return SameArray(a->get_vertices(), b->get_vertices()) && SameArray(a->get_uv(), b->get_uv()) &&
           SameArray(a->get_triangles(), b->get_triangles());
}

Ref<ZelvoEngine::Mesh> ChildMesh(const Ref<ZelvoEngine::Transform>& leaf, const char* child)
{
    // A child's drawn mesh is preferred and its collider's mesh is the second choice, so one
    // function serves the fill, the edge and the collider child. A child that is missing or has
    // neither gives null.
    Ref<ZelvoEngine::Transform> found = leaf->Find(managed::String::FromUtf8(child));
    Ref<GameObject> object = found ? found->get_gameObject() : nullptr;
    if (!object)
        return nullptr;
    if (Ref<ZelvoEngine::MeshFilter> filter = object->GetComponent<ZelvoEngine::MeshFilter>())
        return filter->get_sharedMesh();
    if (Ref<ZelvoEngine::MeshCollider> collider = object->GetComponent<ZelvoEngine::MeshCollider>())
        return collider->get_sharedMesh();
    return nullptr;
}

// Empty when a group built from the file and one placed directly hold the same leaves: names,
// local positions, scales and terrain meshes.
std::string CompareGroups(const char* fileName, const char* directName)
{
    // Ten groups bear each name and Find returns one of them. Local positions are compared, so it
    // does not matter if the two groups found stand at different heights.
    Ref<GameObject> fileGroup = GameObject::Find(managed::String::FromUtf8(fileName));
    Ref<GameObject> directGroup = GameObject::Find(managed::String::FromUtf8(directName));
    if (!fileGroup || !directGroup)
        return "a side built no group";
    Ref<ZelvoEngine::Transform> file = fileGroup->get_transform();
    Ref<ZelvoEngine::Transform> direct = directGroup->get_transform();
    // Equal counts make it valid to use one index for the children of both groups below.
    if (file->get_childCount() != direct->get_childCount())
        return "the sides built groups of different sizes";
    for (int32_t i = 0; i < file->get_childCount(); ++i)
    {
        Ref<ZelvoEngine::Transform> a = file->GetChild(i);
        Ref<ZelvoEngine::Transform> b = direct->GetChild(i);
        const std::string name = a->get_gameObject()->get_name()->ToUtf8();
        if (name != b->get_gameObject()->get_name()->ToUtf8() || !Near(a->get_localPosition(), b->get_localPosition()) ||
            !Near(a->get_localScale(), b->get_localScale()))
            return "leaf " + std::to_string(i) + " ('" + name + "') differs in name, place or scale";
        // A child that exists on just one side shows up here as a mesh against null, and so as a
        // difference.
        for (const char* child : {Game::LevelSceneBuilder::fillChildName, Game::LevelSceneBuilder::edgeChildName,
                                  Game::TerrainConstants::colliderChildName})
            if (!SameMesh(ChildMesh(a, child), ChildMesh(b, child)))
                return "leaf " + std::to_string(i) + " ('" + name + "') has a different " + child + " mesh";
    }
    return "";
}

// One player for the whole run: the engine starts once per process.
std::unique_ptr<demolevelshell::DemoShell>& Shell()
{
    // Starts empty; the benchmark fills it on first use and main empties it.
    static std::unique_ptr<demolevelshell::DemoShell> shell;
    return shell;
}

// Prepares both sides, proves them equal with one untimed build, then times them in turns within
// each iteration. A failed preparation or comparison skips the benchmark, so no ratio is reported
// for unequal work.
void BuildDemoScenery(benchmark::State& state)
{
    // The level is built within the first frames.
    if (!Shell())
        Shell() = std::make_unique<demolevelshell::DemoShell>(10, std::vector<demolevelshell::Tap>{});
    // Static, so that the description is read and scaled once and the later repetitions reuse it.
    static ScaledScenery scaled = ScaleDemoScenery();
    Ref<Game::LevelSceneBuilder> builder = FindLevelBuilder();
    // The message ends after its colon when the player or the builder is what is missing, since
    // scaled.error is then empty.
    if (!Shell()->IsRunning() || !builder || !scaled.error.empty())
    {
        state.SkipWithError(("no demo level to build from: " + scaled.error).c_str());
        return;
    }
    // The bytes are copied into a managed array once, before timing, and every ReadScene call
    // reads that same array.
    Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(static_cast<int32_t>(scaled.file.size()));
    for (size_t i = 0; i < scaled.file.size(); ++i)
        (*bytes)[static_cast<int32_t>(i)] = scaled.file[i];
    size_t leaves = 0;
    for (const std::vector<Leaf>& group : scaled.groups)
        leaves += group.size();
    std::string error;
    TerrainBlocks terrains;
    // One entry per terrain value, nulls included, to keep the indices that Leaf::scenery refers
    // to. An error is held until after the first builds.
    for (const SceneValue& terrain : scaled.terrains)
        terrains.push_back(TerrainBlockOf(terrain, error));

    // One build of each side, untimed: the direct side takes the scales the file's descriptions
    // give, and must then hold the same scenery.
    builder->ReadScene(bytes);
    // One built group serves for all ten, because they hold the same leaves in the same order. If
    // none was built the scales stay as they are and CompareGroups reports the missing side.
    Ref<GameObject> built = GameObject::Find(managed::String::FromUtf8(kGroupName));
    for (std::vector<Leaf>& group : scaled.groups)
        for (size_t i = 0; built && i < group.size(); ++i)
            group[i].scale = built->get_transform()->GetChild(static_cast<int32_t>(i))->get_localScale();
    PlaceDirectly(*builder, scaled.groups, terrains);
    // A terrain that could not be decoded is reported first; the comparison would only show its
    // consequences.
    if (error.empty())
        error = CompareGroups(kGroupName, kDirectGroupName);
    // Both sides are removed before the result is checked, so a failed comparison leaves no groups
    // in the scene.
    DestroyNamed(kGroupName);
    DestroyNamed(kDirectGroupName);
    if (!error.empty())
    {
        state.SkipWithError(("the two sides differ: " + error).c_str());
        return;
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration fileTime{}, directTime{};
    // The side that runs second works while the first side's objects are still alive. Swapping the
    // order each iteration spreads that cost: over 20 iterations each side goes first 10 times.
    bool fileFirst = true;
    for (auto _ : state)
    {
        Clock::duration file{}, placed{};
        for (int side = 0; side < 2; ++side)
        {
            const Clock::time_point start = Clock::now();
            // True when it is the file's turn. With fileFirst false, side 0 compares true with
            // false and places directly, and side 1 compares false with false and reads the file.
            if ((side == 0) == fileFirst)
            {
                builder->ReadScene(bytes);
                file = Clock::now() - start;
            }
            else
            {
                PlaceDirectly(*builder, scaled.groups, terrains);
                placed = Clock::now() - start;
            }
        }
        fileFirst = !fileFirst;
        fileTime += file;
        directTime += placed;
        // The iteration's time is the sum of both sides. The groups are destroyed after the clocks
        // have been read, so that work is in neither figure.
        state.SetIterationTime(std::chrono::duration<double>(file + placed).count());
        DestroyNamed(kGroupName);
        DestroyNamed(kDirectGroupName);
    }
    // The guard keeps the averages from dividing by zero. The ratio is taken from the totals, so
    // longer iterations weigh more than they would in a mean of ratios.
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    const double fileSeconds = std::chrono::duration<double>(fileTime).count();
    const double directSeconds = std::chrono::duration<double>(directTime).count();
    state.counters["file_us"] = fileSeconds / runs * 1e6;
    state.counters["direct_us"] = directSeconds / runs * 1e6;
    state.counters["ratio"] = fileSeconds / directSeconds;
    state.counters["file_bytes"] = static_cast<double>(scaled.file.size());
    state.counters["leaves"] = static_cast<double>(leaves);
}
}  // namespace

// Each statistic is taken per value over the repetitions: the ratio's minimum is that of the runs'
// ratios.
BENCHMARK(BuildDemoScenery)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& values) {
        // An empty list gives 0, as min_element would return the end iterator, which must not be
        // dereferenced.
        return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    });

// Written out in place of the library's main macro to control when the player ends.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The player is shut down here, after the last benchmark that uses it, and not left to the
    // destruction of statics at exit, whose order against the engine's own would be hard to
    // control.
    Shell().reset();
    benchmark::Shutdown();
    return 0;
}
