// One frame of the animation manager over 200 Animation components, each animating 30 transforms
// (position, rotation and scale curves) with two states blending at weight 1 on one layer, against
// its peer in the same run: a hand-written loop that evaluates the same curves with
// AnimationCurve::Evaluate, blends them the same way and writes the same transforms through the
// checked setters. Each iteration is one frame of 1/60 s; heap allocations per frame are counted
// through the memory manager. Also: reading 500 compressed clips of 60 rotation curves against the
// same clips stored plain.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MemorySerialization.h"

namespace
{
// Builds one scene on first use and keeps it for the whole process, so the manager benchmark and
// the hand-written loop sample the same two clips and write the same transforms. StartOnce runs
// before the first clip or game object is created. Both frame benchmarks advance a clock of their
// own from zero and report how far a heap allocation counter moved across the loop. The
// clip-reading benchmarks skip the scene: they serialize clips into byte vectors cached per
// format, then read them all back into one reused clip.
constexpr int kComponents = 200;
constexpr int kTransforms = 30;
constexpr double kFrame = 1.0 / 60.0;

int Quiet(int, const char*, va_list) { return 0; }

void StartOnce()
{
    // The lambda runs while this static is initialized, so it runs once however many callers there
    // are. Class registration comes first, then the two callback passes.
    static const bool s_Started = [] {
        SetMainThreadID();
        SetConsolePrintHook(Quiet);
        RegisterObjectModelClasses();
        RegisterCameraClasses();
        GetAnimationEngineModule().registerClasses();
        CallClassRegisterCallbacks();
        CallClassInitCallbacks();
        return true;
    }();
    (void)s_Started;
}

// Returns a raw pointer that the caller manages: the scene keeps its two clips, while the storing
// and reading code destroys its own with DestroySingleObject.
AnimationClip* NewClip(const std::string& name)
{
    auto* clip = static_cast<AnimationClip*>(
        Object::CreateByClassID(kAnimationClipClassID, 0, kMemAnimation, kCreateObjectDefault));
    clip->SetName(name.c_str());
    return clip;
}

// Index 0 gives the empty path, used for the root's curves; 7 gives "Bone7". The child objects are
// named by the same function, so the curve paths match them.
std::string PathOf(int index) { return index == 0 ? std::string() : "Bone" + std::to_string(index); }

// Four keys per curve over two seconds, looping.
AnimationClip* MakeClip(const std::string& name, float phase)
{
    AnimationClip* clip = NewClip(name);
    clip->SetWrapMode(kWrapLoop);
    for (int t = 0; t < kTransforms; ++t)
    {
        Vector3Curve position, scale;
        QuaternionCurve rotation;
        position.path = scale.path = rotation.path = PathOf(t);
        for (int k = 0; k < 4; ++k)
        {
            // The last key lands at 3 * 2/3 = 2.0 s, which must stay equal to the length the
            // hand-written loop wraps at.
            const float time = k * (2.0f / 3.0f);
            const float a = phase + 0.1f * t + k;
            position.curve.AddKey(AnimationCurveVec3::KeyframeType(time, Vector3f(std::sin(a), std::cos(a), 0.1f * k)));
            scale.curve.AddKey(AnimationCurveVec3::KeyframeType(time, Vector3f(1.0f + 0.1f * std::sin(a), 1, 1)));
            // Half-angle sine and cosine in y and w make a unit quaternion that turns by a radians
            // about Y.
            rotation.curve.AddKey(
                AnimationCurveQuat::KeyframeType(time, Quaternionf(0, std::sin(a * 0.5f), 0, std::cos(a * 0.5f))));
        }
        // One curve of each kind is added per bone, in bone order. The hand-written loop relies on
        // this: entry i of all three lists belongs to bone i.
        clip->GetPositionCurves().push_back(position);
        clip->GetScaleCurves().push_back(scale);
        clip->GetRotationCurves().push_back(rotation);
    }
    // The curves were added through the mutable getters, so the clip is notified once, after the
    // last one.
    clip->NotifyChanged();
    return clip;
}

struct Scene
{
    AnimationClip* clips[2];
    std::vector<Animation*> components;
    // transforms[c][t] is the target of curve t for component c; entry 0 is the root itself.
    std::vector<std::vector<Transform*>> transforms;

    Scene()
    {
        StartOnce();
        clips[0] = MakeClip("walk", 0.0f);
        clips[1] = MakeClip("wave", 1.0f);
        for (int c = 0; c < kComponents; ++c)
        {
            GameObject& root = CreateGameObjectWithComponents("Root", {"Transform", "Animation"});
            auto* rootTransform = static_cast<Transform*>(root.QueryTransform());
            std::vector<Transform*> bones{rootTransform};
            for (int t = 1; t < kTransforms; ++t)
            {
                GameObject& bone = CreateGameObjectWithComponents(PathOf(t).c_str(), {"Transform"});
                auto* transform = static_cast<Transform*>(bone.QueryTransform());
                // Each bone is a direct child of the root, so its path is just its name.
                transform->SetParent(rootTransform, Transform::kLocalPositionStays);
                bones.push_back(transform);
            }
            auto& animation = *static_cast<Animation*>(root.QueryComponentExactClass(kAnimationClassID));
            // Clips are attached by ID but their states are fetched by name below, so those names
            // must match the ones given to MakeClip.
            animation.AddClipID(clips[0]->GetInstanceID());
            animation.AddClipID(clips[1]->GetInstanceID());
            for (const char* name : {"walk", "wave"})
            {
                AnimationState& state = *animation.GetState(name);
                state.SetEnabled(true);
                // Two equal weights on one layer amount to a plain average, which is why the
                // hand-written loop multiplies its sums by 0.5.
                state.SetWeight(1.0f);
            }
            components.push_back(&animation);
            transforms.push_back(bones);
        }
    }
};

// Whichever frame benchmark runs first builds the scene here, before its timed loop. A run of only
// the clip-reading benchmarks never builds it.
Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

void BM_AnimationManagerFrame(benchmark::State& state)
{
    Scene& scene = GetScene();
    AnimationManager& manager = *GetAnimationManager();
    double time = 0.0;
    // This frame runs before the counter is read, so first-frame work stays out of both the timing
    // and the allocation count.
    manager.Update(time += kFrame, false);  // binds and sorts once
    const int64_t before = GetMemoryManager().GetHeapAllocationCount();
    for (auto _ : state)
        manager.Update(time += kFrame, false);
    const int64_t allocations = GetMemoryManager().GetHeapAllocationCount() - before;
    // kAvgIterations divides the total by the iteration count: 600 allocations over 300 frames are
    // reported as 2.
    state.counters["heapAllocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(scene.transforms[0][1]->GetLocalPosition());
}
BENCHMARK(BM_AnimationManagerFrame)->Unit(benchmark::kMicrosecond);

// Rounding down wraps the time into one period: Loop(4.5, 2) is 4.5 - 2 * 2 = 0.5. The length must
// not be zero.
float Loop(float time, float length) { return time - length * std::floor(time / length); }

Quaternionf BlendRotations(const Quaternionf& a, const Quaternionf& b)
{
    Quaternionf q = b;
    // q and -q are the same rotation, so b is flipped to a's side first. Without this, averaging
    // (0, 0, 0, 1) with (0, 0, 0, -1) would cancel to zero.
    if (Dot(a, q) < 0.0f)
        q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
    Quaternionf sum(0.5f * (a.x + q.x), 0.5f * (a.y + q.y), 0.5f * (a.z + q.z), 0.5f * (a.w + q.w));
    const float length = std::sqrt(Dot(sum, sum));
    // After the flip the dot product is not negative, so unit inputs give a length of at least
    // about 0.71. The identity fallback catches inputs close to zero, which can't be normalized.
    return length < 0.00001f ? Quaternionf::identity()
                             : Quaternionf(sum.x / length, sum.y / length, sum.z / length, sum.w / length);
}

void BM_HandWrittenCurveLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    double time = 0.0;
    const int64_t before = GetMemoryManager().GetHeapAllocationCount();
    for (auto _ : state)
    {
        time += kFrame;
        const float wrapped = Loop(static_cast<float>(time), 2.0f);
        for (int c = 0; c < kComponents; ++c)
        {
            std::vector<Transform*>& bones = scene.transforms[static_cast<size_t>(c)];
            for (int t = 0; t < kTransforms; ++t)
            {
                const size_t i = static_cast<size_t>(t);
                AnimationClip& a = *scene.clips[0];
                AnimationClip& b = *scene.clips[1];
                Transform& bone = *bones[i];
                bone.SetLocalPositionDeferred((a.GetPositionCurves()[i].curve.Evaluate(wrapped) +
                                               b.GetPositionCurves()[i].curve.Evaluate(wrapped)) * 0.5f);
                bone.SetLocalRotationDeferred(BlendRotations(a.GetRotationCurves()[i].curve.Evaluate(wrapped),
                                                             b.GetRotationCurves()[i].curve.Evaluate(wrapped)));
                bone.SetLocalScaleDeferred((a.GetScaleCurves()[i].curve.Evaluate(wrapped) +
                                            b.GetScaleCurves()[i].curve.Evaluate(wrapped)) * 0.5f);
            }
            // One notification on the root, carrying all three change flags, follows the
            // character's 90 deferred writes.
            bones[0]->SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
        }
    }
    const int64_t allocations = GetMemoryManager().GetHeapAllocationCount() - before;
    state.counters["heapAllocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HandWrittenCurveLoop)->Unit(benchmark::kMicrosecond);

// 500 stored clips of 60 rotation curves with 8 keys each.
std::vector<std::vector<uint8_t>>& StoredClips(bool compressed)
{
    static std::vector<std::vector<uint8_t>> s_Stored[2];
    // Slot 1 holds the compressed set and slot 0 the plain one. A filled slot is returned as it
    // is, so repeated runs don't serialize again.
    std::vector<std::vector<uint8_t>>& stored = s_Stored[compressed ? 1 : 0];
    if (!stored.empty())
        return stored;
    StartOnce();
    for (int c = 0; c < 500; ++c)
    {
        AnimationClip* clip = NewClip("stored" + std::to_string(c));
        // Set before the write below, so the clip is serialized with the chosen format.
        clip->SetCompressed(compressed);
        for (int r = 0; r < 60; ++r)
        {
            QuaternionCurve rotation;
            rotation.path = PathOf(r + 1);
            for (int k = 0; k < 8; ++k)
            {
                const float a = 0.01f * c + 0.1f * r + 0.3f * k;
                AnimationCurveQuat::KeyframeType key(0.25f * k, Quaternionf(std::sin(a), 0, 0, std::cos(a)));
                // The slopes are the same at each key and don't follow the values; these clips are
                // stored and read back here, not sampled.
                key.inSlope = key.outSlope = Quaternionf(0.5f, 0, 0, -0.1f);
                rotation.curve.AddKey(key);
            }
            clip->GetRotationCurves().push_back(rotation);
        }
        stored.emplace_back();
        WriteObjectToVector(*clip, stored.back(), 0);
        DestroySingleObject(clip);
    }
    return stored;
}

void ReadClips(benchmark::State& state, bool compressed)
{
    // Must come before NewClip: without the scene, this call is what runs StartOnce.
    const std::vector<std::vector<uint8_t>>& stored = StoredClips(compressed);
    AnimationClip* clip = NewClip("reader");
    size_t bytes = 0;
    for (const std::vector<uint8_t>& one : stored)
        bytes += one.size();
    // One iteration reads the whole set into the same clip, so creating and destroying the clip is
    // not timed.
    for (auto _ : state)
        for (const std::vector<uint8_t>& one : stored)
            ReadObjectFromVector(*clip, one, 0);
    // Has no averaging flag, so it shows the size of the whole set and the two formats can be
    // compared directly.
    state.counters["storedBytes"] = static_cast<double>(bytes);
    DestroySingleObject(clip);
}

void BM_ReadPlainClips(benchmark::State& state) { ReadClips(state, false); }
void BM_ReadCompressedClips(benchmark::State& state) { ReadClips(state, true); }
BENCHMARK(BM_ReadPlainClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCompressedClips)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
