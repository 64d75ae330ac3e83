// One frame of 500 generic animators (20 bones each, 2 layers: a state machine cross-fading walk
// and wave at exit time, and a second layer playing wave at weight 0.5), the frame state and pose
// passes of the animator manager, with no job workers and with 4; against its peer in the same
// run: the legacy Animation component on the same hierarchies, playing the same keys (linear,
// every bone's position, rotation and scale) on two layers and cross-fading the two clips every
// second, one animation manager update per frame. Each iteration is one frame of 1/60 s. Also:
// one EvaluateStateMachine call of the two-state machine, in nanoseconds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ControllerRuntime.h"
#include "Runtime/Animator/Stridon/StateMachine.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

namespace
{
using namespace animatorbuilders;

// Builds 500 animator characters and 500 legacy characters in one scene that is created on first
// use and shared by the benchmarks. AnimatorClip and LegacyClip turn the same KeyValue formula and
// the same Skeleton into each system's own curve format, so both play matching motion. The
// animator benchmark runs a state pass and then a pose pass per iteration, under a job scheduler
// it creates and destroys itself when workers are asked for. The legacy benchmark starts its
// cross-fades from its own clock. The state machine benchmark works directly on the memory and
// workspace of the scene's first animator.
constexpr int kCharacters = 500;
constexpr int kBones = 20;
// Must be at least 2, because KeyTime and the slope step divide by kKeys - 1.
constexpr int kKeys = 4;
// The exit times in Controller and the one-second fade rhythm of the legacy benchmark are chosen
// for this length.
constexpr float kClipLength = 1.0f;
constexpr float kFrame = 1.0f / 60.0f;

int Quiet(int, const char*, va_list) { return 0; }

void StartOnce()
{
    // Initializing the static runs the lambda once. Both the animation and the animator classes
    // are registered before the callback passes.
    static const bool s_Started = [] {
        SetMainThreadID();
        SetConsolePrintHook(Quiet);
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

// Bone 0 is the character's root; the others hang from it in a chain of two levels.
AvatarDesc Skeleton()
{
    AvatarDesc avatar;
    // A parent index of -1 marks the root.
    avatar.bones.push_back({"Root", -1, {}});
    for (int b = 1; b < kBones; ++b)
    {
        // Bones 1 to 4 hang from the root and the rest are dealt out among those four: bone 5 goes
        // to 1, bone 8 to 4, bone 19 to 3. A parent thus comes before its children in the list.
        BoneDesc bone{"Bone" + std::to_string(b), b <= 4 ? 0 : (b - 1) % 4 + 1, {}};
        bone.local.t = {0.1f * b, 0.2f, 0, 0};
        avatar.bones.push_back(bone);
    }
    return avatar;
}

// The value of component c of bone b's curve of the given kind at key k of a clip.
float KeyValue(float phase, int bone, int kind, int component, int key)
{
    // For phase 0, bone 2, key 1 and component 1 this is 0.2 + 0.7 + 0.3 = 1.2.
    const float a = phase + 0.1f * bone + 0.7f * key + 0.3f * component;
    // Scale swings between 0.9 and 1.1, so it never reaches zero or turns negative. Other kinds
    // use the plain sine.
    if (kind == kScaleCurve)
        return 1.0f + 0.1f * std::sin(a);
    return std::sin(a);
}

// Four keys fall at 0, 1/3, 2/3 and 1 s, the last one on the clip's stop time.
float KeyTime(int key) { return kClipLength * static_cast<float>(key) / (kKeys - 1); }

std::vector<float> Rotation(float phase, int bone, int key)
{
    // The key value serves as an angle in radians about Y. It stays within -1 to 1, so w is at
    // least cos(0.5), about 0.88, and neighbouring keys never sit on opposite signs of the same
    // rotation.
    const float half = 0.5f * KeyValue(phase, bone, kRotationCurve, 0, key);
    return {0, std::sin(half), 0, std::cos(half)};
}

// The animator's clip: every bone's position, rotation and scale, linear between four keys.
ClipDesc AnimatorClip(const std::string& name, float phase)
{
    ClipDesc clip;
    clip.name = name;
    clip.stopTime = kClipLength;
    clip.loopTime = true;
    const AvatarDesc skeleton = Skeleton();
    for (int b = 0; b < kBones; ++b)
    {
        // Paths are derived from the same skeleton that the character hierarchies are built from,
        // so each curve finds its bone.
        const std::string path = BonePath(skeleton, b);
        std::vector<std::vector<float>> positions, rotations, scales;
        for (int k = 0; k < kKeys; ++k)
        {
            // Each row holds the key time first and then the components.
            positions.push_back({KeyTime(k), KeyValue(phase, b, kPositionCurve, 0, k),
                                 KeyValue(phase, b, kPositionCurve, 1, k), KeyValue(phase, b, kPositionCurve, 2, k)});
            scales.push_back({KeyTime(k), KeyValue(phase, b, kScaleCurve, 0, k), KeyValue(phase, b, kScaleCurve, 1, k),
                              KeyValue(phase, b, kScaleCurve, 2, k)});
            std::vector<float> rotation = Rotation(phase, b, k);
            // Rotation returns only x, y, z, w, so the time is put in front to get the same row
            // layout as the other curves.
            rotation.insert(rotation.begin(), KeyTime(k));
            rotations.push_back(rotation);
        }
        clip.curves.push_back(VectorCurveDesc(path, kPositionCurve, positions));
        clip.curves.push_back(RotationCurveDesc(path, rotations));
        clip.curves.push_back(VectorCurveDesc(path, kScaleCurve, scales));
    }
    return clip;
}

// Linear slopes on both sides of every key, so the legacy curves follow the same lines.
template <class Curve, class Value, class Make>
void AddLinearKeys(Curve& curve, Make value)
{
    // All values are computed first, because a key's outgoing slope needs the value of the key
    // after it.
    std::vector<Value> values;
    for (int k = 0; k < kKeys; ++k)
        values.push_back(value(k));
    for (int k = 0; k < kKeys; ++k)
    {
        typename Curve::KeyframeType key(KeyTime(k), values[static_cast<size_t>(k)]);
        const float step = kClipLength / (kKeys - 1);
        // The first key has no segment before it and the last none after it, so those outer slopes
        // keep what the key constructor gave them. Inside, a rise of 0.2 over a step of 1/3 s
        // gives a slope of 0.6 per second.
        if (k > 0)
            key.inSlope = (values[static_cast<size_t>(k)] - values[static_cast<size_t>(k - 1)]) * (1.0f / step);
        if (k + 1 < kKeys)
            key.outSlope = (values[static_cast<size_t>(k + 1)] - values[static_cast<size_t>(k)]) * (1.0f / step);
        curve.AddKey(key);
    }
}

AnimationClip* LegacyClip(const std::string& name, float phase)
{
    auto* clip = static_cast<AnimationClip*>(
        Object::CreateByClassID(kAnimationClipClassID, 0, kMemAnimation, kCreateObjectDefault));
    clip->SetName(name.c_str());
    // Counterpart of loopTime in the animator's clip.
    clip->SetWrapMode(kWrapLoop);
    const AvatarDesc skeleton = Skeleton();
    for (int b = 0; b < kBones; ++b)
    {
        Vector3Curve position, scale;
        QuaternionCurve rotation;
        position.path = scale.path = rotation.path = BonePath(skeleton, b);
        AddLinearKeys<AnimationCurveVec3, Vector3f>(position.curve, [&](int k) {
            return Vector3f(KeyValue(phase, b, kPositionCurve, 0, k), KeyValue(phase, b, kPositionCurve, 1, k),
                            KeyValue(phase, b, kPositionCurve, 2, k));
        });
        AddLinearKeys<AnimationCurveVec3, Vector3f>(scale.curve, [&](int k) {
            return Vector3f(KeyValue(phase, b, kScaleCurve, 0, k), KeyValue(phase, b, kScaleCurve, 1, k),
                            KeyValue(phase, b, kScaleCurve, 2, k));
        });
        AddLinearKeys<AnimationCurveQuat, Quaternionf>(rotation.curve, [&](int k) {
            const std::vector<float> q = Rotation(phase, b, k);
            return Quaternionf(q[0], q[1], q[2], q[3]);
        });
        clip->GetPositionCurves().push_back(position);
        clip->GetRotationCurves().push_back(rotation);
        clip->GetScaleCurves().push_back(scale);
    }
    // Comes after the last curve is added, since the getters hand out the lists for direct
    // editing.
    clip->NotifyChanged();
    return clip;
}

// Walk and wave cross-fade at each other's end in a quarter of a second; a second layer plays
// wave over everything at half weight.
ControllerDesc Controller()
{
    ControllerDesc controller;
    // ClipMotion takes an index into the clip list given to NewController: 0 is walk and 1 is
    // wave.
    StateDesc walk{"Walk", {ClipMotion(0)}};
    walk.loop = true;
    // Leaving at 0.75 with a fade of 0.25 ends the fade at 1.0, the end of the one-second clip.
    walk.transitions = {{"Wave", {{5, "", 0, 0.75f}}, 0.25f}};
    StateDesc wave{"Wave", {ClipMotion(1)}};
    wave.loop = true;
    // The way back mirrors the way out, so the machine keeps cycling between its two states.
    wave.transitions = {{"Walk", {{5, "", 0, 0.75f}}, 0.25f}};
    StateMachineDesc base;
    base.states = {walk, wave};
    StateMachineDesc upper;
    upper.name = "Upper";
    upper.states = {StateDesc{"Wave", {ClipMotion(1)}}};
    LayerDesc second;
    // Index into controller.machines, where upper is second; reordering that list would give this
    // layer the wrong machine.
    second.stateMachine = 1;
    second.weight = 0.5f;
    controller.machines = {base, upper};
    controller.layers = {LayerDesc{}, second};
    return controller;
}

// Entry i of each filled list belongs to character i. The scene fills animators for one set and
// animations for the other, leaving the remaining list empty.
struct Characters
{
    std::vector<GameObject*> roots;
    std::vector<Animator*> animators;
    std::vector<Animation*> animations;
};

struct Scene
{
    Characters animated, legacy;
    // Kept because the state machine benchmark reads the controller's constants and clip bindings.
    AnimatorController* controller = nullptr;
    AnimationClip* legacyClips[2] = {};

    Scene()
    {
        StartOnce();
        // The order here is what the ClipMotion indices refer to, so walk must stay first.
        std::vector<int32_t> clips = {NewAnimatorClip(AnimatorClip("walk", 0)).GetInstanceID(),
                                      NewAnimatorClip(AnimatorClip("wave", 1)).GetInstanceID()};
        controller = &NewController(Controller(), clips);
        Avatar& avatar = NewAvatar(Skeleton());
        legacyClips[0] = LegacyClip("walk", 0);
        legacyClips[1] = LegacyClip("wave", 1);
        for (int c = 0; c < kCharacters; ++c)
        {
            // Each pass of the loop builds two separate hierarchies, so the two systems never
            // write to the same transforms.
            GameObject& root = NewHierarchy(Skeleton());
            auto* animator = static_cast<Animator*>(AddComponentByName(root, "Animator", nullptr));
            animator->SetControllerID(controller->GetInstanceID());
            animator->SetAvatarID(avatar.GetInstanceID());
            // Called after both IDs are set, so the animator awakes with its controller and avatar
            // already assigned.
            animator->AwakeFromLoad(kDefaultAwakeFromLoad);
            animated.roots.push_back(&root);
            animated.animators.push_back(animator);

            GameObject& other = NewHierarchy(Skeleton());
            auto* animation = static_cast<Animation*>(AddComponentByName(other, "Animation", nullptr));
            animation->AddClipID(legacyClips[0]->GetInstanceID());
            animation->AddClipID(legacyClips[1]->GetInstanceID());
            animation->Play("walk", kPlaySameLayer);
            // Wave is added a second time under another name because layer and weight are set per
            // state, and the base layer needs a wave state of its own to fade. The odd subtraction
            // spells the smallest 32-bit int, since 2147483648 itself does not fit an int; with
            // the next argument it spans the full int range.
            animation->AddClip(*legacyClips[1], "upper", -2147483647 - 1, 2147483647, true);
            AnimationState& layered = *animation->GetState("upper");
            // Layer 1 at weight 0.5 mirrors the second layer of the animator controller.
            layered.SetLayer(1);
            layered.SetEnabled(true);
            layered.SetWeight(0.5f);
            layered.SetWrapMode(kWrapLoop);
            legacy.roots.push_back(&other);
            legacy.animations.push_back(animation);
        }
    }
};

Scene& GetScene()
{
    static Scene s_Scene;
    return s_Scene;
}

void AnimatorFrame(benchmark::State& state, int workers)
{
    Scene& scene = GetScene();
    // The scheduler is created after the scene is built and destroyed right after the timed loop,
    // so it exists only for runs that ask for workers and its start-up is not timed.
    if (workers > 0)
        CreateJobScheduler(workers);
    AnimatorManager& manager = *GetAnimatorManager();
    for (auto _ : state)
    {
        manager.FrameStatePass(kFrame, 1.0f, kFrame);
        manager.FramePosePass(kFrame, 1.0f, kFrame);
    }
    if (workers > 0)
        DestroyJobScheduler();
    state.counters["animators"] = static_cast<double>(scene.animated.animators.size());
    benchmark::DoNotOptimize(static_cast<Transform*>(scene.animated.roots[0]->QueryTransform())->GetLocalPosition());
}

void BM_AnimatorFrame(benchmark::State& state) { AnimatorFrame(state, static_cast<int>(state.range(0))); }
// The argument is the worker count that range(0) reads. Wall time is used because the library's
// default CPU time covers the main thread only and would miss what workers do.
BENCHMARK(BM_AnimatorFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LegacyAnimationFrame(benchmark::State& state)
{
    Scene& scene = GetScene();
    AnimationManager& manager = *GetAnimationManager();
    double time = 0.0;
    double nextFade = 1.0;
    int playing = 0;
    const char* const names[2] = {"walk", "wave"};
    for (auto _ : state)
    {
        time += kFrame;
        // A frame is far shorter than a second, so one check per frame is enough. Adding the clip
        // length to nextFade, not to the current time, keeps late frames from shifting later
        // fades.
        if (time >= nextFade)
        {
            nextFade += kClipLength;
            // Flips between 0 and 1. It starts at 0 because the scene starts walk, so the first
            // fade goes to wave.
            playing = 1 - playing;
            for (Animation* animation : scene.legacy.animations)
                animation->CrossFade(names[playing], 0.25f, kPlaySameLayer);
        }
        // Takes the running time, whereas the animator passes above take the frame's step.
        manager.Update(time, false);
    }
    benchmark::DoNotOptimize(static_cast<Transform*>(scene.legacy.roots[0]->QueryTransform())->GetLocalPosition());
}
BENCHMARK(BM_LegacyAnimationFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The base layer's machine of one animator, with its own memory, workspace and output.
void BM_EvaluateStateMachine(benchmark::State& state)
{
    Scene& scene = GetScene();
    Animator& animator = *scene.animated.animators[0];
    const stridon::ControllerConstant& constant = *scene.controller->GetAsset();
    stridon::ControllerMemory& memory = *animator.GetAvatarMemory()->m_ControllerMemory;
    stridon::ControllerWorkspace& workspace =
        *const_cast<stridon::AvatarWorkspace*>(animator.GetAvatarWorkspace())->m_ControllerWorkspace;
    const stridon::ControllerClipSet* clips = scene.controller->GetAnimationSetBindings()->m_ClipSet;
    // The input holds only a pointer to this array, so it must live until the loop ends.
    float weights[1] = {1};
    stridon::StateMachineInput input;
    input.m_DeltaTime = kFrame;
    input.m_Values = memory.m_Values.Get();
    input.m_MotionSetWeights = weights;
    stridon::StateMachineWorkspace& machineWorkspace = *workspace.m_StateMachineWorkspace[0];
    // Set once before the loop, as the constants stay the same from call to call.
    machineWorkspace.m_ValuesConstant = constant.m_Values.Get();
    // Index 0 picks the base layer's machine in the constants, output, memory and workspace alike,
    // and the four must agree. The memory is not reset between calls, so each one continues 1/60 s
    // after the last and a long run covers both steady and fading frames.
    for (auto _ : state)
        stridon::EvaluateStateMachine(*constant.m_StateMachineArray[0], input, *workspace.m_StateMachineOutput[0],
                                      memory.StateMachineAt(0), machineWorkspace, clips);
    benchmark::DoNotOptimize(workspace.m_StateMachineOutput[0]->m_BlendFactor);
}
BENCHMARK(BM_EvaluateStateMachine)->Unit(benchmark::kNanosecond);
}  // namespace

BENCHMARK_MAIN();
