// The rocket, the grappling hook and its hook, the pilot parts, the loose and falling ornaments and
// the look behaviours in the player.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/GrapplingHook.h"
#include "Game/Contraption/CollisionAchievementTrigger.h"
#include "Game/Contraption/EyeTracker.h"
#include "Game/Contraption/FaceExpressions.h"
#include "Game/Contraption/FacePart.h"
#include "Game/Contraption/Pilot.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Contraption/GuiTextureAspectFit.h"
#include "Game/Contraption/HudProjectedMarker.h"
#include "Game/Contraption/LineConnector.h"
#include "Game/Contraption/SnapshotFlash.h"
#include "Game/Utility/SnapshotSaver.h"
#include "ScriptApi/Core/Camera.h"
#include "Game/Contraption/HookProjectile.h"
#include "Game/Contraption/LauncherBands.h"
#include "Game/Contraption/FallingOrnament.h"
#include "Game/Contraption/LooseOrnament.h"
#include "Game/Contraption/RocketPart.h"
#include "Game/Contraption/VisualStateSwitcher.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/LevelCatalog.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/ColliderSetup.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/SphereCollider.h"

namespace partkindstests
{
using managed::Ref;
using SceneObject = ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

// Builds parts and visual behaviours by hand in a started player and checks them either by calling
// their step methods directly, where exact times matter, or by running frames at 60 a second.
// PartKindsTest supplies the machine and the director; the hook, ornament and pilot fixtures build
// on it. Parts are made and placed first, then PrepareForRun readies them, and tests that need a
// run set the director's state and clock themselves. Several statics outlive a test, among them
// the level context, the achievement service, the snapshot saver and the reported flag, so the
// code that sets them also puts them back.
Ref<managed::String> PkText(const std::string& text) { return managed::String::FromUtf8(text); }

// Base of the fixtures here. It owns the player with one contraption and one director; derived
// fixtures call its SetUp first and then add their own objects.
class PartKindsTest : public gametest::GamePlayerTest
{
protected:
    // Both statics would otherwise still refer to objects of this test's player when the next test
    // starts. The level context is set by PlayEpisode in a derived fixture, yet is cleared here
    // for all of them.
    ~PartKindsTest() override
    {
        Game::AchievementReporter::instance = nullptr;
        Game::LevelContext::instance = nullptr;
    }

    void SetUp() override
    {
        Game::AchievementReporter::instance = nullptr;
        // The grid runs from column 0 to 9 with 6 rows, so the cells used by the tests, (0, 0) and
        // (1, 0), lie inside it.
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 1, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 6)") +
            ", " + gametest::ScriptObject("Machine", "Contraption") + ", " +
            gametest::ScriptObject("Settings", "SaveFileStoreHost") + ", " + gametest::ScriptObject("Sound", "SoundPlayer") +
            ", " + gametest::ScriptObject("Reporter", "AchievementReporter");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "SaveFileStoreHost", "SoundPlayer", "AchievementReporter",
             "RocketPart", "GrapplingHook", "HookProjectile", "ColliderSetup", "FlyingDebris", "LooseOrnament", "FallingOrnament",
             "VisualStateSwitcher", "LauncherBands", "EyeTracker", "LineConnector", "HudProjectedMarker",
             "SnapshotFlash", "Pilot", "FacePart", "CollisionAchievementTrigger"},
            level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        // One frame passes before the lookups, so the scene's scripts have had their first update
        // when a test begins.
        RunFrames(1);
        machine = Find<Game::Contraption>("Machine");
        director = Find<Game::GameplayDirector>("Director");
        ASSERT_TRUE(machine && director);
    }

    // Makes a part on a new object and places it in the machine. The running number keeps names
    // apart, as in Rocket1 and Hook2. Kind and connection type are set before PlacePart hands the
    // part over, and a test must call this before PrepareForRun for the part to be readied with
    // the machine.
    template <class T>
    Ref<T> Make(int32_t kind, int32_t x, int32_t y, const char* name = "Part")
    {
        Ref<SceneObject> object = SceneObject::Create(PkText(std::string(name) + std::to_string(++made)));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<T> part = object->AddComponent<T>();
        EXPECT_TRUE(part);
        part->kind = kind;
        part->connectionType = 1;
        machine->PlacePart(x, y, part);
        return part;
    }

    // Returns the new child, so calls can be nested: Child(Child(holder, "Bauble"), name) builds
    // two levels under the holder.
    Ref<SceneObject> Child(const Ref<SceneObject>& parent, const char* name)
    {
        Ref<SceneObject> child = SceneObject::Create(PkText(name));
        child->get_transform()->set_parent(parent->get_transform());
        return child;
    }

    Ref<Game::Contraption> machine;
    Ref<Game::GameplayDirector> director;
    int made = 0;
};
}  // namespace partkindstests

using namespace partkindstests;

// ---- rocket ----

TEST_F(PartKindsTest, ARocketThrustsFromTheIgnitionDelayAndFadesOutToNoForce)
{
    // The phases checked here are an ignition delay up to 1 s, a burn up to 3 s and a fade up to
    // 3.5 s. StepAt is given the time directly, so the boundaries can be hit exactly, which frames
    // could not do.
    Ref<Game::RocketPart> rocket = Make<Game::RocketPart>(33, 0, 0, "Rocket");
    // High enough that the speed limit does not cut the thrust, so the steps return the plain
    // force.
    rocket->speedLimit = 1000;
    Ref<SceneObject> cap = Child(rocket->get_gameObject(), Game::RocketPart::kNozzleCapName);
    rocket->nozzleCap = cap;
    rocket->sparks = Child(rocket->get_gameObject(), "Sparks")->AddComponent<ZelvoEngine::ParticleSystem>();
    // With no particles emitted, the playing state checked below depends on starting and stopping
    // alone.
    rocket->sparks->set_enableEmission(false);
    machine->PrepareForRun();
    ASSERT_TRUE(rocket->body);
    rocket->body->set_useGravity(false);
    rocket->Toggle();
    EXPECT_TRUE(rocket->fired && rocket->burning);
    EXPECT_TRUE(rocket->sparks->get_isPlaying());

    EXPECT_EQ(rocket->StepAt(0.5f), 0) << "no thrust during the ignition";
    const Vector3 shaken = cap->get_transform()->get_localPosition();
    EXPECT_LE(shaken.get_magnitude(), 0.1f + 1e-6f);
    // The shake of the step before is undone by hand, so any offset after the next step would come
    // from that step.
    cap->get_transform()->set_localPosition(Vector3(0, 0, 0));
    // The delay itself already belongs to the burn for the thrust, while the shaking has ended and
    // the sparks are stopped by a later step. Changing one of these comparisons between strict and
    // inclusive shows up here.
    EXPECT_FLOAT_EQ(rocket->StepAt(1.0f), 10) << "at exactly the delay the thrust is applied";
    EXPECT_EQ(cap->get_transform()->get_localPosition().get_magnitude(), 0) << "but the cap is not shaken";
    EXPECT_TRUE(rocket->sparks->get_isPlaying()) << "nor are the sparks stopped";
    EXPECT_FLOAT_EQ(rocket->StepAt(1.5f), 10);
    // The stop is checked one frame after the step that asks for it.
    RunFrames(1);
    EXPECT_FALSE(rocket->sparks->get_isPlaying()) << "stopped after the delay";
    EXPECT_FLOAT_EQ(rocket->StepAt(3.0f), 10) << "full thrust to the end of the burn";
    // The fade is linear: 0.25 s of its 0.5 s are left, so 10 x 0.25 / 0.5 = 5.
    EXPECT_NEAR(rocket->StepAt(3.25f), 5, 1e-4f) << "halfway through the fade";
    EXPECT_TRUE(rocket->burning);
    // Just past the end at 3.5 s. The same step returns no force and clears the burning flag, so
    // no remainder of thrust is applied after the fade.
    EXPECT_EQ(rocket->StepAt(3.5f + 1e-3f), 0) << "the step that ends the fade applies no force";
    EXPECT_FALSE(rocket->burning);
    rocket->Toggle();
    EXPECT_FALSE(rocket->burning) << "a spent rocket does not fire again";
}

TEST_F(PartKindsTest, ARocketsThrustDropsOnlyWhenMovingFastAlongIt)
{
    Ref<Game::RocketPart> rocket = Make<Game::RocketPart>(33, 0, 0, "Rocket");
    rocket->speedLimit = 3;
    machine->PrepareForRun();
    ASSERT_TRUE(rocket->body);
    const Vector3 up(0, 1, 0);
    rocket->body->set_velocity(Vector3(0, 5, 0));
    // Above the limit the thrust is divided by speed + 1 - limit, here 12 / 3 = 4. At the limit
    // itself the divisor is 1, so the thrust does not jump when the limit is crossed.
    EXPECT_NEAR(rocket->LimitThrust(12, up), 4, 1e-5f) << "f / (5 + 1 - 3)";
    // The speed is measured along the thrust with its sign. Taking its magnitude, 50, would cut
    // the force just when it has to brake a falling rocket.
    rocket->body->set_velocity(Vector3(0, -50, 0));
    EXPECT_FLOAT_EQ(rocket->LimitThrust(12, up), 12) << "moving against the thrust";
    rocket->body->set_velocity(Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(rocket->LimitThrust(12, up), 12) << "below the limit";
    rocket->body->set_velocity(Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(rocket->LimitThrust(12, up), 12) << "at rest";
}

TEST_F(PartKindsTest, ARocketsColliderSetupBurnsExactlyWhileTheRocketBurns)
{
    // With all three phases set to 0.5 s, ignition ends at 0.5 s, the burn at 1.0 s and the fade
    // at 1.5 s.
    Ref<Game::RocketPart> rocket = Make<Game::RocketPart>(33, 0, 0, "Rocket");
    rocket->speedLimit = 1000;
    rocket->ignitionDelay = 0.5f;
    rocket->burnTime = 0.5f;
    rocket->fadeTime = 0.5f;
    Ref<Game::ColliderSetup> zone = Child(rocket->get_gameObject(), "Zone")->AddComponent<Game::ColliderSetup>();
    machine->PrepareForRun();
    // Here frames drive the rocket instead of StepAt, so the director must be in its running state
    // before the toggle.
    director->gameState = 6;
    RunFrames(1);
    rocket->Toggle();
    // The checks fall after 24, 36, 84 and 96 frames, that is 0.4, 0.6, 1.4 and 1.6 s. Each is 0.1
    // s from a phase boundary, so a frame more or less does not change the outcome.
    RunFrames(24);
    EXPECT_EQ(zone->mode, 0) << "igniting, 0.4 s";
    RunFrames(12);
    EXPECT_EQ(zone->mode, 1) << "burning, 0.6 s";
    RunFrames(48);
    EXPECT_EQ(zone->mode, 1) << "fading, 1.4 s";
    RunFrames(12);
    EXPECT_EQ(zone->mode, 0) << "spent, 1.6 s";
    EXPECT_FALSE(rocket->IsOn());
}

TEST_F(PartKindsTest, ARocketsBadSettingsTakeTheirFallbacks)
{
    Ref<SceneObject> object = SceneObject::Create(PkText("Rocket"));
    // Inactive while the bad values are written; activating the object afterwards runs the
    // start-up code that replaces them.
    object->SetActive(false);
    Ref<Game::RocketPart> rocket = object->AddComponent<Game::RocketPart>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rocket->ignitionDelay = nan;
    rocket->burnTime = -2;
    rocket->fadeTime = nan;
    rocket->speedLimit = nan;
    rocket->thrustDirection = Vector3(nan, 0, 0);
    // The log may already hold such lines, so the difference is counted and not the total.
    const size_t before = m_Log.CountContaining("Rocket: ");
    object->SetActive(true);
    EXPECT_EQ(rocket->ignitionDelay, 1.0f);
    EXPECT_EQ(rocket->burnTime, 0.0f);
    EXPECT_EQ(rocket->fadeTime, 0.5f);
    EXPECT_EQ(rocket->thrustDirection.y, 1.0f);
    // One message each for the delay, the burn, the fade, the speed limit and the direction. A
    // setting that was corrected silently or reported twice would change the count.
    EXPECT_EQ(m_Log.CountContaining("Rocket: ") - before, 5u) << "one error each";
    // The burn time is 0 by now, so the burn ends at the delay of 1 s and 1.5 s lies beyond it. A
    // zero fade has to be handled before dividing by it, or the factor would not be a plain 0.
    rocket->fadeTime = 0;
    EXPECT_EQ(rocket->ForceFactor(1.5f), 0) << "no fade: the force ends with the burn";
}

// ---- grappling hook ----

namespace partkindstests
{
// Adds a launcher that is ready to fire, with its hook already made. The tests then write the
// launcher's state, hook position and rope limit directly instead of flying the hook there.
class HookTest : public PartKindsTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PartKindsTest::SetUp());
        prefab = SceneObject::Create(PkText("HookPrefab"));
        prefab->AddComponent<ZelvoEngine::SphereCollider>();
        Ref<ZelvoEngine::Rigidbody> body = prefab->AddComponent<ZelvoEngine::Rigidbody>();
        body->set_useGravity(false);
        // Six is the starting value for the solver iteration test, which expects it raised to 9.
        body->set_solverIterationCount(6);
        prefab->AddComponent<Game::HookProjectile>();
        // The prefab is a scene object too, so it is switched off to keep its collider and body
        // out of the physics.
        prefab->SetActive(false);
        launcher = Make<Game::GrapplingHook>(34, 0, 0, "Hook");
        // The rope visual is looked up by name, so it must be a child before PrepareForRun.
        Child(launcher->get_gameObject(), Game::GrapplingHook::kRopeVisualName);
        launcher->hookPrefab = prefab;
        launcher->minRopeLength = 2;
        launcher->maxRopeLength = 8;
        launcher->reelSpeed = 10;
        // Comes after the prefab and the rope settings, since this is what makes the launcher
        // create its hook and set up the rope.
        machine->PrepareForRun();
        ASSERT_TRUE(launcher->hook);
    }

    Ref<SceneObject> prefab;
    Ref<Game::GrapplingHook> launcher;
};
}  // namespace partkindstests

TEST_F(HookTest, ActivatingReleasesWhileFlyingOrAttachedAndDoesNothingWhileRetractingOrRearming)
{
    struct Case
    {
        int32_t state;
        int32_t after;
    };
    // Releasing means going over to retracting. The two later states must stay as they are, or a
    // second press could restart a retraction or skip the rearming.
    const Case cases[] = {{Game::GrapplingHook::kFlying, Game::GrapplingHook::kRetracting},
                          {Game::GrapplingHook::kAttached, Game::GrapplingHook::kRetracting},
                          {Game::GrapplingHook::kRetracting, Game::GrapplingHook::kRetracting},
                          {Game::GrapplingHook::kRearming, Game::GrapplingHook::kRearming}};
    for (const Case& c : cases)
    {
        // The fired flag is the same in each case, so the state alone decides the result.
        launcher->isFired = true;
        launcher->state = c.state;
        launcher->Toggle();
        EXPECT_EQ(launcher->state, c.after) << "from state " << c.state;
    }
    launcher->isFired = false;
    launcher->state = Game::GrapplingHook::kArmed;
    // Puts the last rearming well into the past, so that no waiting time after it can hold back
    // this shot.
    launcher->lastRearmTime = -10;
    launcher->Toggle();
    EXPECT_EQ(launcher->state, Game::GrapplingHook::kFlying) << "armed: it fires";
    EXPECT_TRUE(launcher->IsOn());
    EXPECT_GT(launcher->hook->Body()->get_velocity().x, 0) << "shot forward";
}

TEST_F(HookTest, TheFirstRopeSetupRaisesTheSolverIterationsBySixtyPercentAndLaterOnesReuseIt)
{
    // The prefab's 6 raised by sixty percent is 9.6, cut down to the whole number 9.
    EXPECT_EQ(launcher->solverIterations, 9);
    EXPECT_EQ(launcher->hook->Body()->get_solverIterationCount(), 9);
    // Were the raise applied to the current value again, this call would give 9 x 1.6 = 14.4, so
    // 14. The stored number keeps repeated setups from adding up.
    launcher->SetupRope();
    EXPECT_EQ(launcher->solverIterations, 9) << "not raised again";
    EXPECT_EQ(launcher->hook->Body()->get_solverIterationCount(), 9);
    EXPECT_FALSE(launcher->hookObject->get_activeSelf()) << "an armed hook is hidden";
}

TEST_F(HookTest, ReelingStopsAtTheMinimumRopeLength)
{
    // Builds the attached state by hand: the hook hangs 5 units out and the rope limit is 5 as
    // well. FixedUpdate is called directly, so no physics step moves the hook and its distance
    // stays as placed.
    launcher->isFired = true;
    launcher->state = Game::GrapplingHook::kAttached;
    launcher->hookObject->SetActive(true);
    launcher->hook->isAttached = true;
    launcher->hookObject->get_transform()->set_localPosition(Vector3(5, 0, 0));
    // The limit is returned by value, so it is changed in a copy and then written back to the
    // joint.
    ZelvoEngine::SoftJointLimit limit = launcher->ropeJoint->get_linearLimit();
    limit.limit = 5;
    launcher->ropeJoint->set_linearLimit(limit);
    float last = 5;
    // The rope has 3 units to lose at a reel speed of 10. The 40 steps are enough to reach the
    // minimum, and those after it check that the limit neither rises nor drops below it.
    for (int i = 0; i < 40; ++i)
    {
        launcher->FixedUpdate();
        const float now = launcher->ropeJoint->get_linearLimit().limit;
        EXPECT_LE(now, last);
        EXPECT_GE(now, launcher->minRopeLength);
        last = now;
    }
    EXPECT_FLOAT_EQ(last, 2) << "reeled in to the minimum";
    // The hook is moved in to the rope's length, as the joint would have pulled it, and one more
    // step must leave the limit alone.
    launcher->hookObject->get_transform()->set_localPosition(Vector3(2, 0, 0));
    launcher->FixedUpdate();
    EXPECT_FLOAT_EQ(launcher->ropeJoint->get_linearLimit().limit, 2) << "at the minimum it stays limited";
    EXPECT_EQ(launcher->state, Game::GrapplingHook::kAttached);
    // The maximum is 8, so the rope holds up to 1.1 x 8 = 8.8 units; 9 is just beyond that.
    launcher->hookObject->get_transform()->set_localPosition(Vector3(9, 0, 0));
    launcher->FixedUpdate();
    EXPECT_EQ(launcher->state, Game::GrapplingHook::kRetracting) << "beyond 1.1 times the maximum the rope snaps";
}

TEST_F(HookTest, AHookFreezesOnASolidObjectAndOnlyStopsOnAHookableOne)
{
    Ref<Game::HookProjectile> hook = launcher->hook;
    launcher->hookObject->SetActive(true);
    Ref<ZelvoEngine::Rigidbody> body = hook->Body();
    // Reports a collision with one contact at the given point, without a physics step. The body
    // gets a speed first, so that a stop can be seen afterwards.
    auto hit = [&](const Ref<SceneObject>& other, Vector3 at) {
        Ref<ZelvoEngine::Collision> collision = managed::New<ZelvoEngine::Collision>();
        collision->m_Collider = other->GetComponent<ZelvoEngine::Collider>();
        collision->m_Contacts = managed::Array<ZelvoEngine::ContactPoint>::New(1);
        collision->m_Contacts->Data()[0].m_Point = at;
        body->set_velocity(Vector3(3, 0, 0));
        hook->OnCollisionEnter(collision);
    };
    Ref<SceneObject> wall = SceneObject::Create(PkText("Wall"));
    wall->AddComponent<ZelvoEngine::BoxCollider>();
    // The wall has no tag set and lies on another layer than the hook. The two objects after it
    // are told apart by their tags.
    wall->set_layer(launcher->hookObject->get_layer() + 1);
    hit(wall, Vector3(4, 1, 0));
    EXPECT_TRUE(hook->IsAttached());
    // 126 has every bit from 2 to 64 set, whereas the 56 used below has 8, 16 and 32. The two
    // values therefore tell a full freeze from constraints that were left alone.
    EXPECT_EQ(static_cast<int32_t>(body->get_constraints()), 126);
    EXPECT_EQ(body->get_velocity().get_magnitude(), 0);
    // The hook is moved to the contact point, so the rope ends on the surface and not where the
    // body happened to be.
    EXPECT_EQ(launcher->hookObject->get_transform()->get_position().x, 4);

    // Clears the attachment, so the next hit starts afresh. The constraints are then set by hand,
    // because the wall has just frozen them.
    hook->Rearm();
    body->set_constraints(static_cast<ZelvoEngine::RigidbodyConstraints>(56));
    Ref<SceneObject> beam = SceneObject::Create(PkText("Beam"));
    beam->AddComponent<ZelvoEngine::BoxCollider>();
    beam->set_tag(PkText(Game::kHookableTag));
    hit(beam, Vector3(6, 2, 0));
    EXPECT_TRUE(hook->IsAttached());
    EXPECT_EQ(static_cast<int32_t>(body->get_constraints()), 56) << "a hookable object keeps the constraints";
    EXPECT_EQ(launcher->hookObject->get_transform()->get_position().y, 2);

    hook->Rearm();
    Ref<SceneObject> part = SceneObject::Create(PkText("OtherPart"));
    part->AddComponent<ZelvoEngine::BoxCollider>();
    part->set_tag(PkText(Game::kPartTag));
    // The hook was rearmed just before, so a false result means that this hit did not attach it.
    hit(part, Vector3(1, 1, 0));
    EXPECT_FALSE(hook->IsAttached()) << "parts are ignored";
}

TEST_F(HookTest, BadRopeSettingsTakeTheirFallbacksAndAMissingPrefabCannotFire)
{
    Ref<SceneObject> object = SceneObject::Create(PkText("BadHook"));
    object->SetActive(false);
    // Added while the object is inactive, so the start-up checks run only after the bad values are
    // in.
    Ref<Game::GrapplingHook> bad = object->AddComponent<Game::GrapplingHook>();
    bad->maxRopeLength = std::numeric_limits<float>::quiet_NaN();
    bad->minRopeLength = 50;
    bad->reelSpeed = -1;
    bad->fireDirection = Vector3(0, 0, 0);
    object->SetActive(true);
    EXPECT_EQ(bad->maxRopeLength, 10);
    // The minimum of 50 is held against the corrected maximum of 10. The maximum must therefore be
    // repaired first, as a comparison with NaN is false and would let 50 through.
    EXPECT_EQ(bad->minRopeLength, 10) << "never longer than the maximum";
    EXPECT_EQ(bad->reelSpeed, 0);
    // A zero vector has no direction to normalise, so the hook falls back to firing along x.
    EXPECT_EQ(bad->fireDirection.x, 1);
    // This launcher was not placed in the machine, so its run start is called by hand.
    bad->OnContraptionStart();
    EXPECT_FALSE(bad->CanActivate()) << "without a prefab";
    // Activating it must leave the state armed, since there is no hook to send out.
    bad->Toggle();
    EXPECT_EQ(bad->state, Game::GrapplingHook::kArmed);
}

// ---- loose ornament ----

namespace partkindstests
{
// Provides the episode context that the ornaments depend on. Tests call PlayEpisode before hanging
// an ornament, because the ornament decides at its start whether it belongs to the episode.
class OrnamentTest : public PartKindsTest
{
protected:
    // A level of the episode of that title is being played.
    void PlayEpisode(const char* title)
    {
        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->episodes = managed::New<Game::GameDataRegistry::Episodes>();
        Ref<Game::LevelList> episode = managed::New<Game::LevelList>();
        episode->title = PkText(title);
        data->episodes->Add(episode);
        // A further call replaces the context, so a test can change the episode halfway.
        Ref<Game::LevelContext> context = gametest::InactiveManager<Game::LevelContext>("Context");
        Game::LevelContext::instance = context;
        context->gameData = data;
        context->sceneKind = 4;
        context->levelSource = 1;
        // Picks the sole entry of the list built above, the one carrying the title.
        context->episodeIndex = 0;
    }

    // A carrier with an ornament child hanging from it.
    Ref<Game::LooseOrnament> Hang()
    {
        // Kept in the fixture, so that tests can move the carrier later and the ornament can
        // measure its speed.
        carrier = SceneObject::Create(PkText("Carrier"));
        Ref<SceneObject> hanger = Child(carrier, "Hanger");
        Child(hanger, "Bauble");
        Ref<Game::LooseOrnament> loose = hanger->AddComponent<Game::LooseOrnament>();
        // Lets the ornament's start run before it is returned. By then it may already have asked
        // for its own removal.
        RunFrames(1);
        return loose;
    }

    void StartRun()
    {
        // Both are needed: ornaments watch their carrier only in a run whose clock has left zero.
        director->gameState = 6;
        director->runTime = 0.5f;
        RunFrames(1);
    }

    Ref<SceneObject> carrier;
};
}  // namespace partkindstests

TEST_F(OrnamentTest, OutsideTheEpisodeTheOrnamentRemovesItselfAtStart)
{
    PlayEpisode("Other");
    Ref<Game::LooseOrnament> loose = Hang();
    RunFrames(1);
    // A reference to a destroyed object tests as false, although the variable still holds it.
    EXPECT_FALSE(loose) << "destroyed with its child";
    EXPECT_EQ(CountObjectsNamed("Bauble"), 0);
}

TEST_F(OrnamentTest, ACarrierAtRestOrAPausedGameNeverDropsItAndAFastOneDropsItForOnePointTwoSeconds)
{
    PlayEpisode(Game::LooseOrnament::kEpisodeName);
    Ref<Game::LooseOrnament> loose = Hang();
    ASSERT_TRUE(loose);
    StartRun();
    EXPECT_EQ(loose->watchState, 1);
    RunFrames(30);
    EXPECT_EQ(loose->watchState, 1) << "at rest";
    // With time stopped, a step of 1 unit a frame has no elapsed time to be divided by. Such a
    // frame has to be left out, or the speed would come out infinite and drop the ornament.
    ZelvoEngine::Time::set_timeScale(0);
    for (int i = 0; i < 5; ++i)
    {
        carrier->get_transform()->set_position(Vector3(static_cast<float>(i), 0, 0));
        RunFrames(1);
    }
    // The time scale is global and must be back at 1 before the carrier moves again.
    ZelvoEngine::Time::set_timeScale(1);
    EXPECT_EQ(loose->watchState, 1) << "no time passes while paused";
    EXPECT_EQ(loose->get_transform()->get_parent().Get(), carrier->get_transform().Get());

    // A jump from x = 4, where the loop ended, to 10. Six units in one frame are far above any
    // walking pace, so the next samples must drop it.
    carrier->get_transform()->set_position(Vector3(10, 0, 0));
    RunFrames(2);
    EXPECT_EQ(loose->watchState, Game::LooseOrnament::kDone);
    EXPECT_FALSE(loose->get_transform()->get_parent()) << "unhooked";
    // 66 frames are 1.1 s and the 12 after them make 1.3 s, so the two checks lie on either side
    // of the 1.2 s of falling.
    RunFrames(66);
    EXPECT_TRUE(loose) << "still there after 1.1 s";
    RunFrames(12);
    EXPECT_FALSE(loose) << "gone after 1.2 s";
}

namespace partkindstests
{
// Tests the holder that either keeps an ornament it already has or clones one from a prefab list.
// The carrier is moved by a fixed step per frame, so its speed is known.
class FallingOrnamentTest : public OrnamentTest
{
protected:
    // A holder under a carrier turned by 30 degrees, with the ornament child `child` when given.
    Ref<Game::FallingOrnament> HangFalling(const char* child)
    {
        carrier = SceneObject::Create(PkText("Carrier"));
        // The turn gives the carrier a rotation that a falling holder must not keep.
        carrier->get_transform()->set_rotation(ZelvoEngine::Quaternion::AngleAxis(30, Vector3(0, 0, 1)));
        Ref<SceneObject> holder = Child(carrier, "Holder");
        // Without a name the holder stays bare, which is the case in which a prefab has to be
        // taken.
        if (child)
            Child(Child(holder, child), Game::LooseOrnament::kSwingChildName);
        Ref<Game::FallingOrnament> falling = holder->AddComponent<Game::FallingOrnament>();
        // Set after AddComponent but before the next frame. No frame is run here, so callers must
        // run one before they look at the ornament.
        falling->ornamentPrefabs = managed::Array<Ref<SceneObject>>::New(1);
        (*falling->ornamentPrefabs)[0] = prefab;
        return falling;
    }

    // The carrier moves along x by `step` each frame.
    void Move(float step, int frames)
    {
        // At 60 frames a second the speed is 60 x step: 0.01 gives 0.6 units a second and 0.1
        // gives 6.
        for (int i = 0; i < frames; ++i)
        {
            Ref<ZelvoEngine::Transform> t = carrier->get_transform();
            t->set_position(t->get_position() + Vector3(step, 0, 0));
            RunFrames(1);
        }
    }

    void SetUp() override
    {
        OrnamentTest::SetUp();
        prefab = SceneObject::Create(PkText("BaublePrefab"));
        Child(prefab, Game::LooseOrnament::kSwingChildName);
        // Far below the scene, so that the prefab itself does not get in the way.
        prefab->get_transform()->set_position(Vector3(0, -100, 0));
    }

    Ref<SceneObject> prefab;
};
}  // namespace partkindstests

TEST_F(FallingOrnamentTest, InTheEpisodeItTakesAPrefabAndFallsOnceItsCarrierOutrunsTheThreshold)
{
    PlayEpisode(Game::LooseOrnament::kEpisodeName);
    director->gameState = 6;
    director->runTime = 0;
    Ref<Game::FallingOrnament> falling = HangFalling(nullptr);
    RunFrames(1);
    ASSERT_TRUE(falling->ornament) << "a clone of the prefab";
    // The prefab must stay untouched, as it may serve for further clones.
    EXPECT_NE(falling->ornament.Get(), prefab.Get());
    EXPECT_EQ(falling->ornament->get_transform()->get_parent().Get(), falling->get_transform().Get());
    // Fast enough to drop it, at 6 units a second, but the run clock still stands at zero.
    Move(0.1f, 12);
    EXPECT_TRUE(falling->get_transform()->get_parent()) << "the run clock has not started";

    director->runTime = 0.5f;
    Move(0.01f, 30);
    EXPECT_TRUE(falling->get_transform()->get_parent()) << "0.6 units a second is below the threshold";
    // Looked up before the fall, so that the rotation in the world can be compared before and
    // after.
    Ref<ZelvoEngine::Transform> swing = falling->ornament->get_transform()->Find(PkText(Game::LooseOrnament::kSwingChildName));
    const ZelvoEngine::Quaternion hung = swing->get_rotation();
    // The speed is sampled at intervals, not every frame. The 14 frames cover two of them, since
    // the first may still contain part of the slow movement.
    Move(0.1f, 14);
    ASSERT_FALSE(falling->get_transform()->get_parent()) << "6 units a second: within two samples";
    // Without a parent the local rotation is the rotation in the world; w = 1 means no turn at
    // all.
    const ZelvoEngine::Quaternion upright = falling->get_transform()->get_localRotation();
    EXPECT_NEAR(upright.w, 1, 1e-5f) << "the holder falls upright";
    EXPECT_NEAR(ZelvoEngine::Quaternion::Angle(swing->get_rotation(), hung), 0, 1e-2f) << "the swing keeps its turn";
    RunFrames(60);
    EXPECT_TRUE(falling) << "still falling after 1 s";
    // With the 60 frames before, this makes 80 frames or 1.33 s, past the 1.2 s of falling.
    RunFrames(20);
    EXPECT_FALSE(falling) << "gone after 1.2 s";
}

TEST_F(FallingOrnamentTest, AChildOrnamentIsKeptAndWithoutOneOutsideTheEpisodeNothingFalls)
{
    PlayEpisode(Game::LooseOrnament::kEpisodeName);
    director->gameState = 6;
    director->runTime = 0.5f;
    Ref<Game::FallingOrnament> own = HangFalling("Bauble");
    RunFrames(1);
    ASSERT_TRUE(own->ornament);
    EXPECT_EQ(own->ornament->get_name()->ToUtf8(), "Bauble") << "no clone";
    // One child means that no clone was hung beside the ornament already there.
    EXPECT_EQ(own->get_transform()->get_childCount(), 1);

    PlayEpisode("Other");
    // Also replaces the stored carrier, so Move below pulls this holder and no longer the first
    // one.
    Ref<Game::FallingOrnament> bare = HangFalling(nullptr);
    RunFrames(1);
    EXPECT_FALSE(bare->ornament);
    // At 30 units a second the speed cannot be the reason that nothing falls.
    Move(0.5f, 30);
    EXPECT_TRUE(bare) << "it never falls";
    EXPECT_EQ(bare->get_transform()->get_parent().Get(), carrier->get_transform().Get());
}

// ---- visual states ----

namespace partkindstests
{
// Builds one state. A missing particle system or animation gives an empty array rather than an
// array with a null in it, so a state may have either, both or none.
Ref<Game::VisualState> State(const char* name, const Ref<ZelvoEngine::ParticleSystem>& particles,
                             const Ref<ZelvoEngine::Animation>& animation, const char* clip)
{
    Ref<Game::VisualState> state = managed::New<Game::VisualState>();
    state->name = PkText(name);
    state->particles = managed::Array<Ref<ZelvoEngine::ParticleSystem>>::New(particles ? 1 : 0);
    if (particles)
        (*state->particles)[0] = particles;
    state->animations = managed::Array<Ref<Game::StateAnimation>>::New(animation ? 1 : 0);
    if (animation)
    {
        Ref<Game::StateAnimation> entry = managed::New<Game::StateAnimation>();
        entry->animation = animation;
        entry->clipName = PkText(clip);
        entry->fadeLength = 0.2f;
        (*state->animations)[0] = entry;
    }
    return state;
}
}  // namespace partkindstests

TEST_F(PartKindsTest, SwitchingStatesStopsTheOldParticlesAndCrossFadesASharedObjectWithoutStoppingIt)
{
    Ref<SceneObject> face = SceneObject::Create(PkText("Face"));
    // Each system starts out stopped, so one found playing later was started by the switcher.
    auto particles = [&](const char* name) {
        Ref<ZelvoEngine::ParticleSystem> system = Child(face, name)->AddComponent<ZelvoEngine::ParticleSystem>();
        system->set_enableEmission(false);
        system->Stop();
        return system;
    };
    Ref<ZelvoEngine::ParticleSystem> p1 = particles("P1"), p2 = particles("P2");
    Ref<ZelvoEngine::Animation> x = Child(face, "X")->AddComponent<ZelvoEngine::Animation>();
    Ref<ZelvoEngine::Animation> y = Child(face, "Y")->AddComponent<ZelvoEngine::Animation>();
    Ref<Game::VisualStateSwitcher> switcher = face->AddComponent<Game::VisualStateSwitcher>();
    // A and B share the animation on X with different clips, C has no particles, and the fourth
    // state repeats the name A with other contents.
    switcher->states = managed::Array<Ref<Game::VisualState>>::New(4);
    (*switcher->states)[0] = State("A", p1, x, "a");
    (*switcher->states)[1] = State("B", p2, x, "b");
    (*switcher->states)[2] = State("C", nullptr, y, "c");
    (*switcher->states)[3] = State("A", p2, y, "second");

    switcher->SetState(PkText("A"));
    EXPECT_EQ(switcher->current.Get(), (*switcher->states)[0].Get()) << "the first state of a name wins";
    EXPECT_TRUE(p1->get_isPlaying());
    switcher->SetState(PkText("B"));
    // The old state's particles are checked after a frame, once the switch has taken effect.
    RunFrames(1);
    EXPECT_FALSE(p1->get_isPlaying()) << "A's particles stop";
    EXPECT_TRUE(p2->get_isPlaying()) << "B's play";
    EXPECT_EQ(switcher->current.Get(), (*switcher->states)[1].Get());
    switcher->SetState(PkText("C"));
    RunFrames(1);
    EXPECT_FALSE(p2->get_isPlaying());
    switcher->SetState(PkText("none"));
    EXPECT_FALSE(switcher->current) << "an unknown name leaves no state";
    // Now there is no current state to leave, which the switch has to cope with as well.
    switcher->SetState(PkText("none"));
    EXPECT_FALSE(switcher->current);
}

// ---- sling and eyes ----

TEST_F(PartKindsTest, TheSlingsPouchFollowsThePullTurnsAgainstItAndSpringsBack)
{
    Ref<SceneObject> sling = SceneObject::Create(PkText("Sling"));
    Ref<SceneObject> pouch = Child(sling, Game::LauncherBands::kPouchName);
    // The pouch must be in its rest position before the bands are added, because they take their
    // end points from it.
    pouch->get_transform()->set_localPosition(Vector3(-3, -1, 0.5f));
    Ref<Game::LauncherBands> bands = sling->AddComponent<Game::LauncherBands>();
    RunFrames(1);
    ASSERT_TRUE(bands->frontBand && bands->backBand);
    EXPECT_EQ(bands->frontEnd.x, -3);
    EXPECT_EQ(bands->backEnd.y, -1);
    EXPECT_NEAR(pouch->get_transform()->get_eulerAngles().z, 0, 1e-3f) << "at rest the pouch is unturned";

    struct Case
    {
        Vector3 pull;
        float degrees;
    };
    // A pull of length 1 gives the full angle. The one of 0.3 points to a full 180 degrees, but
    // being short it turns the pouch by 0.18 of that, 32.4 degrees.
    const Case cases[] = {{Vector3(-1, 0, 0), 0}, {Vector3(0, -1, 0), 90}, {Vector3(0.3f, 0, 0), 32.4f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Game::LauncherBands::PouchAngle(c.pull, false), c.degrees, 1e-3f) << c.pull.x << ", " << c.pull.y;
    EXPECT_NEAR(Game::LauncherBands::PouchAngle(Vector3(0.3f, 0, 0), true), 180, 1e-3f) << "released: the full angle";

    bands->SetOffset(Vector3(1, 0, 0));
    // The offset is added to the rest position: -3 + 1 = -2.
    EXPECT_EQ(bands->frontEnd.x, -2);
    EXPECT_EQ(pouch->get_transform()->get_localPosition().z, 0.5f) << "the pouch keeps its depth";
    // The frame steps themselves, so that the count is exact. The decay stops at the first length
    // whose square is at most 1e-4: 0.95^90, before 100 frames are reached.
    for (int i = 0; i < 50; ++i)
        bands->Update();
    // Each update keeps 95 percent of the offset, which started with length 1.
    EXPECT_NEAR(bands->offset.get_magnitude(), std::pow(0.95f, 50.0f), 1e-5f);
    for (int i = 0; i < 100; ++i)
        bands->Update();
    // 0.95^89 is about 0.0104, whose square 1.08e-4 is still above the bound. 0.95^90 is about
    // 0.0099 with a square of 9.8e-5, so the other 60 of the 150 updates change nothing.
    EXPECT_NEAR(bands->offset.get_magnitude(), std::pow(0.95f, 90.0f), 1e-5f);
    EXPECT_LE(bands->offset.get_sqrMagnitude(), 1e-4f);
    bands->Release();
    bands->SetOffset(Vector3(0.5f, 0, 0));
    RunFrames(3);
    EXPECT_EQ(bands->offset.x, 0.5f) << "released bands do not spring back";
}

TEST_F(PartKindsTest, APupilRestsForAZeroLookAndLockedAxesKeepTheirRest)
{
    Ref<SceneObject> face = SceneObject::Create(PkText("Eyes"));
    // Inactive until the eyes are listed, so that the tracker starts with both pupils at their
    // rest positions.
    face->SetActive(false);
    Ref<SceneObject> left = Child(face, "Left");
    Ref<SceneObject> right = Child(face, "Right");
    left->get_transform()->set_localPosition(Vector3(-0.2f, 0.1f, -0.3f));
    right->get_transform()->set_localPosition(Vector3(0.2f, 0.1f, -0.3f));
    Ref<Game::EyeTracker> tracker = face->AddComponent<Game::EyeTracker>();
    tracker->eyes = managed::New<managed::List<Ref<Game::EyeEntry>>>();
    for (const Ref<SceneObject>& pupil : {left, right})
    {
        Ref<Game::EyeEntry> eye = managed::New<Game::EyeEntry>();
        eye->pupil = pupil->get_transform();
        // In front of the face, on the side of the neutral look.
        eye->depth = -1;
        tracker->eyes->Add(eye);
    }
    // The right eye is locked on both axes and serves as the control for the left one.
    tracker->eyes->get_Item(1)->lockX = tracker->eyes->get_Item(1)->lockY = true;
    face->SetActive(true);
    // A zero look has no direction. It must mean rest, since normalising it could put NaN into the
    // pupil's position.
    tracker->SetLookTarget(Vector3(0, 0, 0));
    RunFrames(1);
    const Vector3 at = left->get_transform()->get_localPosition();
    EXPECT_NEAR(at.x, -0.2f, 1e-5f);
    EXPECT_NEAR(at.y, 0.1f, 1e-5f);
    EXPECT_NEAR(at.z, -0.3f, 1e-5f);
    const Vector3 scale = left->get_transform()->get_localScale();
    EXPECT_NEAR(scale.x, 1, 1e-5f);
    EXPECT_NEAR(scale.y, 1, 1e-5f);
    EXPECT_EQ(scale.z, 0);

    tracker->SetLookTarget(Vector3(1, 0, 0));
    RunFrames(1);
    EXPECT_GT(left->get_transform()->get_localPosition().x, -0.2f + 1e-3f) << "looks right";
    EXPECT_LT(left->get_transform()->get_localScale().x, 1) << "and is squashed";
    EXPECT_NEAR(right->get_transform()->get_localPosition().x, 0.2f, 1e-6f) << "the locked eye stays";
    EXPECT_EQ(right->get_transform()->get_localScale().x, 1);
    // A NaN would spread through the sums into the transform and stay there, so it has to be
    // treated like a zero look.
    tracker->SetLookTarget(Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    RunFrames(1);
    EXPECT_NEAR(left->get_transform()->get_localPosition().x, -0.2f, 1e-5f) << "a bad look rests the eyes";
}

// ---- view behaviours ----

TEST_F(PartKindsTest, ALineConnectorFollowsBothEndsEveryFrame)
{
    Ref<SceneObject> from = SceneObject::Create(PkText("From"));
    Ref<SceneObject> to = SceneObject::Create(PkText("To"));
    Ref<Game::LineConnector> connector = from->AddComponent<Game::LineConnector>();
    connector->startOffset = Vector3(0, 1, 0);
    connector->endOffset = Vector3(1, 0, 0);
    connector->endTransform = to->get_transform();
    for (int i = 1; i <= 3; ++i)
    {
        // Both ends move in every round, so a connector that read them once at its start would
        // fail from the second frame on. In round 2 the end is at 5 x 2 + 1 = 11 and the start at
        // 2 + 1 = 3.
        to->get_transform()->set_position(Vector3(5.0f * i, 0, 0));
        from->get_transform()->set_position(Vector3(0, static_cast<float>(i), 0));
        RunFrames(1);
        EXPECT_EQ(connector->endPoint.x, 5.0f * i + 1) << "frame " << i;
        EXPECT_EQ(connector->startPoint.y, i + 1.0f) << "frame " << i;
    }
    ASSERT_TRUE(connector->line);
    // The line is a component of its own, so disabling the connector does not hide it unless the
    // connector does so.
    from->SetActive(false);
    EXPECT_FALSE(connector->line->get_enabled()) << "a disabled connector hides its line";
}

TEST_F(PartKindsTest, AMarkerSeenByTheSameCameraSitsOnItsAnchorAtScaleATenth)
{
    Ref<SceneObject> camera = SceneObject::Create(PkText(Game::HudProjectedMarker::kInterfaceCameraName));
    camera->AddComponent<ZelvoEngine::Camera>();
    camera->get_transform()->set_position(Vector3(0, 0, -10));
    Ref<SceneObject> scene = SceneObject::Create(PkText(Game::HudProjectedMarker::kSceneCameraName));
    scene->AddComponent<ZelvoEngine::Camera>();
    // Both cameras stand at the same place, so projecting the anchor through one and back through
    // the other must give the anchor's own position.
    scene->get_transform()->set_position(Vector3(0, 0, -10));
    Ref<SceneObject> anchor = SceneObject::Create(PkText("Anchor"));
    anchor->get_transform()->set_position(Vector3(1, 2, 0));
    Ref<SceneObject> marker = Child(anchor, Game::HudProjectedMarker::kMarkerName);
    // Starts away from the anchor, so that the position checked below must have been set by the
    // projection.
    marker->get_transform()->set_localPosition(Vector3(3, 3, 3));
    anchor->AddComponent<Game::HudProjectedMarker>();
    RunFrames(1);
    const Vector3 at = marker->get_transform()->get_position();
    EXPECT_NEAR(at.x, 1, 1e-3f);
    EXPECT_NEAR(at.y, 2, 1e-3f);
    EXPECT_NEAR(at.z, 0, 1e-3f);
    EXPECT_NEAR(marker->get_transform()->get_localScale().x, 0.1f, 1e-4f);

    ZelvoEngine::Object::Destroy(camera.Get());
    // Destroying takes effect at the end of a frame. The marker then notices the missing camera
    // and removes its own object, which takes another frame.
    RunFrames(2);
    EXPECT_FALSE(anchor) << "without an interface camera the marker's object goes";
}

TEST_F(PartKindsTest, AScreenTextureKeepsItsAspectRatio)
{
    // The height is the base times the screen's aspect ratio over the texture's: 0.6 x (1024 /
    // 768) / (512 / 512) = 0.8.
    EXPECT_FLOAT_EQ(Game::GuiTextureAspectFit::FittedY(0.6f, 1024, 768, 512, 512), 0.6f * 4 / 3);
    // A tall screen and a wide texture: 0.6 x 0.75 / 2 = 0.225.
    EXPECT_FLOAT_EQ(Game::GuiTextureAspectFit::FittedY(0.6f, 768, 1024, 512, 256), 0.6f * 0.75f / 2);
    // A width of 0 makes the texture's ratio 0, which must not become the divisor.
    EXPECT_EQ(Game::GuiTextureAspectFit::FittedY(0.6f, 1024, 768, 0, 512), 0.6f) << "an empty texture keeps the base";
}

namespace partkindstests
{
// A global, because the saver is a plain function and cannot carry a counter of its own.
int savedSnapshots = 0;
// Stands in for the real saver: it counts the call and gives back a file name without writing a
// file.
std::string RecordSnapshot(const char*)
{
    ++savedSnapshots;
    return "snapshot.png";
}

// Counts how often the end of the flash is announced. It is a managed class because the listener
// is bound to a managed object and its method.
class FlashListener : public managed::Object
{
    MANAGED_CLASS(FlashListener, managed::Object)
public:
    int heard = 0;
    void Heard() { ++heard; }
};
}  // namespace partkindstests

MANAGED_REGISTER(partkindstests::FlashListener, Game::kGameImage, "", "FlashListener")
{
    MANAGED_FIELD(heard);
    MANAGED_METHOD(Heard);
}

TEST_F(PartKindsTest, ASnapshotFlashSavesOneFrameShowsItPlainlyThenFadesForItsDuration)
{
    savedSnapshots = 0;
    // The saver is global, so the end of the test sets it back to null.
    Game::SetSnapshotSaver(&RecordSnapshot);
    Ref<SceneObject> camera = SceneObject::Create(PkText("FlashCamera"));
    Ref<Game::SnapshotFlash> flash = camera->AddComponent<Game::SnapshotFlash>();
    flash->flashDuration = 0.5f;
    RunFrames(1);
    EXPECT_FALSE(flash->get_enabled()) << "it waits disabled";
    flash->set_enabled(true);
    Ref<FlashListener> listener = managed::New<FlashListener>();
    flash->AddSnapshotListener(Game::SnapshotFlash::Listener::FromMethod(listener, &FlashListener::Heard));

    // Rendering is called by hand. The first call after enabling is the plain frame, which saves
    // the picture before any fade is drawn over it.
    flash->OnRenderImage(nullptr, nullptr);
    EXPECT_EQ(savedSnapshots, 1) << "the plain frame saves the snapshot";
    EXPECT_TRUE(flash->fading);
    int fadeFrames = 0;
    // The flash ends by disabling itself; the limit of 100 frames keeps a flash that does not end
    // from hanging the test.
    while (flash->get_enabled() && fadeFrames < 100)
    {
        // The frame advances the clock, then the render call draws the fade for that time. That
        // order decides which values the first fade frame sees.
        RunFrames(1);
        flash->OnRenderImage(nullptr, nullptr);
        if (++fadeFrames == 1)
        {
            EXPECT_EQ(flash->lastFadeOut, 0) << "the first fade frame";
            EXPECT_EQ(flash->lastFadeIn, 1);
        }
    }
    // 0.5 s x 60 = 30 frames, with one to spare for rounding at the end.
    EXPECT_NEAR(fadeFrames, 30, 1) << "about 0.5 s of frames at 60 a second";
    EXPECT_EQ(savedSnapshots, 1) << "one file";
    EXPECT_EQ(listener->heard, 1) << "the listener hears the end once";
    Game::SetSnapshotSaver(nullptr);
}

// ---- pilot and face parts ----

namespace partkindstests
{
// Counts events that report a pilot as stuck and passes over those that say the opposite.
class StuckCounter : public managed::Object
{
    MANAGED_CLASS(StuckCounter, managed::Object)
public:
    int stuck = 0;
    void Heard(Game::StuckEvent event)
    {
        if (event.stuck)
            ++stuck;
    }
};

// A pilot in a running machine with known level bounds. It extends the ornament fixture for its
// PlayEpisode.
class PilotTest : public OrnamentTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OrnamentTest::SetUp());
        PlayEpisode("Any");
        pilot = Make<Game::Pilot>(10, 0, 0, "Pilot");
        machine->PrepareForRun();
        ASSERT_TRUE(machine->IsRunning());
        // The y of the rectangle is its top edge: the level reaches from x = 0 to 100 and from y =
        // 10 down to -10.
        director->levelBounds = ZelvoEngine::Rect(0, 10, 100, 20);
    }

    Ref<Game::Pilot> pilot;
};
}  // namespace partkindstests

MANAGED_REGISTER(partkindstests::StuckCounter, Game::kGameImage, "", "StuckCounter")
{
    MANAGED_FIELD(stuck);
    MANAGED_METHOD(Heard);
}

TEST_F(PilotTest, APilotFivePercentBeforeTheLevelStaysInAndElevenPercentEndsTheRun)
{
    const ZelvoEngine::Rect bounds(0, 10, 100, 20);
    struct Case
    {
        Vector3 at;
        bool out;
        float topRoom = 0;
    };
    // Over the top: past the top lowered by the room given.
    const Case cases[] = {{Vector3(-5, 0, 0), false},     {Vector3(-11, 0, 0), true},     {Vector3(109, 0, 0), false},
                          {Vector3(111, 0, 0), true},     {Vector3(50, -9.9f, 0), false}, {Vector3(50, -10.1f, 0), true},
                          {Vector3(50, 9.9f, 0), false},  {Vector3(50, 10.1f, 0), true},  {Vector3(50, 2.9f, 0), false, 7},
                          {Vector3(50, 3.1f, 0), true, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(Game::Pilot::IsOutside(c.at, bounds, c.topRoom), c.out) << c.at.x << ", " << c.at.y << " with room " << c.topRoom;

    director->gameState = 6;
    pilot->get_transform()->set_position(Vector3(-5, 0, 0));
    EXPECT_FALSE(pilot->CheckStuckAndBounds(1.0f / 60));
    EXPECT_EQ(director->get_GameState(), 6);
    // The position set next is outside by the table above, so only the switched-off check can keep
    // the run going.
    pilot->SetBoundsCheckEnabled(false);
    pilot->get_transform()->set_position(Vector3(-11, 0, 0));
    EXPECT_FALSE(pilot->CheckStuckAndBounds(1.0f / 60)) << "the check switched off";
    EXPECT_EQ(director->get_GameState(), 6);
}

TEST_F(PilotTest, StandingStillFiveSecondsSendsOneStuckEventAndMovingNever)
{
    using Hub = Game::TypedEventHub<Game::StuckEvent>;
    Ref<StuckCounter> counter = managed::New<StuckCounter>();
    Ref<Hub::Handler> handler = Hub::Handler::FromMethod(counter, &StuckCounter::Heard);
    Hub::AddListener(handler);
    director->gameState = 6;
    // Kept out of the physics, so that the pilot moves only where the test puts it.
    pilot->body->set_isKinematic(true);
    // 400 updates are about 6.7 s, longer than the 5 s of standing still. The pilot ends at x =
    // 79.8, still inside the level bounds.
    for (int i = 0; i < 400; ++i)
    {
        pilot->get_transform()->set_position(Vector3(0.2f * i, 0, 0));
        pilot->UpdatePart();
    }
    EXPECT_EQ(counter->stuck, 0) << "moving 0.2 a frame";
    // The event is due after about 300 of these updates; the remaining ones check that it is not
    // sent again.
    for (int i = 0; i < 400; ++i)
        pilot->UpdatePart();
    EXPECT_EQ(counter->stuck, 1) << "one event, once";
    EXPECT_TRUE(pilot->stuckReported);
    // The counter ends with this test, so its handler must leave the static hub.
    Hub::RemoveListener(handler);
}

TEST_F(PilotTest, WithFullFearAnEventWithoutFearCanOnlyDrawJoy)
{
    Ref<Game::MoodReaction> calm = managed::New<Game::MoodReaction>();
    // The same id as in the raise below, so that this reaction is the one picked.
    calm->id = 7;
    calm->joy = 0;
    calm->fear = 0;
    pilot->reactions = managed::Array<Ref<Game::MoodReaction>>::New(1);
    (*pilot->reactions)[0] = calm;
    director->gameState = 1;
    // The expression is drawn at random, so a single round could pass by luck.
    for (int round = 0; round < 20; ++round)
    {
        // Written again in each round, because an update may change them. Looking, a wide range
        // and a last change long ago remove the other reasons for not reacting.
        pilot->fear = 100;
        pilot->joy = 0;
        pilot->lookingAtInterest = true;
        pilot->interestRange = 100;
        pilot->expressionChangeTime = -100;
        pilot->OnMoodRaise(pilot->get_transform()->get_position(), 7);
        pilot->UpdateMoodAndGaze(1.0f / 60);
        EXPECT_FALSE(pilot->moodRaisePending) << "consumed";
        EXPECT_FALSE(pilot->expressionLocked) << "no fear draw, and no joy to draw from";
    }
    // With full joy the draw is certain to succeed, so one round is enough here.
    pilot->joy = 100;
    pilot->OnMoodRaise(pilot->get_transform()->get_position(), 7);
    pilot->UpdateMoodAndGaze(1.0f / 60);
    EXPECT_EQ(pilot->expression, Game::FaceExpressions::kHappy) << "the joy draw";
}

TEST_F(PilotTest, AfterEightSecondsOfLookingThePilotLooksAwayAndOnlyLooksAgainAboutSevenSecondsLater)
{
    director->gameState = 1;
    pilot->interestRange = 100;
    // Two units from the pilot, well inside the range of 100.
    const Vector3 interest = pilot->get_transform()->get_position() + Vector3(2, 0, 0);
    const float dt = 1.0f / 60;
    int frames = 0;
    // The pilot may need a few frames to notice the interest; more than ten would fail the check
    // below.
    while (!pilot->lookingAtInterest && frames < 10)
    {
        pilot->OnInterestShown(interest);
        pilot->UpdateMoodAndGaze(dt);
        pilot->UpdateBlink(dt);
        ++frames;
    }
    ASSERT_TRUE(pilot->lookingAtInterest);
    frames = 0;
    while (pilot->lookingAtInterest && frames < 1000)
    {
        // The interest is shown in every frame, so the look must end by the pilot's own timer and
        // not for want of a target.
        pilot->OnInterestShown(interest);
        pilot->UpdateMoodAndGaze(dt);
        pilot->UpdateBlink(dt);
        ++frames;
    }
    EXPECT_NEAR(frames * dt, 8, 0.05f) << "looked for 8 s";
    // The frame that ends the look sets the blink to 0.2 s, and UpdateBlink then takes one step
    // off it. The exact value holds only if the mood update runs before the blink.
    EXPECT_EQ(pilot->blinkTimer, 0.2f - dt) << "a blink follows";
    frames = 0;
    while (!pilot->lookingAtInterest && frames < 1000)
    {
        pilot->OnInterestShown(interest);
        pilot->UpdateMoodAndGaze(dt);
        pilot->UpdateBlink(dt);
        ++frames;
    }
    // The timer has 8 - 1 = 7 s to fall, although the interest is still shown in each of these
    // frames.
    EXPECT_NEAR(frames * dt, 7, 0.05f) << "the interest timer falls from 8 to below 1";
}

TEST_F(PartKindsTest, TheCollisionAchievementIsReportedOncePerRunAndOnlyForAFacePart)
{
    // The flag is static and may be left over from earlier; a set flag would suppress the report
    // expected here.
    Game::CollisionAchievementTrigger::reported = false;
    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    ASSERT_TRUE(Game::AchievementReporter::get_IsInstantiated());
    Ref<Game::CollisionAchievementTrigger> trigger =
        SceneObject::Create(PkText("Trigger"))->AddComponent<Game::CollisionAchievementTrigger>();
    // Passes on a collision that carries only the other object's collider, which is enough to find
    // out what was touched.
    auto touch = [&](const Ref<SceneObject>& by) {
        Ref<ZelvoEngine::Collision> collision = managed::New<ZelvoEngine::Collision>();
        collision->m_Collider = by->GetComponent<ZelvoEngine::Collider>();
        trigger->OnCollisionEnter(collision);
    };
    Ref<SceneObject> other = SceneObject::Create(PkText("Crate"));
    other->AddComponent<ZelvoEngine::BoxCollider>();
    touch(other);
    EXPECT_FALSE(Game::CollisionAchievementTrigger::reported) << "not a face part";
    Ref<Game::FacePart> face = Make<Game::FacePart>(12, 1, 0, "Face");
    touch(face->get_gameObject());
    EXPECT_TRUE(Game::CollisionAchievementTrigger::reported);
    // A second touch in the same run finds the flag set and must not report again.
    touch(face->get_gameObject());
    RunFrames(1);
    int reports = 0;
    // Other achievements may have been reported as well, so the count is by identifier.
    for (const auto& report : platform->reports)
        reports += report.first == Game::CollisionAchievementTrigger::kAchievement ? 1 : 0;
    EXPECT_EQ(reports, 1) << "reported once";
    // The flag and the service outlive the player, so both are put back for the tests that follow.
    Game::CollisionAchievementTrigger::reported = false;
    Game::AchievementReporter::SetService(nullptr);
}
