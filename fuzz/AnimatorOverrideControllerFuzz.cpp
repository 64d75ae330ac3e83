// Reads arbitrary bytes as a stored override controller over a well-formed source controller and
// its clips, builds its binding set, asks for its played and linked clips, plays it on an animator
// for three frames, and writes it back and reads that again. The first byte chooses how the rest
// is used (fuzz/SampleOverlay.h): laid over one of two sample overrides (pairs of the source's
// clips, or pairs naming objects that are no clips), or read as they are. Any crash, hang or
// sanitizer report is a finding.

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "fuzz/SampleOverlay.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Hash.h"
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

// Runs each input against a Fixture that Start builds on the first call and keeps for the whole
// process. The input, laid over a stored sample, goes through Read to become a live override
// controller, which is queried, handed to Play, written out and read into a second object. Stored
// bytes name the source controller and clips by instance ID, so those fixture objects must outlive
// every run, while the objects a run creates are destroyed before it ends.
int Quiet(int, const char*, va_list) { return 0; }

// The names and parent indices give the paths "Body" and "Body/Arm", which the curves in Start
// bind to; renaming a bone here would leave those curves without a target.
AvatarDesc Character()
{
    AvatarDesc avatar;
    avatar.bones = {{"Root", -1, {}}, {"Body", 0, {}}, {"Arm", 1, {}}};
    avatar.bones[1].local.t = {0, 1, 0, 0};
    return avatar;
}

struct Fixture
{
    // Instance IDs in creation order: 0 is Walk, 1 is Wave, 2 is Still.
    std::vector<int32_t> clips;
    int32_t source = 0;
    int32_t stranger = 0;
    std::vector<uint8_t> samples[2];
};

// The override object is only a means to get bytes: it is destroyed before returning, and the
// sample keeps just the IDs it referred to.
std::vector<uint8_t> WriteOverride(int32_t source, const std::vector<AnimationClipOverride>& pairs)
{
    auto* override = static_cast<AnimatorOverrideController*>(
        Object::CreateByClassID(kAnimatorOverrideControllerClassID, 0, kMemAnimation, kCreateObjectDefault));
    override->SetName("Override");
    override->SetSourceController(source);
    override->SetClips(pairs);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*override, bytes, 0);
    DestroySingleObject(override);
    return bytes;
}

Fixture& Start()
{
    // The static initializer runs once, and the fixture is never freed, so its IDs stay valid
    // between inputs.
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
        ClipDesc walk{"Walk"};
        // The "Speed" curve shares its name with the controller's float parameter below, so the
        // clip reaches a parameter as well as a transform.
        walk.curves = {VectorCurveDesc("Body", kPositionCurve, {{0, 0, 1, 0}, {1, 0, 2, 0}}),
                       FloatCurveDesc("Speed", {{0, 0}, {1, 1}})};
        ClipDesc wave{"Wave"};
        wave.curves = {RotationCurveDesc("Body/Arm", {{0, 0, 0, 0, 1}, {1, 0, 0.6f, 0, 0.8f}})};
        ClipDesc still{"Still"};
        still.curves = {VectorCurveDesc("Body/Arm", kScaleCurve, {{0, 2, 2, 2}, {1, 2, 2, 2}})};
        // Both keys hold the same scale of 2, so constant storage loses nothing.
        still.curves[0].storage = CurveStorage::kConstant;
        for (const ClipDesc& clip : {walk, wave, still})
            fixture->clips.push_back(NewAnimatorClip(clip).GetInstanceID());
        ControllerDesc controller;
        controller.parameters = {{"Go", 9, 0}, {"Speed", 1, 0}};
        StateDesc idle{"Idle", {ClipMotion(0)}};
        idle.transitions = {{"Wave", {{1, "Go"}}, 0.1f}};
        controller.machines = {StateMachineDesc{"Base Layer", {idle, StateDesc{"Wave", {ClipMotion(1)}}}}};
        controller.layers = {LayerDesc{}};
        // The source gets only Walk and Wave, which ClipMotion(0) and ClipMotion(1) index; Still
        // can be played only as a replacement.
        AnimatorController& source = NewController(controller, {fixture->clips[0], fixture->clips[1]});
        fixture->source = source.GetInstanceID();
        fixture->stranger = NewHierarchy(Character()).GetInstanceID();  // an object that is no clip
        const std::vector<int32_t>& c = fixture->clips;
        // Covers a plain replacement (Walk by Still), a pair with no replacement (Wave with 0),
        // and a second pair for the same original (Wave by Walk).
        fixture->samples[0] = WriteOverride(fixture->source, {{c[0], c[2]}, {c[1], 0}, {c[1], c[0]}});
        // Puts the game object once on the replacement side and once on the original side.
        fixture->samples[1] = WriteOverride(fixture->source, {{c[0], fixture->stranger}, {fixture->stranger, c[1]}});
        return fixture;
    }();
    return *s_Fixture;
}

// The caller owns the returned object and must destroy it.
AnimatorOverrideController& Read(const std::vector<uint8_t>& bytes)
{
    auto* override = static_cast<AnimatorOverrideController*>(
        Object::CreateByClassID(kAnimatorOverrideControllerClassID, 0, kMemAnimation, kCreateObjectDefault));
    ReadObjectFromVector(*override, bytes, 0);
    override->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    return *override;
}

void Play(AnimatorOverrideController& override)
{
    GameObject& root = NewHierarchy(Character());
    auto* animator = static_cast<Animator*>(AddComponentByName(root, "Animator", nullptr));
    if (animator != nullptr)
    {
        animator->SetControllerID(override.GetInstanceID());
        animator->AwakeFromLoad(kDefaultAwakeFromLoad);
        for (int frame = 0; frame < 3; ++frame)
        {
            // The first frame runs untriggered; the hash must be of "Go", the parameter that the
            // transition from Idle to Wave tests.
            if (frame == 1)
                animator->SetTrigger(CRC32("Go"));
            GetAnimatorManager()->EvaluateAnimators(&animator, 1, true, true, 0.3f, 0.3f);
        }
    }
    // Takes the animator along, so it is gone before the caller destroys the override it was
    // playing.
    DestroyGameObjectHierarchy(root);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fixture& fixture = Start();
    // Empty input has no first byte to choose with, so the first sample is used unchanged.
    const std::vector<uint8_t> bytes = size == 0 ? fixture.samples[0] : OverlayOnSample(data, size, fixture.samples);
    AnimatorOverrideController& override = Read(bytes);
    override.GetAnimationSetBindings();
    override.GetAnimationClips();
    override.UpdateClipDependencies();
    Play(override);
    std::vector<uint8_t> written;
    // Written after playing, so the second read sees whatever state the queries and frames left in
    // the stored fields.
    WriteObjectToVector(override, written, 0);
    AnimatorOverrideController& again = Read(written);
    again.BuildBindingSet();
    DestroySingleObject(&again);
    DestroySingleObject(&override);
    return 0;
}
