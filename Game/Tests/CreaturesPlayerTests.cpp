// Level creatures in the player: the watching creature's eyes, its knock-out by a part's sensor and
// its count, and its return with every run; the noise critter's noise, waking, aim and flight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/LevelObjects/NoiseCritter.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/WatchingCreature.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/ZoneTriggerRelay.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/SphereCollider.h"

namespace creaturestests
{
using Game::WatchingCreature;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;
using StateHub = Game::TypedEventHub<Game::GameStateChange>;

// Puts a watching creature or a noise critter into a started player and drives it by hand through
// its trigger, collision, reset and step methods, so that each number can be checked exactly. The
// fixture starts the scripts, fills the static managers that the creatures read, and empties them
// again after each test. Helpers build the creatures, their sensors and, where a test calls for
// it, a running director with a one-part contraption. Progress, achievement reports and event
// handlers are shared static state, so a test has to go through both the set-up and the tear-down.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

class CreaturesTest : public gametest::GamePlayerTest
{
protected:
    // The statics are filled after the start and its first frame, so nothing that runs during
    // start-up can overwrite them.
    void SetUp() override
    {
        // An ASSERT inside a helper returns only from that helper. This wrapper makes SetUp stop
        // too, instead of going on with a player that did not compile.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"WatchingCreature", "ColliderSetup", "ZoneTriggerRelay", "AchievementReporter", "LevelContext", "PartGoalTrigger",
             "NoiseCritter", "GameplayDirector", "Contraption", "PartBase", "PlainPartA"},
            gametest::ScriptObject("Director", "GameplayDirector", R"("gameState": 6, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 6)") +
                ", " + gametest::ScriptObject("Machine", "Contraption"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
        Game::LevelContext::instance = gametest::InactiveManager<Game::LevelContext>("Context");
        // Kind 4 is a scene where knocks are counted; a test below switches to 2 to see that they
        // are not.
        Game::LevelContext::instance->sceneKind = 4;
        Game::AchievementReporter::instance = GameObject::Create(S("Reporter"))->AddComponent<Game::AchievementReporter>();
        platform = managed::New<gametest::RecordingPlatform>();
        Game::AchievementReporter::SetService(platform);
    }

    // Statics outlive the fixture, so whatever stayed here would reach the next test.
    void TearDown() override
    {
        Game::ProgressStore::Store = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::AchievementReporter::instance = nullptr;
        StateHub::handlers = nullptr;
        // The waking test's listener captures that test's local variables by reference. They are
        // gone once its body returns, so the handler must be dropped before another alert is sent.
        Game::TypedEventHub<Game::PartAlerted>::handlers = nullptr;
        Game::SceneRefs::gameplayDirector = nullptr;
    }

    // A running director whose contraption is one core part at (20, 0).
    void StartRun()
    {
        director = Find<Game::GameplayDirector>("Director");
        Ref<Game::Contraption> machine = Find<Game::Contraption>("Machine");
        ASSERT_TRUE(director && machine);
        Game::SceneRefs::gameplayDirector = director;
        Ref<GameObject> object = GameObject::Create(S("Core"));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<Game::PartBase> core = object->AddComponent<Game::PlainPartA>();
        core->kind = 10;
        machine->PlacePart(20, 0, core);
        machine->PrepareForRun();
        // A kinematic body is not moved by gravity or forces, so the core stays where it was
        // placed however many frames a test runs.
        core->get_rigidbody()->set_isKinematic(true);
        director->runContraption = machine;
        // Past the run's first second, in which the critter's noise does not change.
        director->runTime = 5;
    }

    // A critter at the origin with a body and a sphere of radius 0.4.
    Ref<Game::NoiseCritter> Critter()
    {
        Ref<GameObject> object = GameObject::Create(S("Critter"));
        object->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.4f);
        // Without this the critter would gain falling speed during the frame below, and its speed
        // is what the flight test measures.
        object->AddComponent<ZelvoEngine::Rigidbody>()->set_useGravity(false);
        // The alert child has to exist before the component's first frame, as do the children in
        // Creature().
        Child(object, Game::NoiseCritter::kAlertName);
        Ref<Game::NoiseCritter> critter = object->AddComponent<Game::NoiseCritter>();
        // One frame lets the component's own start-up run; launchForce and the missing-slingshot
        // message are checked right after it.
        RunFrames(1);
        return critter;
    }

    // Null until StartRun() is called. Tests move its runTime directly instead of waiting for time
    // to pass.
    Ref<Game::GameplayDirector> director;

    static Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name)
    {
        Ref<GameObject> child = GameObject::Create(S(name));
        child->get_transform()->set_parent(parent->get_transform());
        // Parenting keeps the world position, so a child made at the origin would stay there.
        // Under a zone at (0, -3, 0) it would sit 3 units off without this reset.
        child->get_transform()->set_localPosition(Vector3(0, 0, 0));
        return child;
    }

    // A creature at the origin with a sphere of radius 0.5, its body, eyes, pupil and item mount.
    Ref<WatchingCreature> Creature()
    {
        Ref<GameObject> object = GameObject::Create(S("Creature"));
        object->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.5f);
        object->GetComponent<ZelvoEngine::SphereCollider>()->set_isTrigger(true);
        Ref<GameObject> body = Child(object, WatchingCreature::kVisualName);
        Child(body, WatchingCreature::kEyesName);
        Child(body, WatchingCreature::kPupilName);
        Child(object, WatchingCreature::kItemMountName);
        Ref<WatchingCreature> creature = object->AddComponent<WatchingCreature>();
        RunFrames(1);
        return creature;
    }

    // A part's sensor zone at `at` pointing along `up`, and the trigger collider its relay sits on.
    Ref<ZelvoEngine::Collider> Sensor(int32_t kind, Vector3 at, Vector3 up, bool active = true)
    {
        Ref<GameObject> zone = GameObject::Create(S("Zone"));
        zone->get_transform()->set_position(at);
        // Turns the zone's local up axis onto `up`, the direction in which a cone opens.
        zone->get_transform()->set_rotation(ZelvoEngine::Quaternion::FromToRotation(Vector3(0, 1, 0), up));
        Ref<Game::ColliderSetup> setup = zone->AddComponent<Game::ColliderSetup>();
        setup->kind = kind;
        setup->active = active;
        Ref<GameObject> trigger = Child(zone, "Trigger");
        Ref<ZelvoEngine::SphereCollider> collider = trigger->AddComponent<ZelvoEngine::SphereCollider>();
        trigger->AddComponent<Game::ZoneTriggerRelay>()->set_owner(setup);
        return collider;
    }

    // A key that was never written reads as 0, so a test needs no first write.
    int32_t KnockCount()
    {
        return Game::ProgressStore::GetInt(S(WatchingCreature::kKnockCountKey), 0, Game::ProgressStore::LocalStore, nullptr);
    }

    // Held here as well as by the reporter, so that tests can read what was reported.
    Ref<gametest::RecordingPlatform> platform;
};

TEST_F(CreaturesTest, ThePupilFollowsInProportionWithinOneUnitAndAtFullTravelBeyond)
{
    // Full travel is 0.035. Within one unit the offset is the distance times that: 0.5 gives
    // 0.0175. Beyond it only the direction counts: (3, 4) has length 5, so (0.6, 0.8) x 0.035 =
    // (0.021, 0.028).
    struct Case
    {
        Vector3 target;
        Vector3 offset;
    } cases[] = {{Vector3(0.5f, 0, 0), Vector3(0.0175f, 0, 0)},
                 {Vector3(0, 1, 0), Vector3(0, 0.035f, 0)},
                 {Vector3(0, -10, 0), Vector3(0, -0.035f, 0)},
                 {Vector3(3, 4, 0), Vector3(0.021f, 0.028f, 0)}};
    for (const Case& c : cases)
    {
        const Vector3 got = WatchingCreature::PupilOffset(Vector3(0, 0, 0), c.target);
        EXPECT_NEAR(got.x, c.offset.x, 1e-6f);
        EXPECT_NEAR(got.y, c.offset.y, 1e-6f);
    }
    Ref<WatchingCreature> creature = Creature();
    creature->lookTarget = GameObject::Create(S("Core"));
    creature->lookTarget->get_transform()->set_position(Vector3(-0.2f, 0, 0));
    RunFrames(1);
    // -0.2 x 0.035 = -0.007, this time reached through the creature's own frame update.
    EXPECT_NEAR(creature->pupil->get_transform()->get_localPosition().x, -0.007f, 1e-6f);
}

TEST_F(CreaturesTest, OnlyAnActiveSensorKnocksAndACoveringConeKnocksAndCountsOnce)
{
    Ref<WatchingCreature> creature = Creature();
    Ref<GameObject> plain = GameObject::Create(S("PlainPart"));
    creature->OnTriggerEnter(plain->AddComponent<ZelvoEngine::BoxCollider>());
    // The zone sits right on the creature, so only its inactive flag can keep it from knocking.
    creature->OnTriggerEnter(Sensor(Game::ColliderSetup::kRoundZone, Vector3(0, 0, 0), Vector3(0, 1, 0), false));
    // The cone lies 3 units straight below and opens along x, so the creature is 90 degrees off
    // its axis. The next cone differs only in pointing up.
    creature->OnTriggerStay(Sensor(Game::ColliderSetup::kConeZone, Vector3(0, -3, 0), Vector3(1, 0, 0)));
    EXPECT_FALSE(creature->isKnocked) << "no sensor, an inactive one, and a cone pointing away";

    creature->OnTriggerEnter(Sensor(Game::ColliderSetup::kConeZone, Vector3(0, -3, 0), Vector3(0, 1, 0)));
    EXPECT_TRUE(creature->isKnocked);
    EXPECT_FALSE(creature->visual->get_activeSelf());
    creature->OnTriggerStay(Sensor(Game::ColliderSetup::kRoundZone, Vector3(0, 0, 0), Vector3(0, 1, 0)));
    EXPECT_EQ(KnockCount(), 1) << "every sample point is in the cone: one knock";
    ASSERT_EQ(platform->reports.size(), 0u) << "no threshold known for the achievement";
    RunFrames(2);
    EXPECT_FALSE(creature->visual->get_activeSelf()) << "stays knocked until the next run";

    // A run start brings it back; in a scene that is not a level nothing is counted.
    StateHub::Send(Game::GameStateChange(1, 6));
    StateHub::Send(Game::GameStateChange(6, 1));
    // The flag has to clear within the Send itself, while the visual is given a frame to return.
    EXPECT_FALSE(creature->isKnocked);
    RunFrames(1);
    EXPECT_TRUE(creature->visual->get_activeSelf());
    Game::LevelContext::instance->sceneKind = 2;
    // This round zone is about 7.07 units away and knocks all the same: for a round zone the
    // trigger call is enough, with no test of distance or direction.
    creature->OnTriggerEnter(Sensor(Game::ColliderSetup::kRoundZone, Vector3(5, 5, 0), Vector3(0, 1, 0)));
    EXPECT_TRUE(creature->isKnocked);
    EXPECT_EQ(KnockCount(), 1);
}

TEST_F(CreaturesTest, EveryResetReplacesTheHeldItemAndAKnockDropsIt)
{
    Ref<GameObject> prefab = GameObject::Create(S("Acorn"));
    prefab->AddComponent<ZelvoEngine::BoxCollider>();
    prefab->AddComponent<ZelvoEngine::Rigidbody>();
    // Far from the origin, so that the prefab's own collider cannot touch the creature's trigger.
    prefab->get_transform()->set_position(Vector3(50, 0, 0));
    Ref<WatchingCreature> creature = Creature();
    creature->itemPrefab = prefab;
    // A child the creature did not make itself, so clearing heldItem alone would not remove it.
    Child(creature->itemMount, "Leftover");
    creature->Reset();
    Ref<GameObject> first = creature->heldItem;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->get_name()->ToUtf8(), "Acorn");
    EXPECT_EQ(creature->itemMount->get_transform()->get_childCount(), 1) << "the leftover went";
    EXPECT_TRUE(first->GetComponent<ZelvoEngine::Rigidbody>()->get_isKinematic());
    // The box has its default height of 1 and the mount is at 0, so the item's centre hangs at 0 -
    // 0.5.
    EXPECT_NEAR(first->get_transform()->get_position().y, -0.5f, 1e-4f) << "hangs below by its half height";
    creature->Reset();
    // No frame has run since the Reset, so the old item must be destroyed within the call; a
    // destroy put off to the end of the frame would leave it alive here.
    EXPECT_FALSE(first) << "replaced by a fresh one";
    ASSERT_TRUE(creature->heldItem);
    creature->Knock();
    // While held, the item is kinematic and hangs still; the knock hands it to the physics so that
    // it can fall.
    EXPECT_FALSE(creature->heldItem->GetComponent<ZelvoEngine::Rigidbody>()->get_isKinematic());
}
TEST_F(CreaturesTest, NoiseGrowsAboveItsLevelsAndDecaysBelowThem)
{
    // Heard levels up to 0.3 make the noise fall by 2 a second, never below 0: 1 - 2 x 0.1 = 0.8.
    // Above 0.3 it grows by half the level a second: 2 + 0.31 x 0.5 = 2.155. The loudest case
    // grows by 1.5 times the level: 0.6 x 1.5 x 0.1 = 0.09. A level of exactly 0.5 still takes the
    // lower rate: 0.5 x 0.5 x 0.1 = 0.025.
    struct Case
    {
        float noise, heard, dt, after;
    } cases[] = {{0, 0.5f, 0.1f, 0.025f},  {0, 0.6f, 0.1f, 0.09f},  {1, 0.3f, 0.1f, 0.8f},
                 {0.1f, 0, 1, 0},          {2, 0.31f, 1, 2.155f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Game::NoiseCritter::AccumulateNoise(c.noise, c.heard, c.dt), c.after, 1e-6f) << c.heard;
    // The two arguments bracket the point where the pull becomes full; a large one is capped at
    // kMaxPull.
    EXPECT_LT(Game::NoiseCritter::PullAt(0.715f), Game::NoiseCritter::kFullPull);
    EXPECT_GE(Game::NoiseCritter::PullAt(0.725f), Game::NoiseCritter::kFullPull);
    EXPECT_EQ(Game::NoiseCritter::PullAt(10), Game::NoiseCritter::kMaxPull);
}

TEST_F(CreaturesTest, ASleepingCritterListensWakesAndWithoutASlingshotOnlyWatches)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Ref<Game::NoiseCritter> critter = Critter();
    EXPECT_EQ(m_Log.CountContaining("critter has no slingshot"), 1u);
    EXPECT_FLOAT_EQ(critter->launchForce, 75) << "300 x 0.25 x mass 1";
    int alerted = 0;
    Game::TypedEventHub<Game::PartAlerted>::AddListener(Game::TypedEventHub<Game::PartAlerted>::Handler::FromCallable(
        this, [&alerted, &critter](Game::PartAlerted event) { alerted += event.actor == critter ? 1 : 0; }));

    director->runTime = 1;
    critter->noise = 1.5f;
    // From here on the test runs no frames, so these Step calls alone move the critter's time and
    // its noise.
    critter->Step(0.1f);
    EXPECT_FLOAT_EQ(critter->noise, 1.5f) << "the run's first second neither grows nor decays";
    EXPECT_TRUE(critter->listening);
    EXPECT_EQ(alerted, 1);
    director->runTime = 5;
    critter->Step(0.1f);
    // Nothing is heard, so the noise decays: 1.5 - 2 x 0.1 = 1.3.
    EXPECT_NEAR(critter->noise, 1.3f, 1e-5f);
    EXPECT_EQ(alerted, 1) << "announced once";
    critter->Step(0.2f);
    // 1.3 - 2 x 0.2 = 0.9 crosses below 1 and is halved to 0.45. The next step only decays, 0.45 -
    // 0.2 = 0.25, because the noise was already below 1.
    EXPECT_NEAR(critter->noise, 0.45f, 1e-5f) << "falling below 1 halves once";
    critter->Step(0.1f);
    EXPECT_NEAR(critter->noise, 0.25f, 1e-5f);
    EXPECT_TRUE(critter->IsAsleep());

    critter->noise = 2.6f;
    critter->Step(0.02f);
    EXPECT_EQ(critter->state, 1);
    EXPECT_TRUE(critter->alertMarker->get_activeSelf());
    // 100 steps of 0.02 make 2 seconds, well past the half second of the alert.
    for (int i = 0; i < 100; ++i)
        critter->Step(0.02f);
    EXPECT_EQ(critter->state, 1) << "no slingshot to jump into";
    EXPECT_FALSE(critter->alertMarker->get_activeSelf()) << "the alert shows half a second";
}

TEST_F(CreaturesTest, AFlyingCritterCountsOnlyADropAboveFiveAsAHardImpact)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Ref<Game::NoiseCritter> critter = Critter();
    critter->nearBoost = 0;
    critter->pouchPosition = Vector3(-100, 0, 0);
    Ref<ZelvoEngine::Rigidbody> body = critter->GetComponent<ZelvoEngine::Rigidbody>();
    // A kinematic body does not take a velocity, so this comes before the speeds are set.
    body->set_isKinematic(false);
    body->set_velocity(Vector3(10, 0, 0));
    // The velocity must be set by now: entering the flight seeds smoothedSpeed from the body, here
    // with 10.
    critter->EnterState(5);
    EXPECT_FLOAT_EQ(critter->smoothedSpeed, 10);
    critter->Step(0.02f);
    // Drops are measured from one Step to the next, which is why each new velocity is followed by
    // exactly one Step: 10 to 5 is a drop of 5 and does not count.
    body->set_velocity(Vector3(5, 0, 0));
    critter->Step(0.02f);
    EXPECT_FALSE(critter->HadHardImpact()) << "a drop of exactly 5";
    EXPECT_NEAR(critter->GetComponent<ZelvoEngine::SphereCollider>()->get_radius(), 0.4f, 1e-6f) << "slow: its own radius";
    body->set_velocity(Vector3(40, 0, 0));
    critter->Step(0.02f);
    EXPECT_NEAR(critter->GetComponent<ZelvoEngine::SphereCollider>()->get_radius(), 0.6f, 1e-5f) << "grows with speed";
    // 40 - 34.9 = 5.1, just over the limit.
    body->set_velocity(Vector3(34.9f, 0, 0));
    critter->Step(0.02f);
    EXPECT_TRUE(critter->HadHardImpact());
    body->set_velocity(Vector3(0, 0, 0));
    // Landing may take several steps, at most 40 here, or 0.8 seconds. The loop stops at the
    // change of state, so the radius is checked as soon as the critter has landed.
    for (int i = 0; i < 40 && critter->state == 5; ++i)
        critter->Step(0.02f);
    EXPECT_EQ(critter->state, 6) << "landed once slow";
    EXPECT_NEAR(critter->GetComponent<ZelvoEngine::SphereCollider>()->get_radius(), 0.4f, 1e-6f);
}

TEST_F(CreaturesTest, AContactWithATaggedObjectIsRecognisedByTheContactsOtherCollider)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    Ref<Game::NoiseCritter> critter = Critter();
    Ref<ZelvoEngine::Collider> own = critter->GetComponent<ZelvoEngine::Collider>();
    Ref<GameObject> plain = GameObject::Create(S("Rock"));
    Ref<GameObject> tagged = GameObject::Create(S("Target"));
    tagged->set_tag(S(Game::kCritterTargetTag));
    // Builds a collision with a single contact by hand. Each call adds a new box collider to the
    // other object, so a second hit on it comes through a different collider.
    auto hit = [&](const Ref<GameObject>& other) {
        Ref<ZelvoEngine::Collision> collision = managed::New<ZelvoEngine::Collision>();
        collision->m_Contacts = managed::Array<ZelvoEngine::ContactPoint>::New(1);
        collision->m_Contacts->Data()[0].m_ThisCollider = own;
        collision->m_Contacts->Data()[0].m_OtherCollider = other->AddComponent<ZelvoEngine::BoxCollider>();
        critter->OnCollisionEnter(collision);
    };
    // The critter carries the target tag itself, so a check that looked at the contact's own
    // collider would take the plain rock for a target.
    critter->get_gameObject()->set_tag(S(Game::kCritterTargetTag));
    hit(plain);
    EXPECT_FALSE(critter->taggedContact) << "its own tag does not count";
    hit(tagged);
    EXPECT_TRUE(critter->taggedContact);
    EXPECT_EQ(platform->reports.size(), 1u);
    hit(tagged);
    EXPECT_EQ(platform->reports.size(), 1u) << "reported once over all plays";
}

TEST_F(CreaturesTest, TheAimSimulationEndsForAnEscapingTargetAndAimsTowardsAReachableOne)
{
    Game::NoiseCritter::AimModel model;
    // The pull points away from the target, so the critter flies towards -x. The target moves off
    // the same way at 200, and the simulation must still end and return a finite miss distance.
    const float escaping =
        Game::NoiseCritter::Simulate(model, Vector3(3.2f, 0, 0), Vector3(-20, 0, 0), Vector3(-200, 0, 0), Vector3(0, 0, 0));
    EXPECT_TRUE(std::isfinite(escaping));
    EXPECT_GT(escaping, 15);
    const Vector3 target(-15, 0, 0);
    const Vector3 pull = Game::NoiseCritter::SolveAim(model, target, Vector3(0, 0, 0), Vector3(0, 0, 0));
    // The search varies the direction of the pull; its length stays at 3.2, the same as in the
    // straight pull it is compared with.
    EXPECT_NEAR(pull.get_magnitude(), 3.2f, 1e-4f);
    EXPECT_GT(pull.x, 0) << "pulled away from the target";
    const float aimed = Game::NoiseCritter::Simulate(model, pull, target, Vector3(0, 0, 0), Vector3(0, 0, 0));
    const float straight = Game::NoiseCritter::Simulate(model, Vector3(3.2f, 0, 0), target, Vector3(0, 0, 0), Vector3(0, 0, 0));
    EXPECT_LE(aimed, straight) << "the search does no worse than the straight pull";
    // Every ordered comparison with NaN is false, so the simulated flight must be ended by its own
    // bound and not by a test of the distance.
    const float nonsense = Game::NoiseCritter::Simulate(model, Vector3(3.2f, 0, 0), Vector3(NAN, 0, 0), Vector3(0, 0, 0),
                                                        Vector3(0, 0, 0));
    EXPECT_TRUE(std::isnan(nonsense)) << "a damaged target ends the bounded flight with no distance";
}
}  // namespace creaturestests
