// The stored forms of the controller and avatar assets: round trips, one hex dump pinned by hand,
// defaults for missing links, the name tables, and constants refused for damage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/AvatarConstant.h"
#include "Runtime/Animator/Stridon/ControllerClipSet.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/PathHash.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"
#include "TestSupport/Log/LogMessageCapture.h"

using namespace animatortests;
using namespace animatorbuilders;
using stridon::OffsetPtr;

namespace assetstoredformtests
{
// Builds a record in the allocator's memory with placement new. The T() matters: it runs the
// record's own defaults, and the pinned dump below counts on them, for state A's speed of 1 for
// instance. Nothing here deletes such a record singly; its memory stays with the allocator it came
// from.
template <class T>
T* Make(stridon::memory::Allocator& allocator)
{
    return new (allocator.Allocate(sizeof(T), alignof(T))) T();
}

// Turns a readable dump into bytes by keeping only the hex digits, so spacing inside the literals
// is free and "0000 803f" gives 00 00 80 3f. The digits are then taken in pairs over the whole
// text, not per group: one digit missing in a group shifts all that follow, and a single digit
// left over at the end is dropped.
std::vector<uint8_t> Hex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// A controller of every part the stored form has: two layers (one masked and additive), a state
// machine with two motion sets, 1D and 2D trees, conditions of several modes, any-state moves.
ControllerDesc RichController()
{
    // The damage table further down reaches into this controller by fixed positions, so counts and
    // order are part of its contract: one state machine, two layers, two motion sets, Idle before
    // Walk, and Idle's first transition carrying a condition. Reordering or removing any of these
    // changes what the damages hit.
    ControllerDesc controller;
    // Speed, X and Y share kind 1 and so take three slots of the same default array. The damage to
    // parameter 5 (Y) needs that: it gives Y the slot X already has.
    controller.parameters = {{"Speed", 1, 0.5f}, {"Go", 9, 0}, {"Count", 3, 2}, {"On", 4, 1}, {"X", 1}, {"Y", 1}};
    StateMachineDesc machine;
    machine.motionSetCount = 2;
    MotionDesc walk;
    walk.parameter = "Speed";
    walk.children = {ClipMotion(0), ClipMotion(1, -1)};
    // A 1D tree needs one threshold per child, here two for two clips. A damage below cuts the
    // stored count to 1 to break just this rule.
    walk.thresholds = {0, 1};
    MotionDesc turn;
    turn.blendType = 3;
    turn.parameter = "X";
    turn.parameterY = "Y";
    turn.children = {ClipMotion(0), ClipMotion(1), ClipMotion(2)};
    turn.positions = {{0, 0}, {1, 0}, {0, 1}};
    // A state lists one motion per motion set. Idle plays clip 2 in set 0 and has an empty motion
    // in set 1, so the round trip also covers a state that gives the upper layer nothing to play.
    StateDesc idle{"Idle", {ClipMotion(2), MotionDesc()}};
    idle.transitions = {{"Walk", {{3, "Speed", 0.1f}, {6, "Count", 2}}, 0.25f, 0.5f}};
    StateDesc walking{"Walk", {walk, turn}};
    walking.speed = -1.5f;
    walking.tag = "Moving";
    // The one condition here that names no parameter: it carries its 0.75 in the fourth field
    // instead of a threshold in the third.
    walking.transitions = {{"Idle", {{5, "", 0, 0.75f}}, 0.1f}};
    machine.states = {idle, walking};
    machine.anyState = {{"Idle", {{1, "Go"}, {2, "On"}}, 0, 0, true, true}};
    controller.machines = {machine};
    LayerDesc base;
    LayerDesc upper;
    upper.blending = 1;
    // Both layers play the same state machine, the base layer through motion set 0 and this one
    // through set 1. That is why the machine declares two sets, and why set 2 is the first missing
    // one.
    upper.motionSet = 1;
    upper.weight = 0.5f;
    upper.synced = true;
    upper.ikPass = false;
    upper.mask = {{"Body/Arm", 1}, {"Body", 0}};
    controller.layers = {base, upper};
    return controller;
}

// Parents are given by index and stand before their children: Root, Body below it, Arm below Body.
// The last test of damaged constants turns that order round in the bytes. Arm is turned by 45
// degrees about z, as sin 22.5 = 0.3827 and cos 22.5 = 0.9239, so its rotation is not the identity
// when stored.
AvatarDesc ThreeBones()
{
    AvatarDesc avatar;
    avatar.bones = {{"Root", -1, {}}, {"Body", 0, {}}, {"Arm", 1, {}}};
    avatar.bones[1].local.t = {0, 1, 0, 0};
    avatar.bones[2].local.t = {0.5f, 0.25f, 0, 0};
    avatar.bones[2].local.q = {0, 0, 0.38268343f, 0.9238795f};
    avatar.rootMotionBone = 1;
    return avatar;
}
}  // namespace assetstoredformtests

using namespace assetstoredformtests;

// Comparing the second writing with the first catches a field that is read differently from how it
// is written, without naming any field. A field left out in both directions would not show here;
// the hand-pinned bytes of the next test would show that.
TEST(AnimatorAssetTest, WritingWhatWasReadGivesTheSameBytes)
{
    StartAnimatorTestsOnce();
    // The list has one entry for each clip index the description uses, 0 to 2.
    AnimatorController& written = NewController(RichController(), {0, 0, 0});
    const std::vector<uint8_t> first = WriteToBytes(written);
    AnimatorController& read = NewObject<AnimatorController>();
    LogMessageCapture log;
    ASSERT_TRUE(ReadFromBytes(read, first));
    // The result of ReadFromBytes only tells whether the bytes ran out. A refused constant shows
    // as a logged message and a null asset, so both are checked as well.
    EXPECT_EQ(log.Count(), 0u) << (log.Count() ? log.Messages()[0] : "");
    ASSERT_NE(read.GetAsset(), nullptr);
    EXPECT_EQ(WriteToBytes(read), first);
    // Names are found by the CRC of their text. "Moving" is only a state's tag, so this shows that
    // tags reach the table and survive the reading; an ID not in the table gives an empty string.
    EXPECT_EQ(read.StringFromID(CRC32("Moving")), "Moving");
    EXPECT_EQ(read.StringFromID(12345), "");

    Avatar& avatar = NewAvatar(ThreeBones());
    const std::vector<uint8_t> stored = WriteToBytes(avatar);
    Avatar& again = NewObject<Avatar>();
    ASSERT_TRUE(ReadFromBytes(again, stored));
    ASSERT_NE(again.GetAsset(), nullptr);
    EXPECT_EQ(again.GetAsset()->m_RootMotionBoneIndex, 1);
    EXPECT_EQ(again.GetAsset()->m_AvatarSkeleton->m_NodeCount, 3u);
    EXPECT_EQ(WriteToBytes(again), stored);
    EXPECT_FALSE(again.IsHuman()) << "a human whose skeleton has no nodes";
    for (Object* object : {static_cast<Object*>(&written), static_cast<Object*>(&read), static_cast<Object*>(&avatar),
                           static_cast<Object*>(&again)})
        DestroySingleObject(object);
}

// One layer, two states (the second a missing link), one transition with two bool conditions.
TEST(AnimatorAssetTest, ATinyControllerStoresTheseBytes)
{
    AnimatorController& controller = NewObject<AnimatorController>();
    controller.SetName("c");
    // The constant and the records it points to are all built in the controller's own allocator,
    // as the controller is to hold them after SetAsset.
    stridon::memory::ChainedAllocator& allocator = controller.GetAllocator();
    auto* constant = Make<stridon::ControllerConstant>(allocator);
    constant->m_LayerArray.Allocate(allocator, 1);
    auto* layer = Make<stridon::LayerConstant>(allocator);
    // Only what the test needs is set by hand. The IK pass of 1 that the dump shows for this layer
    // comes from the record's constructor.
    layer->m_DefaultWeight = 1;
    constant->m_LayerArray[0].Set(layer);
    constant->m_StateMachineArray.Allocate(allocator, 1);
    auto* machine = Make<stridon::StateMachineConstant>(allocator);
    machine->m_MotionSetCount = 1;
    constant->m_StateMachineArray[0].Set(machine);
    // Two slots are allocated but only slot 0 is set. Slot 1 stays a null link, yet the array
    // still counts 2, and the writer has to put a whole state in its place, or a reader would take
    // the next fields for it.
    machine->m_StateConstantArray.Allocate(allocator, 2);
    auto* state = Make<stridon::StateConstant>(allocator);
    state->m_NameID = CRC32("A");
    machine->m_StateConstantArray[0].Set(state);
    state->m_TransitionConstantArray.Allocate(allocator, 1);
    auto* transition = Make<stridon::TransitionConstant>(allocator);
    transition->m_DestinationState = 1;
    transition->m_TransitionDuration = 0.25f;
    transition->m_Atomic = false;
    state->m_TransitionConstantArray[0].Set(transition);
    transition->m_ConditionConstantArray.Allocate(allocator, 2);
    auto* a = Make<stridon::ConditionConstant>(allocator);
    a->m_EventID = CRC32("a");
    auto* b = Make<stridon::ConditionConstant>(allocator);
    b->m_ConditionMode = stridon::kConditionIfNot;
    b->m_EventID = CRC32("b");
    transition->m_ConditionConstantArray[0].Set(a);
    transition->m_ConditionConstantArray[1].Set(b);
    // The test fills in only the IDs. The kind (4) and the slots 0 and 1 seen in the dump are set
    // by CreateValueArrayConstant.
    auto* values = stridon::CreateValueArrayConstant(stridon::kBoolValueType, 2, allocator);
    values->m_ValueArray[0].m_ID = CRC32("a");
    values->m_ValueArray[1].m_ID = CRC32("b");
    constant->m_Values.Set(values);
    // Made from the constant, so the defaults have the shape it describes: two bools, stored as a
    // count and two bytes, then two bytes of padding to reach a multiple of four.
    constant->m_DefaultValues.Set(stridon::CreateValueArray(*values, allocator));
    // The size is stored as it is passed, not measured, so 256 appears as 00 01 00 00.
    controller.SetAsset(constant, 256);

    // Numbers are little-endian: 1.0f is 0x3f800000 and reads 0000803f, 0.25f is 0x3e800000 and
    // reads 0000803e, and the CRC of "a", 0xe8b7be43, reads 43beb7e8. A string is its length and
    // its characters, padded to four bytes. Bools take one byte each, with padding where the form
    // aligns after them: the transition pads its two to four bytes, while a state's four fill the
    // word.
    const std::vector<uint8_t> expected = Hex(
        "01000000 63000000"  // "c", aligned
        "00010000"           // m_ControllerSize 256
        "01000000"           // one layer:
        "00000000 00000000 00000000 00000000"  // state machine 0, motion set 0, body mask 0 0
        "00000000"                             // no skeleton mask: a default one, no elements
        "00000000 00000000 0000803f 01 00 0000"  // binding, override, weight 1, IK pass, not synced, align
        "01000000"           // one state machine, two states:
        "02000000"
        "01000000"           // state A: one transition of two conditions
        "02000000"
        "01000000 43beb7e8 00000000 00000000"  // If a
        "02000000 f9efbe71 00000000 00000000"  // IfNot b
        "01000000 00000000 00000000 0000803e 00000000 00 00 0000"  // to 1, ID 0, user 0, 0.25, 0, not atomic
        "00000000 00000000 00000000"           // no motion sets, no leaves, no trees
        "8b9ed9d3 00000000 00000000 0000803f 00000000 01 00 00 00"  // name A, speed 1, IK on feet
        // state B, a missing link: written as a new state, speed 1 with IK on feet
        "00000000 00000000 00000000 00000000 00000000 00000000 00000000 0000803f 00000000 01 00 00 00"
        "00000000 00000000 01000000"  // no any-state transitions, default state 0, one motion set
        "02000000 43beb7e8 00000000 04000000 00000000 f9efbe71 00000000 04000000 01000000"  // parameters a, b
        "02000000 0000 0000"          // default bools false false, aligned
        "00000000 00000000 00000000 00000000 00000000"  // no ints, floats, positions, quaternions, scales
        "00000000"                    // empty name table
        "00000000");                  // no clips
    const std::vector<uint8_t> stored = WriteToBytes(controller);
    EXPECT_EQ(stored, expected);

    // The field names of the stored form.
    TypeTree tree;
    // The tree describes types, not this controller's contents: the blend node path below is found
    // although no state here has a blend tree.
    GenerateTypeTree(controller, tree, 0, sizeof(AnimatorController));
    // In "Array.data.data" the first data is the array's element, a link, and the second is the
    // record it leads to. The name with "(int&)" in it is the stored one, cast included, so
    // tidying it would change the form.
    EXPECT_NE(FindTypeTreeByPath(tree, "m_Controller.m_LayerArray.Array.data.data.(int&)m_LayerBlendingMode"), nullptr);
    EXPECT_NE(FindTypeTreeByPath(tree, "m_Controller.m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data."
                                       "data.m_PathID"),
              nullptr);
    const TypeTree* node = FindTypeTreeByPath(
        tree, "m_Controller.m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data."
              "m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data");
    // Asserted rather than expected, because the next lines read through the pointer.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_Version, 2);
    // The 1D data is stored under the type name Blend2dDataConstant. The name belongs to the
    // stored form and is pinned as it stands.
    EXPECT_EQ(FindTypeTreeByPath(*node, "m_Blend1dData.data")->m_Type, "Blend2dDataConstant");
    DestroySingleObject(&controller);
}

// Awakening must cope with a controller that has no constant and must not make a binding set for
// it. The getters answer null before and after.
TEST(AnimatorAssetTest, AControllerNeverLoadedHasNothingToPlay)
{
    AnimatorController& controller = NewObject<AnimatorController>();
    EXPECT_EQ(controller.GetAsset(), nullptr);
    EXPECT_EQ(controller.GetAnimationSetBindings(), nullptr);
    controller.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(controller.GetAnimationSetBindings(), nullptr) << "no constant, so no binding set";
    DestroySingleObject(&controller);
}

TEST(AnimatorAssetTest, TheLeafCountOfTheClipSetCountsOnlyTreesOfPlayedStateMachines)
{
    StartAnimatorTestsOnce();
    // A tree of a state machine no layer plays blends three clips: it does not count.
    ControllerDesc description;
    // Three directions around the centre, each with a clip, so that one tree can have three leaves
    // weighing at once.
    MotionDesc three;
    three.blendType = 1;
    three.parameter = three.parameterY = "x";
    three.children = {ClipMotion(0), ClipMotion(0), ClipMotion(0)};
    three.positions = {{1, 0}, {0, 1}, {-1, 0}};
    // A tree with two children that have no motion: it has thresholds to blend between but no
    // leaves at all.
    MotionDesc empty;
    empty.parameter = "x";
    empty.children = {MotionDesc(), MotionDesc()};
    empty.thresholds = {0, 1};
    description.parameters = {{"x", 1}};
    description.machines = {StateMachineDesc{"Base Layer", {StateDesc{"Empty", {empty}}}},
                            StateMachineDesc{"Other", {StateDesc{"Three", {three}}}}};
    // The second layer plays machine -1, which is none. It still counts as a layer, as
    // m_LayerCount of 2 shows, but leaves the machine "Other" unplayed.
    description.layers = {LayerDesc{}, LayerDesc{-1}};
    AnimatorController& controller = NewController(description, {0});
    const ControllerBindingSet* set = controller.GetAnimationSetBindings();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->m_ClipSet->m_MaxLeafCount, 2u) << "trees without leaves still leave room for a transition";
    EXPECT_EQ(set->m_ClipSet->m_LayerCount, 2u);

    // The only change between the two controllers. With "Other" now played, its tree counts and
    // the maximum goes from 2 to 6.
    description.layers[1].stateMachine = 1;
    AnimatorController& played = NewController(description, {0});
    EXPECT_EQ(played.GetAnimationSetBindings()->m_ClipSet->m_MaxLeafCount, 6u) << "two directions and the third";
    DestroySingleObject(&controller);
    DestroySingleObject(&played);
}

// Users must hear of the destruction while they are still linked and be unlinked by the end of it.
// The probe's node is used again for the avatar, which needs it to be free by then.
TEST(AnimatorAssetTest, DestroyingAControllerTellsItsUsersTwice)
{
    StartAnimatorTestsOnce();
    AnimatorController& controller = NewController(RichController(), {0, 0, 0});
    MessageProbe& probe = NewObject<MessageProbe>();
    controller.GetAnimatorUserList().AddUser(probe.node);
    DestroySingleObject(&controller);
    EXPECT_EQ(probe.modifiedController, 2) << "from the controller, then from its base";
    EXPECT_FALSE(probe.node.IsLinked());

    Avatar& avatar = NewAvatar(ThreeBones());
    avatar.GetUserList().AddUser(probe.node);
    // The first of the two messages expected below comes from this awakening, the second from the
    // destruction. The avatar has a counter of its own on the probe, so the controller's two
    // messages do not add to it.
    avatar.AwakeFromLoad(kDefaultAwakeFromLoad);
    DestroySingleObject(&avatar);
    EXPECT_EQ(probe.modifiedAvatar, 2) << "once loaded, once destroyed";
    DestroySingleObject(&probe);
}

// A path is hashed by carrying a running state from parent to child, so each bone costs only its
// own name. The state is not yet the ID: PathIDFromState finishes it, and children must go on from
// the unfinished state. The separator is added between names but not after the root, hence "Hips"
// and not "/Hips".
TEST(AnimatorAssetTest, PathHashesAreTheCrcOfTheJoinedPath)
{
    const uint32_t hips = stridon::AppendPathHash(stridon::kRootPathState, "Hips");
    EXPECT_EQ(stridon::PathIDFromState(hips), CRC32("Hips"));
    const uint32_t spine = stridon::AppendPathHash(hips, "Spine");
    EXPECT_EQ(stridon::PathIDFromState(spine), CRC32("Hips/Spine"));
    // Pinned as a number too, since the checks above would still hold if CRC32 and the path hash
    // changed together.
    EXPECT_EQ(stridon::PathIDFromState(spine), 0x8c21c2ceu);
}

TEST(AnimatorAssetTest, TheFirstOfTwoEqualNameKeysStays)
{
    StartAnimatorTestsOnce();
    AnimatorController& controller = NewController(RichController(), {0, 0, 0});
    // Written with two different keys, one of which is then changed in the bytes. The test counts
    // on key 1 being stored ahead of key 2.
    controller.GetNameTable() = {{1, "first"}, {2, "second"}};
    std::vector<uint8_t> bytes = WriteToBytes(controller);
    const char* text = "second";
    auto at = std::search(bytes.begin(), bytes.end(), text, text + 6);
    ASSERT_NE(at, bytes.end());
    const uint32_t one = 1;
    // An entry is a four-byte key, a four-byte length and the text, so the key lies eight bytes
    // before "second". After this the bytes hold key 1 twice, and the later entry must neither
    // replace the first nor add to the table.
    std::memcpy(&*(at - 8), &one, 4);
    AnimatorController& read = NewObject<AnimatorController>();
    ASSERT_TRUE(ReadFromBytes(read, bytes));
    EXPECT_EQ(read.GetNameTable().size(), 1u);
    EXPECT_EQ(read.StringFromID(1), "first");
    DestroySingleObject(&controller);
    DestroySingleObject(&read);
}

TEST(AnimatorAssetTest, AMissingHumanIsStoredAsADefaultOne)
{
    Avatar& avatar = NewObject<Avatar>();
    // No human is set, so m_Human is a null link when this avatar is written.
    auto* constant = Make<stridon::AvatarConstant>(avatar.GetAllocator());
    avatar.SetAsset(constant, 64);
    Avatar& read = NewObject<Avatar>();
    ASSERT_TRUE(ReadFromBytes(read, WriteToBytes(avatar)));
    ASSERT_NE(read.GetAsset(), nullptr);
    const stridon::Human* human = read.GetAsset()->m_Human.Get();
    ASSERT_NE(human, nullptr) << "the reader always makes the record";
    // An absent bone is -1, not 0, because 0 is a valid node.
    EXPECT_EQ(human->m_HumanBoneIndex[23], -1);
    EXPECT_FLOAT_EQ(human->m_HumanBoneMass[0], 12.0f / 82.5f);
    EXPECT_EQ(human->m_ArmTwist, 0.5f);
    EXPECT_EQ(human->m_LegStretch, 0.05f);
    EXPECT_EQ(human->m_Scale, 1.0f);
    // The record is there but its skeleton has no nodes, so a non-null m_Human does not mean that
    // the avatar is human.
    EXPECT_FALSE(read.IsHuman());
    EXPECT_EQ(read.GetAsset()->m_RootMotionBoneIndex, -1);
    EXPECT_EQ(WriteToBytes(read), WriteToBytes(avatar)) << "a default written is a default read";
    DestroySingleObject(&avatar);
    DestroySingleObject(&read);
}

namespace assetstoredformtests
{
// One way to break RichController's constant. Each damage works on the constant in memory before
// it is written, so the bytes are well formed and only their meaning is wrong.
struct ControllerDamage
{
    // Added to each failure message, as all the rows run through the same loop.
    const char* what;
    void (*damage)(stridon::ControllerConstant& constant);
};

// Idle, and below it Idle's transition to Walk. Neither helper checks anything, so they fit only
// constants built with at least one machine, state and transition.
stridon::StateConstant& FirstState(stridon::ControllerConstant& c) { return *c.m_StateMachineArray[0]->m_StateConstantArray[0]; }
stridon::TransitionConstant& FirstTransition(stridon::ControllerConstant& c) { return *FirstState(c).m_TransitionConstantArray[0]; }

// The bad indices lie past what RichController has: state 2 of two, state machine 1 of one, motion
// set 2 of two, default state 5 of two. Indices start at 0, so the first three are the smallest
// wrong values and would catch a check that is off by one. The NaN needs a check of its own, since
// every ordered comparison with it is false.
const ControllerDamage kControllerDamage[] = {
    {"an unknown condition mode", [](stridon::ControllerConstant& c) { FirstTransition(c).m_ConditionConstantArray[0]->m_ConditionMode = 9; }},
    {"a NaN threshold", [](stridon::ControllerConstant& c) { FirstTransition(c).m_ConditionConstantArray[0]->m_EventThreshold = std::nanf(""); }},
    {"a transition to a missing state", [](stridon::ControllerConstant& c) { FirstTransition(c).m_DestinationState = 2; }},
    {"a layer of a missing state machine", [](stridon::ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineIndex = 1; }},
    {"a layer of a missing motion set", [](stridon::ControllerConstant& c) { c.m_LayerArray[1]->m_StateMachineMotionSetIndex = 2; }},
    {"more motion sets than layers", [](stridon::ControllerConstant& c) { c.m_StateMachineArray[0]->m_MotionSetCount = 0x01000000; }},
    {"a missing default state", [](stridon::ControllerConstant& c) { c.m_StateMachineArray[0]->m_DefaultState = 5; }},
    {"a missing blend tree", [](stridon::ControllerConstant& c) { FirstState(c).m_BlendTreeConstantIndexArray.Get()[0] = 3; }},
    {"two parameters on one slot", [](stridon::ControllerConstant& c) { c.m_Values->m_ValueArray[5].m_Index = 1; }},
    {"a parameter past its kind", [](stridon::ControllerConstant& c) { c.m_Values->m_ValueArray[0].m_Index = 7; }},
    {"a blend child before its parent", [](stridon::ControllerConstant& c) {
         stridon::StateConstant& walk = *c.m_StateMachineArray[0]->m_StateConstantArray[1];
         walk.m_BlendTreeConstantArray[0]->m_NodeArray[1]->m_ChildIndices.count = 0;
         // In Walk's 1D tree the root, node 0, has nodes 1 and 2 as children. Given the root's
         // list, node 2 names node 1, which stands before it, and itself.
         walk.m_BlendTreeConstantArray[0]->m_NodeArray[2]->m_ChildIndices = walk.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ChildIndices;
     }},
    {"thresholds not one per child", [](stridon::ControllerConstant& c) {
         // Only the count shrinks, so one threshold is written for a root that still has two
         // children.
         c.m_StateMachineArray[0]->m_StateConstantArray[1]->m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_Blend1dData->m_ChildThresholdArray.count = 1;
     }},
};
}  // namespace assetstoredformtests

TEST(AnimatorAssetTest, DamagedConstantsAreRefusedWithAnError)
{
    StartAnimatorTestsOnce();
    for (const ControllerDamage& damage : kControllerDamage)
    {
        // A new source for every row, because a damage stays in the constant it was done to.
        AnimatorController& source = NewController(RichController(), {0, 0, 0});
        damage.damage(*const_cast<stridon::ControllerConstant*>(source.GetAsset()));
        const std::vector<uint8_t> bytes = WriteToBytes(source);
        AnimatorController& read = NewObject<AnimatorController>();
        LogMessageCapture log;
        // The result is not checked: the bytes are complete, and the refusal shows in the missing
        // asset and the log.
        ReadFromBytes(read, bytes);
        EXPECT_EQ(read.GetAsset(), nullptr) << damage.what;
        EXPECT_TRUE(log.Contains("could not be read")) << damage.what;
        read.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(read.GetAnimationSetBindings(), nullptr) << damage.what;
        DestroySingleObject(&source);
        DestroySingleObject(&read);
    }

    // The avatar's node and ID arrays share one count, which each stores.
    Avatar& avatar = NewAvatar(ThreeBones());
    // The one-letter name fixes the offsets used below: its length and padded text take exactly 8
    // bytes.
    avatar.SetName("a");
    std::vector<uint8_t> bytes = WriteToBytes(avatar);
    // 8 for the name, 4 for the size, 4 for the node count and three nodes of 8 bytes each: the ID
    // count is at byte 40. The value is checked before it is overwritten, so a change of layout
    // fails there instead of damaging some other field.
    const size_t idCount = 8 + 4 + 4 + 8 * 3;
    uint32_t stored = 0;
    std::memcpy(&stored, &bytes[idCount], 4);
    ASSERT_EQ(stored, 3u) << "the ID count follows the three nodes";
    const uint32_t two = 2;
    std::memcpy(&bytes[idCount], &two, 4);
    Avatar& unequal = NewObject<Avatar>();
    {
        LogMessageCapture log;
        ReadFromBytes(unequal, bytes);
        EXPECT_EQ(unequal.GetAsset(), nullptr);
        EXPECT_TRUE(log.Contains("could not be read"));
    }
    // A parent after its child, and a count the remaining bytes cannot hold.
    bytes = WriteToBytes(avatar);
    const int32_t later = 2;
    // Byte 24 is the start of node 1, after the 16 bytes before the nodes and the 8 of node 0. Its
    // first field is the parent, so Body now names Arm, node 2, as its parent.
    std::memcpy(&bytes[8 + 4 + 4 + 8], &later, 4);
    Avatar& parentAfter = NewObject<Avatar>();
    ReadFromBytes(parentAfter, bytes);
    EXPECT_EQ(parentAfter.GetAsset(), nullptr);
    bytes = WriteToBytes(avatar);
    const uint32_t huge = 0x10000000;
    // Byte 12 is the node count. 0x10000000 nodes of 8 bytes would take 2 GiB.
    std::memcpy(&bytes[8 + 4], &huge, 4);
    Avatar& tooMany = NewObject<Avatar>();
    ReadFromBytes(tooMany, bytes);
    EXPECT_EQ(tooMany.GetAsset(), nullptr);
    for (Avatar* object : {&avatar, &unequal, &parentAfter, &tooMany})
        DestroySingleObject(object);
}

TEST(AnimatorAssetTest, ADamagedHumanDescriptionIsRefusedWithAnError)
{
    StartAnimatorTestsOnce();
    using stridon::AvatarConstant;
    struct HumanDamage
    {
        const char* what;
        void (*damage)(AvatarConstant&);
    };
    // An index of -1 stands for an absent bone, which is fine for many bones but not for the hips.
    // The map damage shortens the array by one, so the last human node has no entry at all, not
    // even -1. 999 lies outside the skeletons of this avatar.
    const HumanDamage damages[] = {
        {"no hips", [](AvatarConstant& c) { c.m_Human->m_HumanBoneIndex[0] = -1; }},
        {"a human node mapped outside the skeleton", [](AvatarConstant& c) { c.m_HumanSkeletonIndexArray[3] = 999; }},
        {"a human node neither mapped nor absent", [](AvatarConstant& c) { c.m_HumanSkeletonIndexArray.count -= 1; }},
        {"a hand bone outside the human skeleton", [](AvatarConstant& c) { c.m_Human->m_LeftHand->m_HandBoneIndex[2] = 999; }},
        {"a body bone outside the human skeleton", [](AvatarConstant& c) { c.m_Human->m_HumanBoneIndex[5] = 999; }},
        {"a twist that is not a number", [](AvatarConstant& c) { c.m_Human->m_ArmTwist = std::nanf(""); }},
        {"a mass that is not a number", [](AvatarConstant& c) { c.m_Human->m_HumanBoneMass[4] = std::nanf(""); }},
    };
    for (const HumanDamage& damage : damages)
    {
        Avatar& source = NewAvatar(SyntheticHumanoid());
        damage.damage(*const_cast<AvatarConstant*>(source.GetAsset()));
        const std::vector<uint8_t> bytes = WriteToBytes(source);
        Avatar& read = NewObject<Avatar>();
        LogMessageCapture log;
        ReadFromBytes(read, bytes);
        EXPECT_EQ(read.GetAsset(), nullptr) << damage.what;
        EXPECT_TRUE(log.Contains("could not be read")) << damage.what;
        DestroySingleObject(&source);
        DestroySingleObject(&read);
    }
    // Undamaged, the same bytes read back.
    Avatar& sound = NewAvatar(SyntheticHumanoid());
    Avatar& read = NewObject<Avatar>();
    // The counterpart to the loop: a reader that refused every human avatar would pass all the
    // rows above but fail here.
    EXPECT_TRUE(ReadFromBytes(read, WriteToBytes(sound)));
    EXPECT_NE(read.GetAsset(), nullptr);
    DestroySingleObject(&sound);
    DestroySingleObject(&read);
}
