// The combined bindings of a controller's clips: which transform values stay constant, slots
// shared between clips, each clip's map from its curves to the slots, skipped animator bindings,
// clips that no longer resolve, the layer masks and the gravity weight.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Stridon/ControllerClipSet.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Objects/DestroyObject.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

using namespace animatortests;
using namespace animatorbuilders;

namespace
{
// Only x can change, from x at time 0 to toX at time 1, while y and z stay 1 and 2. A curve stored
// as constant is therefore given the same x twice.
CurveDesc Position(const std::string& path, float x, CurveStorage storage, float toX)
{
    CurveDesc curve = VectorCurveDesc(path, kPositionCurve, {{0, x, 1, 2}, {1, toX, 1, 2}});
    curve.storage = storage;
    return curve;
}

// Changes the storage and leaves the keys alone, so callers pass keys of equal value.
CurveDesc Constant(CurveDesc curve)
{
    curve.storage = CurveStorage::kConstant;
    return curve;
}

// A controller of one state per clip and the binding set of its clips, freed afterwards.
class BindingSetTest : public ::testing::Test
{
protected:
    // The set goes first because its clip entries point at the clips' muscle constants. Clips are
    // looked up by ID and not through m_Clips, since a test may have destroyed one already and its
    // pointer would dangle.
    void TearDown() override
    {
        FreeControllerBindingSet(m_Set, m_Allocator);
        if (m_Controller != nullptr)
            DestroySingleObject(m_Controller);
        for (int32_t id : m_ClipIDs)
            if (Object* clip = Object::IDToPointer(id))
                DestroySingleObject(clip);
    }

    // Clip i becomes state "S" plus i, and has index i in m_Clips, m_ClipIDs and the set's
    // entries. Call it once per test: the lists are appended to and m_Controller is replaced. To
    // see later changes to a clip, call Rebuild.
    const ControllerBindingSet& Build(const std::vector<ClipDesc>& clips, std::vector<LayerDesc> layers = {LayerDesc{}})
    {
        StartAnimatorTestsOnce();
        ControllerDesc controller;
        StateMachineDesc machine;
        for (size_t i = 0; i < clips.size(); ++i)
        {
            m_Clips.push_back(&NewAnimatorClip(clips[i]));
            m_ClipIDs.push_back(m_Clips.back()->GetInstanceID());
            machine.states.push_back(StateDesc{"S" + std::to_string(i), {ClipMotion(static_cast<int>(i))}});
        }
        controller.machines = {machine};
        controller.layers = std::move(layers);
        m_Controller = &NewController(controller, m_ClipIDs);
        return Rebuild();
    }
    // Frees the current set and builds another from the clips as they are now, so references from
    // an earlier Build or Rebuild are no longer valid. On the first call m_Set is still null,
    // which the free function has to accept.
    const ControllerBindingSet& Rebuild()
    {
        FreeControllerBindingSet(m_Set, m_Allocator);
        // Calls the builder directly, because the controller keeps the set it built first and
        // would not show a test's later edits.
        m_Set = BuildControllerBindingSet(m_Controller->GetAsset(), m_Controller->GetAnimationClips(), m_Allocator);
        EXPECT_NE(m_Set, nullptr);
        return *m_Set;
    }
    // The index is the clip's place in the controller's list. The reference belongs to the current
    // m_Set and ends with it.
    const stridon::ControllerClipEntry& Entry(size_t clip) const { return m_Set->m_ClipSet->m_Clips[clip]; }

    stridon::memory::StridonAllocator m_Allocator{kMemAnimation};
    ControllerBindingSet* m_Set = nullptr;
    AnimatorController* m_Controller = nullptr;
    std::vector<AnimationClip*> m_Clips;
    std::vector<int32_t> m_ClipIDs;
};

// "Moving" is stored as a constant in the first clip but runs from 0 to 5 in the second, and one
// such clip is enough to make the transform animated. "Held" is 4, 1, 2 in both clips, so its
// value can be kept once in the set.
TEST_F(BindingSetTest, TransformValuesAreConstantOnlyWhenEveryClipHoldsTheSameValues)
{
    ClipDesc first{"First"};
    first.curves = {Position("Moving", 0, CurveStorage::kConstant, 0), Position("Held", 4, CurveStorage::kConstant, 4),
                    Constant(FloatCurveDesc("Speed", {{0, 3}, {1, 3}}))};
    ClipDesc second{"Second"};
    second.curves = {Position("Moving", 0, CurveStorage::kStreamed, 5), Position("Held", 4, CurveStorage::kConstant, 4),
                     Constant(FloatCurveDesc("Speed", {{0, 3}, {1, 3}}))};
    const ControllerBindingSet& set = Build({first, second});

    // Animated transforms take the slots below m_AnimatedTransformCount and constant ones the
    // slots from there on, so here slot 0 is animated and slot 1 is constant.
    ASSERT_EQ(set.m_TransformBindingCount, 2u);
    EXPECT_EQ(set.m_AnimatedTransformCount, 1u);
    EXPECT_EQ(set.m_TransformBindings[0].m_PathHash, CRC32("Moving")) << "constant in one clip, animated in the other";
    EXPECT_EQ(set.m_TransformBindings[1].m_PathHash, CRC32("Held")) << "constant ones follow the animated ones";
    // One constant position contributes three floats, x, y and z. "Speed" adds none here although
    // both clips hold it at 3.
    ASSERT_EQ(set.m_DefaultValueCount, 3u);
    EXPECT_EQ(set.m_DefaultValues[0], 4.0f);
    EXPECT_EQ(set.m_DefaultValues[1], 1.0f);
    EXPECT_EQ(set.m_DefaultValues[2], 2.0f);
    ASSERT_EQ(set.m_FloatBindingCount, 1u) << "a float constant in every clip is still animated";
    EXPECT_EQ(set.m_FloatBindings[0].attribute, CRC32("Speed"));
    EXPECT_EQ(set.m_ClipSet->m_ReferenceEntrySize, 4);
}

// A slot belongs to the whole controller, while a curve offset belongs to one clip. Offsets count
// single floats, so a position moves the next curve on by 3.
TEST_F(BindingSetTest, ClipsShareSlotsAndMapThemToTheirOwnCurveOffsets)
{
    ClipDesc first{"First"};
    first.curves = {FloatCurveDesc("Speed", {{0, 0}, {1, 1}}), Position("Arm", 0, CurveStorage::kStreamed, 1)};
    ClipDesc second{"Second"};
    second.curves = {Position("Leg", 0, CurveStorage::kStreamed, 1), Position("Arm", 0, CurveStorage::kStreamed, 2),
                     FloatCurveDesc("Speed", {{0, 1}, {1, 0}})};
    const ControllerBindingSet& set = Build({first, second});

    ASSERT_EQ(set.m_TransformBindingCount, 2u);
    EXPECT_EQ(set.m_FloatBindingCount, 1u);
    // Positions by path hash: the slot of "Arm" is the same in both clips.
    const int armSlot = set.m_TransformBindings[0].m_PathHash == CRC32("Arm") ? 0 : 1;
    // With exactly two transforms, the slot that is not the arm's is the leg's.
    const int legSlot = 1 - armSlot;
    // First clip: Speed (1 float) then Arm (3): Arm at curve 1.
    EXPECT_EQ(Entry(0).m_FloatCurves[0], 0);
    EXPECT_EQ(Entry(0).m_PositionCurves[armSlot], 1);
    // The first clip has no curve for "Leg", and -1 says so. Zero could not, because it is a valid
    // curve offset.
    EXPECT_EQ(Entry(0).m_PositionCurves[legSlot], -1);
    // Second clip: Leg (0..2), Arm (3..5), Speed (6).
    EXPECT_EQ(Entry(1).m_PositionCurves[legSlot], 0);
    EXPECT_EQ(Entry(1).m_PositionCurves[armSlot], 3);
    EXPECT_EQ(Entry(1).m_FloatCurves[0], 6);
    EXPECT_EQ(Entry(1).m_CurveCount, 7u);
}

// The clip must exist before its binding can be altered, so the test builds once, edits the
// binding and then rebuilds.
TEST_F(BindingSetTest, ASkippedAnimatorBindingTakesNoSlotButKeepsTheOffsetsAfterIt)
{
    ClipDesc clip{"Clip"};
    clip.curves = {FloatCurveDesc("Skipped", {{0, 0}, {1, 1}}), FloatCurveDesc("Kept", {{0, 0}, {1, 1}}, 95, "Body")};
    StartAnimatorTestsOnce();
    Build({clip});
    // With this custom type the builder gives the binding no slot. The clip's data still holds its
    // curve at offset 0, so "Kept" has to map to 1; mapping it to 0 would play the wrong curve.
    m_Clips[0]->GetClipBindingConstantForBuilding().genericBindings[0].customType = 8;
    const ControllerBindingSet& set = Rebuild();
    ASSERT_EQ(set.m_FloatBindingCount, 1u);
    EXPECT_EQ(set.m_FloatBindings[0].attribute, CRC32("Kept"));
    EXPECT_EQ(Entry(0).m_FloatCurves[0], 1) << "the skipped binding still takes its curve";
}

// Entries stay in step with the controller's clip list, so a destroyed clip leaves an entry with a
// null muscle constant. Closing the gap would shift the index of each clip after it.
TEST_F(BindingSetTest, AClipThatNoLongerResolvesKeepsItsPlace)
{
    ClipDesc gone{"Gone"};
    gone.curves = {Position("Gone", 0, CurveStorage::kStreamed, 1)};
    ClipDesc kept{"Kept"};
    kept.curves = {Position("Kept", 0, CurveStorage::kStreamed, 1)};
    Build({gone, kept});
    // m_Clips[0] dangles from here on. Its ID remains in the controller's list and now resolves to
    // nothing.
    DestroySingleObject(m_Clips[0]);
    const ControllerBindingSet& set = Rebuild();
    ASSERT_EQ(set.m_ClipSet->m_ClipCount, 2u);
    EXPECT_EQ(Entry(0).m_MuscleConstant, nullptr);
    EXPECT_EQ(Entry(1).m_ClipID, 1u);
    EXPECT_NE(Entry(1).m_MuscleConstant, nullptr);
    // The destroyed clip adds no bindings, so "Kept" has the one transform slot and "Gone" has
    // none.
    ASSERT_EQ(set.m_TransformBindingCount, 1u);
    EXPECT_EQ(set.m_TransformBindings[0].m_PathHash, CRC32("Kept"));
    EXPECT_EQ(Entry(1).m_PositionCurves[0], 0);
}

// The same clip is seen through two layers, one without a mask and one listing "Arm" with weight 1
// and "Leg" with weight 0. Being listed is not enough: the weight must be above 0.
TEST_F(BindingSetTest, MasksEnableFloatsAlwaysAndPathsOnlyWhenListed)
{
    ClipDesc clip{"Clip"};
    // The object reference's attribute hashes like the listed path: it is matched by its own path.
    clip.curves = {Position("Arm", 0, CurveStorage::kStreamed, 1), Position("Leg", 0, CurveStorage::kStreamed, 1),
                   FloatCurveDesc("Speed", {{0, 0}, {1, 1}}),
                   FloatCurveDesc("Arm", {{0, 0}, {1, 1}}, 212, "Leg"),
                   FloatCurveDesc("Sprite", {{0, 0}, {1, 1}}, 212, "Arm")};
    LayerDesc open;
    LayerDesc masked;
    masked.mask = {{"Arm", 1.0f}, {"Leg", 0.0f}};
    StartAnimatorTestsOnce();
    Build({clip}, {open, masked});
    // Marks the last two curves as object references, which moves them from the float bindings to
    // the reference bindings. The first has attribute "Arm" on path "Leg", the second attribute
    // "Sprite" on path "Arm", so matching by attribute would enable the wrong one.
    for (size_t i : {size_t{3}, size_t{4}})
        m_Clips[0]->GetClipBindingConstantForBuilding().genericBindings[i].isObjectReference = 1;
    const ControllerBindingSet& set = Rebuild();
    ASSERT_EQ(set.m_ReferenceBindingCount, 2u);
    const stridon::ValueArrayMask& all = *set.m_ClipSet->m_LayerMasks[0];
    const stridon::ValueArrayMask& some = *set.m_ClipSet->m_LayerMasks[1];
    // Slot i is identified by its hash on each pass, so the checks do not depend on the order of
    // the slots. Position masks follow the transform bindings, and int masks follow the reference
    // bindings.
    for (uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(all.m_PositionValues[i]);
        EXPECT_TRUE(all.m_IntValues[i]);
        const bool arm = set.m_TransformBindings[i].m_PathHash == CRC32("Arm");
        EXPECT_EQ(some.m_PositionValues[i], arm) << "listed with a weight above 0";
        EXPECT_EQ(some.m_IntValues[i], set.m_ReferenceBindings[i].path == CRC32("Arm"));
    }
    // "Speed" is not in the mask's list, yet the masked layer still enables it.
    EXPECT_TRUE(some.m_FloatValues[0]);
}

TEST_F(BindingSetTest, TheGravityWeightIsFoundByItsCrcOrIsMinusOne)
{
    ClipDesc without{"Without"};
    without.curves = {FloatCurveDesc("Speed", {{0, 0}, {1, 1}})};
    EXPECT_EQ(Build({without}).m_ClipSet->m_GravityWeightIndex, -1);
    ClipDesc with{"With"};
    with.curves = {FloatCurveDesc("Speed", {{0, 0}, {1, 1}}), FloatCurveDesc("GravityWeight", {{0, 0}, {1, 1}})};
    m_Clips[0]->GetClipBindingConstantForBuilding();
    // Fills the same clip object again, so its instance ID stays the same and the controller picks
    // up the new curves on the next Rebuild.
    BuildAnimatorClip(with, *m_Clips[0]);
    const ControllerBindingSet& set = Rebuild();
    const int32_t index = set.m_ClipSet->m_GravityWeightIndex;
    // Zero is a valid index, so the test is for 0 or above. The value itself is an index into
    // m_DynamicValues, where the entry's ID confirms it.
    ASSERT_GE(index, 0);
    EXPECT_EQ(set.m_ClipSet->m_DynamicValues->m_ValueArray[static_cast<uint32_t>(index)].m_ID, CRC32("GravityWeight"));
}

// The controller's own set is separate from m_Set. It is built on request, the same pointer is
// returned to later callers, and the test does not free it.
TEST_F(BindingSetTest, TheControllerBuildsItsSetOnceForEveryAnimator)
{
    ClipDesc clip{"Clip"};
    clip.curves = {Position("Arm", 0, CurveStorage::kStreamed, 1)};
    Build({clip});
    const ControllerBindingSet* first = m_Controller->GetAnimationSetBindings();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(m_Controller->GetAnimationSetBindings(), first);
    // Without a controller asset there is nothing to bind, and the result is null even though the
    // clip list is valid.
    EXPECT_EQ(BuildControllerBindingSet(nullptr, m_ClipIDs, m_Allocator), nullptr);
}
}  // namespace

namespace
{
// One clip's ID is repeated, so the list is long while the distinct bindings stay at one position
// and one float. Each entry still gets its own index and its own map.
TEST_F(BindingSetTest, AHundredThousandClipsAreMappedOneByOne)
{
    ClipDesc clip{"Clip"};
    clip.curves = {Position("Arm", 0, CurveStorage::kStreamed, 1), FloatCurveDesc("Speed", {{0, 0}, {1, 1}})};
    Build({clip});
    std::vector<int32_t> many(100000, m_ClipIDs[0]);
    many[5] = 0;  // one that names nothing keeps its place
    // The list differs from the controller's single clip, so Rebuild cannot be used. The old set
    // is freed before m_Set is overwritten, and TearDown frees the new one.
    FreeControllerBindingSet(m_Set, m_Allocator);
    m_Set = BuildControllerBindingSet(m_Controller->GetAsset(), many, m_Allocator);
    ASSERT_NE(m_Set, nullptr);
    ASSERT_EQ(m_Set->m_ClipSet->m_ClipCount, 100000u);
    EXPECT_EQ(Entry(5).m_MuscleConstant, nullptr);
    EXPECT_EQ(Entry(99999).m_ClipID, 99999u);
    EXPECT_EQ(Entry(99999).m_PositionCurves[0], 0);
    // The position takes curves 0 to 2, so "Speed" starts at 3 in the last entry just as it would
    // in the first.
    EXPECT_EQ(Entry(99999).m_FloatCurves[0], 3);
}
}  // namespace
