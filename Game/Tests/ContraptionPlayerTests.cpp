// The contraption in the player: the grid and editing on the build screen, validity, run
// preparation with real joints under the physics, breaking, groups, power and the HUD's buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/HolderPart.h"
#include "Game/Contraption/MotorWheel.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/SwitchPart.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/Joint.h"
#include "ScriptApi/Physics/SphereCollider.h"

namespace contraptionplayertests
{
using Game::Contraption;
using Game::GameplayDirector;
using Game::PartBase;
using managed::Ref;
using ZelvoEngine::Vector3;

// A powered part that refreshes its group from its own switch, as driven wheels do.
class SelfRefreshingPart : public PartBase
{
    // The same class name stands in the MANAGED_REGISTER block below and in the class list that
    // StartLevel compiles, so a rename has to reach all three places.
    MANAGED_CLASS(SelfRefreshingPart, PartBase)
public:
    bool on = false;
    // Counts calls to SetOn, including one that leaves the value as it was. A test can thus tell a
    // refresh that ran once from one that ran again inside itself.
    int32_t switches = 0;
    bool CanActivate() override { return true; }
    bool IsOn() override { return on; }
    // Stores and counts first and calls back into the contraption last, so a nested refresh
    // already sees the new state. The contraption in turn calls SetOn from its refresh; without a
    // guard there, the two would call each other without end.
    void SetOn(bool value) override
    {
        on = value;
        ++switches;
        if (contraption)
            contraption->RefreshGroupPower(groupIndex);
    }
};

// An activatable part that is not toggleable: every press fires it.
class OneShotPart : public PartBase
{
    MANAGED_CLASS(OneShotPart, PartBase)
public:
    // Counts presses that reached the part. There is no on state to look at, so this number is the
    // only trace a press leaves.
    int32_t fired = 0;
    bool CanActivate() override { return true; }
    // Counts up where a switch would flip, so two presses give 2 and do not cancel each other out.
    void Toggle() override { ++fired; }
};

class ContraptionPlayerTest : public gametest::GamePlayerTest
{
protected:
    // The registry pointer is global and outlives the fixture. Left in place, the break-force
    // table of one test would decide the joints of the next.
    void TearDown() override { Game::SceneRefs::gameData = nullptr; }

    // `assets` and `prefabs` go to the level's shared assets.
    void StartLevel(const std::string& extraObjects = "", const std::string& assets = "", const std::string& prefabs = "")
    {
        // These limits are what the shift test measures against: columns run from 0 to 9 and the
        // six rows from 0 to 5, so (9, 5) is the far corner. The game state starts at 1, in which
        // switches do not react to activation yet.
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 1, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 6)") +
            ", " + gametest::ScriptObject("Machine", "Contraption") + extraObjects;
        // A fatal assertion inside a helper only leaves that helper. The wrapper makes StartLevel
        // return as well, and the tests wrap StartLevel in the same way, so nothing goes on with a
        // level that failed to build. A script class that a test adds to an object belongs in this
        // list.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "SwitchPart", "EnginePart", "HolderPart",
             "MotorWheel", "SelfRefreshingPart", "OneShotPart", "SaveFileStoreHost", "SoundPlayer", "WheelSoundBank"},
            level, {}, assets, prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Contraption>("Machine");
        director = Find<GameplayDirector>("Director");
        // Checked here once, so that the tests can use both pointers without looking again.
        ASSERT_TRUE(machine);
        ASSERT_TRUE(director);
    }

    // Creates a part on its own object but puts it in no cell; the caller places it. The collider
    // goes on before the part, so the part finds it there from the start.
    template <class T>
    Ref<T> Make(int32_t kind, bool withCollider = false)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Part" + std::to_string(++made)));
        if (withCollider)
            object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<T> part = object->AddComponent<T>();
        // An EXPECT and not an ASSERT, because GoogleTest's fatal assertions compile only in
        // functions that return void. That is also why the null check follows before the kind is
        // written.
        EXPECT_TRUE(part);
        if (part)
            part->kind = kind;
        return part;
    }
    // Makes a frame of kind 5 and places it at once. Connection type 1 is set before placing,
    // since the frame's links to its neighbours depend on it. A part that the frame displaces is
    // dropped without notice, so the tests call this for cells they know to be free.
    Ref<PartBase> Frame(int32_t x, int32_t y, bool withCollider = false)
    {
        Ref<PartBase> frame = Make<Game::PlainPartA>(5, withCollider);
        frame->connectionType = 1;
        machine->PlacePart(x, y, frame);
        return frame;
    }

    // Null until StartLevel has found the object in the running scene; the same holds for the
    // director.
    Ref<Contraption> machine;
    Ref<GameplayDirector> director;
    // Numbers the parts so that each object gets a name of its own: Part1, Part2 and so on.
    int made = 0;
};
}  // namespace contraptionplayertests

using namespace contraptionplayertests;

MANAGED_REGISTER(contraptionplayertests::SelfRefreshingPart, Game::kGameImage, "", "SelfRefreshingPart")
{
    MANAGED_FIELD(on).Private();
    MANAGED_FIELD(switches).Private();
}

MANAGED_REGISTER(contraptionplayertests::OneShotPart, Game::kGameImage, "", "OneShotPart")
{
    MANAGED_FIELD(fired).Private();
}

TEST_F(ContraptionPlayerTest, CellsAnswerNoneWhenClearedOrNeverUsedAndPartsStandAtTheirCell)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> a = Make<PartBase>(5);
    a->depthOffset = 0.3f;
    // Writing the cell also moves the part at once, without a frame in between; the position
    // checks below rely on that.
    machine->SetCell(2, 0, a);
    EXPECT_EQ(machine->GetPartAt(2, 0).Get(), a.Get());
    const Vector3 at = a->get_transform()->get_localPosition();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.y, 0);
    // Comes to 0.3 - 0.1 - 0.00002 = 0.19998. The float comparison allows only a few units in the
    // last place, so even the tiny last term is really checked.
    EXPECT_FLOAT_EQ(at.z, 0.3f - 0.1f + 2.0f / -100000.0f);
    machine->SetCell(2, 0, nullptr);
    EXPECT_FALSE(machine->GetPartAt(2, 0));
    EXPECT_FALSE(machine->GetPartAt(7, 3));
    // Clearing a cell takes its entry out of the grid and does not leave a null behind, and asking
    // for the unused cell (7, 3) has not created an entry either.
    EXPECT_EQ(machine->grid->get_Count(), 0);
}

// One cell can stand for two parts: the grid names the holder, and the holder points to the part
// inside. The steps build on each other in cell (1, 1), so their order matters. PlacePart returns
// the part that had to leave, or null when none did.
TEST_F(ContraptionPlayerTest, HoldingCasesOfPlacingAndRemoving)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // A holder placed on a holdable part takes it inside; nothing is displaced.
    Ref<PartBase> engine = Make<Game::EnginePart>(16);
    machine->PlacePart(1, 1, engine);
    Ref<PartBase> holder = Make<Game::HolderPart>(40);
    EXPECT_FALSE(machine->PlacePart(1, 1, holder));
    EXPECT_EQ(machine->GetPartAt(1, 1).Get(), holder.Get());
    EXPECT_EQ(holder->heldPart.Get(), engine.Get());
    EXPECT_EQ(engine->holder.Get(), holder.Get());
    // The parts list counts the held part too, although the grid shows only the holder.
    EXPECT_EQ(machine->parts->get_Count(), 2);
    // The held part keeps standing at the cell of its holder, here (1, 1).
    const Vector3 heldAt = engine->get_transform()->get_localPosition();
    EXPECT_FLOAT_EQ(heldAt.x, 1);
    EXPECT_FLOAT_EQ(heldAt.y, 1);

    // A holdable part placed on a holder goes inside; the former held part comes back displaced.
    Ref<PartBase> sw = Make<Game::SwitchPart>(40);
    // Switch and holder both carry kind 40 here, so it is the class of the part and not its kind
    // that decides who goes inside whom.
    Ref<PartBase> displaced = machine->PlacePart(1, 1, sw);
    EXPECT_EQ(displaced.Get(), engine.Get());
    EXPECT_EQ(holder->heldPart.Get(), sw.Get());
    EXPECT_EQ(machine->GetPartAt(1, 1).Get(), holder.Get());
    EXPECT_EQ(machine->parts->get_Count(), 2);
    // A displaced part leaves the list, which is why the count stays at 2: the engine went out and
    // the switch came in.
    EXPECT_FALSE(machine->parts->Contains(engine));

    // A holder placed on a holder with a held part: the held part moves over, the old holder is displaced.
    Ref<PartBase> second = Make<Game::HolderPart>(40);
    displaced = machine->PlacePart(1, 1, second);
    EXPECT_EQ(displaced.Get(), holder.Get());
    EXPECT_EQ(second->heldPart.Get(), sw.Get());
    EXPECT_EQ(sw->holder.Get(), second.Get());
    // The old holder has to let go of the switch. Otherwise two holders would point to the same
    // part, while the switch names only the new one.
    EXPECT_FALSE(holder->heldPart);
    EXPECT_EQ(machine->parts->get_Count(), 2);

    // Removing takes the held part first, then the holder.
    EXPECT_EQ(machine->RemovePartAt(1, 1).Get(), sw.Get());
    // The first removal emptied only the holder, which still occupies the cell. Clearing a cell
    // that has a held part therefore takes two calls.
    EXPECT_EQ(machine->GetPartAt(1, 1).Get(), second.Get());
    EXPECT_FALSE(sw->holder);
    EXPECT_EQ(machine->RemovePartAt(1, 1).Get(), second.Get());
    EXPECT_FALSE(machine->GetPartAt(1, 1));
    EXPECT_EQ(machine->parts->get_Count(), 0);
    // Removing from an empty cell is allowed and returns null.
    EXPECT_FALSE(machine->RemovePartAt(1, 1));
}

TEST_F(ContraptionPlayerTest, ALevelPlacedPartRefusesEverythingItCannotHold)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> fixedFrame = Frame(0, 0);
    fixedFrame->isFixed = true;
    Ref<PartBase> fixedHolder = Make<Game::HolderPart>(40);
    // Marked as fixed before it is placed. The cell (1, 0) is still empty, so the mark does not
    // stand in the way.
    fixedHolder->isFixed = true;
    machine->PlacePart(1, 0, fixedHolder);
    Ref<PartBase> sw = Make<Game::SwitchPart>(40);
    Ref<PartBase> frame = Make<Game::PlainPartA>(5);
    EXPECT_FALSE(machine->CanPlaceAt(0, 0, sw));
    // The fixed holder stays where it is and takes the switch inside, so nothing that belongs to
    // the level is displaced.
    EXPECT_TRUE(machine->CanPlaceAt(1, 0, sw));
    // A frame cannot go inside a holder; placing it would have to push the fixed holder out.
    EXPECT_FALSE(machine->CanPlaceAt(1, 0, frame));
    EXPECT_TRUE(machine->CanPlaceAt(4, 4, frame));
    Frame(2, 0);
    EXPECT_TRUE(machine->CanPlaceAt(2, 0, sw)) << "a player's part may be replaced";
}

TEST_F(ContraptionPlayerTest, TurningAPartThatNeverFindsANeighbourTakesFiveStepsAndReportsAChange)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> lonely = Make<PartBase>(7);
    lonely->sideMaskA = 1;
    machine->PlacePart(3, 3, lonely);
    // Switched on only after placing, so that the part still stands at rotation 0 when the turn
    // begins. The expected end value depends on that start.
    lonely->autoAlignMode = 1;
    EXPECT_TRUE(machine->TurnPart(lonely));
    // The steps run 0, 3, 2, 1, 0, 3. The limit of five is what ends the search when no side
    // connects, and the return value is true because 3 differs from the 0 it started with.
    EXPECT_EQ(lonely->rotation, 3) << "five steps of 0, 3, 2, 1 end one step on";

    // With a neighbour to its right only at rotation 0, the side connects again after four steps.
    Ref<PartBase> frame = Frame(4, 3);
    // Set back to 0 by hand, so that the search again starts from a known rotation.
    lonely->SetRotation(0);
    // The search passes 3, 2 and 1 and connects at 0, where it began. The result compares start
    // and end, so a full circle counts as no change.
    EXPECT_FALSE(machine->TurnPart(lonely));
    EXPECT_EQ(lonely->rotation, 0);
    (void)frame;
}

TEST_F(ContraptionPlayerTest, AutomaticOrientationStopsWhenItsTurnFindsNoConnection)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // The neighbour accepts on its side mask B, but joins only on mask A, which is closed: every
    // orientation check asks for the same turn again.
    Ref<PartBase> neighbour = Make<PartBase>(8);
    // Connection type and masks are in place before either part is placed, because placing already
    // runs the orientation check.
    neighbour->connectionType = 1;
    neighbour->sideMaskA = 7;
    neighbour->sideMaskB = 0;
    machine->PlacePart(2, 2, neighbour);
    Ref<PartBase> part = Make<PartBase>(7);
    part->sideMaskA = 1;
    part->autoAlignMode = 1;
    machine->PlacePart(3, 2, part);
    // At rotation 0 the open side points right, as the test above shows. The neighbour in (2, 2)
    // lies to the left of (3, 2), which is rotation 2.
    EXPECT_EQ(part->rotation, 2) << "turned once toward the accepting neighbour, then left alone";
    // A second pass over the machine must come to an end and leave the part alone, although its
    // connection is still missing.
    machine->CheckAllOrientations();
    EXPECT_EQ(part->rotation, 2);
}

TEST_F(ContraptionPlayerTest, ValidityNeedsACoreAndOnePieceWhenTheLevelAsks)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Frame(0, 0);
    Frame(1, 1);  // touches the first only diagonally
    EXPECT_FALSE(machine->IsValid()) << "no core part";
    Ref<PartBase> core = Make<PartBase>(10);
    // The core touches neither frame, and the machine is valid all the same: with the director's
    // rule off, a core is enough and the pieces may lie apart.
    machine->PlacePart(5, 5, core);
    EXPECT_TRUE(machine->IsValid());

    director->partRuleFlag = true;
    // The rule was changed on the director, which touches no cell, so the test reports a layout
    // change itself before it asks again. The cell (9, 9) holds no part; it only serves to trigger
    // the new check.
    machine->MarkLayoutChanged(9, 9);
    EXPECT_FALSE(machine->IsValid());
    for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
    {
        Ref<PartBase> part = machine->parts->get_Item(i);
        // The core stands alone too but keeps its valid mark, since the rule of one piece concerns
        // structural parts only.
        EXPECT_EQ(part->placementValid, !part->IsStructural()) << "only the structural parts are marked";
    }
    // The cell (1, 0) shares a side with both (0, 0) and (1, 1). Placing the frame brings the
    // validity up to date by itself, with no reported change needed.
    Frame(1, 0);  // joins the two clusters
    EXPECT_TRUE(machine->IsValid());

    director->SetPartAllowance(36, 1);
    machine->MarkLayoutChanged(9, 9);
    EXPECT_FALSE(machine->IsValid()) << "the level demands a part of kind 36";
}

TEST_F(ContraptionPlayerTest, ShiftsOutsideTheBuildAreaAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    EXPECT_FALSE(machine->CanShiftParts(1, 0)) << "nothing to shift";
    Ref<PartBase> a = Frame(0, 0);
    // With frames in the two opposite corners (0, 0) and (9, 5), a step in any of the four
    // directions pushes one of them over the edge.
    Frame(9, 5);
    EXPECT_FALSE(machine->CanShiftParts(1, 0));
    EXPECT_FALSE(machine->CanShiftParts(0, -1));
    EXPECT_FALSE(machine->CanShiftParts(-1, 0));
    EXPECT_FALSE(machine->CanShiftParts(0, 1));
    machine->RemovePartAt(9, 5);
    // Only the frame in (0, 0) is left, and (2, 3) lies within the ten columns and six rows.
    EXPECT_TRUE(machine->CanShiftParts(2, 3));
    machine->ShiftParts(2, 3);
    EXPECT_EQ(machine->GetPartAt(2, 3).Get(), a.Get());
    // A shift moves the entry in the grid and leaves nothing behind in the old cell.
    EXPECT_FALSE(machine->GetPartAt(0, 0));
}

TEST_F(ContraptionPlayerTest, APreparedMachineOfFramesHoldsTogetherOnTheGround)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(
        R"(, {"name": "Ground", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [1, -1.5, 0]}},
              {"class": "BoxCollider", "fields": {"m_Size": [20, 1, 4]}}]})"));
    // The colliders matter here: the machine has to land on the ground below, whose top lies at
    // -1.5 + 0.5 = -1. Boxes of height 1 with their centre at 0 then fall half a unit.
    Ref<PartBase> core = Make<PartBase>(10, true);
    core->connectionType = 1;
    machine->PlacePart(0, 0, core);
    Frame(1, 0, true);
    Frame(0, 1, true);
    Frame(1, 1, true);
    // Gives one joint another strength class than the rest, so the loop below would notice a force
    // taken from one side only.
    Frame(2, 1, true)->jointStrength = 3;
    machine->PrepareForRun();
    EXPECT_TRUE(machine->IsRunning());
    EXPECT_EQ(machine->corePart.Get(), core.Get());
    // The pairs are (0,0)-(1,0), (0,0)-(0,1), (1,0)-(1,1), (0,1)-(1,1) and (1,1)-(2,1). Going
    // through the parts and joining each with all its neighbours would create each pair twice.
    ASSERT_EQ(machine->joints->get_Count(), 5) << "each neighbouring pair is joined once";
    for (int32_t i = 0; i < machine->joints->get_Count(); ++i)
    {
        Ref<Game::PartJoint> record = machine->joints->get_Item(i);
        ASSERT_TRUE(record->joint);
        // Both parts of a joint contribute. The expected value is worked out from the record's own
        // parts, so the check does not depend on the order in which the joints were made.
        const float expected = Contraption::GetBreakForce(record->partA->jointStrength) +
                               Contraption::GetBreakForce(record->partB->jointStrength);
        EXPECT_FLOAT_EQ(record->joint->get_breakForce(), expected);
    }
    // Parts linked by joints form one group, and all five are linked.
    ASSERT_EQ(machine->groups->get_Count(), 1);
    EXPECT_EQ(machine->groups->get_Item(0)->partCount, 5);
    Ref<ZelvoEngine::Rigidbody> body = core->get_rigidbody();
    ASSERT_TRUE(body);
    EXPECT_EQ(static_cast<int>(body->get_constraints()), 56);
    EXPECT_FLOAT_EQ(body->get_mass(), 1);
    EXPECT_FLOAT_EQ(body->get_drag(), 0.2f);
    EXPECT_EQ(core->get_gameObject()->get_tag()->ToUtf8(), Game::kPartTag);

    // Two seconds at 60 frames a second, time enough to fall the half unit and come to rest.
    RunFrames(120);
    EXPECT_FALSE(machine->get_HasBrokenJoint());
    const Vector3 a = core->get_transform()->get_position();
    const Vector3 b = machine->GetPartAt(1, 1)->get_transform()->get_position();
    // The core and the frame in (1, 1) touch only at a corner and share no joint, so their
    // distance shows that the joints around them hold the shape together.
    EXPECT_NEAR((b - a).get_magnitude(), std::sqrt(2.0f), 0.05f) << "the frames keep their distance";
    EXPECT_LT(a.y, 0.0f) << "the machine fell onto the ground";
    EXPECT_GT(a.y, -1.2f) << "and rests on it";

    // Pausing keeps every velocity for the resume.
    core->get_rigidbody()->set_velocity(Vector3(3, 0, 0));
    // Freezing makes the bodies kinematic, and a kinematic body is not driven by its velocity. The
    // 3 units a second set above must therefore be kept elsewhere and given back on resuming.
    machine->FreezeMotion();
    EXPECT_FALSE(machine->IsRunning());
    EXPECT_TRUE(core->get_rigidbody()->get_isKinematic());
    machine->ResumeMotion();
    EXPECT_TRUE(machine->IsRunning());
    EXPECT_FALSE(core->get_rigidbody()->get_isKinematic());
    EXPECT_FLOAT_EQ(core->get_rigidbody()->get_velocity().x, 3);
}

TEST_F(ContraptionPlayerTest, BreakForcesComeFromTheGameDataTableAndTheShippedValuesFillItsGaps)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    struct Case
    {
        int32_t strengthClass;
        float withTable;     // the game data holds 10, 20, 30
        float withoutTable;  // no game data
    };
    // Classes 0 to 2 come from the table when there is one, and 3 and 4 lie past its three entries
    // and take the built-in values. With the table, class 2 gives 30; without it, 6000. Classes
    // outside 0 to 4 give 0 either way.
    const Case cases[] = {{-1, 0, 0}, {0, 10, 1500}, {2, 30, 6000}, {3, 12000, 12000}, {4, 24000, 24000}, {5, 0, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Contraption::GetBreakForce(c.strengthClass), c.withoutTable) << c.strengthClass;

    Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
        ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
    data->breakForces = managed::New<managed::List<float>>();
    for (float force : {10.0f, 20.0f, 30.0f})
        data->breakForces->Add(force);
    // GetBreakForce reads the registry through this global, so the same calls now answer from the
    // table. TearDown takes it out again.
    Game::SceneRefs::gameData = data;
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Contraption::GetBreakForce(c.strengthClass), c.withTable) << c.strengthClass;

    Ref<PartBase> core = Make<PartBase>(10, true);
    core->connectionType = 1;
    machine->PlacePart(0, 0, core);
    Frame(1, 0, true)->jointStrength = 2;
    machine->PrepareForRun();
    ASSERT_EQ(machine->joints->get_Count(), 1);
    // The core has strength class 0 without being told so and adds 10; the frame of class 2 adds
    // 30, so the joint breaks at 40.
    EXPECT_FLOAT_EQ(machine->joints->get_Item(0)->joint->get_breakForce(), 10 + 30) << "the two parts' classes add up";
}

TEST_F(ContraptionPlayerTest, ABrokenJointIsCleanedUpAFrameLaterAndTheGroupsFollowStepByStep)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> core = Make<PartBase>(10, true);
    core->connectionType = 1;
    machine->PlacePart(0, 0, core);
    Ref<PartBase> right = Frame(1, 0, true);
    // The column runs from (1, -1) to (1, -8), below the build area's lowest row; placing does not
    // check the limits. With the core and the right frame that makes ten parts in a single chain
    // and so nine joints.
    for (int32_t y = 1; y <= 8; ++y)
        Frame(1, -y, true);  // a column under the right frame
    machine->PrepareForRun();
    ASSERT_EQ(machine->groups->get_Count(), 1);
    ASSERT_EQ(machine->joints->get_Count(), 9);

    // The joint between the core and its right neighbour breaks.
    Ref<Game::PartJoint> first = machine->joints->get_Item(0);
    // The test is about the core being cut off, so it first makes sure that the first record is
    // the core's joint.
    ASSERT_EQ(first->partA.Get(), core.Get());
    // Destroying the joint and then calling the handler plays the physics' part in a break,
    // without needing a force that really tears the joint.
    ZelvoEngine::Object::DestroyImmediate(first->joint.Get());
    core->OnJointBreak(1000);
    EXPECT_TRUE(machine->get_HasBrokenJoint()) << "set in the frame of the break";
    EXPECT_EQ(machine->joints->get_Count(), 9) << "the record stays for one frame";
    RunFrames(1);
    // Only the record of the broken joint has gone; the eight joints of the chain are untouched.
    EXPECT_EQ(machine->joints->get_Count(), 8);
    // The scan object exists while the search for the new groups is under way and is gone when the
    // groups are final.
    ASSERT_TRUE(machine->connectivityScan);
    EXPECT_EQ(right->groupIndex, 0) << "old groups stay until the scan completes";
    EXPECT_EQ(core->groupIndex, 0);
    int frames = 0;
    // The bound of ten frames turns a scan that does not finish into a failed check, not a test
    // that hangs.
    while (machine->connectivityScan && frames < 10)
    {
        RunFrames(1);
        ++frames;
    }
    EXPECT_FALSE(machine->connectivityScan);
    EXPECT_GE(frames, 2) << "nine parts at six per step take more than one frame";
    ASSERT_EQ(machine->groups->get_Count(), 2);
    EXPECT_NE(core->groupIndex, right->groupIndex);
    // The right frame and the eight below it. The core remains as a group of its own.
    EXPECT_EQ(machine->GetGroupPartCount(right->groupIndex), 9);
    EXPECT_FALSE(machine->IsConnectedToCore(right, nullptr));
    EXPECT_TRUE(machine->IsConnectedToCore(core, nullptr));
    const ZelvoEngine::Rect view = machine->GetViewBounds();
    // With the column the machine would be two cells wide, columns 0 and 1; the core alone is one
    // cell wide.
    EXPECT_LT(view.width, 1.5f) << "the view spans only what still hangs on the core";
}

TEST_F(ContraptionPlayerTest, GroupsPowerFactorAndHeldParts)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> core = Make<PartBase>(10);
    core->power = 5;  // the core's own power does not make the group powered
    machine->PlacePart(0, 0, core);
    Ref<PartBase> holder = Make<Game::HolderPart>(40);
    machine->PlacePart(4, 4, holder);
    Ref<PartBase> engine = Make<Game::EnginePart>(16);
    // Placed on the holder's cell, the engine goes inside it. The two share no joint, yet they
    // must count as one body for load and power.
    machine->PlacePart(4, 4, engine);
    machine->PrepareForRun();
    EXPECT_EQ(holder->groupIndex, engine->groupIndex) << "a holder and its held part share a group";
    EXPECT_NE(core->groupIndex, engine->groupIndex);
    // The core stands alone in its group, and its power of 5 is left out, so the group counts as
    // unpowered.
    EXPECT_FALSE(machine->GroupHasPoweredPart(core->groupIndex));

    // One case of the power formula. Power times multiplier divided by load gives a ratio of at
    // most 10; up to 1 it is raised to 0.75 and above 1 to 0.585. A load of 2 with power 6 gives 3
    // and a factor of about 1.90, and the cap keeps the factor at about 3.85.
    struct Case
    {
        float load, power, multiplier, expected;
    };
    const Case cases[] = {
        {0.5f, 3, 1, 1},                         // load at most 1 with power
        {1, 0, 1, 0},                            // and without
        {4, 4, 1, 1},                            // ratio exactly 1: exponent 0.75
        {4, 2, 1, std::pow(0.5f, 0.75f)},        // below 1
        {2, 6, 1, std::pow(3.0f, 0.585f)},       // above 1
        {1.5f, 100, 1, std::pow(10.0f, 0.585f)}, // capped at 10
        {4, 4, 2, std::pow(2.0f, 0.585f)},       // the multiplier doubles power, not load
    };
    for (const Case& c : cases)
    {
        machine->powerMultiplier = c.multiplier;
        engine->weight = c.load;
        engine->power = c.power;
        // The holder belongs to the same group; with weight 0 the engine alone makes up the load.
        holder->weight = 0;
        // Load and power are summed up per group by the scan. The fields are written directly
        // here, so without a new scan the factor would still use the sums of the previous case.
        machine->RunConnectivityScan();
        EXPECT_NEAR(machine->GetPowerFactor(engine), c.expected, 1e-5f)
            << "load " << c.load << " power " << c.power << " multiplier " << c.multiplier;
    }
    EXPECT_EQ(machine->GetPowerFactor(Make<PartBase>(3)), 0) << "a part without a group";
}

TEST_F(ContraptionPlayerTest, AnAirborneWheelLightensItsGroup)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> frame = Frame(0, 0, true);
    frame->weight = 3;
    frame->power = 6;
    Ref<Game::MotorWheel> wheel = Make<Game::MotorWheel>(23, true);
    wheel->weight = 1;
    wheel->connectionType = 1;
    machine->PlacePart(1, 0, wheel);
    machine->PrepareForRun();
    ASSERT_EQ(frame->groupIndex, wheel->groupIndex);
    // Written directly and read back before a frame runs, so the wheel's own ground check cannot
    // overwrite it. No scan is needed: the factor takes the wheel's contact into account at the
    // time of the call.
    wheel->grounded = false;
    // Load 4 - 0.9 for the airborne wheel: ratio 6 / 3.1.
    EXPECT_NEAR(machine->GetPowerFactor(frame), std::pow(6.0f / 3.1f, 0.585f), 1e-4f);
    wheel->grounded = true;
    // On the ground the wheel counts in full: 6 / (3 + 1) = 1.5 and a factor of about 1.27,
    // against about 1.47 in the air.
    EXPECT_NEAR(machine->GetPowerFactor(frame), std::pow(1.5f, 0.585f), 1e-4f);
}

TEST_F(ContraptionPlayerTest, ButtonPressesSwitchMatchingPartsAndFireOneShots)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<Game::SwitchPart> a = Make<Game::SwitchPart>(40);
    Ref<Game::SwitchPart> b = Make<Game::SwitchPart>(40);
    // Shares kind 40 with the switches and differs from them only in its button index, so the
    // presses below show that both kind and index must match.
    Ref<OneShotPart> shot = Make<OneShotPart>(40);
    machine->PlacePart(0, 0, a);
    machine->PlacePart(2, 0, b);
    machine->PlacePart(4, 0, shot);
    machine->PrepareForRun();

    director->gameState = 1;
    machine->PressButton(40, 1);
    EXPECT_FALSE(a->isSwitchedOn) << "activation waits for the running state";
    EXPECT_EQ(shot->fired, 0);

    // From here on activation takes effect; 6 is the running state.
    director->gameState = 6;
    // Makes the parts disagree. Flipping each one by itself would only swap them, while the button
    // brings both into the same state.
    a->isSwitchedOn = true;
    machine->PressButton(40, 1);
    EXPECT_TRUE(a->isSwitchedOn && b->isSwitchedOn) << "one was off: every matching part that is off is switched on";
    machine->PressButton(40, 1);
    EXPECT_FALSE(a->isSwitchedOn || b->isSwitchedOn) << "all were on: all are switched off";
    machine->PressButton(40, 1);
    EXPECT_TRUE(a->isSwitchedOn && b->isSwitchedOn);
    EXPECT_EQ(shot->fired, 0) << "the one-shot part has button index 0";
    // Index 0 reaches only the one-shot part. Two presses must fire it twice, because it has no on
    // state that the second press could take back.
    machine->PressButton(40, 0);
    machine->PressButton(40, 0);
    EXPECT_EQ(shot->fired, 2) << "a one-shot part fires at every press";
}

TEST_F(ContraptionPlayerTest, EnginesToggleTogetherAndSwitchOffAtTheEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> core = Make<PartBase>(10);
    machine->PlacePart(0, 0, core);
    machine->PrepareForRun();
    // The only part is a plain core, so the group switch has nothing to act on and must cope with
    // that.
    machine->ToggleEngines();
    EXPECT_FALSE(core->IsOn()) << "no powered activatable part: nothing changes";

    Ref<Game::EnginePart> e1 = Make<Game::EnginePart>(16);
    Ref<Game::EnginePart> e2 = Make<Game::EnginePart>(25);
    machine->PlacePart(2, 0, e1);
    machine->PlacePart(4, 0, e2);
    // The engines came after the first preparation, so a second one is needed to count them and
    // put them into groups.
    machine->PrepareForRun();
    EXPECT_EQ(machine->liveCountedParts, 2);
    machine->ToggleEngines();
    EXPECT_TRUE(e1->isOn && e2->isOn);
    machine->ToggleEngines();
    EXPECT_FALSE(e1->isOn || e2->isOn);
    // One button moves both engines although their kinds are 16 and 25. The level is still in
    // state 1 here, where a press leaves the switches of the test above unchanged; the engines
    // react all the same.
    machine->PressButton(16, 1);
    EXPECT_TRUE(e1->isOn && e2->isOn);
    machine->SwitchOffPowered();
    EXPECT_FALSE(e1->isOn || e2->isOn);

    // A released engine is never on again.
    e1->OnReleasedFromHolder();
    // A released engine ignores the request. It has also left the count of live parts, which is
    // why one of two remains.
    e1->SetOn(true);
    EXPECT_FALSE(e1->IsOn());
    EXPECT_EQ(machine->liveCountedParts, 1);
}

TEST_F(ContraptionPlayerTest, AGroupPowerRefreshAskedFromInsideItselfDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<SelfRefreshingPart> wheel = Make<SelfRefreshingPart>(23);
    wheel->power = 2;
    machine->PlacePart(0, 0, wheel);
    machine->PrepareForRun();
    // Set through the field and not through SetOn, so the counter still stands at 0 when the
    // refresh begins.
    wheel->on = true;
    machine->RefreshGroupPower(wheel->groupIndex);
    // The refresh calls SetOn, which asks for the same refresh again. Had the inner call gone
    // through, SetOn would have run a second time and the counter would be above 1.
    EXPECT_EQ(wheel->switches, 1) << "the nested refresh returned at once";
    EXPECT_TRUE(wheel->on);
}

TEST_F(ContraptionPlayerTest, ButtonGroupsPutCategoryOneFirstAndTheRestByPosition)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // Each pair is a kind and its column. The pairs are deliberately out of order in both, so
    // neither the order of placing nor that of the kinds can pass for the expected one.
    const int32_t kinds[][2] = {{40, 6}, {2, 8}, {41, 1}, {1, 0}, {42, 3}};
    for (const auto& entry : kinds)
        machine->PlacePart(entry[1], 0, Make<PartBase>(entry[0]));
    machine->BuildButtonGroups();
    Ref<managed::List<Ref<Game::ButtonGroup>>> groups = machine->GetButtonGroups();
    ASSERT_EQ(groups->get_Count(), 4) << "kinds 1 and 2 share category 1";
    EXPECT_EQ(groups->get_Item(0)->category, 1);
    EXPECT_EQ(groups->get_Item(0)->count, 2);
    // The mean of columns 0 and 8, where kinds 1 and 2 stand. By position this group would come
    // third, between 42 at column 3 and 40 at column 6, yet category 1 goes first.
    EXPECT_FLOAT_EQ(groups->get_Item(0)->position.x, 4);
    EXPECT_EQ(groups->get_Item(1)->category, 41);
    EXPECT_EQ(groups->get_Item(2)->category, 42);
    EXPECT_EQ(groups->get_Item(3)->category, 40);
}

TEST_F(ContraptionPlayerTest, RotateStepAndActivationFollowTheDirector)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> part = Make<PartBase>(7);
    // Without fine rotation a step counts down and wraps from 0 to 3, so four steps come back to
    // the start.
    const int32_t coarse[] = {3, 2, 1, 0};
    for (int32_t expected : coarse)
    {
        part->RotateStep();
        EXPECT_EQ(part->rotation, expected);
    }
    part->fineRotation = true;
    // With fine rotation the values 4 to 7 come in between the four coarse ones: 0, 7, 3, 6, 2, 5,
    // 1, 4 and back to 0. Every second step thus lands where a coarse step would.
    const int32_t fine[] = {7, 3, 6, 2, 5, 1, 4, 0};
    for (int32_t expected : fine)
    {
        part->RotateStep();
        EXPECT_EQ(part->rotation, expected);
    }
    // Written straight into the field, past the setter, to get a value that stepping does not
    // produce.
    part->rotation = 9;
    part->RotateStep();
    EXPECT_EQ(part->rotation, 9) << "rotations above 7 are left alone";
    part->sideMaskA = 7;
    part->sideMaskB = 6;
    EXPECT_EQ(part->GetRotationToward(1), 1) << "with side mask A closed, B decides";

    part->SetRotation(1);
    part->SetFlipped(true);
    const ZelvoEngine::Quaternion flippedTurn = part->get_transform()->get_localRotation();
    // A unit quaternion whose y is 1 in size has nothing left for the other axes, so the quarter
    // turn of rotation 1 is gone. The absolute value is taken because a quaternion and its
    // negative describe the same rotation.
    EXPECT_NEAR(std::fabs(flippedTurn.y), 1, 1e-5f) << "the flip replaces the turn";
    part->SetRotation(2);
    // Rotation 2 is a half turn about z, which puts the whole quaternion into that axis and leaves
    // nothing of the flip about y.
    EXPECT_NEAR(std::fabs(part->get_transform()->get_localRotation().z), 1, 1e-5f) << "and the turn the flip";

    Ref<Game::SwitchPart> sw = Make<Game::SwitchPart>(40);
    director->gameState = 1;
    // Activate looks at the director's state itself, so the check also holds for a direct call
    // that does not come from a button.
    sw->Activate();
    EXPECT_FALSE(sw->isSwitchedOn);
    director->gameState = 6;
    sw->Activate();
    EXPECT_TRUE(sw->isSwitchedOn);
}

TEST_F(ContraptionPlayerTest, SetupRigidbodyMovesThePartAndItsChildrenToThePartLayer)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    const int32_t partLayer = ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(Game::kPartLayer));
    const int32_t altLayer = ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(Game::kAltPartLayer));
    // User layers begin at 8, and an unknown name gives -1, so this also proves that the project
    // defines the layer.
    ASSERT_GE(partLayer, 8);
    Ref<PartBase> part = Make<PartBase>(5);
    part->mass = 2.5f;
    part->get_gameObject()->set_layer(altLayer);
    Ref<ZelvoEngine::GameObject> child = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Child"));
    // The child sits on the default layer 0. It is moved along with the part all the same, so the
    // layer of the part alone decides for the whole object.
    child->get_transform()->set_parent(part->get_transform());
    part->SetupRigidbody();
    EXPECT_EQ(part->get_gameObject()->get_layer(), partLayer);
    EXPECT_EQ(child->get_layer(), partLayer);
    // The body takes its mass from the part's field when it is set up.
    EXPECT_FLOAT_EQ(part->get_rigidbody()->get_mass(), 2.5f);

    Ref<PartBase> other = Make<PartBase>(5);
    other->SetupRigidbody();
    EXPECT_EQ(other->get_gameObject()->get_layer(), 0) << "parts on other layers stay there";
}

TEST_F(ContraptionPlayerTest, PreparingRebuildsTheGridFromRoundedPositionsAndWritesOneUnitPerPart)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> a = Make<PartBase>(10);
    Ref<PartBase> b = Make<PartBase>(5);
    // The parts are hung under the machine directly and not placed, so no cell knows them yet.
    // Preparation has to find them among the machine's children.
    a->get_transform()->set_parent(machine->get_transform());
    b->get_transform()->set_parent(machine->get_transform());
    a->get_transform()->set_localPosition(Vector3(2.5f, 3.5f, 0));  // halves go to the even cell
    // Rounds to (0, 2). The column is -0.4 and must become 0 and not -1, as rounding down would
    // make it.
    b->get_transform()->set_localPosition(Vector3(-0.4f, 1.6f, 0));
    b->SetRotation(3);
    machine->PrepareForRun();
    EXPECT_EQ(machine->GetPartAt(2, 4).Get(), a.Get());
    EXPECT_EQ(machine->GetPartAt(0, 2).Get(), b.Get());
    EXPECT_EQ(machine->parts->get_Count(), 2);
    // Preparation also writes the layout as data, one unit per part in the order of the parts:
    // first a with its cell and kind, then b with its rotation.
    Ref<Game::ContraptionDataset::Units> units = machine->dataset->GetUnits();
    ASSERT_EQ(units->get_Count(), 2);
    EXPECT_EQ(units->get_Item(0)->x, 2);
    EXPECT_EQ(units->get_Item(0)->y, 4);
    EXPECT_EQ(units->get_Item(0)->partType, 10);
    EXPECT_EQ(units->get_Item(1)->rot, 3);
}

TEST_F(ContraptionPlayerTest, TheLayoutDigestFollowsCellsKindsAndFlipsButNotRotations)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> core = Make<PartBase>(10);
    machine->PlacePart(0, 0, core);
    Ref<PartBase> frame = Frame(1, 0);
    const std::string first = machine->ComputeLayoutDigest()->ToUtf8();
    // Base64 turns each started group of 3 bytes into 4 characters: 20 bytes make 7 groups and so
    // 28 characters, padding included.
    EXPECT_EQ(first.size(), 28u) << "Base64 of 20 bytes";
    frame->SetRotation(1);
    EXPECT_EQ(machine->ComputeLayoutDigest()->ToUtf8(), first);
    frame->SetFlipped(true);
    const std::string flipped = machine->ComputeLayoutDigest()->ToUtf8();
    EXPECT_NE(flipped, first);
    // Undoes the flip, so that the cell is the only difference in the next comparison.
    frame->SetFlipped(false);
    machine->SetCell(1, 1, frame);
    EXPECT_NE(machine->ComputeLayoutDigest()->ToUtf8(), first);
    // Puts the frame back before its kind is changed; each step must differ from the first layout
    // in one point only.
    machine->SetCell(1, 0, frame);
    frame->kind = 18;
    EXPECT_NE(machine->ComputeLayoutDigest()->ToUtf8(), first);
    frame->kind = 5;
    // With cell, flip and kind restored the digest is the first one again, so it depends on the
    // present layout and not on how it came about.
    EXPECT_EQ(machine->ComputeLayoutDigest()->ToUtf8(), first);
}

TEST_F(ContraptionPlayerTest, CellsFarOutsideTheBuildAreaWrapInsteadOfOverflowing)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    const int32_t far = std::numeric_limits<int32_t>::max();
    Ref<PartBase> part = Make<PartBase>(5);
    // The largest 32-bit value in both directions. The cell's key multiplies the row by 1000,
    // which leaves the range by far, and overflow of signed integers is undefined in C++, so the
    // arithmetic has to wrap on purpose.
    machine->PlacePart(far, far, part);
    EXPECT_EQ(machine->GetPartAt(far, far).Get(), part.Get());
    // Looking at the neighbours adds 1 to the largest value, which has to wrap too and must not
    // come across a part.
    EXPECT_EQ(machine->GetNeighbourParts(far, far)->get_Count(), 0);
    // A key is row times 1000 plus column: 4 * 1000 + 3 = 4003. Column 1003 in row 3 gives 3 *
    // 1000 + 1003, the same number.
    EXPECT_EQ(Contraption::CellKey(3, 4), 4003);
    EXPECT_EQ(Contraption::CellKey(1003, 3), Contraption::CellKey(3, 4)) << "keys are unique only within 0 to 999";
    EXPECT_FALSE(machine->CanShiftParts(1, 0));
    // Preparation reads the cells back from the positions. A float cannot hold 2147483647 and
    // rounds it up to 2147483648, just outside the integer range, so the way back has to cope with
    // that as well.
    machine->PrepareForRun();
    EXPECT_TRUE(machine->IsRunning());
}

namespace contraptionplayertests
{
// The wheel's three sound prefabs, held in the scene.
class WheelSoundBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(WheelSoundBank, ZelvoEngine::MonoBehaviour)
public:
    // The scene description in Build fills these three by field name, so names here, in the
    // registration and in that description must agree.
    Ref<ZelvoEngine::AudioSource> roll;
    Ref<ZelvoEngine::AudioSource> spinStart;
    Ref<ZelvoEngine::AudioSource> spinLoop;
};

using gametest::SoundPrefab;

// A motor wheel of radius 0.5 with its hub, next to a powered frame, and a floor below both; with
// `sounds`, a sound player and the game data's sound library with the wheel's three entries.
class MotorWheelPlayerTest : public ContraptionPlayerTest
{
protected:
    ~MotorWheelPlayerTest() override { Game::SceneRefs::gameData = nullptr; }

    // Sets up the whole scene and starts the run; `floorTop` is the height of the floor's surface.
    // A top of -0.5 just touches the wheel, whose centre is at 0, and -40 leaves it in the air. It
    // uses fatal assertions, so callers wrap it like StartLevel.
    void Build(float floorTop, bool withSwitch = false, bool sounds = false)
    {
        if (sounds)
        {
            // The settings store stands before the sound player on purpose: the player needs it
            // when it wakes, and the log check further down would report an exception if the order
            // were wrong.
            const std::string extra =
                ", " + gametest::ScriptObject("Settings", "SaveFileStoreHost") + ", " +
                gametest::ScriptObject("Sound", "SoundPlayer") + ", " +
                gametest::ScriptObject("Bank", "WheelSoundBank",
                                       R"("roll": {"ref": "Roll.source"}, "spinStart": {"ref": "SpinStart.source"},
                                          "spinLoop": {"ref": "SpinLoop.source"})");
            ASSERT_NO_FATAL_FAILURE(StartLevel(extra,
                                               gametest::SilentClip("Roll.clip", "roll", 1) + "," +
                                                   gametest::SilentClip("SpinStart.clip", "spinStart", 1) + "," +
                                                   gametest::SilentClip("SpinLoop.clip", "spinLoop", 1),
                                               SoundPrefab("Roll") + "," + SoundPrefab("SpinStart") + "," + SoundPrefab("SpinLoop")));
            Ref<WheelSoundBank> bank = Find<WheelSoundBank>("Bank");
            ASSERT_TRUE(bank);
            ASSERT_EQ(m_Log.CountContaining("Exception"), 0u) << "the sound player woke after the settings store";
            Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
                ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
            data->soundLibrary = managed::New<Game::SoundLibrary>();
            data->soundLibrary->wheelRoll = bank->roll;
            data->soundLibrary->wheelSpinStart = bank->spinStart;
            data->soundLibrary->wheelSpinLoop = bank->spinLoop;
            // Set after the level has started, because the sound sources in the library are
            // objects of that scene.
            Game::SceneRefs::gameData = data;
        }
        else
            ASSERT_NO_FATAL_FAILURE(StartLevel());
        floor = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("FloorBody"));
        floorBody = floor->AddComponent<ZelvoEngine::Rigidbody>();
        // Kinematic, so the floor neither falls nor gives way while the wheel pushes against it.
        // One test makes it loose later.
        floorBody->set_isKinematic(true);
        Ref<ZelvoEngine::GameObject> surface = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Floor"));
        surface->AddComponent<ZelvoEngine::BoxCollider>();
        // The collider sits on a child and the body on the parent, so the wheel has to get from
        // the collider it hits to the body that carries it.
        surface->get_transform()->set_parent(floor->get_transform());
        // The box has height 1, so its centre goes half a unit below the wanted surface.
        surface->get_transform()->set_position(Vector3(0, floorTop - 0.5f, 0));
        surface->get_transform()->set_localScale(Vector3(200, 1, 4));

        Ref<PartBase> frame = Frame(0, 0, true);
        frame->weight = 1;
        // Frame and wheel weigh 2 together, so the power ratio is 8 / 2 = 4 and the factor about
        // 2.25. On the ground that makes a top speed of about 15 * 2.25, or 34.
        frame->power = 8;
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Wheel"));
        object->AddComponent<ZelvoEngine::SphereCollider>();
        Ref<ZelvoEngine::GameObject> hub = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Hub"));
        // Attached before the wheel component is added, so the object is complete when the
        // component wakes.
        hub->get_transform()->set_parent(object->get_transform());
        wheel = object->AddComponent<Game::MotorWheel>();
        wheel->kind = 23;
        wheel->weight = 1;
        wheel->driveSetting = 20;
        wheel->connectionType = 1;
        machine->PlacePart(1, 0, wheel);
        if (withSwitch)
        {
            control = Make<Game::SwitchPart>(40, true);
            control->connectionType = 1;
            // On top of the frame and joined to it, so the switch belongs to the wheel's group
            // without touching the wheel.
            machine->PlacePart(0, 1, control);
        }
        // Comes after the last part is placed, since joints and groups are made here. Only then
        // does the state change to running.
        machine->PrepareForRun();
        director->gameState = 6;
        RunFrames(2);
        // Taken after two frames and with the motor still off, as the zero point for the distance
        // driven.
        start = machine->get_transform()->Find(managed::String::FromUtf8("Wheel"))->get_position();
    }

    Ref<Game::MotorWheel> wheel;
    // Null unless Build was asked for the switch.
    Ref<Game::SwitchPart> control;
    Ref<ZelvoEngine::GameObject> floor;
    Ref<ZelvoEngine::Rigidbody> floorBody;
    Vector3 start;
};
}  // namespace contraptionplayertests

MANAGED_REGISTER(contraptionplayertests::WheelSoundBank, Game::kGameImage, "", "WheelSoundBank")
{
    MANAGED_FIELD(roll);
    MANAGED_FIELD(spinStart);
    MANAGED_FIELD(spinLoop);
}

// The expected push is ramp * force * sqrt(1 - |speed| / top speed), and 0 from top speed on.
// Slippery ground multiplies it by 0.25 plus half the forward share of top speed: at 7.5 of 15
// that is 0.25 + 0.25 = 0.5. Rolling backwards keeps the factor at 0.25.
TEST(MotorWheelForceTest, ThePushFallsOffTowardsTopSpeedAndSlipperyGroundScalesIt)
{
    struct Case
    {
        float speed;
        bool slippery;
        float expected;
    };
    // Top speed 15, ramp 1, drive force 10.
    const Case cases[] = {
        {0, false, 10},
        {7.5f, false, std::sqrt(0.5f) * 10},
        {-7.5f, false, std::sqrt(0.5f) * 10},
        {15, false, 0},
        {-15, false, 0},
        {40, false, 0},
        {0, true, 2.5f},
        {7.5f, true, std::sqrt(0.5f) * 10 * 0.5f},
        {-7.5f, true, std::sqrt(0.5f) * 10 * 0.25f},
        {14.999f, true, std::sqrt(1 - 14.999f / 15) * 10 * (14.999f / 15 * 0.5f + 0.25f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Game::MotorWheel::DriveForceAt(c.speed, 15, 1, 10, c.slippery), c.expected, 1e-4f)
            << "speed " << c.speed << (c.slippery ? " on slippery ground" : "");
    // A group without power has top speed 0, and the speed is divided by it, so this case needs an
    // answer of its own.
    EXPECT_EQ(Game::MotorWheel::DriveForceAt(0, 0, 1, 10, false), 0) << "no top speed, no push";
    EXPECT_NEAR(Game::MotorWheel::DriveForceAt(0, 15, -0.5f, 10, false), -5, 1e-5f) << "a reversed ramp pushes back";
}

TEST_F(MotorWheelPlayerTest, SwitchedOnThroughItsButtonTheWheelRampsUpAndDrivesForward)
{
    ASSERT_NO_FATAL_FAILURE(Build(-0.5f));
    // The motor is still off, so these frames must find the ground but not move the wheel.
    RunFrames(10);
    EXPECT_TRUE(wheel->IsGrounded());
    EXPECT_NEAR(wheel->get_transform()->get_position().x, start.x, 0.05f) << "still while off";
    EXPECT_GT(wheel->maxSpeed, 0);
    EXPECT_NEAR(wheel->maxSpeed, 15 * machine->GetPowerFactor(wheel), 1e-5f);

    machine->PressButton(23, wheel->GetButtonIndex());
    ASSERT_TRUE(wheel->IsOn());
    // Waits for the ramp's own clock and not for a number of frames, because the clock advances in
    // fixed steps that do not line up with frames. The margin absorbs the rounding of five
    // additions of 0.02.
    while (wheel->rampTime < 0.1f - 1e-4f)
        RunFrames(1);
    EXPECT_NEAR(wheel->rampTime, 0.1f, 1e-4f) << "fixed steps of 0.02 s";
    // The ramp rises steeply at first: a tenth of its time already gives about 40 percent of the
    // push.
    EXPECT_NEAR(wheel->driveRamp, 0.398f, 1e-3f);
    RunFrames(70);
    // The 70 frames last longer than the 0.9 s still to go, so the clock must stop at exactly 1
    // and not run on.
    EXPECT_EQ(wheel->rampTime, 1.0f);
    EXPECT_EQ(wheel->driveRamp, 1.0f);
    EXPECT_GT(wheel->get_transform()->get_position().x, start.x + 0.5f) << "driven along the ground";
    EXPECT_EQ(wheel->groundBody.Get(), floorBody.Get()) << "the body of the hit collider's parent";
    // Gravity goes off and the mass is set while the floor is still kinematic. Released first, it
    // could begin to fall away from under the wheel.
    floorBody->set_useGravity(false);
    floorBody->set_mass(20);
    floorBody->set_isKinematic(false);
    RunFrames(10);
    // The wheel drives towards positive x, so the ground it pushes off from must move towards
    // negative x.
    EXPECT_LT(floorBody->get_velocity().x, 0) << "a loose ground is pushed back";

    machine->PressButton(23, wheel->GetButtonIndex());
    EXPECT_FALSE(wheel->IsOn());
    RunFrames(2);
    EXPECT_EQ(wheel->rampTime, 0.0f) << "the ramp restarts from nothing";
}

TEST_F(MotorWheelPlayerTest, AnAirborneRunningWheelSpinsAtTopSpeedAndTheSwitchTurnsItRound)
{
    // The floor lies far below, so the wheel stays in free fall for the few frames of this test.
    ASSERT_NO_FATAL_FAILURE(Build(-40, true));
    machine->PressButton(23, wheel->GetButtonIndex());
    RunFrames(3);
    EXPECT_FALSE(wheel->IsGrounded());
    // Without ground there is nothing to accelerate against, so the surface speed takes the top
    // speed at once and the two are exactly equal.
    EXPECT_EQ(wheel->surfaceSpeed, wheel->maxSpeed);
    const float before = wheel->spinAngle;
    RunFrames(1);
    // Distance per second over circumference gives turns per second; times 360 and over 60 frames
    // gives degrees per frame. The angle decreases while the wheel drives towards positive x.
    EXPECT_NEAR(wheel->spinAngle - before, -wheel->maxSpeed * 360 / wheel->circumference / 60, 1e-2f)
        << "one turn per circumference / top speed seconds";
    EXPECT_NEAR(wheel->circumference, 0.5f * 6.2831855f, 1e-5f);

    control->SetOn(true);
    RunFrames(2);
    // The switch changes the direction and not the speed, and the ramp takes the negative sign as
    // well, which turns the push round.
    EXPECT_EQ(wheel->surfaceSpeed, -wheel->maxSpeed) << "the group's switch reverses the wheel";
    EXPECT_TRUE(wheel->lastReversed);
    EXPECT_LT(wheel->driveRamp, 0);
}

TEST_F(MotorWheelPlayerTest, TheRollingLoopFollowsTheSurfaceSpeedAndSlipperyGroundPlaysTheSpinOut)
{
    ASSERT_NO_FATAL_FAILURE(Build(-0.5f, false, true));
    RunFrames(5);
    // The sound is created only when it is needed, so a wheel that has not moved has none.
    EXPECT_FALSE(wheel->rollSound) << "no loop while the wheel stands";

    machine->PressButton(23, wheel->GetButtonIndex());
    // Waits for a speed clearly above 1, where the volume begins to rise, but for no more than two
    // seconds.
    for (int i = 0; i < 120 && !(std::fabs(wheel->surfaceSpeed) > 2); ++i)
        RunFrames(1);
    ASSERT_GT(std::fabs(wheel->surfaceSpeed), 2.0f);
    ASSERT_TRUE(wheel->rollSound) << "started on first need";
    EXPECT_EQ(wheel->rollSound->get_transform()->get_parent().Get(), wheel->get_transform().Get()) << "on the wheel";
    EXPECT_TRUE(wheel->rollSound->get_loop());
    // The volume grows by 0.15 for each unit of speed above 1: a speed of 3 gives 0.3.
    EXPECT_NEAR(wheel->rollSound->get_volume(), (std::fabs(wheel->surfaceSpeed) - 1) * 0.15f, 1e-4f);
    EXPECT_FALSE(wheel->spinStartSound) << "no spin-out on plain ground";
    EXPECT_FALSE(wheel->spinLoopSound);

    // Off until the wheel has slowed down: silent.
    machine->PressButton(23, wheel->GetButtonIndex());
    // Switched off, the wheel rolls on for a while, so the test waits up to ten seconds for it to
    // slow down. Below speed 1 the volume formula reaches zero.
    for (int i = 0; i < 600 && std::fabs(wheel->surfaceSpeed) > 1; ++i)
        RunFrames(1);
    RunFrames(2);
    EXPECT_EQ(wheel->rollSound->get_volume(), 0.0f) << "silent once the wheel has slowed down";

    // On again on slippery ground: the spin-out's one-shot, and after 1.4 s its loop.
    // The ray's hit names the ground body's object.
    floor->set_tag(managed::String::FromUtf8(Game::kSlideTag));
    machine->PressButton(23, wheel->GetButtonIndex());
    for (int i = 0; i < 60 && !wheel->spinOutActive; ++i)
        RunFrames(1);
    ASSERT_TRUE(wheel->spinOutActive) << "slippery " << wheel->onSlipperyGround << " speed " << wheel->surfaceSpeed
                                      << " traction " << wheel->hasTraction;
    ASSERT_TRUE(wheel->spinStartSound) << "the spin-out starts with its one-shot";
    // The one-shot is loudest while the wheel spins on the spot and fades as the machine picks up
    // speed: 0.4 at rest, 0.32 at 2 units a second and silent from 10 on.
    const float along = wheel->wheelBody->get_velocity().x;
    EXPECT_NEAR(wheel->spinStartSound->get_volume(), (1 - ZelvoEngine::Mathf::Clamp01(0.1f * along)) * 0.4f, 0.05f);
    EXPECT_FALSE(wheel->spinLoopSound) << "the loop waits 1.4 s";
    // At 60 frames a second this is 1.5 s, just past the 1.4 s after which the loop comes in.
    RunFrames(90);
    ASSERT_TRUE(wheel->spinLoopSound);
    EXPECT_GT(wheel->spinLoopSound->get_volume(), 0.0f);

    machine->PressButton(23, wheel->GetButtonIndex());
    EXPECT_FALSE(wheel->IsOn());
    // The ground loses its slippery tag too, so the spin-out has no reason left to go on while the
    // wheel slows down.
    floor->set_tag(managed::String::FromUtf8("Untagged"));
    for (int i = 0; i < 600 && std::fabs(wheel->surfaceSpeed) > 1; ++i)
        RunFrames(1);
    RunFrames(2);
    EXPECT_EQ(wheel->rollSound->get_volume(), 0.0f);
    // The two loops stay on the wheel and only fall silent, unlike the one-shot.
    EXPECT_EQ(wheel->spinLoopSound->get_volume(), 0.0f);
    EXPECT_FALSE(wheel->spinStartSound) << "the one-shot is stopped and destroyed";
}

namespace contraptionplayertests
{
// The collider of a part's one contact proxy, of the class asked for; none when it has no proxies.
template <class T>
Ref<T> ProxyCollider(const Ref<PartBase>& part)
{
    // Parts without special contacts have no list at all, so null is checked before the count. Any
    // number other than one gives null as well, so a proxy left over from an earlier fit fails the
    // test.
    if (!part->proxies || part->proxies->get_Count() != 1)
        return nullptr;
    // Null when the proxy has a collider of another class, which is how the test tells a box from
    // a sphere.
    return part->proxies->get_Item(0)->get_gameObject()->GetComponent<T>();
}
}  // namespace contraptionplayertests

TEST_F(ContraptionPlayerTest, ContactProxiesComeWithSpecialSurfacesAndFramesJoinedToFramesPresentSpheres)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<PartBase> core = Make<PartBase>(10, true);
    core->connectionType = 1;
    machine->PlacePart(0, 0, core);
    // Flanked by the core on the left and another frame on the right; the frame on the right is
    // what gives it a sphere later.
    Ref<PartBase> frame = Frame(1, 0, true);
    Frame(2, 0, true);
    Ref<PartBase> special = Make<Game::PlainPartA>(45, true);
    special->connectionType = 1;
    machine->PlacePart(3, 0, special);
    machine->PrepareForRun();
    EXPECT_FALSE(frame->proxies) << "no special surfaces in the level: no proxies";
    EXPECT_FALSE(core->proxies);
    ASSERT_TRUE(ProxyCollider<ZelvoEngine::BoxCollider>(special)) << "kind 45 always has its proxy";

    // The flag alone changes nothing on parts that are already prepared; the fit has to run again,
    // which is why FitColliders is called for each part below.
    director->specialLayerInUse = true;
    core->FitColliders(false);
    ASSERT_TRUE(ProxyCollider<ZelvoEngine::BoxCollider>(core)) << "a part that is no frame copies its box";
    frame->FitColliders(false);
    Ref<ZelvoEngine::SphereCollider> sphere = ProxyCollider<ZelvoEngine::SphereCollider>(frame);
    ASSERT_TRUE(sphere) << "a frame joined to a frame presents a sphere";
    // Half a cell, so the sphere fills the cell from side to side.
    EXPECT_FLOAT_EQ(sphere->get_radius(), 0.5f);
    frame->FitColliders(true);
    // A destroyed object goes away only at the end of the frame, so the old sphere must be given a
    // frame before the test looks for it.
    RunFrames(1);
    EXPECT_TRUE(ProxyCollider<ZelvoEngine::BoxCollider>(frame)) << "unless the fit is exact";
    EXPECT_FALSE(ProxyCollider<ZelvoEngine::SphereCollider>(frame)) << "the sphere was replaced";

    Ref<PartBase> held = Make<Game::PlainPartA>(3, true);
    // The link is set by hand, without a cell or a run. Special surfaces are in use by now, so the
    // holder is what keeps the proxies away.
    held->holder = core;
    held->FitColliders(false);
    EXPECT_FALSE(held->proxies) << "a held part never has proxies";
}
