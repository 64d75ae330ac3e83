// Reads arbitrary bytes as a stored animator controller or avatar, puts it on an animator over a
// small hierarchy beside a well-formed asset of the other kind, and plays three frames: the state and
// pose passes, a trigger on the way. Then writes the asset back and reads that again. The first
// byte chooses how the rest is used: bit 1 clear reads a controller, set an avatar; bit 0 clear
// lays the bytes over a sample asset of that kind, so mutations keep most of the structure, bit 0
// set reads them as they are; bit 2 set takes the humanoid samples (a synthetic humanoid, a
// controller of muscle clips with IK on feet and two layers). Any crash, hang or sanitizer report
// is a finding.

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "fuzz/SampleOverlay.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorInternalCalls.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

namespace
{
using namespace animatorbuilders;

int Quiet(int, const char*, va_list) { return 0; }

// A root, a body with two arms, and a tail bone that carries root motion.
AvatarDesc Character()
{
    AvatarDesc avatar;
    avatar.bones = {{"Root", -1, {}}, {"Body", 0, {}}, {"ArmL", 1, {}}, {"ArmR", 1, {}}, {"Tail", 1, {}}};
    avatar.bones[1].local.t = {0, 1, 0, 0};
    avatar.bones[2].local.t = {-1, 0.5f, 0, 0};
    avatar.bones[3].local.t = {1, 0.5f, 0, 0};
    avatar.rootMotionBone = 1;
    return avatar;
}

// Clips of every curve kind and storage, one driving the "Blend" parameter.
std::vector<ClipDesc> Clips()
{
    ClipDesc walk;
    walk.name = "Walk";
    walk.loopTime = true;
    walk.curves = {VectorCurveDesc("Body", kPositionCurve, {{0, 0, 1, 0}, {0.5f, 0, 1.5f, 0}, {1, 0, 1, 0}}),
                   RotationCurveDesc("Body/ArmL", {{0, 0, 0, 0, 1}, {1, 0, 0, 0.6f, 0.8f}}),
                   FloatCurveDesc("Blend", {{0, 0}, {1, 1}})};
    ClipDesc wave;
    wave.name = "Wave";
    wave.stopTime = 0.5f;
    wave.curves = {VectorCurveDesc("Body/ArmR", kScaleCurve, {{0, 1, 1, 1}, {0.5f, 2, 2, 2}}),
                   VectorCurveDesc("Body/ArmR", kPositionCurve, {{0, 1, 0.5f, 0}, {0.5f, 1, 2, 0}})};
    wave.curves[0].storage = CurveStorage::kDense;
    ClipDesc still;
    still.name = "Still";
    still.curves = {VectorCurveDesc("Body/Tail", kPositionCurve, {{0, 0, -1, 0}, {1, 0, -1, 0}})};
    still.curves[0].storage = CurveStorage::kConstant;
    return {walk, wave, still};
}

// Muscle clips: one walks (motion, root and goal curves), one bends a knee and lifts a hand goal.
std::vector<ClipDesc> HumanClips()
{
    ClipDesc walk;
    walk.name = "HumanWalk";
    walk.loopTime = true;
    walk.loopBlend = true;
    walk.curves = HumanTransformCurves(kMotionTransform, {{0, 0, 0, 0, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0.2f, 0, 0.98f}});
    for (CurveDesc& curve : HumanTransformCurves(kRootTransform, {{0, 0, 1, 0, 0, 0, 0, 1}, {1, 1, 1, 0, 0, 0, 0, 1}}))
        walk.curves.push_back(curve);
    for (CurveDesc& curve : HumanTransformCurves(kGoalTransform, {{0, -0.1f, -0.9f, 0, 0, 0, 0, 1}}))
        walk.curves.push_back(curve);
    ClipDesc bend;
    bend.name = "HumanBend";
    bend.mirror = true;
    bend.curves = {MuscleCurveDesc(21, {{0, 0}, {1, -0.5f}}), MuscleCurveDesc(40, {{0, 0.3f}})};
    for (CurveDesc& curve : HumanTransformCurves(kGoalTransform + 14, {{0, -0.4f, 0.3f, 0.2f, 0, 0, 0, 1}}))
        bend.curves.push_back(curve);
    return {walk, bend};
}

ControllerDesc HumanController()
{
    ControllerDesc controller;
    controller.parameters = {{"Go", 9, 0}};
    StateDesc walk{"Walk", {ClipMotion(0)}};
    walk.transitions = {{"Bend", {{1, "Go"}}, 0.2f}};
    StateDesc bend{"Bend", {ClipMotion(1)}};
    StateMachineDesc base;
    base.states = {walk, bend};
    StateMachineDesc top;
    top.name = "Top";
    top.states = {StateDesc{"Bend", {ClipMotion(1)}}};
    LayerDesc arms;
    arms.stateMachine = 1;
    arms.weight = 0.5f;
    arms.bodyMask = (uint64_t(1) << 41) - 2;  // muscles only
    controller.layers = {LayerDesc{}, arms};
    controller.machines = {base, top};
    return controller;
}

// Two layers over two machines: a clip, a 1D tree and a 2D tree, transitions on a trigger, a
// comparison and exit time, an any-state transition, and an additive layer with a mask.
ControllerDesc Controller()
{
    ControllerDesc controller;
    controller.parameters = {{"Go", 9, 0}, {"Blend", 1, 0}, {"Count", 3, 2}, {"Flag", 4, 1}};
    StateMachineDesc base;
    MotionDesc tree;
    tree.parameter = "Blend";
    tree.children = {ClipMotion(0), ClipMotion(1, -1)};
    tree.thresholds = {0, 1};
    MotionDesc plane;
    plane.blendType = 3;
    plane.parameter = "Blend";
    plane.parameterY = "Blend";
    plane.children = {ClipMotion(0), ClipMotion(1), ClipMotion(2)};
    plane.positions = {{0, 0}, {1, 0}, {0, 1}};
    StateDesc idle{"Idle", {ClipMotion(2)}};
    idle.transitions = {{"Walk", {{1, "Go"}}, 0.2f}};
    StateDesc walk{"Walk", {tree}};
    walk.loop = true;
    walk.transitions = {{"Plane", {{5, "", 0, 0.5f}, {3, "Count", 1}}, 0.1f}};
    StateDesc planeState{"Plane", {plane}};
    base.states = {idle, walk, planeState};
    base.anyState = {{"Idle", {{2, "Flag"}}, 0}};
    StateMachineDesc top;
    top.name = "Top";
    top.states = {StateDesc{"Wave", {ClipMotion(1)}}};
    LayerDesc additive;
    additive.stateMachine = 1;
    additive.blending = 1;
    additive.weight = 0.5f;
    additive.mask = {{"Body/ArmR", 1}};
    controller.layers = {LayerDesc{}, additive};
    controller.machines = {base, top};
    return controller;
}

struct Kind
{
    std::vector<int32_t> clips;
    AvatarDesc character;
    ControllerDesc controller;
    std::vector<uint8_t> samples[2];
};

struct Fixture
{
    Kind kinds[2];  // generic, humanoid
};

// The clips live for the whole run, so the sample controller's references reach them.
void MakeKind(Kind& kind, const std::vector<ClipDesc>& clips, const AvatarDesc& character,
              const ControllerDesc& controllerDesc)
{
    kind.character = character;
    kind.controller = controllerDesc;
    for (const ClipDesc& clip : clips)
        kind.clips.push_back(NewAnimatorClip(clip).GetInstanceID());
    AnimatorController& controller = NewController(kind.controller, kind.clips);
    WriteObjectToVector(controller, kind.samples[0], 0);
    DestroySingleObject(&controller);
    Avatar& avatar = NewAvatar(kind.character);
    WriteObjectToVector(avatar, kind.samples[1], 0);
    DestroySingleObject(&avatar);
}

Fixture& Start()
{
    static Fixture* s_Fixture = [] {
        SetMainThreadID();
        SetConsolePrintHook(Quiet);
        RegisterObjectModelClasses();
        RegisterCameraClasses();
        GetAnimationEngineModule().registerClasses();
        GetAnimatorEngineModule().registerClasses();
        CallClassRegisterCallbacks();
        CallClassInitCallbacks();
        auto* fixture = new Fixture;
        MakeKind(fixture->kinds[0], Clips(), Character(), Controller());
        MakeKind(fixture->kinds[1], HumanClips(), SyntheticHumanoid(), HumanController());
        return fixture;
    }();
    return *s_Fixture;
}

template <class T>
T* NewAsset(int classID)
{
    return static_cast<T*>(Object::CreateByClassID(classID, 0, kMemAnimation, kCreateObjectDefault));
}

// Reads the bytes into a new asset of the class, writes it back and reads that into another.
template <class T>
T& ReadAsset(int classID, const std::vector<uint8_t>& bytes)
{
    T* asset = NewAsset<T>(classID);
    ReadObjectFromVector(*asset, bytes, 0);
    asset->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    std::vector<uint8_t> written;
    WriteObjectToVector(*asset, written, 0);
    T* again = NewAsset<T>(classID);
    ReadObjectFromVector(*again, written, 0);
    again->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    DestroySingleObject(again);
    return *asset;
}

void Play(Kind& fixture, AnimatorController& controller, Avatar& avatar, bool optimized)
{
    GameObject& root = NewHierarchy(fixture.character);
    auto* animator = static_cast<Animator*>(AddComponentByName(root, "Animator", nullptr));
    if (animator != nullptr)
    {
        animator->SetControllerID(controller.GetInstanceID());
        animator->SetAvatarID(avatar.GetInstanceID());
        animator->SetHasTransformHierarchy(!optimized);
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        const uint32_t go = AnimatorStringToHash("Go");
        for (int frame = 0; frame < 3; ++frame)
        {
            if (frame == 1)
                animator->SetTrigger(go);
            GetAnimatorManager()->EvaluateAnimators(&animator, 1, true, true, 0.3f, 0.3f);
        }
    }
    DestroyGameObjectHierarchy(root);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kind& fixture = Start().kinds[size > 0 && (data[0] & 4) != 0 ? 1 : 0];
    const bool avatarInput = size > 0 && (data[0] & 2) != 0;
    const std::vector<uint8_t> bytes = size == 0 ? fixture.samples[0] : OverlayOnSample(data, size, fixture.samples);
    AnimatorController& controller = avatarInput ? NewController(fixture.controller, fixture.clips)
                                                 : ReadAsset<AnimatorController>(kAnimatorControllerClassID, bytes);
    Avatar& avatar = avatarInput ? ReadAsset<Avatar>(kAvatarClassID, bytes) : NewAvatar(fixture.character);
    Play(fixture, controller, avatar, size > 0 && (data[0] & 8) != 0);
    DestroySingleObject(&controller);
    DestroySingleObject(&avatar);
    return 0;
}
