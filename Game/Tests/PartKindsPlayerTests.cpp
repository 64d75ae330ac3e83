// The rocket, the grappling hook and its hook, the pilot parts, the loose ornament and the look
// behaviours in the player.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/GrapplingHook.h"
#include "Game/Contraption/HookProjectile.h"
#include "Game/Contraption/RocketPart.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/ColliderSetup.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/SphereCollider.h"

namespace partkindstests
{
using managed::Ref;
using SceneObject = ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

class PartKindsTest : public gametest::GamePlayerTest
{
protected:
    ~PartKindsTest() override { Game::AchievementReporter::instance = nullptr; }

    void SetUp() override
    {
        Game::AchievementReporter::instance = nullptr;
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 1, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 6)") +
            ", " + gametest::ScriptObject("Machine", "Contraption") + ", " +
            gametest::ScriptObject("Settings", "SaveFileStoreHost") + ", " + gametest::ScriptObject("Sound", "SoundPlayer");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "SaveFileStoreHost", "SoundPlayer", "AchievementReporter",
             "RocketPart", "GrapplingHook", "HookProjectile", "ColliderSetup", "FlyingDebris"},
            level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Game::Contraption>("Machine");
        director = Find<Game::GameplayDirector>("Director");
        ASSERT_TRUE(machine && director);
    }

    template <class T>
    Ref<T> Make(int32_t kind, int32_t x, int32_t y, const char* name = "Part")
    {
        Ref<SceneObject> object = SceneObject::Create(Text(std::string(name) + std::to_string(++made)));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<T> part = object->AddComponent<T>();
        EXPECT_TRUE(part);
        part->kind = kind;
        part->connectionType = 1;
        machine->PlacePart(x, y, part);
        return part;
    }

    Ref<SceneObject> Child(const Ref<SceneObject>& parent, const char* name)
    {
        Ref<SceneObject> child = SceneObject::Create(Text(name));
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
    Ref<Game::RocketPart> rocket = Make<Game::RocketPart>(33, 0, 0, "Rocket");
    rocket->speedLimit = 1000;
    Ref<SceneObject> cap = Child(rocket->get_gameObject(), Game::RocketPart::kNozzleCapName);
    rocket->nozzleCap = cap;
    rocket->sparks = Child(rocket->get_gameObject(), "Sparks")->AddComponent<ZelvoEngine::ParticleSystem>();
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
    cap->get_transform()->set_localPosition(Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(rocket->StepAt(1.0f), 10) << "at exactly the delay the thrust is applied";
    EXPECT_EQ(cap->get_transform()->get_localPosition().get_magnitude(), 0) << "but the cap is not shaken";
    EXPECT_TRUE(rocket->sparks->get_isPlaying()) << "nor are the sparks stopped";
    EXPECT_FLOAT_EQ(rocket->StepAt(1.5f), 10);
    RunFrames(1);
    EXPECT_FALSE(rocket->sparks->get_isPlaying()) << "stopped after the delay";
    EXPECT_FLOAT_EQ(rocket->StepAt(3.0f), 10) << "full thrust to the end of the burn";
    EXPECT_NEAR(rocket->StepAt(3.25f), 5, 1e-4f) << "halfway through the fade";
    EXPECT_TRUE(rocket->burning);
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
    EXPECT_NEAR(rocket->LimitThrust(12, up), 4, 1e-5f) << "f / (5 + 1 - 3)";
    rocket->body->set_velocity(Vector3(0, -50, 0));
    EXPECT_FLOAT_EQ(rocket->LimitThrust(12, up), 12) << "moving against the thrust";
    rocket->body->set_velocity(Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(rocket->LimitThrust(12, up), 12) << "below the limit";
    rocket->body->set_velocity(Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(rocket->LimitThrust(12, up), 12) << "at rest";
}

TEST_F(PartKindsTest, ARocketsColliderSetupBurnsExactlyWhileTheRocketBurns)
{
    Ref<Game::RocketPart> rocket = Make<Game::RocketPart>(33, 0, 0, "Rocket");
    rocket->speedLimit = 1000;
    rocket->ignitionDelay = 0.5f;
    rocket->burnTime = 0.5f;
    rocket->fadeTime = 0.5f;
    Ref<Game::ColliderSetup> zone = Child(rocket->get_gameObject(), "Zone")->AddComponent<Game::ColliderSetup>();
    machine->PrepareForRun();
    director->gameState = 6;
    RunFrames(1);
    rocket->Toggle();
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
    Ref<SceneObject> object = SceneObject::Create(Text("Rocket"));
    object->SetActive(false);
    Ref<Game::RocketPart> rocket = object->AddComponent<Game::RocketPart>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rocket->ignitionDelay = nan;
    rocket->burnTime = -2;
    rocket->fadeTime = nan;
    rocket->speedLimit = nan;
    rocket->thrustDirection = Vector3(nan, 0, 0);
    const size_t before = m_Log.CountContaining("Rocket: ");
    object->SetActive(true);
    EXPECT_EQ(rocket->ignitionDelay, 1.0f);
    EXPECT_EQ(rocket->burnTime, 0.0f);
    EXPECT_EQ(rocket->fadeTime, 0.5f);
    EXPECT_EQ(rocket->thrustDirection.y, 1.0f);
    EXPECT_EQ(m_Log.CountContaining("Rocket: ") - before, 5u) << "one error each";
    rocket->fadeTime = 0;
    EXPECT_EQ(rocket->ForceFactor(1.5f), 0) << "no fade: the force ends with the burn";
}

// ---- grappling hook ----

namespace partkindstests
{
class HookTest : public PartKindsTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PartKindsTest::SetUp());
        prefab = SceneObject::Create(Text("HookPrefab"));
        prefab->AddComponent<ZelvoEngine::SphereCollider>();
        Ref<ZelvoEngine::Rigidbody> body = prefab->AddComponent<ZelvoEngine::Rigidbody>();
        body->set_useGravity(false);
        body->set_solverIterationCount(6);
        prefab->AddComponent<Game::HookProjectile>();
        prefab->SetActive(false);
        launcher = Make<Game::GrapplingHook>(34, 0, 0, "Hook");
        Child(launcher->get_gameObject(), Game::GrapplingHook::kRopeVisualName);
        launcher->hookPrefab = prefab;
        launcher->minRopeLength = 2;
        launcher->maxRopeLength = 8;
        launcher->reelSpeed = 10;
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
    const Case cases[] = {{Game::GrapplingHook::kFlying, Game::GrapplingHook::kRetracting},
                          {Game::GrapplingHook::kAttached, Game::GrapplingHook::kRetracting},
                          {Game::GrapplingHook::kRetracting, Game::GrapplingHook::kRetracting},
                          {Game::GrapplingHook::kRearming, Game::GrapplingHook::kRearming}};
    for (const Case& c : cases)
    {
        launcher->isFired = true;
        launcher->state = c.state;
        launcher->Toggle();
        EXPECT_EQ(launcher->state, c.after) << "from state " << c.state;
    }
    launcher->isFired = false;
    launcher->state = Game::GrapplingHook::kArmed;
    launcher->lastRearmTime = -10;
    launcher->Toggle();
    EXPECT_EQ(launcher->state, Game::GrapplingHook::kFlying) << "armed: it fires";
    EXPECT_TRUE(launcher->IsOn());
    EXPECT_GT(launcher->hook->Body()->get_velocity().x, 0) << "shot forward";
}

TEST_F(HookTest, TheFirstRopeSetupRaisesTheSolverIterationsBySixtyPercentAndLaterOnesReuseIt)
{
    EXPECT_EQ(launcher->solverIterations, 9);
    EXPECT_EQ(launcher->hook->Body()->get_solverIterationCount(), 9);
    launcher->SetupRope();
    EXPECT_EQ(launcher->solverIterations, 9) << "not raised again";
    EXPECT_EQ(launcher->hook->Body()->get_solverIterationCount(), 9);
    EXPECT_FALSE(launcher->hookObject->get_activeSelf()) << "an armed hook is hidden";
}

TEST_F(HookTest, ReelingStopsAtTheMinimumRopeLength)
{
    launcher->isFired = true;
    launcher->state = Game::GrapplingHook::kAttached;
    launcher->hookObject->SetActive(true);
    launcher->hook->isAttached = true;
    launcher->hookObject->get_transform()->set_localPosition(Vector3(5, 0, 0));
    ZelvoEngine::SoftJointLimit limit = launcher->ropeJoint->get_linearLimit();
    limit.limit = 5;
    launcher->ropeJoint->set_linearLimit(limit);
    float last = 5;
    for (int i = 0; i < 40; ++i)
    {
        launcher->FixedUpdate();
        const float now = launcher->ropeJoint->get_linearLimit().limit;
        EXPECT_LE(now, last);
        EXPECT_GE(now, launcher->minRopeLength);
        last = now;
    }
    EXPECT_FLOAT_EQ(last, 2) << "reeled in to the minimum";
    launcher->hookObject->get_transform()->set_localPosition(Vector3(2, 0, 0));
    launcher->FixedUpdate();
    EXPECT_FLOAT_EQ(launcher->ropeJoint->get_linearLimit().limit, 2) << "at the minimum it stays limited";
    EXPECT_EQ(launcher->state, Game::GrapplingHook::kAttached);
    launcher->hookObject->get_transform()->set_localPosition(Vector3(9, 0, 0));
    launcher->FixedUpdate();
    EXPECT_EQ(launcher->state, Game::GrapplingHook::kRetracting) << "beyond 1.1 times the maximum the rope snaps";
}

TEST_F(HookTest, AHookFreezesOnASolidObjectAndOnlyStopsOnAHookableOne)
{
    Ref<Game::HookProjectile> hook = launcher->hook;
    launcher->hookObject->SetActive(true);
    Ref<ZelvoEngine::Rigidbody> body = hook->Body();
    auto hit = [&](const Ref<SceneObject>& other, Vector3 at) {
        Ref<ZelvoEngine::Collision> collision = managed::New<ZelvoEngine::Collision>();
        collision->m_Collider = other->GetComponent<ZelvoEngine::Collider>();
        collision->m_Contacts = managed::Array<ZelvoEngine::ContactPoint>::New(1);
        collision->m_Contacts->Data()[0].m_Point = at;
        body->set_velocity(Vector3(3, 0, 0));
        hook->OnCollisionEnter(collision);
    };
    Ref<SceneObject> wall = SceneObject::Create(Text("Wall"));
    wall->AddComponent<ZelvoEngine::BoxCollider>();
    wall->set_layer(launcher->hookObject->get_layer() + 1);
    hit(wall, Vector3(4, 1, 0));
    EXPECT_TRUE(hook->IsAttached());
    EXPECT_EQ(static_cast<int32_t>(body->get_constraints()), 126);
    EXPECT_EQ(body->get_velocity().get_magnitude(), 0);
    EXPECT_EQ(launcher->hookObject->get_transform()->get_position().x, 4);

    hook->Rearm();
    body->set_constraints(static_cast<ZelvoEngine::RigidbodyConstraints>(56));
    Ref<SceneObject> beam = SceneObject::Create(Text("Beam"));
    beam->AddComponent<ZelvoEngine::BoxCollider>();
    beam->set_tag(Text(Game::kHookableTag));
    hit(beam, Vector3(6, 2, 0));
    EXPECT_TRUE(hook->IsAttached());
    EXPECT_EQ(static_cast<int32_t>(body->get_constraints()), 56) << "a hookable object keeps the constraints";
    EXPECT_EQ(launcher->hookObject->get_transform()->get_position().y, 2);

    hook->Rearm();
    Ref<SceneObject> part = SceneObject::Create(Text("OtherPart"));
    part->AddComponent<ZelvoEngine::BoxCollider>();
    part->set_tag(Text(Game::kPartTag));
    hit(part, Vector3(1, 1, 0));
    EXPECT_FALSE(hook->IsAttached()) << "parts are ignored";
}

TEST_F(HookTest, BadRopeSettingsTakeTheirFallbacksAndAMissingPrefabCannotFire)
{
    Ref<SceneObject> object = SceneObject::Create(Text("BadHook"));
    object->SetActive(false);
    Ref<Game::GrapplingHook> bad = object->AddComponent<Game::GrapplingHook>();
    bad->maxRopeLength = std::numeric_limits<float>::quiet_NaN();
    bad->minRopeLength = 50;
    bad->reelSpeed = -1;
    bad->fireDirection = Vector3(0, 0, 0);
    object->SetActive(true);
    EXPECT_EQ(bad->maxRopeLength, 10);
    EXPECT_EQ(bad->minRopeLength, 10) << "never longer than the maximum";
    EXPECT_EQ(bad->reelSpeed, 0);
    EXPECT_EQ(bad->fireDirection.x, 1);
    bad->OnContraptionStart();
    EXPECT_FALSE(bad->CanActivate()) << "without a prefab";
    bad->Toggle();
    EXPECT_EQ(bad->state, Game::GrapplingHook::kArmed);
}
