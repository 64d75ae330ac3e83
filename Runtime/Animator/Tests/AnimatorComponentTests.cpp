// The Animator component and its manager: joining the lists, triggers and their errors, name
// hashes, culling by renderers, transform changes, update modes against the clocks, root motion
// handed to scripts, the IK callback per layer, and the same frame with or without job workers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorInternalCalls.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Stridon/AnimatorMemory.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Tests/AnimatorScene.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "TestSupport/Log/LogMessageCapture.h"

using namespace animatortests;
using namespace animatorbuilders;
using managed::Ref;

namespace animatorcomponenttests
{
// One list for the whole process: it outlives each test, so a test clears it right before the
// steps whose calls it wants to count.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// A script that takes root motion over and answers the IK callback.
class MotionScript : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MotionScript, ZelvoEngine::MonoBehaviour)
public:
    void OnAnimatorMove() { Heard().push_back("move"); }
    void OnAnimatorIK(int32_t layer) { Heard().push_back("ik " + std::to_string(layer)); }
    // The event's float comes back as a whole number, so an event with floatParameter 2 is heard
    // as "event 2".
    void Mark(float value) { Heard().push_back("event " + std::to_string(static_cast<int>(value))); }
};

// Builds the native behaviour by hand: attach it to the game object, give it the script class and
// a fresh managed instance, and update the message mask last, when both the component and its
// class are in place to be counted.
void AddScript(GameObject& gameObject)
{
    auto* behaviour = static_cast<::MonoBehaviour*>(
        Object::CreateByClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->SetGameObjectInternal(&gameObject);
    gameObject.AddComponentInternal(behaviour);
    behaviour->SetScriptClass(MotionScript::StaticClass(), managed::New<MotionScript>().Get());
    gameObject.UpdateMessageMask();
}

// A controller with a float "Speed", a bool "Flag", a trigger "Go" and a root-moving state.
ControllerDesc Parameters()
{
    ControllerDesc controller;
    // The numbers are parameter types: 1 a float, 4 a bool, 9 a trigger. Tests lean on the
    // difference, since SetTrigger accepts 4 and 9 but reports a mismatch for 1.
    controller.parameters = {{"Speed", 1}, {"Flag", 4}, {"Go", 9}};
    // ClipMotion takes an index into the clip list handed to the scene, so with TwoClips Idle
    // plays "Raise" and Walk plays "Root".
    StateDesc idle{"Idle", {ClipMotion(0)}};
    idle.transitions = {{"Walk", {{1, "Go"}}}};
    controller.machines = {StateMachineDesc{"Base Layer", {idle, StateDesc{"Walk", {ClipMotion(1)}}}}};
    controller.layers = {LayerDesc{}};
    return controller;
}

// Clip 0 moves the left arm and clip 1, with an empty path, the root itself. Each holds x at -1
// and raises y from 0 to the given height in one second, so "Raise" stands at y 0.5 after 0.25 s
// and "Root" at y 1.
std::vector<ClipDesc> TwoClips()
{
    ClipDesc root = AnimatorScene::ArmClip("Root", "", 4);
    return {AnimatorScene::ArmClip("Raise", "Body/ArmL", 2), root};
}

// Finds the parameter by the CRC of its name and returns its place among the values of its own
// type, not its position in m_ValueArray.
uint32_t ParameterSlot(Animator& animator, const char* name)
{
    const stridon::ValueArrayConstant& values = *animator.GetController()->GetAsset()->m_Values;
    for (const stridon::ValueConstant& value : values.m_ValueArray)
        if (value.m_ID == CRC32(name))
            return value.m_Index;
    // No such parameter. BoolValue indexes with the result unchecked, so it must be given names
    // the controller has.
    return ~0u;
}

// Reads the live value from the animator's controller memory, so the animator must be bound.
// Triggers lie in the same bool array, which is why this serves "Go" as well as "Flag".
bool BoolValue(Animator& animator, const char* name)
{
    return animator.GetAvatarMemory()->m_ControllerMemory->m_Values->m_BoolValues[ParameterSlot(animator, name)];
}
}  // namespace animatorcomponenttests

MANAGED_REGISTER(animatorcomponenttests::MotionScript, ZelvoEngine::kEngineImage, "", "AnimatorMotionScript")
{
    MANAGED_METHOD(OnAnimatorMove);
    MANAGED_METHOD(OnAnimatorIK);
    MANAGED_METHOD(Mark);
}

using namespace animatorcomponenttests;

TEST(AnimatorComponentTest, AnAnimatorWithoutControllerNeverJoinsTheManager)
{
    // No AnimatorScene is built here, so the test starts the environment itself.
    StartAnimatorTestsOnce();
    GameObject& object = CreateGameObjectWithComponents("Lonely", {"Transform", "Animator"});
    auto& animator = *static_cast<Animator*>(object.QueryComponentExactClass(kAnimatorClassID));
    animator.AwakeFromLoad(kDefaultAwakeFromLoad);
    // Joining is tried by both routes, first by awaking and then by being enabled again; neither
    // may put an animator without a controller on a list.
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.m_ManagerIndex, -1);
    EXPECT_EQ(animator.m_FixedManagerIndex, -1);
    EXPECT_FALSE(animator.IsBound());
    // The missing binding is reported ahead of the parameter, which does not exist either.
    EXPECT_EQ(animator.SetTrigger(CRC32("x")), kAnimatorNotBound);
    DestroyGameObjectHierarchy(object);
}

TEST(AnimatorComponentTest, AControllerThatWasOnlyEverWrittenBindsAndPlaysNothing)
{
    StartAnimatorTestsOnce();
    // Writing a controller that never had a constant gives it an empty one, as its stored form reads.
    AnimatorController& controller = NewObject<AnimatorController>();
    // The bytes are dropped; the call is here for its effect on the controller, and has to come
    // before the awake that uses the constant.
    WriteToBytes(controller);
    controller.AwakeFromLoad(kDefaultAwakeFromLoad);
    GameObject& root = NewHierarchy(AnimatorScene::Character());
    auto& animator = *static_cast<Animator*>(AddComponentByName(root, "Animator", nullptr));
    animator.SetControllerID(controller.GetInstanceID());
    animator.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(animator.IsBound());
    // EvaluateAnimators takes an array of pointers, so a single animator is passed as the address
    // of a local pointer and a count of 1.
    Animator* self = &animator;
    GetAnimatorManager()->EvaluateAnimators(&self, 1, true, true, 0.1f, 0.1f);
    Transform& arm = *static_cast<Transform*>(root.QueryTransform())->FindDescendant("Body/ArmL");
    // This is where Character places the left arm: 0.1 s went by and nothing moved it.
    EXPECT_EQ(arm.GetLocalPosition(), Vector3f(-1, 0.5f, 0));
    // The animator is bound this time, so the answer is about the parameter, unlike the unbound
    // animator above.
    EXPECT_EQ(animator.SetTrigger(CRC32("Go")), kParameterDoesNotExist);
    DestroyGameObjectHierarchy(root);
    DestroySingleObject(&controller);
}

TEST(AnimatorComponentTest, ARuntimeThatCannotBeAllocatedWholeIsDroppedWithAnError)
{
    StartAnimatorTestsOnce();
    AnimatorScene scene(Parameters(), TwoClips());
    // Binding has to work with the untouched count first, so that the failure below can only come
    // from the changed one.
    ASSERT_TRUE(scene.GetAnimator().IsBound());
    // More motion sets than any memory holds: their per-frame blocks come back null.
    const_cast<stridon::StateMachineConstant&>(*scene.Controller().GetAsset()->m_StateMachineArray[0]).m_MotionSetCount =
        0xFF000001u;
    // Opened before Rebind so that the error logged during it is caught.
    LogMessageCapture log;
    scene.GetAnimator().Rebind();
    EXPECT_TRUE(log.Contains("could not be bound"));
    EXPECT_FALSE(scene.GetAnimator().IsBound());
    // Stepping an animator that lost its runtime must do nothing. Had "Raise" been sampled at 0.1
    // s, the arm would stand at y 0.2 instead of its resting 0.5.
    scene.Step(0.1f);
    EXPECT_EQ(scene.LocalPosition("Body/ArmL"), Vector3f(-1, 0.5f, 0)) << "nothing was evaluated";
    // The count is put back before the scene and its controller are torn down.
    const_cast<stridon::StateMachineConstant&>(*scene.Controller().GetAsset()->m_StateMachineArray[0]).m_MotionSetCount = 1;
}

// There is no step between the calls, so the state machine gets no chance to consume "Go" and the
// values read are exactly what the calls wrote.
TEST(AnimatorComponentTest, TriggersWriteBoolsAndReportWhatTheyCannotSet)
{
    AnimatorScene scene(Parameters(), TwoClips());
    Animator& animator = scene.GetAnimator();
    EXPECT_EQ(animator.SetTrigger(CRC32("Go")), kParameterOk);
    EXPECT_TRUE(BoolValue(animator, "Go"));
    EXPECT_EQ(animator.ResetTrigger(CRC32("Go")), kParameterOk);
    EXPECT_FALSE(BoolValue(animator, "Go"));
    EXPECT_EQ(animator.SetTrigger(CRC32("Flag")), kParameterOk) << "a bool takes triggers too";

    // The script-level calls hash the name and log the error with it.
    Ref<ZelvoEngine::Animator> script =
        managed::Cast<ZelvoEngine::Animator>(Ref<managed::Object>(ObjectToScriptingWrapper(&animator)));
    ASSERT_FALSE(script.IsNull());
    // From here on the errors are read from the log, because the script-level calls return nothing
    // to compare.
    LogMessageCapture log;
    script->SetTrigger(managed::String::FromUtf8("Speed"));
    EXPECT_TRUE(log.Contains("Parameter type 'Speed' does not match."));
    script->SetTrigger(managed::String::FromUtf8("Nothing"));
    EXPECT_TRUE(log.Contains("Parameter 'Nothing' does not exist."));
    // The native calls report the same two failures as return codes, and take the hash where the
    // script takes the name.
    EXPECT_EQ(animator.SetTrigger(CRC32("Speed")), kParameterTypeMismatch);
    EXPECT_EQ(animator.SetTrigger(CRC32("Nothing")), kParameterDoesNotExist);
    script->SetTrigger(managed::String::FromUtf8("Go"));
    EXPECT_TRUE(BoolValue(animator, "Go"));
    script->ResetTrigger(managed::String::FromUtf8("Go"));
    EXPECT_FALSE(BoolValue(animator, "Go"));
    // Pointers are compared: the script must get the controller's one wrapper, not another object
    // that stands for the same controller.
    EXPECT_EQ(script->get_runtimeAnimatorController().Get(),
              static_cast<ZelvoEngine::RuntimeAnimatorController*>(ObjectToScriptingWrapper(&scene.Controller())));
}

TEST(AnimatorComponentTest, NamesHashToTheirCrc)
{
    EXPECT_EQ(AnimatorStringToHash(""), 0u);
    EXPECT_EQ(AnimatorStringToHash("abc"), 0x352441C2u);
    StartAnimatorTestsOnce();
    // The script side returns a signed integer, hence the cast of the same 32 bits.
    EXPECT_EQ(ZelvoEngine::Animator::StringToHash(managed::String::FromUtf8("abc")), static_cast<int32_t>(0x352441C2u));
    // A null string gives 0 instead of failing.
    EXPECT_EQ(ZelvoEngine::Animator::StringToHash(nullptr), 0);
}

TEST(AnimatorComponentTest, CulledByRenderersWithoutAnyItRunsStateMachinesButWritesNoPose)
{
    AnimatorScene scene(Parameters(), TwoClips());
    Animator& animator = scene.GetAnimator();
    animator.SetCullingMode(Animator::kCullByRenderers);
    // Awaking again applies the new mode. The character has no renderer, so nothing can make it
    // visible.
    animator.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FALSE(animator.IsVisible());
    animator.SetTrigger(CRC32("Go"));
    // The first step starts the transition with Walk at time 0; the second brings Walk to 0.25 s,
    // where its root curves have something to show.
    scene.Step(0.25f);
    EXPECT_EQ(scene.LocalPosition("Body/ArmL"), Vector3f(-1, 0.5f, 0)) << "the bone is at its place in the hierarchy";
    scene.Step(0.25f);
    EXPECT_FALSE(BoolValue(animator, "Go")) << "the state machine ran and consumed the trigger";
    EXPECT_EQ(scene.LocalPosition("Body/ArmL"), Vector3f(-1, 0.5f, 0)) << "no pose was written";
    // The root clip holds x at -1 while the root began at 0, so any x but 0 proves that root
    // motion is applied even when the pose is culled.
    EXPECT_NE(scene.LocalPosition("").x, 0.0f) << "but the root curves moved the root";
}

// Both renderers sit on the same child, "Body". Visibility is driven by invoking their events
// directly, where event 0 reports a renderer as visible and 1 as hidden.
TEST(AnimatorComponentTest, OnlyTheFirstRendererOfAGameObjectCounts)
{
    AnimatorScene scene(Parameters(), TwoClips());
    GameObject& body = scene.TransformAt("Body").GetGameObject();
    Renderer* renderers[2];
    for (Renderer*& renderer : renderers)
    {
        renderer = static_cast<Renderer*>(Object::CreateByClassID(kMeshRendererClassID, 0, kMemBaseObject, kCreateObjectDefault));
        renderer->SetGameObjectInternal(&body);
        body.AddComponentInternal(renderer);
    }
    Animator& animator = scene.GetAnimator();
    animator.SetCullingMode(Animator::kCullByRenderers);
    // Run after the renderers are attached and the mode is set, since this is where the animator
    // looks up the renderers it will listen to.
    animator.SetupCulling();
    renderers[0]->InvokeEvent(1);
    EXPECT_FALSE(animator.IsVisible()) << "its renderer is not visible";
    renderers[1]->InvokeEvent(0);
    EXPECT_FALSE(animator.IsVisible()) << "the second renderer of the body does not count";
    renderers[0]->InvokeEvent(0);
    EXPECT_TRUE(animator.IsVisible());
    // The second renderer is still there and was last reported visible, but it does not move up
    // into the place of the destroyed one.
    DestroyObjectHighLevel(renderers[0], false);
    EXPECT_FALSE(animator.IsVisible()) << "the renderer that counted is gone";
}

TEST(AnimatorComponentTest, TransformChangesReachTheAvatarMemoryByTheirBits)
{
    AnimatorScene scene(Parameters(), TwoClips());
    Animator& animator = scene.GetAnimator();
    ASSERT_TRUE(animator.IsBound());
    stridon::AvatarMemory& memory = *animator.GetAvatarMemory();
    const stridon::xform before = memory.m_AvatarX;
    // Moved without notification, so that the TransformChanged calls below are the only way the
    // new position can reach the avatar memory.
    scene.TransformAt("").SetPositionWithoutNotification(Vector3f(7, 0, 0));
    animator.TransformChanged(4);
    // The whole transform is compared byte for byte: with only bit 2 set, neither position,
    // rotation nor scale may be read again.
    EXPECT_EQ(std::memcmp(&before, &memory.m_AvatarX, sizeof(before)), 0) << "bit 2 means nothing to it";
    animator.TransformChanged(1);
    EXPECT_EQ(memory.m_AvatarX.t.x, 7.0f);
}

// The frame list is kept dense by moving its last entry into the hole, and each animator stores
// its own index. With the middle one at 1 and the last at 2, disabling the middle leaves the last
// at 1. An index not updated with the move would make a later removal take out the wrong animator.
TEST(AnimatorComponentTest, RemovingFromTheMiddleMovesTheLastAnimatorIntoItsPlace)
{
    std::vector<std::unique_ptr<AnimatorScene>> scenes;
    for (int i = 0; i < 3; ++i)
        scenes.push_back(std::make_unique<AnimatorScene>(Parameters(), TwoClips()));
    AnimatorManager& manager = *GetAnimatorManager();
    Animator& first = scenes[0]->GetAnimator();
    Animator& middle = scenes[1]->GetAnimator();
    Animator& last = scenes[2]->GetAnimator();
    const int32_t hole = middle.m_ManagerIndex;
    // The hole and the last entry must be neighbours for the numbers below to hold, which they are
    // as the scenes were made one after the other.
    ASSERT_EQ(last.m_ManagerIndex, hole + 1);
    middle.SetEnabled(false);
    EXPECT_EQ(middle.m_ManagerIndex, -1);
    EXPECT_EQ(last.m_ManagerIndex, hole);
    // The link is checked from both sides: the animator's index above, the list's entry here.
    EXPECT_EQ(manager.GetFrameAnimators()[static_cast<size_t>(hole)], &last);
    EXPECT_EQ(manager.GetFrameAnimators()[static_cast<size_t>(first.m_ManagerIndex)], &first);
}

TEST(AnimatorComponentTest, UpdateModesTakeTheirClocks)
{
    AnimatorScene scaled(Parameters(), TwoClips());
    AnimatorScene unscaled(Parameters(), TwoClips());
    AnimatorScene fixed(Parameters(), TwoClips());
    unscaled.GetAnimator().SetUpdateMode(Animator::kUpdateUnscaled);
    fixed.GetAnimator().SetUpdateMode(Animator::kUpdateFixed);
    // The mode decides which list an animator belongs on; awaking again after the change puts it
    // there.
    unscaled.GetAnimator().AwakeFromLoad(kDefaultAwakeFromLoad);
    fixed.GetAnimator().AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_NE(unscaled.GetAnimator().m_ManagerIndex, -1) << "modes 0 and 2 share the frame list";
    ASSERT_NE(fixed.GetAnimator().m_FixedManagerIndex, -1) << "mode 1 moved to the fixed list";
    EXPECT_EQ(fixed.GetAnimator().m_ManagerIndex, -1);
    // A place no clip produces, so a pose written at delta 0 shows: the clip's first key puts the
    // arm at (-1, 0, 0).
    scaled.TransformAt("Body/ArmL").SetLocalPosition(Vector3f(9, 9, 9));

    // Time scale 0: the frame passes still run on the real frame time.
    AnimatorManager& manager = *GetAnimatorManager();
    // The last argument is the unscaled frame time. Only the animator in unscaled mode takes it;
    // the scaled one gets the 0 before it.
    manager.FrameStatePass(0, 0, 0.25f);
    manager.FramePosePass(0, 0, 0.25f);
    EXPECT_EQ(unscaled.LocalPosition("Body/ArmL"), Vector3f(-1, 0.5f, 0));
    EXPECT_EQ(scaled.LocalPosition("Body/ArmL"), Vector3f(-1, 0, 0)) << "delta 0, but its pose is written";
    // The frame passes above left this animator alone, as it is on the fixed list. If a delta of 0
    // were evaluated here, the arm would drop to y 0 as the scaled one did.
    manager.FixedStatePass(0);
    manager.FixedPosePass(0);
    EXPECT_EQ(fixed.LocalPosition("Body/ArmL"), Vector3f(-1, 0.5f, 0)) << "a fixed delta of 0 evaluates nothing";
    manager.FixedStatePass(0.5f);
    manager.FixedPosePass(0.5f);
    // Half a second of a clip that rises by 2 in one second gives y 1.
    EXPECT_EQ(fixed.LocalPosition("Body/ArmL"), Vector3f(-1, 1, 0));
}

TEST(AnimatorComponentTest, AScriptWithOnAnimatorMoveTakesTheRootMotionOver)
{
    AnimatorScene moving(Parameters(), TwoClips());
    moving.GetAnimator().SetTrigger(CRC32("Go"));
    moving.Step(0.25f);
    moving.Step(0.25f);
    // The first step starts Walk at time 0 and the second takes it to 0.25 s: x is the clip's
    // constant -1, and y is 4 x 0.25 = 1.
    EXPECT_EQ(moving.LocalPosition("").x, -1.0f) << "Walk started at once and moves the root";
    EXPECT_EQ(moving.LocalPosition("").y, 1.0f) << "the generic avatar's root curves reach the transform";

    AnimatorScene scripted(Parameters(), TwoClips());
    // The script is added after the animator was bound, and its OnAnimatorMove must still be
    // found.
    AddScript(scripted.Root());
    Heard().clear();
    scripted.GetAnimator().SetTrigger(CRC32("Go"));
    for (int i = 0; i < 3; ++i)
        scripted.Step(0.25f);
    EXPECT_EQ(scripted.LocalPosition(""), Vector3f(0, 0, 0)) << "the script moves it, or nothing does";
    // One call for each step, including the first, in which Walk has only just started.
    EXPECT_EQ(Heard().size(), 3u);
    EXPECT_EQ(Heard()[0], "move");
}

TEST(AnimatorComponentTest, ClipEventsFireLayerByLayerInTimeOrderBeforeTheRootMoves)
{
    ControllerDesc controller;
    controller.machines = {StateMachineDesc{"Base", {StateDesc{"A", {ClipMotion(0)}}}},
                           StateMachineDesc{"Top", {StateDesc{"B", {ClipMotion(1)}}}}};
    LayerDesc top;
    top.stateMachine = 1;
    controller.layers = {LayerDesc{}, top};
    AnimatorScene scene(controller, {AnimatorScene::ArmClip("A", "", 2), AnimatorScene::ArmClip("B", "Body", 2)});
    // The mark tells the events apart in what the script hears, since all of them call the same
    // function.
    auto addEvent = [&scene](size_t clip, float time, float mark) {
        AnimationEvent event;
        event.time = time;
        event.functionName = "Mark";
        event.floatParameter = mark;
        scene.Clip(clip).AddEvent(event);
    };
    // Added after binding: the changed clips make the animator bind again with their events.
    addEvent(0, 0.3f, 2);
    // Added after the later event of the same clip, yet heard a step earlier: the time decides,
    // not the order of adding.
    addEvent(0, 0.1f, 1);
    addEvent(1, 0.2f, 3);
    AddScript(scene.Root());
    Heard().clear();
    scene.Step(0.25f);
    // The step covers 0 to 0.25 s: 0.1 on the base layer and 0.2 on the top layer fall inside, 0.3
    // does not.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"event 1", "event 3", "move"}));
    Heard().clear();
    scene.Step(0.25f);
    // From 0.25 to 0.5 s only the event at 0.3 is left, and those already fired are not repeated.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"event 2", "move"}));
}

TEST(AnimatorComponentTest, IKLayersCallTheScriptInLayerOrder)
{
    ControllerDesc controller = Parameters();
    controller.layers = {LayerDesc{}, LayerDesc{}, LayerDesc{}};
    // Only this layer has its IK pass off, so "ik 1" must be missing while layer 2 still reports
    // its own index.
    controller.layers[1].ikPass = false;
    AvatarDesc character = AnimatorScene::Character();
    AnimatorScene scene(controller, TwoClips(), true, &character);
    // A human skeleton of one node makes the avatar humanoid; without hips it is not retargeted.
    Avatar& avatar = *scene.GetAnimator().GetAvatar();
    stridon::AvatarConstant& constant = *const_cast<stridon::AvatarConstant*>(avatar.GetAsset());
    // Allocated from the avatar's own allocator, like the constant that will point to it, so the
    // test does not delete it.
    auto* humanSkeleton = new (avatar.GetAllocator().Allocate(sizeof(stridon::Skeleton), 8)) stridon::Skeleton();
    *humanSkeleton = *constant.m_AvatarSkeleton;
    // The node and ID pointers are set again from the addresses the source's resolve to, not left
    // as the assignment copied them. Both skeletons then share the arrays, and the count of 1
    // limits the human one to the first node.
    humanSkeleton->m_Node.Set(constant.m_AvatarSkeleton->m_Node.Get());
    humanSkeleton->m_ID.Set(constant.m_AvatarSkeleton->m_ID.Get());
    humanSkeleton->m_NodeCount = 1;
    constant.m_Human->m_Skeleton.Set(humanSkeleton);
    ASSERT_TRUE(scene.GetAnimator().IsHuman());
    AddScript(scene.Root());
    // The avatar became human after the scene was bound, so the runtime has to be built anew for
    // it.
    scene.GetAnimator().Rebind();
    Heard().clear();
    scene.Step(0.25f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"move", "ik 0", "ik 2"}));
    EXPECT_EQ(scene.LocalPosition("Body/ArmL"), Vector3f(-1, 0.5f, 0)) << "a human without hips writes no skeleton";
}

TEST(AnimatorComponentTest, AFrameWithWorkersEqualsAFrameWithout)
{
    // Runs the same eight animators for five steps and returns every position it saw: 5 steps x 8
    // scenes x 2 paths x 3 floats, 240 values in a fixed order.
    auto frame = [](bool workers) {
        if (workers)
            CreateJobScheduler(4);
        std::vector<std::unique_ptr<AnimatorScene>> scenes;
        for (int i = 0; i < 8; ++i)
        {
            scenes.push_back(std::make_unique<AnimatorScene>(Parameters(), TwoClips()));
            // Every other scene walks, so animators that move their root and animators that move
            // an arm are evaluated side by side.
            if (i % 2 == 0)
                scenes.back()->GetAnimator().SetTrigger(CRC32("Go"));
        }
        std::vector<Animator*> animators;
        for (auto& scene : scenes)
            animators.push_back(&scene->GetAnimator());
        std::vector<float> result;
        for (int step = 0; step < 5; ++step)
        {
            // The step grows from 0.1 to 0.22 s, so the frames do not repeat the same advance.
            GetAnimatorManager()->EvaluateAnimators(animators.data(), animators.size(), true, true, 0.1f + step * 0.03f, 0);
            for (auto& scene : scenes)
                for (const char* path : {"", "Body/ArmL"})
                {
                    const Vector3f p = scene->LocalPosition(path);
                    result.insert(result.end(), {p.x, p.y, p.z});
                }
        }
        // The scenes are destroyed while the scheduler still exists, not after it.
        scenes.clear();
        if (workers)
            DestroyJobScheduler();
        return result;
    };
    // A scheduler left over from elsewhere would make the first run parallel too, and the
    // comparison would prove nothing.
    ASSERT_FALSE(IsJobSchedulerCreated());
    const std::vector<float> inline_ = frame(false);
    const std::vector<float> parallel = frame(true);
    ASSERT_EQ(inline_.size(), parallel.size());
    // Compared by bits, not within a tolerance: spreading the work over threads must not change
    // even the last digit. The sizes are asserted first because memcmp reads both buffers by the
    // length of one.
    EXPECT_EQ(std::memcmp(inline_.data(), parallel.data(), inline_.size() * sizeof(float)), 0);
}

TEST(AnimatorComponentTest, ABodyThatTakesTheMoveKeepsTheTransformUnwritten)
{
    // A root-motion bone makes the animator hand its motion over; with nothing to take it, the
    // animator places the transform itself.
    AvatarDesc character = AnimatorScene::Character();
    character.rootMotionBone = 1;
    AnimatorScene free(Parameters(), TwoClips(), true, &character);
    // Placed before the avatar's root is written below, because a position change passed to
    // TransformChanged is copied into m_AvatarX and would overwrite it.
    free.TransformAt("").SetPosition(Vector3f(0, 0, 0));
    Animator& animator = free.GetAnimator();
    animator.GetAvatarMemory()->m_AvatarX.t = {5, 0, 0, 0};
    // Only the state pass runs, so the motion must be handed over or applied there, without
    // waiting for the pose.
    free.StatePass(0.25f);
    EXPECT_EQ(free.TransformAt("").GetPosition(), Vector3f(5, 0, 0)) << "set from the avatar's root";

    AnimatorScene held(Parameters(), TwoClips(), true, &character);
    GameObject& root = held.Root();
    auto* body = static_cast<BodyProbe*>(Object::CreateByClassID(BodyProbe::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    body->SetGameObjectInternal(&root);
    root.AddComponentInternal(body);
    held.GetAnimator().GetAvatarMemory()->m_AvatarX.t = {5, 0, 0, 0};
    held.StatePass(0.25f);
    // The probe counts the hand-over but leaves the transform where it is, so any movement seen
    // below could only come from the animator.
    EXPECT_EQ(body->moves, 1);
    EXPECT_EQ(held.TransformAt("").GetPosition(), Vector3f(0, 0, 0)) << "the body moved, the animator did not";
    // The 5 written above is replaced by the transform's own position, so motion the body did not
    // carry out is not kept for the next frame.
    EXPECT_EQ(held.GetAnimator().GetAvatarMemory()->m_AvatarX.t.x, 0.0f) << "and it starts again from where the body is";
}
