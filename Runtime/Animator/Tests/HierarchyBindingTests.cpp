// An animator's bindings to its hierarchy: transforms found by path in pre-order, the skeleton
// nodes a humanoid needs, constant values dropped when the live pose already holds them, writes
// that change nothing, plain fields whose targets are told once, destroyed targets, and values of
// the optimised layout whose path is no skeleton node.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorHierarchyBindings.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animation/GenericFieldBinding.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/EvaluationWorkspace.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

using namespace animatortests;
using namespace animatorbuilders;

namespace
{
// Both keys hold the same vector, so the curve is constant in value as well as in storage.
CurveDesc Position(const std::string& path, float x, float y, float z, CurveStorage storage = CurveStorage::kConstant)
{
    CurveDesc curve = VectorCurveDesc(path, kPositionCurve, {{0, x, y, z}, {1, x, y, z}});
    curve.storage = storage;
    return curve;
}

// Runs from 0 to 1 on all three axes, which makes the transform count as animated and keeps it
// from being dropped as a constant.
CurveDesc Moving(const std::string& path)
{
    return VectorCurveDesc(path, kPositionCurve, {{0, 0, 0, 0}, {1, 1, 1, 1}});
}

// Sets up a live hierarchy, an avatar made from the same bones and a controller playing one clip.
// A test calls Make, adds the objects or components it needs, and then calls Bind, which looks up
// its targets in the hierarchy as it stands at that moment.
class HierarchyTest : public ::testing::Test
{
protected:
    // Bindings are freed while the transforms and components they point at still exist, and the
    // hierarchy, controller, avatar and clips follow. A test may leave either kind of binding
    // null, so both free functions have to accept null.
    void TearDown() override
    {
        FreeControllerHierarchyBindings(m_Bindings, m_Allocator);
        FreeSkeletonTransformBindings(m_Skeleton, m_Allocator);
        // The ID tells whether the root still exists, which m_Root alone cannot after a
        // destruction.
        if (m_Root != nullptr && Object::IDToPointer(m_RootID) != nullptr)
            DestroyGameObjectHierarchy(*m_Root);
        if (m_Controller != nullptr)
            DestroySingleObject(m_Controller);
        if (m_Avatar != nullptr)
            DestroySingleObject(m_Avatar);
        for (int32_t id : m_ClipIDs)
            if (Object* clip = Object::IDToPointer(id))
                DestroySingleObject(clip);
    }

    // The hierarchy and the avatar come from one description, so bone i of the list is node i of
    // the skeleton and has a matching transform. The given curves form one clip, played by the
    // single state.
    void Make(const AvatarDesc& avatar, const std::vector<CurveDesc>& curves)
    {
        StartAnimatorTestsOnce();
        m_Root = &NewHierarchy(avatar);
        m_RootID = m_Root->GetInstanceID();
        m_Avatar = &NewAvatar(avatar);
        ClipDesc clip{"Clip"};
        clip.curves = curves;
        m_ClipIDs.push_back(NewAnimatorClip(clip).GetInstanceID());
        ControllerDesc controller;
        controller.machines = {StateMachineDesc{"Base Layer", {StateDesc{"Play", {ClipMotion(0)}}}}};
        controller.layers = {LayerDesc{}};
        m_Controller = &NewController(controller, m_ClipIDs);
    }
    // allowDropping lets constants that match the live pose be left out. The binding set is the
    // one the controller keeps, so Set() returns the same object and its slot indices match the
    // records here.
    ControllerHierarchyBindings& Bind(bool allowDropping, bool optimised = false)
    {
        const ControllerBindingSet& set = *m_Controller->GetAnimationSetBindings();
        // Both functions take the same arguments, so one call below serves either layout.
        auto bind = optimised ? BindControllerOptimized : BindControllerHierarchy;
        m_Bindings = bind(set, RootTransform(), *m_Avatar->GetAsset(), *m_Controller->GetAsset(), allowDropping,
                          m_Allocator);
        return *m_Bindings;
    }
    const ControllerBindingSet& Set() { return *m_Controller->GetAnimationSetBindings(); }
    Transform& RootTransform() { return *static_cast<Transform*>(m_Root->QueryTransform()); }
    // Paths start below the root, as in "Hips/Spine". The path must exist, because the result is
    // dereferenced at once.
    Transform& At(const char* path) { return *RootTransform().FindDescendant(path); }
    // The component is created by the fixed name "FieldProbe", so T has to be a type that such a
    // component can be cast to. Call it before Bind, or the binding finds no component to write
    // to.
    template <class T>
    T& Add(const char* path)
    {
        std::string error;
        return *static_cast<T*>(AddComponentByName(At(path).GetGameObject(), "FieldProbe", &error));
    }

    stridon::memory::StridonAllocator m_Allocator{kMemAnimation};
    GameObject* m_Root = nullptr;
    int32_t m_RootID = 0;
    Avatar* m_Avatar = nullptr;
    AnimatorController* m_Controller = nullptr;
    std::vector<int32_t> m_ClipIDs;
    ControllerHierarchyBindings* m_Bindings = nullptr;
    SkeletonTransformBindings* m_Skeleton = nullptr;
};

// In each bone the number after the name is the index of its parent in this list, and -1 marks the
// root.
AvatarDesc Bones(std::vector<BoneDesc> bones)
{
    AvatarDesc avatar;
    avatar.bones = std::move(bones);
    return avatar;
}

TEST_F(HierarchyTest, OfTwoTransformsWithOnePathTheFirstInPreOrderIsBound)
{
    Make(Bones({{"Root", -1, {}}, {"Arm", 0, {}}, {"Arm", 0, {}}}), {Moving("Arm")});
    // Taken by child index, since both arms have the same path and a search by path could not say
    // which of them it returned.
    Transform& first = *RootTransform().GetChild(0);
    ControllerHierarchyBindings& bindings = Bind(false);
    ASSERT_EQ(bindings.m_TransformCount, 1u);
    EXPECT_EQ(bindings.m_TransformRecords[0].target, &first);
    EXPECT_EQ(bindings.m_TransformFlags, 3u);
    EXPECT_EQ(bindings.m_RootPositionSlot, -1);
}

// The clip moves "Prop", but that does not count here: the skeleton binding is given just the root
// and the avatar. It needs nodes 2 and 3 from the human bones, and nodes 1 and 0 as ancestors of
// the first.
TEST_F(HierarchyTest, AHumanoidBindsItsHumanBonesAndTheAncestorsOfTheFirst)
{
    Make(Bones({{"Root", -1, {}}, {"Hips", 0, {}}, {"Spine", 1, {}}, {"Head", 2, {}}, {"Prop", 0, {}}}), {Moving("Prop")});
    auto& avatar = const_cast<stridon::AvatarConstant&>(*m_Avatar->GetAsset());
    stridon::memory::StridonAllocator humanAllocator(kMemAnimation);
    avatar.m_HumanSkeletonIndexArray.Allocate(humanAllocator, 3);
    avatar.m_HumanSkeletonIndexArray[0] = 2;  // Spine: Hips and Root above it are needed too
    // A human bone with no node. It has to be passed over and must not be used as an index.
    avatar.m_HumanSkeletonIndexArray[1] = -1;
    avatar.m_HumanSkeletonIndexArray[2] = 3;
    m_Skeleton = BindSkeletonTransforms(RootTransform(), avatar, m_Allocator);
    humanAllocator.Deallocate(avatar.m_HumanSkeletonIndexArray.begin());
    // The array's memory has just been returned, so the avatar is left with an empty array.
    // Otherwise it would still point at freed memory when TearDown destroys it.
    avatar.m_HumanSkeletonIndexArray = {};
    // The table has an entry for each skeleton node, needed or not, so a node's index can be used
    // directly and an unneeded node is null.
    ASSERT_EQ(m_Skeleton->m_NodeCount, 5u);
    EXPECT_EQ(m_Skeleton->m_NodeTransforms[0], &RootTransform());
    EXPECT_EQ(m_Skeleton->m_NodeTransforms[1], &At("Hips"));
    EXPECT_EQ(m_Skeleton->m_NodeTransforms[2], &At("Hips/Spine"));
    EXPECT_EQ(m_Skeleton->m_NodeTransforms[3], &At("Hips/Spine/Head"));
    EXPECT_EQ(m_Skeleton->m_NodeTransforms[4], nullptr) << "no human bone and no ancestor of the first";
    EXPECT_EQ(m_Skeleton->m_Flags, 3u);
}

// A, B and C are constants equal to the bones' local positions, while "Moves" is animated.
// Dropping shortens the record list from its end, so a constant can go only if it and each one
// after it match the live pose.
TEST_F(HierarchyTest, ConstantsThatHoldTheLivePoseAreDroppedUpToTheLastThatDiffers)
{
    AvatarDesc avatar = Bones({{"Root", -1, {}}, {"A", 0, {}}, {"B", 0, {}}, {"C", 0, {}}, {"Moves", 0, {}}});
    avatar.bones[1].local.t = {1, 2, 3, 0};
    avatar.bones[2].local.t = {4, 5, 6, 0};
    avatar.bones[3].local.t = {7, 8, 9, 0};
    Make(avatar, {Moving("Moves"), Position("A", 1, 2, 3), Position("B", 4, 5, 6), Position("C", 7, 8, 9)});
    ASSERT_EQ(Set().m_AnimatedTransformCount, 1u);
    ASSERT_EQ(Set().m_TransformBindingCount, 4u);
    {
        // The three constants match, so one record remains, the animated one.
        ControllerHierarchyBindings& bindings = Bind(true);
        EXPECT_EQ(bindings.m_TransformCount, 1u);
        EXPECT_EQ(bindings.m_ConstantsAllDropped, 1);
        FreeControllerHierarchyBindings(m_Bindings, m_Allocator);
        // Cleared so that the fixture does not keep a pointer to the freed bindings.
        m_Bindings = nullptr;
    }
    // Moves B off its constant in y alone, from 5 to 5.5, which is enough to make it differ. It
    // must happen before the next Bind, which compares against the live pose.
    At("B").SetLocalPosition(Vector3f(4, 5.5f, 6));
    // The place of B among the constants is looked up and not assumed. If it is slot 2, three
    // records remain: "Moves", the constant in slot 1, and B. The constant in slot 3 is dropped.
    uint64_t bAt = 0;
    for (uint64_t i = 0; i < Set().m_TransformBindingCount; ++i)
        if (Set().m_TransformBindings[i].m_PathHash == CRC32("B"))
            bAt = i;
    ControllerHierarchyBindings& bindings = Bind(true);
    EXPECT_EQ(bindings.m_TransformCount, bAt + 1) << "every constant before the differing one is kept with it";
    // Slot 0 is the animated transform, so bAt is at least 1 and the flag is expected to be 0.
    EXPECT_EQ(bindings.m_ConstantsAllDropped, bAt + 1 == 1 ? 1 : 0);
    EXPECT_EQ(Bind(false).m_TransformCount, 4u);
}

// The quaternion (0, 0.6, 0, 0.8) has length 1, as 0.36 + 0.64 = 1, so it is a valid rotation to
// write and to compare with later.
TEST_F(HierarchyTest, WritingTheSameRotationAgainLeavesNoChangeToSend)
{
    CurveDesc turn = RotationCurveDesc("Arm", {{0, 0, 0, 0, 1}, {1, 0, 0.6f, 0, 0.8f}});
    Make(Bones({{"Root", -1, {}}, {"Arm", 0, {}}}), {turn});
    ControllerHierarchyBindings& bindings = Bind(false);
    stridon::ValueArray& values = *bindings.m_Workspace->m_DefaultValues;
    // The workspace's default values stand in for an evaluated frame, so the test decides exactly
    // what is written.
    values.m_QuaternionValues[0] = {0, 0.6f, 0, 0.8f};
    WriteTransformValues(bindings, values, nullptr);
    EXPECT_NE(At("Arm").GetPendingChanges(), 0);
    // Sending the changes clears the pending ones. Without this step the second write could not be
    // told from the first.
    DispatchTransformChanges(RootTransform(), &bindings, nullptr);
    EXPECT_EQ(At("Arm").GetPendingChanges(), 0);
    WriteTransformValues(bindings, values, nullptr);
    EXPECT_EQ(At("Arm").GetPendingChanges(), 0);
    EXPECT_FLOAT_EQ(At("Arm").GetLocalRotation().y, 0.6f);
}

// Y has two fields that change in the same write but must be told once, while X has one.
// "m_Missing" names no field of the class and keeps an unbound record in its slot.
TEST_F(HierarchyTest, EachTargetWhoseFieldsChangedIsToldOnce)
{
    Make(Bones({{"Root", -1, {}}, {"X", 0, {}}, {"Y", 0, {}}}),
         {FloatCurveDesc("m_Glow", {{0, 0}, {1, 1}}, FieldProbe::kClassID, "X"),
          FloatCurveDesc("m_Glow", {{0, 0}, {1, 1}}, FieldProbe::kClassID, "Y"),
          FloatCurveDesc("m_Lit", {{0, 0}, {1, 1}}, FieldProbe::kClassID, "Y"),
          FloatCurveDesc("m_Missing", {{0, 0}, {1, 1}}, FieldProbe::kClassID, "Y")});
    FieldProbe& x = Add<FieldProbe>("X");
    FieldProbe& y = Add<FieldProbe>("Y");
    // Set before Bind, because binding reads the live fields into the default values and 0.25
    // should appear there.
    y.m_Glow = 0.25f;
    ControllerHierarchyBindings& bindings = Bind(false);
    ASSERT_EQ(bindings.m_FloatCount, 4u);
    int bound = 0;
    for (uint64_t i = 0; i < bindings.m_FloatCount; ++i)
        bound += bindings.m_FloatRecords[i].kind != kUnboundValue ? 1 : 0;
    EXPECT_EQ(bound, 3) << "a field the class does not have stays unbound";
    stridon::ValueArray& values = *bindings.m_Workspace->m_DefaultValues;
    for (uint64_t i = 0; i < bindings.m_FloatCount; ++i)
    {
        // Y is the target of more than one record, so the attribute is needed as well to pick out
        // its glow. The other slots start at 0.
        const bool yGlow = bindings.m_FloatRecords[i].target == &y && Set().m_FloatBindings[i].attribute == CRC32("m_Glow");
        EXPECT_EQ(values.m_FloatValues[static_cast<uint32_t>(i)], yGlow ? 0.25f : 0.0f) << "started from the live fields";
    }
    // One value for all slots: 0.75 is stored as it is in the float fields and becomes true in
    // m_Lit.
    for (uint32_t i = 0; i < values.m_FloatValues.size(); ++i)
        values.m_FloatValues[i] = 0.75f;
    WriteFloatValues(bindings, values);
    EXPECT_EQ(x.m_Glow, 0.75f);
    EXPECT_EQ(y.m_Glow, 0.75f);
    EXPECT_TRUE(y.m_Lit);
    EXPECT_EQ(x.changedAwakenings, 1);
    EXPECT_EQ(y.changedAwakenings, 1);
    WriteFloatValues(bindings, values);
    // One call each from the first write makes 2, and the sum has to stay there after the second.
    EXPECT_EQ(x.changedAwakenings + y.changedAwakenings, 2) << "unchanged writes tell nobody";
    // Not zero, but below the 0.001 limit, so m_Lit turns false while the same number is still a
    // valid value for the float fields.
    for (uint32_t i = 0; i < values.m_FloatValues.size(); ++i)
        values.m_FloatValues[i] = 0.0005f;
    WriteFloatValues(bindings, values);
    EXPECT_FALSE(y.m_Lit) << "a truth value needs more than 0.001";
}

// The arm is destroyed after binding, so its records have to be cleared by the destruction itself.
// A record left as it was would send the next write into freed memory.
TEST_F(HierarchyTest, ADestroyedChildLeavesItsRecordsAndLaterWritesPassIt)
{
    Make(Bones({{"Root", -1, {}}, {"Arm", 0, {}}, {"Leg", 0, {}}}),
         {Moving("Arm"), Moving("Leg"), FloatCurveDesc("m_Glow", {{0, 0}, {1, 1}}, FieldProbe::kClassID, "Arm")});
    Add<FieldProbe>("Arm");
    ControllerHierarchyBindings& bindings = Bind(false);
    Transform& arm = At("Arm");
    DestroyGameObjectHierarchy(arm.GetGameObject());
    // Cleared records are counted, since the slot of "Arm" is not assumed. One null target out of
    // two also shows that the record of "Leg" was left alone.
    int cleared = 0;
    for (uint64_t i = 0; i < bindings.m_TransformCount; ++i)
        cleared += bindings.m_TransformRecords[i].target == nullptr ? 1 : 0;
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(bindings.m_FloatRecords[0].kind, kUnboundValue);
    stridon::ValueArray& values = *bindings.m_Workspace->m_DefaultValues;
    // Both slots get the value, so the write meets the cleared record and the live one, and the
    // leg must still receive its position.
    values.m_PositionValues[0] = values.m_PositionValues[1] = {3, 3, 3, 0};
    WriteTransformValues(bindings, values, nullptr);
    WriteFloatValues(bindings, values);
    EXPECT_EQ(At("Leg").GetLocalPosition(), Vector3f(3, 3, 3));
}

// "Loose" is a real object under the root with a matching field, but the avatar's skeleton has no
// such node. Its value must stay unbound, neither found through the live hierarchy nor sent to
// some other node.
TEST_F(HierarchyTest, InTheOptimisedLayoutAValueOffTheSkeletonStaysUnbound)
{
    Make(Bones({{"Root", -1, {}}, {"Hips", 0, {}}}),
         {Moving("Hips"), FloatCurveDesc("m_Glow", {{0, 0}, {1, 1}}, FieldProbe::kClassID, "Hips"),
          FloatCurveDesc("m_Fade", {{0, 0}, {1, 1}}, FieldProbe::kClassID, "Loose")});
    GameObject& loose = CreateGameObjectWithComponents("Loose", {"Transform"});
    static_cast<Transform*>(loose.QueryTransform())->SetParent(&RootTransform(), Transform::kLocalPositionStays);
    std::string error;
    // The two extra probes would show a wrong binding: the root's if an unknown path fell back to
    // the root, the loose one's if the live hierarchy were searched.
    auto& rootProbe = *static_cast<FieldProbe*>(AddComponentByName(*m_Root, "FieldProbe", &error));
    auto& looseProbe = *static_cast<FieldProbe*>(AddComponentByName(loose, "FieldProbe", &error));
    FieldProbe& hips = Add<FieldProbe>("Hips");
    ControllerHierarchyBindings& bindings = Bind(false, true);
    // The clip moves "Hips", yet this layout makes no transform records. The float bindings are
    // still recorded.
    EXPECT_EQ(bindings.m_TransformCount, 0u);
    ASSERT_EQ(bindings.m_FloatCount, 2u);
    for (uint64_t i = 0; i < bindings.m_FloatCount; ++i)
    {
        const bool onHips = Set().m_FloatBindings[i].path == CRC32("Hips");
        EXPECT_EQ(bindings.m_FloatRecords[i].target, onHips ? static_cast<Object*>(&hips) : nullptr);
    }
    stridon::ValueArray& values = *bindings.m_Workspace->m_DefaultValues;
    for (uint32_t i = 0; i < values.m_FloatValues.size(); ++i)
        values.m_FloatValues[i] = 0.5f;
    WriteFloatValues(bindings, values);
    EXPECT_EQ(hips.m_Glow, 0.5f);
    EXPECT_EQ(rootProbe.m_Fade, 0.0f) << "not written into an unrelated object";
    EXPECT_EQ(looseProbe.m_Fade, 0.0f);
}
}  // namespace

namespace
{
// All 2000 transforms are named "N", so a name alone cannot pick out the last one. The whole path
// has to match, one segment for each level.
TEST_F(HierarchyTest, ADeepHierarchyIsCollectedToItsDeepestTransform)
{
    constexpr int kDepth = 2000;
    std::string path;
    for (int i = 1; i <= kDepth; ++i)
        path += path.empty() ? "N" : "/N";
    // The float is bound to the path "N", which exists as the root's first child, so it can stay
    // unbound only because of its class.
    Make(Bones({{"Root", -1, {}}}), {Moving(path), FloatCurveDesc("m_Glow", {{0, 0}, {1, 1}}, 500, "N")});
    // The avatar describes just the root, and the chain is added to the live hierarchy by hand.
    // After the loop parent is the deepest transform, the one the position must bind to.
    Transform* parent = &RootTransform();
    for (int i = 1; i <= kDepth; ++i)
    {
        auto* child = static_cast<Transform*>(CreateGameObjectWithComponents("N", {"Transform"}).QueryTransform());
        child->SetParent(parent, Transform::kLocalPositionStays);
        parent = child;
    }
    ControllerHierarchyBindings& bindings = Bind(false);
    ASSERT_EQ(bindings.m_TransformCount, 1u);
    EXPECT_EQ(bindings.m_TransformRecords[0].target, parent) << "the deepest transform";
    EXPECT_EQ(bindings.m_FloatRecords[0].kind, kUnboundValue) << "a class the engine does not know binds nothing";
}
}  // namespace
