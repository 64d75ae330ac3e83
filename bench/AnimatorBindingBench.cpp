// The animator's binding work against plain peers in the same run:
// - BuildControllerBindingSet for 100 clips of 300 bindings each (100 bones' position, rotation
//   and scale, the clips' bone ranges overlapping), against sorting and de-duplicating the same
//   30,000 binding keys with std::sort and std::unique into a plain array (aim: at most 3 times).
// - Binding a 200-transform hierarchy (BindControllerHierarchy, then freeing it), against hashing
//   each transform's path once into a std::unordered_map and looking the same 200 paths up
//   (aim: at most 2 times).
// - One frame's value writes to 200 bound transforms with their changes sent, against calling
//   the checked transform setters directly with the same values (aim: at most 1.3 times).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdarg>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimatorHierarchyBindings.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/EvaluationWorkspace.h"
#include "Runtime/Animator/Stridon/Quaternion.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayOperations.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

namespace
{
using namespace animatorbuilders;

// Runs three pairs of benchmarks over two worlds, one from Clips() for the binding-set pair and
// one from Hierarchy() for the binding and write pairs. Each world is built on first call, after
// StartOnce has registered the engine classes, and is then kept until the process ends, so set-up
// stays out of the timed loops and both sides of a pair work on the same data. The write pair also
// shares the bindings and the two value sets that PrepareWrites stores in the hierarchy world,
// whichever of the two benchmarks runs first.
constexpr int kClips = 100;
constexpr int kBonesPerClip = 100;
// The last clip reaches bone 99 + 99 = 198, so the modulo in PoolClip does not wrap with these
// numbers, and the 30,000 keys reduce to 199 * 3 = 597 distinct ones.
constexpr int kBonePool = 200;
constexpr int kHierarchyBones = 200;

int Quiet(int, const char*, va_list) { return 0; }

// Both worlds call this before they create any engine object. The work hangs on the initialiser of
// a local static, so it happens on the first call and later calls fall straight through.
void StartOnce()
{
    static const bool s_Started = [] {
        SetMainThreadID();
        SetConsolePrintHook(Quiet);
        // All classes are registered before the register callbacks run, and the init callbacks
        // come last. A further module's classes belong here, above both callback passes.
        RegisterObjectModelClasses();
        RegisterCameraClasses();
        GetAnimationEngineModule().registerClasses();
        GetAnimatorEngineModule().registerClasses();
        CallClassRegisterCallbacks();
        CallClassInitCallbacks();
        return true;
    }();
    (void)s_Started;
}

// Built by appending: the concatenating form warns falsely in optimised builds.
std::string Numbered(const char* prefix, int number)
{
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

std::string BoneName(int bone) { return Numbered("Bone", bone); }

// Clip c animates bones c .. c + 99 of the pool (two keys each), so neighbouring clips share most.
ClipDesc PoolClip(int c)
{
    ClipDesc clip;
    clip.name = Numbered("Clip", c);
    // Clip 0 takes bones 0 to 99 and clip 1 bones 1 to 100, so two neighbours have 99 bones in
    // common.
    for (int b = c; b < c + kBonesPerClip; ++b)
    {
        const std::string path = BoneName(b % kBonePool);
        // A key is its time followed by its value: here x goes from 0 at time 0 to 1 at time 1.
        clip.curves.push_back(VectorCurveDesc(path, kPositionCurve, {{0, 0, 0, 0}, {1, 1, 0, 0}}));
        // The second key stays a unit quaternion: 0.6 * 0.6 + 0.8 * 0.8 = 1.
        clip.curves.push_back(RotationCurveDesc(path, {{0, 0, 0, 0, 1}, {1, 0, 0.6f, 0, 0.8f}}));
        clip.curves.push_back(VectorCurveDesc(path, kScaleCurve, {{0, 1, 1, 1}, {1, 2, 2, 2}}));
    }
    return clip;
}

struct ClipWorld
{
    std::vector<int32_t> clips;
    AnimatorController* controller = nullptr;
    // The bindings of all clips one after another, duplicates kept, as input for the sorting peer.
    std::vector<GenericBinding> keys;
};

ClipWorld& Clips()
{
    // Held by a pointer that is never deleted, so no destructor touches the engine objects at
    // process exit.
    static ClipWorld* s_World = [] {
        StartOnce();
        auto* world = new ClipWorld;
        ControllerDesc controller;
        StateMachineDesc machine;
        for (int c = 0; c < kClips; ++c)
        {
            AnimationClip& clip = NewAnimatorClip(PoolClip(c));
            world->clips.push_back(clip.GetInstanceID());
            // State c plays motion c, which relies on the clip IDs being pushed in the same order.
            machine.states.push_back(StateDesc{Numbered("S", c), {ClipMotion(c)}});
            // Read back from the built clip, not from its description, so the peer sorts the keys
            // the engine itself produced.
            for (const GenericBinding& binding : clip.GetClipBindingConstant().genericBindings)
                world->keys.push_back(binding);
        }
        controller.machines = {machine};
        controller.layers = {LayerDesc{}};
        world->controller = &NewController(controller, world->clips);
        return world;
    }();
    return *s_World;
}

void BM_BuildControllerBindingSet(benchmark::State& state)
{
    ClipWorld& world = Clips();
    stridon::memory::StridonAllocator allocator(kMemAnimation);
    // Fetched once before the loop, so the timing covers only building and freeing the set.
    const std::vector<int32_t> clips = world.controller->GetAnimationClips();
    for (auto _ : state)
    {
        ControllerBindingSet* set = BuildControllerBindingSet(world.controller->GetAsset(), clips, allocator);
        benchmark::DoNotOptimize(set);
        // Freed within the iteration, with the allocator that built it; memory would otherwise
        // grow with the iteration count.
        FreeControllerBindingSet(set, allocator);
    }
    state.counters["keys"] = static_cast<double>(world.keys.size());
}
BENCHMARK(BM_BuildControllerBindingSet)->Unit(benchmark::kMicrosecond);

// Orders by class, then attribute, then path, and ignores the other fields of a binding. It must
// compare the same three fields as SameKey, because std::unique drops only neighbours and equal
// keys have to end up side by side.
bool KeyBefore(const GenericBinding& a, const GenericBinding& b)
{
    if (a.classID != b.classID)
        return a.classID < b.classID;
    if (a.attribute != b.attribute)
        return a.attribute < b.attribute;
    return a.path < b.path;
}

bool SameKey(const GenericBinding& a, const GenericBinding& b)
{
    return a.classID == b.classID && a.attribute == b.attribute && a.path == b.path;
}

void BM_SortUniqueKeys(benchmark::State& state)
{
    const std::vector<GenericBinding>& keys = Clips().keys;
    for (auto _ : state)
    {
        // Each iteration needs unsorted input, so the copy is part of the measured time.
        std::vector<GenericBinding> sorted(keys);
        std::sort(sorted.begin(), sorted.end(), KeyBefore);
        sorted.erase(std::unique(sorted.begin(), sorted.end(), SameKey), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_SortUniqueKeys)->Unit(benchmark::kMicrosecond);

// A root with 200 children in a tree of fan-out 8, one clip moving, turning and scaling each.
struct HierarchyWorld
{
    AvatarDesc avatar;
    GameObject* root = nullptr;
    Avatar* asset = nullptr;
    AnimatorController* controller = nullptr;
    std::vector<std::string> paths;
    // Everything bound or created for this world comes from this allocator and has to be freed
    // through it.
    stridon::memory::StridonAllocator allocator{kMemAnimation};
    // Null until PrepareWrites fills it; that also marks the value sets below as ready.
    ControllerHierarchyBindings* bindings = nullptr;
    stridon::ValueArray* values[2] = {};
};

HierarchyWorld& Hierarchy()
{
    static HierarchyWorld* s_World = [] {
        StartOnce();
        auto* world = new HierarchyWorld;
        // The root takes index 0, so bone b sits at index b and the loops below start at 1.
        world->avatar.bones.push_back({"Root", -1, {}});
        // The parent is (b - 1) / 8: bones 1 to 8 hang from the root, 9 to 16 from bone 1, and
        // bone 200 from bone 24, which gives a depth of three below the root.
        for (int b = 1; b <= kHierarchyBones; ++b)
            world->avatar.bones.push_back({BoneName(b), (b - 1) / 8, {}});
        world->root = &NewHierarchy(world->avatar);
        world->asset = &NewAvatar(world->avatar);
        ClipDesc clip{"All"};
        for (int b = 1; b <= kHierarchyBones; ++b)
        {
            // Paths are gathered for the 200 bones but not for the root, so the map peer looks up
            // exactly the animated transforms.
            const std::string path = BonePath(world->avatar, b);
            world->paths.push_back(path);
            clip.curves.push_back(VectorCurveDesc(path, kPositionCurve, {{0, 0, 0, 0}, {1, 1, 0, 0}}));
            clip.curves.push_back(RotationCurveDesc(path, {{0, 0, 0, 0, 1}, {1, 0, 0.6f, 0, 0.8f}}));
            clip.curves.push_back(VectorCurveDesc(path, kScaleCurve, {{0, 1, 1, 1}, {1, 2, 2, 2}}));
        }
        ControllerDesc controller;
        controller.machines = {StateMachineDesc{"Base Layer", {StateDesc{"All", {ClipMotion(0)}}}}};
        controller.layers = {LayerDesc{}};
        world->controller = &NewController(controller, {NewAnimatorClip(clip).GetInstanceID()});
        return world;
    }();
    return *s_World;
}

Transform& RootOf(HierarchyWorld& world) { return *static_cast<Transform*>(world.root->QueryTransform()); }

// Makes a fresh set of bindings on each call. The caller owns it and frees it with the world's
// allocator.
ControllerHierarchyBindings* Bind(HierarchyWorld& world)
{
    return BindControllerHierarchy(*world.controller->GetAnimationSetBindings(), RootOf(world),
                                   *world.asset->GetAsset(), *world.controller->GetAsset(), false, world.allocator);
}

void BM_BindHierarchy(benchmark::State& state)
{
    HierarchyWorld& world = Hierarchy();
    for (auto _ : state)
    {
        // Kept in a local, apart from world.bindings, so that freeing it leaves the set of the
        // write benchmarks alone.
        ControllerHierarchyBindings* bindings = Bind(world);
        benchmark::DoNotOptimize(bindings);
        FreeControllerHierarchyBindings(bindings, world.allocator);
    }
}
BENCHMARK(BM_BindHierarchy)->Unit(benchmark::kMicrosecond);

// Walks the tree depth first and enters each transform under the CRC32 of its path from the root.
// The root itself goes in under the empty path, giving 201 entries here. With equal hashes the
// first transform entered stays, as emplace does not overwrite.
void CollectPaths(Transform& transform, const std::string& path, std::unordered_map<uint32_t, Transform*>& map)
{
    map.emplace(CRC32(path.data(), path.size()), &transform);
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        const char* name = child->GetGameObject().GetName();
        std::string childPath = path;
        // Children of the root get no leading slash: bone 9 becomes "Bone1/Bone9".
        if (!childPath.empty())
            childPath += '/';
        childPath += name;
        CollectPaths(*child, childPath, map);
    }
}

void BM_HashPathsIntoMap(benchmark::State& state)
{
    HierarchyWorld& world = Hierarchy();
    // The hashes to look up are made before timing, so the loop hashes only the paths it collects
    // from the tree.
    std::vector<uint32_t> hashes;
    for (const std::string& path : world.paths)
        hashes.push_back(CRC32(path.data(), path.size()));
    for (auto _ : state)
    {
        // Built anew and destroyed in each iteration, as the binding side also binds and frees
        // each time.
        std::unordered_map<uint32_t, Transform*> map;
        CollectPaths(RootOf(world), std::string(), map);
        Transform* found = nullptr;
        // The entry found is read without a test for end(), so CollectPaths must spell paths just
        // as BonePath does.
        for (uint32_t hash : hashes)
            found = map.find(hash)->second;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_HashPathsIntoMap)->Unit(benchmark::kMicrosecond);

// Two value sets to alternate, so that every write is a change.
void PrepareWrites(HierarchyWorld& world)
{
    // Both write benchmarks call this; the second call keeps the existing bindings and values.
    if (world.bindings != nullptr)
        return;
    world.bindings = Bind(world);
    const stridon::ValueArray& defaults = *world.bindings->m_Workspace->m_DefaultValues;
    for (int v = 0; v < 2; ++v)
    {
        // Created from the bound workspace's own value constant, so the layout matches what
        // WriteTransformValues expects for these bindings.
        world.values[v] = stridon::CreateValueArray(*world.bindings->m_Workspace->m_ValueConstant, world.allocator);
        // Starts from the defaults, so a value that the loop below does not set still holds
        // something defined.
        stridon::ValueArrayCopy(defaults, *world.values[v]);
        const float s = v == 0 ? 0.25f : 0.75f;
        // One index serves all three arrays because the clip gives every bone a position, a
        // rotation and a scale. A clip that left one out for some bone would need separate loops.
        for (uint32_t i = 0; i < world.values[v]->m_PositionValues.size(); ++i)
        {
            world.values[v]->m_PositionValues[i] = {s, 0, 0, 0};
            world.values[v]->m_QuaternionValues[i] = {0, s, 0, 1};
            world.values[v]->m_ScaleValues[i] = {1 + s, 1, 1, 0};
        }
    }
}

void BM_WriteBoundTransforms(benchmark::State& state)
{
    HierarchyWorld& world = Hierarchy();
    PrepareWrites(world);
    int frame = 0;
    for (auto _ : state)
    {
        // The lowest bit of the counter picks the set: frames 0, 2, 4 write x = 0.25 and frames 1,
        // 3, 5 write x = 0.75.
        WriteTransformValues(*world.bindings, *world.values[frame++ & 1], nullptr);
        DispatchTransformChanges(RootOf(world), world.bindings, nullptr);
    }
}
BENCHMARK(BM_WriteBoundTransforms)->Unit(benchmark::kMicrosecond);

void BM_CheckedTransformSetters(benchmark::State& state)
{
    HierarchyWorld& world = Hierarchy();
    // Needed here too, since the target list below is read from the bindings and this benchmark
    // may run without the other.
    PrepareWrites(world);
    std::vector<Transform*> targets;
    // The set lists every position first, then every rotation, then every scale, each by path:
    // slot t of each kind is the transform of the t-th position record.
    for (uint64_t i = 0; i < world.bindings->m_TransformCount; ++i)
        if (world.bindings->m_TransformRecords[i].kind == 1)
            targets.push_back(static_cast<Transform*>(world.bindings->m_TransformRecords[i].target));
    int frame = 0;
    for (auto _ : state)
    {
        const stridon::ValueArray& values = *world.values[frame++ & 1];
        for (size_t t = 0; t < targets.size(); ++t)
        {
            const stridon::float4& p = values.m_PositionValues[static_cast<uint32_t>(t)];
            // The stored quaternions are not of unit length. For s = 0.75 the length is 1.25, and
            // (0, 0.75, 0, 1) becomes (0, 0.6, 0, 0.8).
            const stridon::float4 q = stridon::QuatNormalize(values.m_QuaternionValues[static_cast<uint32_t>(t)]);
            const stridon::float4& s = values.m_ScaleValues[static_cast<uint32_t>(t)];
            targets[t]->SetLocalPosition(Vector3f(p.x, p.y, p.z));
            targets[t]->SetLocalRotation(Quaternionf(q.x, q.y, q.z, q.w));
            targets[t]->SetLocalScale(Vector3f(s.x, s.y, s.z));
        }
    }
}
BENCHMARK(BM_CheckedTransformSetters)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
