// Goal areas and breakable targets in the player: which contacts of a run contraption count, how
// a goal completes the level through the director, and how targets burst.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/BreakableTarget.h"
#include "Game/Levels/LevelGoal.h"
#include "Game/Levels/PartialGoal.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SpecialPartTarget.h"
#include "Game/Tests/GamePlayer.h"
#include "TestSupport/ManagedExceptions.h"
#include "Game/Utility/ColliderSetup.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Rendering/Material.h"

namespace goalplayertests
{
using Game::Contraption;
using Game::GameplayDirector;
using Game::PartBase;
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

// Drives goal areas and breakable targets inside a started player by handing part colliders
// straight to OnTriggerEnter, so no test waits for physics to report a contact. StartRun has to
// come first in each test: it compiles the scene, places a core and a loose frame as separate
// groups, and hooks a counter to the trigger event. Tests then add goals or targets through
// Trigger, call the handler, and read the outcome from the goal, the director's state and recorded
// kinds, and the counter. The director reference, event handlers and save store are statics, so
// TearDown clears them between tests.
class GoalPlayerTest : public gametest::GamePlayerTest
{
protected:
    void TearDown() override
    {
        Game::SceneRefs::gameplayDirector = nullptr;
        // The listener added in StartRun captures this fixture, so a handler left in the static
        // hub would call into a destroyed object during a later test.
        Game::TypedEventHub<Game::LevelObjectTriggered>::handlers = nullptr;
        Game::ProgressStore::Store = nullptr;
    }

    // A director in Building and a contraption of a core at (0, 0) and a loose frame at (5, 0),
    // prepared for the run: two groups.
    void StartRun()
    {
        // The goal's visual: a renderer holding a material of the level.
        const std::string material = R"({"class": "Material", "id": "goalMaterial", "fields": {"m_Name": "GoalStripes"}})";
        // The grid spans columns 0 to 9, so both cells used below, (0, 0) and (5, 0), lie inside
        // it. The renderer names the material by its id, which resolves because the material is
        // passed as a shared asset.
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 1, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 6)") +
            ", " + gametest::ScriptObject("Machine", "Contraption") +
            R"(, {"name": "Visual", "components": [{"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "goalMaterial"}]}}]})";
        // The class list also covers goals, targets and parts that are absent from the scene and
        // get attached from code later. The wrapper is needed because a failed ASSERT inside a
        // helper returns from that helper alone.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "ColliderSetup", "PartGoalTrigger",
             "LevelGoal", "PartialGoal", "BreakableTarget", "SpecialPartTarget"},
            level, {}, material)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Contraption>("Machine");
        director = Find<GameplayDirector>("Director");
        ASSERT_TRUE(machine);
        ASSERT_TRUE(director);
        Game::SceneRefs::gameplayDirector = director;
        // A completed level records its best score: the game opens the save store before any level.
        Game::ProgressStore::OpenStore(managed::String::FromUtf8(PersistentFolder() + "/progress.dat"));
        // Both parts go in before PrepareForRun, which forms the groups. Five columns apart they
        // do not join, hence two groups with different indices. Tests may change a part's kind
        // afterwards without altering this grouping.
        core = Place(10, 0, 0);
        loose = Place(5, 5, 0);
        machine->PrepareForRun();
        ASSERT_EQ(machine->groups->get_Count(), 2);
        ASSERT_NE(core->groupIndex, loose->groupIndex);
        // Kinematic bodies ignore gravity and forces, so the distances the tests set up still hold
        // after frames have run.
        for (Ref<PartBase> part : {core, loose})
            part->get_rigidbody()->set_isKinematic(true);
        Game::TypedEventHub<Game::LevelObjectTriggered>::AddListener(
            Game::TypedEventHub<Game::LevelObjectTriggered>::Handler::FromCallable(
                this, [this](Game::LevelObjectTriggered) { ++triggered; }));
    }

    Ref<PartBase> Place(int32_t kind, int32_t x, int32_t y)
    {
        // The running counter gives each part its own name: Part1, Part2 and so on.
        Ref<GameObject> object = GameObject::Create(managed::String::FromUtf8("Part" + std::to_string(++made)));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<PartBase> part = object->AddComponent<Game::PlainPartA>();
        // Kind and connection type are set before PlacePart, so the contraption receives the part
        // with its final values.
        part->kind = kind;
        part->connectionType = 1;
        machine->PlacePart(x, y, part);
        return part;
    }

    // A trigger object with a component of T.
    template <class T>
    Ref<T> Trigger(const std::string& name)
    {
        Ref<GameObject> object = GameObject::Create(managed::String::FromUtf8(name));
        // The collider goes on before T, so T already has a trigger collider on its object when it
        // is created. The tests later watch it through get_collider.
        object->AddComponent<ZelvoEngine::BoxCollider>()->set_isTrigger(true);
        return object->AddComponent<T>();
    }

    // Moves the core so that the loose frame lies `distance` units to its right.
    void CoreAtDistance(float distance)
    {
        // The core moves and the frame stays. With the frame at x = 5, a distance of 2.4 puts the
        // core at x = 2.6; y and z are copied, so the gap lies purely along x.
        const Vector3 at = loose->GetPosition();
        core->get_transform()->set_position(Vector3(at.x - distance, at.y, at.z));
    }

    // Asking for the base Collider type finds the BoxCollider that Place added; it stands in for
    // the touching part in a contact.
    Ref<ZelvoEngine::Collider> ColliderOf(const Ref<PartBase>& part) { return part->get_gameObject()->GetComponent<ZelvoEngine::Collider>(); }

    Ref<Contraption> machine;
    Ref<GameplayDirector> director;
    Ref<PartBase> core;
    Ref<PartBase> loose;
    int made = 0;
    // Counts events from all goals and targets together since StartRun, so a test with several of
    // them must compare it before and after each contact.
    int triggered = 0;
};
}  // namespace goalplayertests

using goalplayertests::GoalPlayerTest;

TEST_F(GoalPlayerTest, ALooseGroupCountsOnlyWithinReachOfTheCoreAndTheGoalThenCompletesTheLevel)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    managed::Ref<Game::LevelGoal> goal = Trigger<Game::LevelGoal>("Goal");
    RunFrames(1);
    managed::Ref<Game::ColliderSetup> sensor = goal->get_gameObject()->AddComponent<Game::ColliderSetup>();
    // Starts in a mode other than 0, so the check for 0 below proves that reaching the goal reset
    // it.
    sensor->SetMode(1);
    goal->sensor = sensor;

    managed::Ref<ZelvoEngine::GameObject> stranger = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Stranger"));
    EXPECT_EQ(testsupport::ThrownMessage([&] { goal->OnTriggerEnter(stranger->AddComponent<ZelvoEngine::SphereCollider>()); }), "");
    EXPECT_FALSE(goal->IsReached()) << "no part touched";

    // The reach test is strict: 2.5 is refused and 2.4 accepted. 2.5 has an exact float value, so
    // rounding does not blur the boundary.
    CoreAtDistance(2.5f);
    EXPECT_EQ(testsupport::ThrownMessage([&] { goal->OnTriggerEnter(ColliderOf(loose)); }), "");
    EXPECT_FALSE(goal->IsReached()) << "exactly 2.5 units is out of reach";
    EXPECT_FALSE(director->partsAtGoal->Contains(10));

    // The same goal and the same frame are used again, which shows that a refused contact neither
    // records a kind nor uses the goal up.
    CoreAtDistance(2.4f);
    EXPECT_EQ(testsupport::ThrownMessage([&] { goal->OnTriggerEnter(ColliderOf(loose)); }), "");
    EXPECT_TRUE(goal->IsReached());
    EXPECT_TRUE(goal->IsFinished());
    EXPECT_TRUE(director->partsAtGoal->Contains(10)) << "the reaction gets the core, not the touching frame";
    // No frame has run since the contact, so the state change, the event and the switched-off
    // collider and sensor all happen within the OnTriggerEnter call.
    EXPECT_EQ(director->get_GameState(), Game::GameState::LevelComplete);
    EXPECT_TRUE(director->get_GoalReached());
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(goal->get_collider()->get_enabled()) << "the goal switches its collider off";
    EXPECT_EQ(sensor->mode, 0);

    // A direct call bypasses the disabled collider, so it is the goal's own reached state that has
    // to reject this contact.
    goal->OnTriggerEnter(ColliderOf(core));
    EXPECT_EQ(triggered, 1) << "a reached goal fires once";
    RunFrames(2);
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u) << "the level-complete sequence runs through";
}

TEST_F(GoalPlayerTest, AGoalStaysOpenWhileARequiredKindIsMissingAndFiresWhenItArrives)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    director->partAllowances->Add(managed::New<Game::PartAllowance>(36, 1));
    // Changed after the groups were formed, so the frame becomes the required item while staying a
    // group of its own.
    loose->kind = 36;
    managed::Ref<Game::LevelGoal> goal = Trigger<Game::LevelGoal>("Goal");
    goal->requiredPartKind = 36;
    RunFrames(1);

    // The core's kind is recorded although the goal stays open. The collider must remain enabled,
    // or the missing item could not report its arrival later.
    goal->OnTriggerEnter(ColliderOf(core));
    EXPECT_TRUE(director->partsAtGoal->Contains(10));
    EXPECT_FALSE(goal->IsReached()) << "the item is still missing";
    EXPECT_TRUE(goal->get_collider()->get_enabled());
    EXPECT_NE(director->get_GameState(), Game::GameState::LevelComplete);
    EXPECT_EQ(triggered, 0);

    // The frame still stands five columns from the core. As the required kind it needs no core
    // within reach, unlike the plain frame in the test above.
    goal->OnTriggerEnter(ColliderOf(loose));
    EXPECT_TRUE(goal->IsReached()) << "the item arrived on its own, joined to itself";
    EXPECT_EQ(director->get_GameState(), Game::GameState::LevelComplete);
    EXPECT_EQ(triggered, 1);
    RunFrames(2);
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u) << "the level-complete sequence runs through";
}

TEST_F(GoalPlayerTest, APartialGoalRecordsItsKindButNeverCompletesTheLevel)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    loose->kind = 36;
    managed::Ref<Game::PartialGoal> without = Trigger<Game::PartialGoal>("NoKind");
    managed::Ref<Game::PartialGoal> partial = Trigger<Game::PartialGoal>("Partial");
    partial->requiredPartKind = 36;
    RunFrames(1);

    without->OnTriggerEnter(ColliderOf(loose));
    EXPECT_FALSE(without->IsReached()) << "with no required kind it never fires";

    // The core does the touching, but the required kind sits on the frame 50 units away, twenty
    // times a level goal's reach. What gets recorded is 36, the required kind, and not the core's
    // 10.
    CoreAtDistance(50);
    partial->OnTriggerEnter(ColliderOf(core));
    EXPECT_TRUE(partial->IsReached()) << "any live part of the touching group counts, however far";
    EXPECT_TRUE(director->partsAtGoal->Contains(36));
    EXPECT_FALSE(director->partsAtGoal->Contains(10));
    EXPECT_FALSE(partial->get_collider()->get_enabled());
    EXPECT_NE(director->get_GameState(), Game::GameState::LevelComplete);
    EXPECT_EQ(triggered, 0);
}

TEST_F(GoalPlayerTest, TargetsBurstOnceHideAndWaitOutTheCompletedLevel)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    managed::Ref<ZelvoEngine::GameObject> effect = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Burst"));
    managed::Ref<Game::BreakableTarget> target = Trigger<Game::BreakableTarget>("Target");
    target->breakEffect = effect;
    target->get_transform()->set_position(ZelvoEngine::Vector3(3, 4, 0));
    managed::Ref<ZelvoEngine::Rigidbody> body = target->get_gameObject()->AddComponent<ZelvoEngine::Rigidbody>();
    managed::Ref<ZelvoEngine::GameObject> child = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Shard"));
    managed::Ref<ZelvoEngine::GameObject> grandchild = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Splinter"));
    child->get_transform()->set_parent(target->get_transform());
    grandchild->get_transform()->set_parent(child->get_transform());
    managed::Ref<Game::SpecialPartTarget> special = Trigger<Game::SpecialPartTarget>("Special");
    RunFrames(1);

    // The state is written directly to exercise the guard without running a level completion. It
    // is set back afterwards, and the same target then bursts, so the refused contact did not
    // spend it.
    director->gameState = Game::GameState::LevelComplete;
    target->OnTriggerEnter(ColliderOf(core));
    EXPECT_FALSE(target->IsBroken()) << "nothing bursts once the level is complete";
    director->gameState = Game::GameState::Building;

    special->OnTriggerEnter(ColliderOf(core));
    EXPECT_FALSE(special->IsBroken()) << "the special target waits for its own part";
    EXPECT_EQ(triggered, 0);

    // Read just before the contact instead of assuming (3, 4, 0), because the target's
    // non-kinematic body may have moved during the frame that ran.
    const ZelvoEngine::Vector3 burstAt = target->get_transform()->get_position();
    target->OnTriggerEnter(ColliderOf(core));
    EXPECT_TRUE(target->IsBroken());
    EXPECT_TRUE(target->IsHidden());
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(target->get_collider()->get_enabled());
    EXPECT_TRUE(body->get_isKinematic());
    EXPECT_FALSE(child->get_activeSelf());
    EXPECT_FALSE(grandchild->get_activeSelf()) << "the whole hierarchy hides";
    // Instantiated copies get "(Clone)" added to their name, which tells the effect's copy apart
    // from the original "Burst" object.
    managed::Ref<ZelvoEngine::GameObject> clone = ZelvoEngine::GameObject::Find(managed::String::FromUtf8("Burst(Clone)"));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->get_transform()->get_position().x, burstAt.x) << "cloned where the target burst";
    EXPECT_EQ(clone->get_transform()->get_position().y, burstAt.y);

    target->OnTriggerEnter(ColliderOf(core));
    EXPECT_EQ(triggered, 1) << "a target bursts once";

    // Until now no part had kind 45, which is why the special target ignored the core earlier. The
    // frame now has it and lies 1 unit from the core.
    loose->kind = 45;
    CoreAtDistance(1);
    special->OnTriggerEnter(ColliderOf(core));
    EXPECT_TRUE(special->IsBroken()) << "its part lies within reach of the touching core";
}

TEST_F(GoalPlayerTest, TheDirectorNumbersEveryGoalObjectAndFindsThemByNumber)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    std::vector<managed::Ref<Game::PartGoalTrigger>> goals = {Trigger<Game::LevelGoal>("Goal"),
                                                     Trigger<Game::BreakableTarget>("Target"),
                                                     Trigger<Game::PartialGoal>("Partial")};
    managed::Ref<Game::LevelGoal> marked = Trigger<Game::LevelGoal>("Marked");
    // The marker is recognised by its name as a child of the goal, so it must be attached and
    // positioned before NumberGoals looks for it.
    managed::Ref<ZelvoEngine::GameObject> marker =
        ZelvoEngine::GameObject::Create(managed::String::FromUtf8(Game::GameplayDirector::kGoalMarkerName));
    marker->get_transform()->set_parent(marked->get_transform());
    marker->get_transform()->set_position(ZelvoEngine::Vector3(4, 5, 0));
    goals.push_back(marked);
    for (const managed::Ref<Game::PartGoalTrigger>& goal : goals)
        EXPECT_EQ(goal->get_Index(), 0) << "unnumbered until the set-up";
    director->NumberGoals();
    std::set<int32_t> numbers;
    for (const managed::Ref<Game::PartGoalTrigger>& goal : goals)
    {
        numbers.insert(goal->get_Index());
        EXPECT_EQ(director->FindGoalByIndex(goal->get_Index()).Get(), goal.Get());
    }
    // Comparing sets leaves the order open: four goals must give four distinct numbers starting at
    // 1. Zero stays reserved for unnumbered goals, so looking up 0 finds nothing, just like 5.
    EXPECT_EQ(numbers, (std::set<int32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(director->FindGoalByIndex(5));
    EXPECT_EQ(marked->marker.Get(), marker.Get()) << "the goal's marker child";
    EXPECT_EQ(marked->markerBasePosition, ZelvoEngine::Vector3(4, 5, 0)) << "it bobs around where it stood";
    EXPECT_FALSE(managed::Cast<Game::LevelGoal>(goals[0])->marker) << "a goal without the child has none";
    EXPECT_FALSE(director->FindGoalByIndex(0));
}

TEST_F(GoalPlayerTest, AtStartTheGoalTakesItsVisualsMaterialAndItsMarkerBobsAroundItsStart)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    managed::Ref<ZelvoEngine::GameObject> visual = ZelvoEngine::GameObject::Find(managed::String::FromUtf8("Visual"));
    managed::Ref<ZelvoEngine::GameObject> marker = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Marker"));
    marker->get_transform()->set_position(ZelvoEngine::Vector3(1, 2, 3));
    managed::Ref<Game::LevelGoal> goal = Trigger<Game::LevelGoal>("Goal");
    // Visual and marker are assigned before the first frame, because the goal picks up its
    // material when it starts.
    goal->visual = visual;
    goal->SetMarker(marker);
    RunFrames(1);
    ASSERT_TRUE(goal->scrollMaterial) << "taken from the visual's renderer at start";

    RunFrames(2);
    const ZelvoEngine::Vector3 at = marker->get_transform()->get_position();
    EXPECT_EQ(at.x, 1);
    EXPECT_EQ(at.z, 3);
    // The height swings between 1.75 and 2.25 around the starting y of 2. At time 0.5, for
    // example, sin(1.5) * 0.25 is about 0.249, giving 2.249. The time still reads as it did in the
    // last frame, so the values match.
    EXPECT_NEAR(at.y, 2 + std::sin(ZelvoEngine::Time::get_time() * 3) * 0.25f, 1e-4f);
}
