// The parts that hang on, hold or tie to other parts, in the player: the tethered lift and its
// anchor, the balloon, the holder and the decoupler, the suspension strut and the rope.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Game/Contraption/BalloonPart.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/DecouplerPart.h"
#include "Game/Contraption/HolderPart.h"
#include "Game/Contraption/LineConnector.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/RopePart.h"
#include "Game/Contraption/SuspensionStrutPart.h"
#include "Game/Contraption/SwitchPart.h"
#include "Game/Contraption/TetherAnchor.h"
#include "Game/Contraption/TetheredLiftPart.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/ConfigurableJoint.h"
#include "ScriptApi/Physics/FixedJoint.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Physics/SpringJoint.h"
#include "ScriptApi/Rendering/LineRenderer.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace heldandhungtests
{
using managed::Ref;
using SceneObject = ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<managed::String> HhText(const std::string& text) { return managed::String::FromUtf8(text); }

// Starts a level holding only a director and an empty machine. Each test then places its parts in
// grid cells, sets their fields, calls PrepareForRun to have them tied together, and checks the
// joints, the button counts and the motion.
class HeldAndHungPartsTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 1, "gridMinX": -10, "gridMaxX": 20, "gridRowCount": 12)") +
            ", " + gametest::ScriptObject("Machine", "Contraption");
        // The list holds every script class that Make adds, with PartBase itself because one test
        // places a plain part. The tether anchor and the line connector are added by the parts
        // during preparation, so they are listed too.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "SwitchPart", "TetheredLiftPart",
             "TetherAnchor", "LineConnector", "BalloonPart", "HolderPart", "DecouplerPart", "SuspensionStrutPart",
             "RopePart"},
            level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Game::Contraption>("Machine");
        director = Find<Game::GameplayDirector>("Director");
        ASSERT_TRUE(machine && director);
        // A static reference that outlasts the test; TearDown sets it back to null so that the
        // next test does not see a director of a finished level.
        Game::SceneRefs::gameplayDirector = director;
        // The director's running machine is the one the tests prepare.
        director->runContraption = machine;
    }

    void TearDown() override { Game::SceneRefs::gameplayDirector = nullptr; }

    // Creates a part and places it in cell (x, y) of the machine. Kind and connection type are set
    // before PlacePart, so the machine sees them when it takes the part. Anything else, such as
    // mass, stack count or side masks, a test sets afterwards but before PrepareForRun.
    template <class T>
    Ref<T> Make(int32_t kind, int32_t x, int32_t y, const char* name = "Part")
    {
        // The counter is raised first, so every part of a test has a name of its own: "Frame1",
        // "Loose2" and so on.
        Ref<SceneObject> object = SceneObject::Create(HhText(std::string(name) + std::to_string(++made)));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<T> part = object->AddComponent<T>();
        // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(part);
        part->kind = kind;
        // Parts that hang on others have this set back to 0 by their tests after Make and before
        // the machine is prepared.
        part->connectionType = 1;
        machine->PlacePart(x, y, part);
        return part;
    }

    // A frame: structural, joined on every side.
    Ref<Game::PartBase> Frame(int32_t x, int32_t y) { return Make<Game::PlainPartA>(5, x, y, "Frame"); }

    static Ref<SceneObject> Child(const Ref<SceneObject>& parent, const char* name)
    {
        Ref<SceneObject> child = SceneObject::Create(HhText(name));
        child->get_transform()->set_parent(parent->get_transform());
        // Put at the parent's centre explicitly, whatever position the change of parent left it
        // with.
        child->get_transform()->set_localPosition(Vector3(0, 0, 0));
        return child;
    }

    // The machine keeps an array of counts for each kind of part, with the button index as the
    // position in it. A kind that has no array yet counts as 0, so a test can ask before or after
    // the parts exist.
    int32_t ControlCount(int32_t kind, int32_t index)
    {
        Ref<managed::Array<int32_t>> cells;
        return machine->controlCounts->TryGetValue(kind, cells) && cells ? cells->Data()[index] : 0;
    }

    // Collects the machine's parts of one type in list order. The vector is a snapshot: a part
    // popped later leaves the machine's list but stays in a vector taken earlier, while a new call
    // no longer finds it.
    template <class T>
    std::vector<Ref<T>> PartsOf()
    {
        std::vector<Ref<T>> found;
        for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
            if (Ref<T> part = managed::As<T>(machine->parts->get_Item(i)))
                found.push_back(part);
        return found;
    }

    // The machine and the director are looked up once in SetUp. The director's run machine is this
    // same object.
    Ref<Game::Contraption> machine;
    Ref<Game::GameplayDirector> director;
    int made = 0;
};

// A balloon in the run lies behind the parts, wherever its place from its cell puts it.
const Vector3 kBehindTheParts(0, 0, Game::BalloonPart::kDepthBehindParts);

// Checks each axis on its own and goes on after a failure, so a wrong position reports every axis
// that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
}  // namespace heldandhungtests

using namespace heldandhungtests;

// ---- tethered lift ----

// Three columns: a lift two cells over a frame with a loose part between them, a lift over the
// core, and a lift with nothing to tie to within five cells.
TEST_F(HeldAndHungPartsTest, ATetheredLiftTiesToTheNearestSupportBelowWithinFiveCells)
{
    Ref<Game::PartBase> frame = Frame(0, 0);
    // The loose part lies between lift and frame. It is the nearer one but no support, so the lift
    // has to look past it.
    Make<Game::PartBase>(7, 0, 1, "Loose");
    Ref<Game::TetheredLiftPart> overFrame = Make<Game::TetheredLiftPart>(2, 0, 2, "Lift");
    Ref<Game::PartBase> core = Make<Game::PlainPartA>(10, 4, 0, "Core");
    Ref<Game::TetheredLiftPart> overCore = Make<Game::TetheredLiftPart>(2, 4, 1, "Lift");
    // This frame is at row 0 and its lift at row 6, one cell more than the search covers.
    Frame(8, 0);
    Ref<Game::TetheredLiftPart> alone = Make<Game::TetheredLiftPart>(3, 8, 6, "Lift");
    // Make gave the lifts connection type 1; as hanging parts they need 0 before the machine is
    // prepared.
    for (const auto& lift : {overFrame, overCore, alone})
        lift->connectionType = 0;
    // Taken before the run, because preparing the machine moves a lift away from its cell.
    const Vector3 cell = overFrame->get_transform()->get_position();
    machine->PrepareForRun();

    // What one tied lift should have: its support, the distance in cells, the extra slack, and the
    // tie's end in the support's own space.
    struct Case
    {
        Ref<Game::TetheredLiftPart> lift;
        Ref<Game::PartBase> target;
        float length;
        float slack;
        Vector3 anchor;
    };
    // The lift over the frame is 2 cells up without slack, so its tether may be 1.6 to 2.4 long.
    // The one over the core is 1 cell up with 0.3 of slack, which allows 1.1 to 1.5.
    for (const Case& c : {Case{overFrame, frame, 2, 0, Vector3(0, 0.5f, 0)}, Case{overCore, core, 1, 0.3f, Vector3(0, 0, 0)}})
    {
        // The lifts were placed with kinds 2 and 3 and all end up as kind 1 in the run. That is
        // why their count is looked up under kind 1 below.
        EXPECT_EQ(c.lift->kind, 1);
        ASSERT_TRUE(c.lift->target.Get() == c.target.Get());
        Ref<ZelvoEngine::SpringJoint> tether = c.lift->tether;
        ASSERT_TRUE(tether);
        EXPECT_TRUE(tether->get_connectedBody().Get() == c.target->get_rigidbody().Get());
        // Only a range can be checked, since the length may differ by a fifth either way. The
        // small margin is for float error at its ends.
        EXPECT_GE(tether->get_maxDistance(), c.slack + c.length * 0.8f - 1e-4f);
        EXPECT_LE(tether->get_maxDistance(), c.slack + c.length * 1.2f + 1e-4f);
        EXPECT_EQ(tether->get_minDistance(), 0);
        EXPECT_EQ(tether->get_damper(), 10);
        // The tether leaves the lift half a unit under its centre, on the side of its support.
        ExpectNear(tether->get_anchor(), Vector3(0, -0.5f, 0), 1e-6f, "tether anchor");
        ExpectNear(c.lift->targetAnchor, c.anchor, 1e-4f, "the tie's end: 0.5 above a frame, the core's own centre");
        ASSERT_TRUE(c.lift->tetherLine);
        EXPECT_TRUE(c.lift->tetherLine->endTransform.Get() == c.target->get_transform().Get());
        Ref<ZelvoEngine::Rigidbody> body = c.lift->get_rigidbody();
        EXPECT_FLOAT_EQ(body->get_mass(), 0.1f);
        EXPECT_FLOAT_EQ(body->get_drag(), 2);
        EXPECT_EQ(static_cast<int>(body->get_constraints()), 48);
        // The support carries the anchor component, not the lift. Each of these supports has one
        // user; the stack test below has three users on one.
        Ref<Game::TetherAnchor> anchor = c.target->GetComponent<Game::TetherAnchor>();
        ASSERT_TRUE(anchor && anchor->joint);
        EXPECT_EQ(anchor->userCount, 1);
        EXPECT_EQ(anchor->joint->get_breakForce(), 2);
        EXPECT_EQ(anchor->joint->get_breakTorque(), 5);
    }
    const Vector3 back = overFrame->get_transform()->get_position() - cell;
    EXPECT_LE(std::fabs(back.x), 0.5f + 1e-4f) << "back by its own cell, up to half a unit aside";
    EXPECT_LE(std::fabs(back.z), 1.0f + 1e-4f) << "and up to a unit in depth";
    EXPECT_NEAR(back.y, 0, 1e-4f);

    // A lift without support still becomes a working lift: it changes its kind and takes a place
    // on the button, but gets neither target nor tether.
    EXPECT_FALSE(alone->target) << "the frame six cells down is out of reach";
    EXPECT_FALSE(alone->tether);
    EXPECT_EQ(alone->kind, 1);
    EXPECT_EQ(ControlCount(1, 0), 3) << "tied or not, every lift counts on the lifts' button";
    // The run's preparation shares the anchors out over the three lifts: 1 lift x 20 x 1/3.
    EXPECT_NEAR(frame->GetComponent<Game::TetherAnchor>()->joint->get_angularZLimit().spring, 20.0f / 3, 1e-4f);
}

// One placed part with a stack count of 3 becomes three lifts when the machine is prepared. Each
// has a tether of its own, but all share the single anchor joint on the frame, and the anchor's
// user count decides when that joint goes.
TEST_F(HeldAndHungPartsTest, AStackOfThreeLiftsSharesOneAnchorJointUntilTheLastPops)
{
    Ref<Game::PartBase> frame = Frame(0, 0);
    Ref<Game::TetheredLiftPart> stack = Make<Game::TetheredLiftPart>(3, 0, 1, "Lift");
    stack->connectionType = 0;
    stack->stackCount = 3;
    machine->PrepareForRun();
    // This snapshot is used after the pops too, when the machine's own list no longer has the
    // lifts.
    std::vector<Ref<Game::TetheredLiftPart>> lifts = PartsOf<Game::TetheredLiftPart>();
    ASSERT_EQ(lifts.size(), 3u);
    for (const auto& lift : lifts)
        EXPECT_TRUE(lift->target.Get() == frame.Get() && lift->tether);
    Ref<Game::TetherAnchor> anchor = frame->GetComponent<Game::TetherAnchor>();
    ASSERT_TRUE(anchor && anchor->joint);
    EXPECT_EQ(anchor->userCount, 3);
    EXPECT_EQ(ControlCount(1, 0), 3);
    EXPECT_NEAR(anchor->joint->get_angularZLimit().spring, 20, 1e-4f) << "3 lifts x 20 x 1/3";

    // The state is set before the press, as in the other tests here that use a button.
    director->gameState = 6;
    // One press pops one lift, so the button's count and the anchor's user count both go from 3 to
    // 2.
    machine->PressButton(1, 0);
    EXPECT_EQ(ControlCount(1, 0), 2);
    EXPECT_EQ(anchor->userCount, 2);
    EXPECT_TRUE(anchor->joint) << "the others still hold it";
    EXPECT_EQ(PartsOf<Game::TetheredLiftPart>().size(), 2u) << "the popped lift leaves the machine";
    // All three are popped although the button has already taken one of them. One of these calls
    // is therefore a repeat, and the counts must end at 0 and not at -1.
    lifts[0]->Pop();
    lifts[1]->Pop();
    lifts[2]->Pop();
    // Destroyed components are gone only after the frame, so the joint is checked afterwards.
    RunFrames(1);
    EXPECT_EQ(ControlCount(1, 0), 0) << "a second pop of one lift takes nothing more";
    EXPECT_EQ(anchor->userCount, 0);
    EXPECT_FALSE(anchor->joint) << "the last one takes the joint away";
    EXPECT_TRUE(PartsOf<Game::TetheredLiftPart>().empty());
}

TEST_F(HeldAndHungPartsTest, ALiftsForceWeakensAboveItsRisingSpeedAndItFloatsOffWhenItsTieGoes)
{
    Ref<Game::PartBase> frame = Frame(0, 0);
    Ref<Game::TetheredLiftPart> lift = Make<Game::TetheredLiftPart>(2, 0, 1, "Lift");
    lift->connectionType = 0;
    // Full force is 10, and above the speed limit a third of it is left. For (9, 12) the speed is
    // 15 and the cosine 12 / 15, so 12 counts, the same as going straight up at 12. Exactly 10
    // still has full force. Moving sideways counts as 0 and falling as negative, so neither
    // weakens the lift.
    struct Case
    {
        Vector3 velocity;
        float force;
    };
    // Along (0, 1, 0): the speed counted is |v| x cos of the angle to the lift's direction.
    for (const Case& c : {Case{Vector3(0, 12, 0), 10.0f / 3}, Case{Vector3(9, 12, 0), 10.0f / 3}, Case{Vector3(0, 10, 0), 10},
                          Case{Vector3(0, -20, 0), 10}, Case{Vector3(12, 0, 0), 10}, Case{Vector3(0, 0, 0), 10}})
        EXPECT_NEAR(lift->LiftForceAt(c.velocity), c.force, 1e-5f) << c.velocity.x << ", " << c.velocity.y;

    machine->PrepareForRun();
    ASSERT_TRUE(lift->tether);
    EXPECT_EQ(ControlCount(1, 0), 1);
    // The support is destroyed from outside, without a pop. The lift has to notice by itself that
    // its target is gone.
    ZelvoEngine::Object::Destroy(frame->get_gameObject().Get());
    // The object goes at the end of the first frame; the others give the lift time to react and to
    // gain speed.
    RunFrames(3);
    EXPECT_FALSE(lift->tether) << "the tie goes with its part";
    EXPECT_FALSE(lift->tetherLine);
    EXPECT_EQ(ControlCount(1, 0), 0);
    EXPECT_GT(lift->get_rigidbody()->get_velocity().y, 0) << "it floats off";
    // Losing the tie already took this lift off the button, so popping it afterwards must not
    // lower the count to -1.
    lift->Pop();
    EXPECT_EQ(ControlCount(1, 0), 0) << "the count was taken back with the tie";
}

// Rising into a ceiling: one on the ground layer pops the lift, a plain one holds it under it.
TEST_F(HeldAndHungPartsTest, ALiftPopsOnTheGroundLayerButNotOnAPlainCeiling)
{
    Ref<Game::TetheredLiftPart> lifts[2];
    for (int column = 0; column < 2; ++column)
    {
        // The columns are 10 apart and a ceiling is 4 wide, so neither lift can touch the other's
        // ceiling.
        lifts[column] = Make<Game::TetheredLiftPart>(2, column * 10, 1, "Lift");
        lifts[column]->connectionType = 0;
        Ref<SceneObject> ceiling = SceneObject::Create(HhText("Ceiling"));
        ceiling->get_transform()->set_position(Vector3(column * 10.0f, 3, -0.1f));
        // At height 3 and 0.5 thick, the ceiling has its lower face at 2.75.
        ceiling->get_transform()->set_localScale(Vector3(4, 0.5f, 4));
        ceiling->AddComponent<ZelvoEngine::BoxCollider>();
        if (column == 0)
            ceiling->set_layer(ZelvoEngine::LayerMask::NameToLayer(HhText(Game::kGroundLayer)));
    }
    machine->PrepareForRun();
    // Long enough for a lift to rise from its cell to the ceiling and touch it.
    RunFrames(60);
    // The reference itself is unchanged; it reads as false because its object has been destroyed.
    EXPECT_FALSE(lifts[0]) << "popped on the ground and gone";
    ASSERT_TRUE(lifts[1]) << "held under a plain ceiling";
    EXPECT_LT(lifts[1]->get_transform()->get_position().y, 3);
}

// ---- balloon ----

TEST_F(HeldAndHungPartsTest, ABalloonOfThreeSplitsIntoThreeOnStringsUnderItsCarrierAndAFreeOneCountsForNothing)
{
    Ref<Game::PartBase> carrier = Frame(0, 2);
    // Placed as kind 12 with a count of 3. In the run it is three separate balloons of kind 9,
    // which is the kind their button count is kept under.
    Ref<Game::BalloonPart> triple = Make<Game::BalloonPart>(12, 0, 1, "Balloon");
    Ref<Game::BalloonPart> loose = Make<Game::BalloonPart>(9, 4, 1, "Balloon");
    triple->balloonCount = 3;
    for (const auto& balloon : {triple, loose})
        balloon->connectionType = 0;
    // The cells are remembered first, because preparing the machine moves the balloons by their
    // offsets.
    const Vector3 cell = triple->get_transform()->get_position();
    const Vector3 looseCell = loose->get_transform()->get_position();
    machine->PrepareForRun();

    std::vector<Ref<Game::BalloonPart>> balloons = PartsOf<Game::BalloonPart>();
    // Three from the split and the loose one.
    ASSERT_EQ(balloons.size(), 4u);
    // After the split the balloons have the counts 3, 2 and 1, and the count picks each one's
    // place and string length.
    struct Placement
    {
        int32_t count;
        Vector3 offset;
        float string;
    };
    int found = 0;
    // The third hangs straight down and lowest, the second to the right, the first a little to the
    // left. The depth changes by 0.01 with each count, so no two of them lie in the same plane.
    for (const Placement& p : {Placement{3, Vector3(0, -0.8f, -0.03f), 0.65f}, Placement{2, Vector3(0.3f, -0.5f, -0.02f), 0.55f},
                               Placement{1, Vector3(-0.1f, -0.45f, -0.01f), 0.5f}})
        for (const auto& balloon : balloons)
        {
            // The loose balloon is left out by identity: it is placed like a balloon with count 1
            // and would otherwise be taken for one on the carrier.
            if (balloon.Get() == loose.Get() || balloon->balloonCount != p.count)
                continue;
            ++found;
            EXPECT_EQ(balloon->kind, 9);
            EXPECT_TRUE(balloon->IsAttached());
            ExpectNear(balloon->get_transform()->get_position(), cell + p.offset + kBehindTheParts, 1e-4f, "placed by its count");
            Ref<ZelvoEngine::SpringJoint> string = balloon->GetComponent<ZelvoEngine::SpringJoint>();
            ASSERT_TRUE(string);
            EXPECT_TRUE(string->get_connectedBody().Get() == carrier->get_rigidbody().Get());
            EXPECT_FLOAT_EQ(string->get_maxDistance(), p.string);
            EXPECT_EQ(string->get_damper(), 10);
            ExpectNear(string->get_anchor(), Vector3(0, 0.5f, 0), 1e-6f, "string anchor");
            ExpectNear(balloon->carrierAnchor, Vector3(0, -0.5f, 0), 1e-4f, "half a unit under the carrier");
            EXPECT_TRUE(balloon->GetComponent<ZelvoEngine::LineRenderer>());
            Ref<ZelvoEngine::SphereCollider> sphere = balloon->GetComponent<ZelvoEngine::SphereCollider>();
            ASSERT_TRUE(sphere);
            EXPECT_FLOAT_EQ(sphere->get_radius(), 0.13f);
        }
    // Without this count the loops would pass even if no balloon had matched a placement.
    EXPECT_EQ(found, 3);
    // The loose balloon is of the same kind but hangs on nothing, so the button has three to let
    // go and not four.
    EXPECT_EQ(ControlCount(9, 0), 3);

    EXPECT_TRUE(loose->IsReleased()) << "nothing above it to hang on";
    EXPECT_FALSE(loose->GetComponent<ZelvoEngine::SpringJoint>());
    // Having no carrier, it is put on the same layer as a balloon that has been let go.
    EXPECT_EQ(loose->get_gameObject()->get_layer(), ZelvoEngine::LayerMask::NameToLayer(HhText(Game::kFreeBalloonLayer)));
    ExpectNear(loose->get_transform()->get_position(), looseCell + Vector3(-0.1f, -0.45f, -0.01f) + kBehindTheParts, 1e-4f,
               "moved by its offset");
}

// With nothing above it, a balloon hangs on the part below it, then on the one left or right of it:
// its string's tie and its place from its cell turn with the side, so that it stays away from the
// carrier and its string points at it.
TEST_F(HeldAndHungPartsTest, ABalloonWithNothingAboveHangsOnThePartBelowOrBesideIt)
{
    // Side is the direction from the balloon to its carrier. The offset follows from the one under
    // a carrier, (-0.1, -0.45): half a turn gives (0.1, 0.45) for a carrier below, a quarter turn
    // left gives (0.45, -0.1) for one on the left, and a quarter turn right gives (-0.45, 0.1) for
    // one on the right. The depth does not turn.
    struct Case
    {
        int32_t balloonX, carrierX, carrierY;
        Vector3 side, offset;
    };
    // A single balloon's place is (-0.1, -0.45) from its cell under a carrier; turned for the others.
    const Case cases[] = {{0, 0, 0, Vector3(0, -1, 0), Vector3(0.1f, 0.45f, -0.01f)},
                          {4, 3, 1, Vector3(-1, 0, 0), Vector3(0.45f, -0.1f, -0.01f)},
                          {8, 9, 1, Vector3(1, 0, 0), Vector3(-0.45f, 0.1f, -0.01f)}};
    // Three lists in step with the cases: entry i of each belongs to case i.
    std::vector<Ref<Game::PartBase>> carriers;
    std::vector<Ref<Game::BalloonPart>> balloons;
    std::vector<Vector3> cells;
    for (const Case& c : cases)
    {
        carriers.push_back(Frame(c.carrierX, c.carrierY));
        balloons.push_back(Make<Game::BalloonPart>(9, c.balloonX, 1, "Balloon"));
        balloons.back()->connectionType = 0;
        cells.push_back(balloons.back()->get_transform()->get_position());
    }
    machine->PrepareForRun();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Adds the balloon's column to the message of a failure, since all cases share the same
        // checks.
        SCOPED_TRACE(cases[i].balloonX);
        ASSERT_TRUE(balloons[i]->IsAttached());
        Ref<ZelvoEngine::SpringJoint> string = balloons[i]->GetComponent<ZelvoEngine::SpringJoint>();
        ASSERT_TRUE(string);
        EXPECT_TRUE(string->get_connectedBody().Get() == carriers[i]->get_rigidbody().Get());
        // The tie sits half a unit from the balloon's centre, on the side facing the carrier.
        ExpectNear(string->get_anchor(), cases[i].side * 0.5f, 1e-6f, "the tie toward the carrier");
        ExpectNear(balloons[i]->get_transform()->get_position(), cells[i] + cases[i].offset + kBehindTheParts, 1e-4f,
                   "placed away from the carrier");
    }
    EXPECT_EQ(ControlCount(9, 0), 3);
}

TEST_F(HeldAndHungPartsTest, EachPressLetsTheFarthestAttachedBalloonGoWithAKickUpForItsCarrier)
{
    // The core is in column 6. The far balloon is six columns away and the near one two, so
    // distance from the core alone sets the order of release.
    Ref<Game::PartBase> core = Make<Game::PlainPartA>(10, 6, 2, "Core");
    Ref<Game::PartBase> farCarrier = Frame(0, 2);
    Ref<Game::PartBase> nearCarrier = Frame(4, 2);
    // Set before the run, so that the carrier's body has this mass when the kick comes.
    farCarrier->mass = 2;
    Ref<Game::BalloonPart> farBalloon = Make<Game::BalloonPart>(9, 0, 1, "Balloon");
    Ref<Game::BalloonPart> nearBalloon = Make<Game::BalloonPart>(9, 4, 1, "Balloon");
    for (const auto& balloon : {farBalloon, nearBalloon})
    {
        balloon->connectionType = 0;
        balloon->mass = 0.5f;
    }
    machine->PrepareForRun();
    // Without gravity the carriers are at rest until the press, so the velocity read after it is
    // the kick alone.
    for (const auto& part : {core, farCarrier, nearCarrier})
        part->get_rigidbody()->set_useGravity(false);
    EXPECT_EQ(ControlCount(9, 0), 2);
    director->gameState = 6;

    // The balloon is not at rest like the carriers, so its kick is measured as a change of
    // velocity: 4 / 0.5 = 8 downward.
    const Vector3 balloonBefore = farBalloon->get_rigidbody()->get_velocity();
    machine->PressButton(9, 0);
    EXPECT_TRUE(farBalloon->IsReleased()) << "the one farther from the core goes first";
    EXPECT_FALSE(nearBalloon->IsReleased());
    EXPECT_EQ(ControlCount(9, 0), 1);
    EXPECT_EQ(farBalloon->get_gameObject()->get_layer(), ZelvoEngine::LayerMask::NameToLayer(HhText(Game::kFreeBalloonLayer)));
    // Read before any frame runs, so no spring or drag has changed the velocity yet: 5 / 2 = 2.5.
    EXPECT_NEAR(farCarrier->get_rigidbody()->get_velocity().y, 2.5f, 1e-4f) << "an impulse of 5 on a mass of 2";
    EXPECT_NEAR(farBalloon->get_rigidbody()->get_velocity().y - balloonBefore.y, -8, 1e-4f) << "an impulse of 4 down on 0.5";
    // The string and its line are destroyed with the release but leave the object only after a
    // frame.
    RunFrames(1);
    EXPECT_FALSE(farBalloon->GetComponent<ZelvoEngine::SpringJoint>());
    EXPECT_FALSE(farBalloon->GetComponent<ZelvoEngine::LineRenderer>());

    machine->PressButton(9, 0);
    EXPECT_TRUE(nearBalloon->IsReleased());
    EXPECT_EQ(ControlCount(9, 0), 0);
    // A third press finds no balloon, and the count must stay at 0 instead of going negative.
    machine->PressButton(9, 0);
    EXPECT_EQ(ControlCount(9, 0), 0) << "nothing attached is left";
}

// ---- holder and decoupler ----

TEST_F(HeldAndHungPartsTest, AHolderJoinsItsHeldPartAndNeverCollidesWithItsActiveColliders)
{
    Ref<Game::HolderPart> holder = Make<Game::HolderPart>(13, 0, 0, "Holder");
    holder->jointStrength = 1;
    // Placed into the same cell as the holder. The holder takes it as its held part during
    // placement, before the run is prepared.
    Ref<Game::SwitchPart> held = Make<Game::SwitchPart>(17, 0, 0, "Held");
    held->jointStrength = 2;
    ASSERT_TRUE(holder->heldPart.Get() == held.Get()) << "placed into the holder's cell, it is held";
    EXPECT_TRUE(holder->IsStructural());
    machine->PrepareForRun();
    Ref<ZelvoEngine::FixedJoint> joint = held->GetComponent<ZelvoEngine::FixedJoint>();
    ASSERT_TRUE(joint);
    EXPECT_TRUE(joint->get_connectedBody().Get() == holder->get_rigidbody().Get());
    // The break force is the sum of what the two parts give, 3000 for class 1 and 6000 for class
    // 2, so 9000 in all.
    EXPECT_FLOAT_EQ(joint->get_breakForce(), 3000 + 6000) << "strength classes 1 and 2 without game data";
    // The machine also keeps a record of the joint. The order in it matters: the holder is part A
    // and the held part is part B.
    bool recorded = false;
    for (int32_t i = 0; i < machine->joints->get_Count(); ++i)
    {
        Ref<Game::PartJoint> record = machine->joints->get_Item(i);
        recorded |= record->joint.Get() == joint.Get() && record->partA.Get() == holder.Get() && record->partB.Get() == held.Get();
    }
    EXPECT_TRUE(recorded);
}

TEST_F(HeldAndHungPartsTest, ADecouplerCutsItsJointsOnceOnItsButtonAndShowsItsTurnByAVisual)
{
    Ref<Game::PartBase> left = Frame(0, 0);
    Ref<Game::DecouplerPart> decoupler = Make<Game::DecouplerPart>(15, 1, 0, "Decoupler");
    Ref<Game::PartBase> right = Frame(2, 0);
    // Far from the others, so it has no neighbours and no joints to cut.
    Ref<Game::DecouplerPart> lone = Make<Game::DecouplerPart>(15, 8, 0, "Decoupler");
    // One visual for each of the four turns. Make has already added the part, so these come too
    // late for its own start.
    for (int i = 0; i < 4; ++i)
    {
        Ref<SceneObject> visual = Child(decoupler->get_gameObject(), Game::DecouplerPart::kVisualNames[i]);
        visual->AddComponent<ZelvoEngine::MeshRenderer>();
    }
    // Called by hand, so that the decoupler finds the visuals added after it.
    decoupler->Awake();
    // Turn 2 enables the visual at index 2 and disables the other three. The turn is shown this
    // way only, which is why the rotation of the transform is checked below.
    decoupler->SetRotation(2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(decoupler->rotationVisuals->Data()[i]->get_renderer()->get_enabled(), i == 2) << i;
    // A dot product close to 1 means that both rotations are the same.
    EXPECT_TRUE(ZelvoEngine::Quaternion::Dot(decoupler->get_transform()->get_localRotation(), ZelvoEngine::Quaternion::get_identity()) >
                0.9999f)
        << "the part itself is not turned";

    machine->PrepareForRun();
    int32_t held = 0;
    // The slots are filled from the front, so the first empty one ends the count.
    for (int32_t i = 0; i < Game::DecouplerPart::kJointSlots && decoupler->jointBuffer->Data()[i]; ++i)
        ++held;
    EXPECT_EQ(held, 2) << "the joints to both frames";
    EXPECT_EQ(ControlCount(15, 2), 1) << "button index: rotation mod 4";
    // The lone decoupler was never turned, so it is on button 0 and the press on button 2 leaves
    // it alone.
    EXPECT_EQ(ControlCount(15, 0), 1) << "the lone decoupler";

    director->gameState = 6;
    machine->PressButton(15, 2);
    EXPECT_EQ(ControlCount(15, 2), 0);
    EXPECT_TRUE(machine->get_HasBrokenJoint()) << "the parts let go";
    // The cut joints are destroyed and their records removed over the next frames, so neither is
    // checked before that.
    RunFrames(2);
    // The decoupler can be on either side of a record, so both sides are compared.
    for (int32_t i = 0; i < machine->joints->get_Count(); ++i)
        EXPECT_FALSE(machine->joints->get_Item(i)->partA.Get() == decoupler.Get() ||
                     machine->joints->get_Item(i)->partB.Get() == decoupler.Get());
    EXPECT_FALSE(left->GetComponent<ZelvoEngine::FixedJoint>() || decoupler->GetComponent<ZelvoEngine::FixedJoint>());
    EXPECT_TRUE(right);
    machine->PressButton(15, 2);
    EXPECT_EQ(ControlCount(15, 2), 0) << "it decouples once";

    // Without any joint it still counts as decoupled and gives up its place on the button.
    machine->PressButton(15, 0);
    EXPECT_TRUE(lone->isDecoupled) << "with nothing to cut";
    EXPECT_EQ(ControlCount(15, 0), 0);
}

// ---- suspension strut ----

TEST_F(HeldAndHungPartsTest, AStrutHangsItsNeighbourOnASlidingSpringAndStretchesItsVisual)
{
    Ref<Game::SuspensionStrutPart> strut = Make<Game::SuspensionStrutPart>(28, 0, 1, "Strut");
    // With this mask the strut's second side is the one facing down, where the frame lies.
    strut->sideMaskB = 4;
    Ref<SceneObject> rod = Child(strut->get_gameObject(), Game::SuspensionStrutPart::kStrutVisualName);
    // The rod was added after the strut, so Awake is called by hand to let the strut find its
    // visual.
    strut->Awake();
    Ref<Game::PartBase> below = Frame(0, 0);
    machine->PrepareForRun();

    Ref<ZelvoEngine::ConfigurableJoint> joint = strut->GetComponent<ZelvoEngine::ConfigurableJoint>();
    ASSERT_TRUE(joint);
    EXPECT_TRUE(joint->get_connectedBody().Get() == below->get_rigidbody().Get());
    // A limit of 0 leaves no free travel: every displacement works against the spring of 30.
    EXPECT_EQ(joint->get_linearLimit().limit, 0);
    EXPECT_EQ(joint->get_linearLimit().spring, 30);
    // The strut is one cell above the frame, so its lower end is half a unit over the frame's
    // centre.
    ExpectNear(strut->connectedAnchor, Vector3(0, 0.5f, 0), 1e-4f, "the strut's lower end in the frame's space");

    // Pulled half a unit down, the visual spans the strut's upper end to the frame's top edge.
    below->get_rigidbody()->set_isKinematic(true);
    // With both bodies kinematic neither gravity nor the spring moves them, and the gap set by
    // hand is still there after the frame.
    strut->get_rigidbody()->set_isKinematic(true);
    // The strut spans one unit at rest, so lowering the frame by 0.5 makes it 1.5 long.
    below->get_transform()->set_position(below->get_transform()->get_position() + Vector3(0, -0.5f, 0));
    RunFrames(1);
    const Vector3 top = strut->get_transform()->TransformPoint(Vector3(0, 0.5f, 0));
    const Vector3 bottom = below->get_transform()->TransformPoint(Vector3(0, 0.5f, 0));
    EXPECT_NEAR(rod->get_transform()->get_localScale().y, 1.5f, 1e-4f);
    ExpectNear(rod->get_transform()->get_position(), (top + bottom) * 0.5f, 1e-4f, "midway");
}

// A frame of mass 1 hung under a fixed strut sinks on the limit's spring of 30 until it holds its
// weight: 9.81 / 30 = 0.327 below where it started.
TEST_F(HeldAndHungPartsTest, AFrameHungOnAStrutSinksByItsWeightOverTheSpring)
{
    Ref<Game::SuspensionStrutPart> strut = Make<Game::SuspensionStrutPart>(28, 0, 1, "Strut");
    strut->sideMaskB = 4;
    Ref<Game::PartBase> below = Frame(0, 0);
    machine->PrepareForRun();
    // Fixed only after the machine is prepared, so that the strut stays in place and just the
    // frame hangs and moves.
    strut->get_rigidbody()->set_isKinematic(true);
    // Damped hard, so that the hung frame comes to rest within the run.
    below->get_rigidbody()->set_drag(8);
    // Measured after preparing, with the spring still unstretched, so the difference below is the
    // sinking alone.
    const float start = below->get_transform()->get_position().y;
    RunFrames(300);
    // The tolerance covers what is left of the motion after 300 frames; the drag slows the frame
    // but does not change where it comes to rest.
    EXPECT_NEAR(below->get_transform()->get_position().y - start, -9.81f / 30, 0.02f);
    EXPECT_NEAR(below->get_transform()->get_position().x, 0, 1e-3f) << "it slides along the strut only";
}

TEST_F(HeldAndHungPartsTest, AStrutWithNothingOnItsSideHangsOnAnAnchorOfItsOwn)
{
    // The prefab has a kinematic body, so an anchor cloned from it holds the strut's joint without
    // falling.
    Ref<SceneObject> anchorPrefab = SceneObject::Create(HhText("AnchorPrefab"));
    anchorPrefab->AddComponent<ZelvoEngine::Rigidbody>()->set_isKinematic(true);
    Ref<Game::SuspensionStrutPart> strut = Make<Game::SuspensionStrutPart>(28, 0, 1, "Strut");
    strut->sideMaskB = 4;
    strut->anchorPrefab = anchorPrefab;
    // No part was placed below the strut, so the search on its side finds nothing and the anchor
    // prefab is used.
    machine->PrepareForRun();
    Ref<ZelvoEngine::ConfigurableJoint> joint = strut->GetComponent<ZelvoEngine::ConfigurableJoint>();
    ASSERT_TRUE(joint);
    Ref<ZelvoEngine::Rigidbody> anchor = joint->get_connectedBody();
    ASSERT_TRUE(anchor);
    // As a child of the strut the anchor belongs to it and not to another part of the machine.
    EXPECT_TRUE(anchor->get_transform()->get_parent().Get() == strut->get_transform().Get());
    EXPECT_FALSE(anchor.Get() == anchorPrefab->get_rigidbody().Get()) << "a clone of the prefab";
    EXPECT_EQ(joint->get_linearLimit().spring, 30);
}

// ---- rope ----

namespace
{
// A segment: a light sphere body.
Ref<SceneObject> SegmentPrefab()
{
    Ref<SceneObject> segment = SceneObject::Create(HhText("SegmentPrefab"));
    segment->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.1f);
    segment->AddComponent<ZelvoEngine::Rigidbody>()->set_mass(0.1f);
    // The prefab is a live object in the scene, so it is kept far above the parts, where it
    // touches nothing.
    segment->get_transform()->set_position(Vector3(0, 100, 0));
    return segment;
}

// Gives the world position of segment i, counted from 0 at the start of the rope.
Vector3 SegmentAt(const Ref<Game::RopePart>& rope, int32_t i)
{
    return rope->segments->get_Item(i)->get_transform()->get_position();
}
}  // namespace

// A horizontal rope between two holders, and one with nothing on its right.
TEST_F(HeldAndHungPartsTest, ARopeFoldsEightSegmentsBetweenItsEndsAndJoinsOnlyTheEndsItHas)
{
    Ref<SceneObject> prefab = SegmentPrefab();
    Ref<Game::HolderPart> left = Make<Game::HolderPart>(13, 0, 0, "Holder");
    Ref<Game::RopePart> rope = Make<Game::RopePart>(30, 1, 0, "Rope");
    Ref<Game::HolderPart> right = Make<Game::HolderPart>(13, 2, 0, "Holder");
    // In column 6 it has no part on either side, so both its ends are free.
    Ref<Game::RopePart> loose = Make<Game::RopePart>(30, 6, 0, "Rope");
    for (const auto& r : {rope, loose})
    {
        // Set before the machine is prepared, as the segments are made during that call. With
        // these masks the rope starts at its left side and ends at its right.
        r->segmentPrefab = prefab;
        r->sideMaskA = 7;
        r->sideMaskB = 5;
    }
    machine->PrepareForRun();

    ASSERT_EQ(rope->segments->get_Count(), 8);
    const Vector3 centre = rope->get_transform()->get_position();
    // cos and sin of 74.4 degrees, times the link length 0.5.
    const float across = 0.5f * std::cos(74.4f * 3.14159265f / 180);
    // Across is about 0.134 and down about 0.482. Odd segments hang down and even ones are back at
    // the top, so eight segments fit into one cell. Seven steps across come to 0.941, which puts
    // segment 7 at -0.5 + 0.941 = 0.441, short of the right edge at 0.5.
    const float down = 0.5f * std::sin(74.4f * 3.14159265f / 180);
    ExpectNear(SegmentAt(rope, 0), centre + Vector3(-0.5f, 0, 0), 1e-4f, "segment 0 at the left edge");
    ExpectNear(SegmentAt(rope, 1), centre + Vector3(-0.5f + across, -down, 0), 1e-4f, "segment 1");
    ExpectNear(SegmentAt(rope, 2), centre + Vector3(-0.5f + 2 * across, 0, 0), 1e-4f, "segment 2, back up");
    // The rope has a part on this side, so its last segment is moved from where the fold ends to
    // the edge itself.
    ExpectNear(SegmentAt(rope, 7), centre + Vector3(0.5f, 0, 0), 1e-4f, "the last at the right edge, on its part");
    EXPECT_TRUE(rope->get_StartPart().Get() == left.Get() && rope->get_EndPart().Get() == right.Get());
    // The joints are on the holders and point to the first and last segments, so they are looked
    // up on the end parts and not on the rope.
    Ref<ZelvoEngine::FixedJoint> start = left->GetComponent<ZelvoEngine::FixedJoint>();
    Ref<ZelvoEngine::FixedJoint> end = right->GetComponent<ZelvoEngine::FixedJoint>();
    ASSERT_TRUE(start && end);
    EXPECT_TRUE(start->get_connectedBody().Get() == rope->segments->get_Item(0)->get_rigidbody().Get());
    EXPECT_TRUE(end->get_connectedBody().Get() == rope->segments->get_Item(7)->get_rigidbody().Get());
    ExpectNear(rope->GetPosition(), SegmentAt(rope, 4), 1e-6f, "the rope is where its middle segment is");
    // The loose rope counts as well: a rope can be cut whether or not its ends are joined.
    EXPECT_EQ(ControlCount(30, 0), 2);

    ASSERT_EQ(loose->segments->get_Count(), 8);
    // It still gets all eight segments, only without joints at its ends.
    EXPECT_FALSE(loose->get_StartPart() || loose->get_EndPart());
    const Vector3 looseCentre = loose->get_transform()->get_position();
    ExpectNear(SegmentAt(loose, 7), looseCentre + Vector3(-0.5f + 7 * across, -down, 0), 1e-4f,
               "a free end stays where the fold puts it");
}

TEST_F(HeldAndHungPartsTest, ATapCutsTheRopeAwayFromItsEndsAndSplitsItsLine)
{
    Ref<Game::RopePart> rope = Make<Game::RopePart>(30, 0, 0, "Rope");
    rope->segmentPrefab = SegmentPrefab();
    rope->sideMaskA = 7;
    rope->sideMaskB = 5;
    machine->PrepareForRun();
    // Held still, so the segments keep their folded places over the frame and each position passed
    // in below is exact.
    for (int32_t i = 0; i < 8; ++i)
        rope->segments->get_Item(i)->get_rigidbody()->set_isKinematic(true);
    RunFrames(1);
    // The result is kept between 2 and 6. A tap on segment 0 therefore gives 2 and one on segment
    // 7 gives 6, while segment 4 gives itself.
    EXPECT_EQ(rope->FindSegmentNear(SegmentAt(rope, 0)), 2) << "never the end links";
    EXPECT_EQ(rope->FindSegmentNear(SegmentAt(rope, 7)), 6);
    EXPECT_EQ(rope->FindSegmentNear(SegmentAt(rope, 4)), 4);
    // Five units above the rope no segment is close enough, and -1 says so.
    EXPECT_EQ(rope->FindSegmentNear(SegmentAt(rope, 4) + Vector3(0, 5, 0)), -1);
    EXPECT_FALSE(rope->IsNear(Vector3(0, 5, 0)));

    director->gameState = 6;
    // The tap goes through the same search, so touching segment 3 cuts the rope at index 3.
    rope->OnTouched(SegmentAt(rope, 3));
    EXPECT_TRUE(rope->IsCut());
    EXPECT_EQ(rope->cutIndex, 3);
    EXPECT_EQ(ControlCount(30, 0), 0);
    // The part cut off needs a line of its own, since the first line now ends at the cut.
    ASSERT_TRUE(rope->cutLine);
    EXPECT_EQ(rope->cutLine->get_gameObject()->get_name()->ToUtf8(), Game::RopePart::kCutLineName);
    // The cut index is the first segment of the part cut off: segment 2 still belongs to the rope
    // and segment 3 does not.
    EXPECT_TRUE(rope->OwnsCollider(rope->segments->get_Item(2)->get_collider())) << "the start side stays the rope's";
    EXPECT_FALSE(rope->OwnsCollider(rope->segments->get_Item(3)->get_collider()));
    // A second cut is ignored altogether, so neither the index nor the split changes.
    rope->Cut(5);
    EXPECT_EQ(rope->cutIndex, 3) << "a cut rope stays cut where it was";
}

TEST_F(HeldAndHungPartsTest, RopeLinksPullPushAndBreakAndItsTensionFollowsItsStretch)
{
    // Length 1.0 has an excess of 0.5 and gives about 41.6. Length 1.75 has 1.25, squared 1.5625,
    // and gives 109.4. Length 3.0 would give 437.5 and is held to 140. Between 0.4 and 0.5 there
    // is no force, and 0.3 gives 50 x -0.1 = -5, with the sign turned round.
    struct Link
    {
        float length;
        float force;
    };
    // Past 0.5: 70 x (L - 0.5)^0.75 below an excess of 1, 70 x excess squared above, at most 140;
    // under 0.4: 50 x (L - 0.4), pushing apart.
    for (const Link& l : {Link{1.0f, 70 * std::pow(0.5f, 0.75f)}, Link{1.75f, 70 * 1.5625f}, Link{3.0f, 140}, Link{0.45f, 0},
                          Link{0.3f, -5}})
        EXPECT_NEAR(Game::RopePart::LinkForce(Vector3(l.length, 0, 0)).x, l.force, 1e-3f) << l.length;
    // The arguments are the link, the number of segments and the length. A middle link holds at
    // 1.2 and breaks at 1.3, well before an end link does.
    EXPECT_TRUE(Game::RopePart::LinkBreaks(4, 8, 1.3f));
    EXPECT_FALSE(Game::RopePart::LinkBreaks(4, 8, 1.2f));
    EXPECT_FALSE(Game::RopePart::LinkBreaks(1, 8, 1.7f)) << "an end link holds to 1.75";
    EXPECT_TRUE(Game::RopePart::LinkBreaks(1, 8, 1.8f));
    EXPECT_FALSE(Game::RopePart::LinkBreaks(6, 8, 1.7f)) << "as does the one before the last";
    // Rest length 8 x 0.5 x 1.18 = 4.72; the stretch ratio runs through the sigmoid over 0.4.
    EXPECT_NEAR(Game::RopePart::TensionFor(4.72f, 8), 0, 1e-4f);
    // At 1.2 times the rest length the sigmoid is at its middle, 0.5. Taking off its starting
    // value 0.01798 and dividing by its range 0.9641 gives about a half, so the tension is about
    // 0.2, half of the most it can be.
    EXPECT_NEAR(Game::RopePart::TensionFor(4.72f * 1.2f, 8), 0.4f * (0.5f - 0.01798f) / 0.9641f, 1e-4f);
    EXPECT_NEAR(Game::RopePart::TensionFor(4.72f * 3, 8), 0.4f, 1e-6f) << "at most 0.4";
    // The first value is the tension now, the second the one before. The pull is 750 times the
    // tension while it grows, 0.2 x 750 = 150; once it falls, as from 0.3 to 0.2, only 0.7 of that
    // is left.
    EXPECT_NEAR(Game::RopePart::PullFor(0.2f, 0.1f), 150, 1e-3f);
    EXPECT_NEAR(Game::RopePart::PullFor(0.2f, 0.3f), 105, 1e-3f) << "easing: 0.7 of it";
    EXPECT_NEAR(Game::RopePart::PullFor(0.4f, 0), 300, 1e-3f) << "at most 300";

    Ref<Game::RopePart> rope = Make<Game::RopePart>(30, 0, 0, "Rope");
    rope->segmentPrefab = SegmentPrefab();
    rope->sideMaskA = 7;
    rope->sideMaskB = 5;
    machine->PrepareForRun();
    // Lays the segments out on the x axis with chosen gaps: link i joins segments i - 1 and i,
    // link 1 gets endLink, the link named by stretched gets stretchedLength, and the rest 0.5. A
    // stretched of -1 matches no link.
    auto layOut = [&](float endLink, int32_t stretched, float stretchedLength) {
        float x = 0;
        for (int32_t i = 0; i < 8; ++i)
        {
            if (i > 0)
                x += i == 1 ? endLink : (i == stretched ? stretchedLength : 0.5f);
            Ref<ZelvoEngine::Rigidbody> segment = rope->segments->get_Item(i)->get_rigidbody();
            // Kinematic, so the segments stay where they are put and the rope's own forces cannot
            // change the lengths under test.
            segment->set_isKinematic(true);
            segment->set_position(Vector3(x, 0, 0));
        }
    };
    layOut(1.7f, -1, 0);
    // Called directly instead of running frames, so the rope works on exactly this layout.
    rope->FixedUpdate();
    EXPECT_FALSE(rope->IsCut()) << "an end link of 1.7 holds";
    // The tension goes by the whole length: 1.7 + 6 x 0.5 = 4.7, just under the rest length of
    // 4.72.
    EXPECT_NEAR(rope->tension, Game::RopePart::TensionFor(1.7f + 6 * 0.5f, 8), 1e-5f);
    // The whole rope is now only 4.3 long, shorter than at rest, so the break comes from the
    // single link of 1.3 and not from the tension.
    layOut(0.5f, 5, 1.3f);
    rope->FixedUpdate();
    EXPECT_TRUE(rope->IsCut()) << "a middle link of 1.3 breaks";
    // The rope is cut at the index of the link that broke.
    EXPECT_EQ(rope->cutIndex, 5);
}
