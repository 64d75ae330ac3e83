// One frame of 100 humanoid animators (the synthetic humanoid; 2 layers: walk and wave cross-faded
// at exit time, and wave again at half weight over the muscles; IK on feet, both hand goals and a
// look-at set every frame), the manager's frame state and pose passes with no job workers and with
// 4; against its peer in the same run: 100 generic animators over the same bones, whose clips move
// every bone's rotation as generic curves, on the same controller. Aim: the humanoid frame at most
// 2.5 times the generic one. Also: CalculateSkinMatrices of 60 bones of an evaluated skeleton,
// against the matrix palette kernel on the same 60 matrices (aim: at most 1.3 times).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/AvatarRuntime.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/Skeleton.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Modules/IAnimation.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

namespace
{
using namespace animatorbuilders;

constexpr int kCharacters = 100;
constexpr int kKeys = 4;
constexpr int kSkinBones = 60;
constexpr float kFrame = 1.0f / 60.0f;

// Swallows console output, so that log lines neither mix with the benchmark's table nor cost time
// inside it.
int Quiet(int, const char*, va_list) { return 0; }

void StartOnce()
{
    // The initialiser of a function-local static runs once, however many scenes ask for it. The
    // class callbacks come last, after every registration, so that they meet the full set of
    // classes.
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

// Spreads the keys evenly over one second: with four keys they fall at 0, 1/3, 2/3 and 1. The
// division is in float; in integers it would give 0 for all but the last.
float KeyTime(int key) { return static_cast<float>(key) / (kKeys - 1); }
// A value within ±0.4, different for each index and key so that the curves are not constant. For
// phase 0, index 0, key 1 it is 0.4 * sin(1.3), about 0.385.
float Wave(float phase, int index, int key) { return 0.4f * std::sin(phase + 0.37f * index + 1.3f * key); }

// Every muscle on four keys, the motion one unit forward a second, the root above it.
ClipDesc HumanClip(const std::string& name, float phase, const stridon::xform& root)
{
    ClipDesc clip;
    clip.name = name;
    clip.loopTime = true;
    // Each row is a time, a position and a rotation quaternion. The root's rows below advance by
    // the same unit in z, so the root keeps its offset from the motion while both travel.
    clip.curves = HumanTransformCurves(kMotionTransform, {{0, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 1, 0, 0, 0, 1}});
    for (CurveDesc& curve : HumanTransformCurves(kRootTransform, {{0, root.t.x, root.t.y, root.t.z, 0, 0, 0, 1},
                                                                  {1, root.t.x, root.t.y, root.t.z + 1, 0, 0, 0, 1}}))
        clip.curves.push_back(curve);
    for (int muscle = 0; muscle < 52; ++muscle)
    {
        std::vector<Key> keys;
        for (int k = 0; k < kKeys; ++k)
            keys.push_back({KeyTime(k), Wave(phase, muscle, k)});
        clip.curves.push_back(MuscleCurveDesc(muscle, keys));
    }
    return clip;
}

// Every bone's rotation on four keys, as curves of the bone's own transform.
ClipDesc GenericClip(const std::string& name, float phase, const AvatarDesc& skeleton)
{
    ClipDesc clip;
    clip.name = name;
    clip.loopTime = true;
    // Bone 0, the root, gets no curve; a skeleton of the root alone would give a clip without
    // curves.
    for (size_t b = 1; b < skeleton.bones.size(); ++b)
    {
        std::vector<std::vector<float>> keys;
        for (int k = 0; k < kKeys; ++k)
        {
            // The wave is an angle in radians about x, and a quaternion takes half of it, which
            // also keeps it at unit length. Bone 1 at key 0 and phase 0 turns by about 0.145,
            // giving roughly (0.072, 0, 0, 0.997).
            const float half = 0.5f * Wave(phase, static_cast<int>(b), k);
            keys.push_back({KeyTime(k), std::sin(half), 0, 0, std::cos(half)});
        }
        clip.curves.push_back(RotationCurveDesc(BonePath(skeleton, static_cast<int>(b)), keys));
    }
    return clip;
}

// Both kinds of animator play this controller, so the two frames differ in avatar and clips and
// not in the state machine work asked for. ClipMotion's argument is a place in the clip list given
// to NewController: walk has to be first and wave second.
ControllerDesc Controller()
{
    ControllerDesc controller;
    StateDesc walk{"Walk", {ClipMotion(0)}};
    walk.loop = true;
    // The two states name each other as targets, so the cross-fades keep coming round however many
    // frames are timed.
    walk.transitions = {{"Wave", {{5, "", 0, 0.75f}}, 0.25f}};
    StateDesc wave{"Wave", {ClipMotion(1)}};
    wave.loop = true;
    wave.transitions = {{"Walk", {{5, "", 0, 0.75f}}, 0.25f}};
    StateMachineDesc base;
    base.states = {walk, wave};
    StateMachineDesc upper;
    upper.name = "Upper";
    upper.states = {StateDesc{"Wave", {ClipMotion(1)}}};
    LayerDesc second;
    // An index into the machines listed below, so "Upper" has to stay second there.
    second.stateMachine = 1;
    second.weight = 0.5f;
    // Sets bits 1 to 52, one for each of the 52 muscle curves, and leaves bit 0 clear. The shift
    // needs the 64-bit type, as bit 53 is beyond a 32-bit int.
    second.bodyMask = (uint64_t(1) << 53) - 2;  // the muscles
    controller.machines = {base, upper};
    controller.layers = {LayerDesc{}, second};
    return controller;
}

// Makes the characters of one kind. They share one controller and one avatar, while each has a
// bone hierarchy of its own to be written to.
std::vector<Animator*> Populate(const AvatarDesc& description, const std::vector<ClipDesc>& clipDescs)
{
    std::vector<int32_t> clips;
    // Keeps the order of the descriptions, which the controller's clip numbers rely on.
    for (const ClipDesc& clip : clipDescs)
        clips.push_back(NewAnimatorClip(clip).GetInstanceID());
    AnimatorController& controller = NewController(Controller(), clips);
    Avatar& avatar = NewAvatar(description);
    std::vector<Animator*> animators;
    for (int c = 0; c < kCharacters; ++c)
    {
        GameObject& root = NewHierarchy(description);
        auto* animator = static_cast<Animator*>(AddComponentByName(root, "Animator", nullptr));
        // Both assets are set before AwakeFromLoad, so that the animator wakes with its controller
        // and avatar already known.
        animator->SetControllerID(controller.GetInstanceID());
        animator->SetAvatarID(avatar.GetInstanceID());
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        animators.push_back(animator);
    }
    return animators;
}

struct Scene
{
    std::vector<Animator*> humanoids, generics;

    Scene()
    {
        StartOnce();
        const AvatarDesc humanoid = SyntheticHumanoid();
        // This avatar is built only to read the root's pose from its finished asset: the humanoid
        // clips need that position for their root curves before the real characters can be made.
        Avatar& probe = NewAvatar(humanoid);
        const stridon::xform root = probe.GetAsset()->m_Human->m_RootX;
        humanoids = Populate(humanoid, {HumanClip("walk", 0, root), HumanClip("wave", 1, root)});
        // The same bones with the human description emptied and each bone's human and finger links
        // cut, so the peer animates an equally large skeleton by generic curves alone.
        AvatarDesc generic = humanoid;
        generic.human = HumanDesc();
        for (BoneDesc& bone : generic.bones)
            bone.humanBone = bone.finger = -1;
        generics = Populate(generic, {GenericClip("walk", 0, generic), GenericClip("wave", 1, generic)});
        // The passes take effect only while the animators are listed; the other kind is held out.
        for (Animator* animator : generics)
            GetAnimatorManager()->RemoveAnimator(*animator);
    }
};

Scene& GetScene()
{
    // Built on first use and kept for later runs, so both frame benchmarks and the floor time the
    // same characters. The call is made ahead of the timed loops, which keeps the building out of
    // the figures.
    static Scene s_Scene;
    return s_Scene;
}

// What a script's IK callback would ask every frame: both hands and a look-at.
void SetGoals(const std::vector<Animator*>& animators)
{
    for (Animator* animator : animators)
    {
        // The accessor gives a const output, but the goals have to be written into the animator's
        // own pose. An animator without a human pose is passed over.
        auto* output = const_cast<stridon::AvatarOutput*>(animator->GetAvatarOutput());
        if (output == nullptr || output->m_HumanPoseOutput == nullptr)
            continue;
        stridon::HumanPose& pose = *output->m_HumanPoseOutput;
        pose.m_LookAtPosition = {1, 1.6f, 2, 0};
        pose.m_LookAtWeight = {0.5f, 0.3f, 1, 1};
        // Goals 2 and 3 are the hands. Only their weights are set here; their targets stay as they
        // were.
        for (int g = 2; g < 4; ++g)
        {
            pose.m_GoalArray[static_cast<size_t>(g)].m_WeightT = 1;
            pose.m_GoalArray[static_cast<size_t>(g)].m_WeightR = 0.5f;
        }
    }
}

void Frame(benchmark::State& state, bool humanoid)
{
    Scene& scene = GetScene();
    AnimatorManager& manager = *GetAnimatorManager();
    std::vector<Animator*>& mine = humanoid ? scene.humanoids : scene.generics;
    std::vector<Animator*>& other = humanoid ? scene.generics : scene.humanoids;
    // Leaves just one kind listed, whichever benchmark ran before. Either call can meet an
    // animator already in the wanted state: the first humanoid run removes generics that the
    // scene's constructor has taken out. Both therefore have to bear repeats.
    for (Animator* animator : other)
        manager.RemoveAnimator(*animator);
    for (Animator* animator : mine)
        manager.AddAnimator(*animator);
    // The benchmark's argument, 0 or 4. The scheduler lives for this run only, so a run with 0
    // never inherits workers from an earlier one.
    const int workers = static_cast<int>(state.range(0));
    if (workers > 0)
        CreateJobScheduler(workers);
    for (auto _ : state)
    {
        // The goals go in between the two passes, where the pose pass can still use them. Setting
        // them is timed too, as part of the humanoid frame.
        manager.FrameStatePass(kFrame, 1.0f, kFrame);
        if (humanoid)
            SetGoals(mine);
        manager.FramePosePass(kFrame, 1.0f, kFrame);
    }
    if (workers > 0)
        DestroyJobScheduler();
    state.counters["animators"] = static_cast<double>(mine.size());
    benchmark::DoNotOptimize(static_cast<Transform*>(mine[0]->GetGameObjectPtr()->QueryTransform())->GetPosition());
}

void BM_HumanoidFrame(benchmark::State& state) { Frame(state, true); }
void BM_GenericFrame(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_HumanoidFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_GenericFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A floor of the humanoid frame: only the passes a generic animator has no counterpart of (the
// human pose turned into the skeleton with the feet goals, then IK, twist and the human skeleton
// written into the output pose), on the humanoid frame's state, with no job workers.
void BM_HumanoidOnlyPassesFloor(benchmark::State& state)
{
    Scene& scene = GetScene();
    AnimatorManager& manager = *GetAnimatorManager();
    for (Animator* animator : scene.generics)
        manager.RemoveAnimator(*animator);
    for (Animator* animator : scene.humanoids)
        manager.AddAnimator(*animator);
    // Run once, untimed, to give the animators the state that the loop below works on again and
    // again.
    manager.FrameStatePass(kFrame, 1.0f, kFrame);
    for (auto _ : state)
    {
        SetGoals(scene.humanoids);
        for (Animator* animator : scene.humanoids)
        {
            // The job functions are called directly, one animator after another on this thread, so
            // no scheduling cost enters the floor.
            animator->BeginPosePass();
            animator->SetPassFlags(true, false);
            Animator::PrepareHumanIKJob(animator);
            Animator::EvaluateIKJob(animator);
        }
    }
    state.counters["animators"] = static_cast<double>(scene.humanoids.size());
}
BENCHMARK(BM_HumanoidOnlyPassesFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One animator without transforms over a chain of 60 bones, evaluated once.
struct SkinScene
{
    Animator* animator = nullptr;
    std::vector<uint16_t> indices;
    std::vector<Matrix4x4f> matrices, bindPoses, out;

    SkinScene()
    {
        StartOnce();
        AvatarDesc chain;
        chain.bones.push_back({"Root", -1, {}});
        for (int b = 1; b <= kSkinBones; ++b)
        {
            // The parent is (b - 1) / 2, so the bones branch in pairs: 1 and 2 hang from the root,
            // 3 and 4 from bone 1, and 60 from bone 29. A parent is thus listed before its
            // children.
            BoneDesc bone{"Bone" + std::to_string(b), (b - 1) / 2, {}};
            bone.local.t = {0.1f, 0.05f * b, 0, 0};
            // A turn about y by 0.02 * b radians, written with its half angle; bone 60 turns by
            // 1.2.
            bone.local.q = {0, std::sin(0.01f * b), 0, std::cos(0.01f * b)};
            chain.bones.push_back(bone);
        }
        std::vector<int32_t> clips = {NewAnimatorClip(GenericClip("bend", 0, chain)).GetInstanceID()};
        StateMachineDesc machine;
        machine.states = {StateDesc{"Bend", {ClipMotion(0)}}};
        ControllerDesc controller;
        controller.machines = {machine};
        controller.layers = {LayerDesc{}};
        AnimatorController& asset = NewController(controller, clips);
        GameObject& root = NewHierarchy(chain);
        animator = static_cast<Animator*>(AddComponentByName(root, "Animator", nullptr));
        animator->SetControllerID(asset.GetInstanceID());
        animator->SetAvatarID(NewAvatar(chain).GetInstanceID());
        // Set before the animator wakes and is rebound, so that its pose is held in its skeleton
        // and not in the scene's transforms.
        animator->SetHasTransformHierarchy(false);
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        animator->Rebind();
        // Taken off the manager's list so that the frame benchmarks do not animate it as well; the
        // next line evaluates it by hand instead.
        GetAnimatorManager()->RemoveAnimator(*animator);
        GetAnimatorManager()->EvaluateAnimators(&animator, 1, true, true, kFrame, kFrame);
        // Bones 1 to 60 of the 61, leaving out the root.
        for (int b = 0; b < kSkinBones; ++b)
            indices.push_back(static_cast<uint16_t>(b + 1));
        matrices.resize(kSkinBones);
        bindPoses.resize(kSkinBones);
        out.resize(kSkinBones);
        // Stores the evaluated matrices as the kernel's input, so both benchmarks handle the same
        // 60.
        GetIAnimation()->CalculateSkinMatrices(*animator, indices.data(), kSkinBones, matrices.data());
        for (int b = 0; b < kSkinBones; ++b)
            bindPoses[static_cast<size_t>(b)].SetTranslate(Vector3f(0, -0.05f * b, 0));
    }
};

SkinScene& GetSkinScene()
{
    static SkinScene s_Scene;
    return s_Scene;
}

void BM_CalculateSkinMatrices(benchmark::State& state)
{
    SkinScene& scene = GetSkinScene();
    IAnimation& animation = *GetIAnimation();
    // After an error is reported the timed loop runs no iterations, so the function may go on
    // without returning.
    if (animation.GetSkeletonPose(*scene.animator) == nullptr)
        state.SkipWithError("the animator has no evaluated skeleton");
    for (auto _ : state)
    {
        // Writes to a buffer of its own, leaving the kernel's input as it was; the clobber keeps
        // the writes from being optimised away.
        animation.CalculateSkinMatrices(*scene.animator, scene.indices.data(), kSkinBones, scene.out.data());
        benchmark::ClobberMemory();
    }
    state.counters["bones"] = kSkinBones;
}
BENCHMARK(BM_CalculateSkinMatrices)->Unit(benchmark::kNanosecond);

void BM_MatrixPaletteKernel(benchmark::State& state)
{
    SkinScene& scene = GetSkinScene();
    // An identity root leaves the products unchanged in value while the kernel is still handed a
    // root matrix to work with.
    Matrix4x4f root;
    root.SetIdentity();
    for (auto _ : state)
    {
        MultiplyMatrixPalette(root, scene.matrices.data(), scene.bindPoses.data(), scene.out.data(), kSkinBones);
        benchmark::ClobberMemory();
    }
    state.counters["bones"] = kSkinBones;
}
BENCHMARK(BM_MatrixPaletteKernel)->Unit(benchmark::kNanosecond);
}  // namespace

BENCHMARK_MAIN();
