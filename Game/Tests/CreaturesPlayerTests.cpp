// Level creatures in the player: the watching creature's eyes, its knock-out by a part's sensor and
// its count, and its return with every run.
#include <gtest/gtest.h>

#include <string>

#include "Game/Contraption/AchievementReporter.h"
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
#include "ScriptApi/Physics/SphereCollider.h"

namespace creaturestests
{
using Game::WatchingCreature;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;
using StateHub = Game::TypedEventHub<Game::GameStateChange>;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

class CreaturesTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"WatchingCreature", "ColliderSetup", "ZoneTriggerRelay", "AchievementReporter", "LevelContext", "PartGoalTrigger"},
            gametest::ScriptObject("Empty", "ZoneTriggerRelay"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
        Game::LevelContext::instance = gametest::InactiveManager<Game::LevelContext>("Context");
        Game::LevelContext::instance->sceneKind = 4;
        Game::AchievementReporter::instance = GameObject::Create(S("Reporter"))->AddComponent<Game::AchievementReporter>();
        platform = managed::New<gametest::RecordingPlatform>();
        Game::AchievementReporter::SetPlatform(platform);
    }

    void TearDown() override
    {
        Game::ProgressStore::Store = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::AchievementReporter::instance = nullptr;
        StateHub::handlers = nullptr;
    }

    static Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name)
    {
        Ref<GameObject> child = GameObject::Create(S(name));
        child->get_transform()->set_parent(parent->get_transform());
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
        zone->get_transform()->set_rotation(ZelvoEngine::Quaternion::FromToRotation(Vector3(0, 1, 0), up));
        Ref<Game::ColliderSetup> setup = zone->AddComponent<Game::ColliderSetup>();
        setup->kind = kind;
        setup->active = active;
        Ref<GameObject> trigger = Child(zone, "Trigger");
        Ref<ZelvoEngine::SphereCollider> collider = trigger->AddComponent<ZelvoEngine::SphereCollider>();
        trigger->AddComponent<Game::ZoneTriggerRelay>()->set_owner(setup);
        return collider;
    }

    int32_t KnockCount()
    {
        return Game::ProgressStore::GetInt(S(WatchingCreature::kKnockCountKey), 0, Game::ProgressStore::LocalStore, nullptr);
    }

    Ref<gametest::RecordingPlatform> platform;
};

TEST_F(CreaturesTest, ThePupilFollowsInProportionWithinOneUnitAndAtFullTravelBeyond)
{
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
    EXPECT_NEAR(creature->pupil->get_transform()->get_localPosition().x, -0.007f, 1e-6f);
}

TEST_F(CreaturesTest, OnlyAnActiveSensorKnocksAndACoveringConeKnocksAndCountsOnce)
{
    Ref<WatchingCreature> creature = Creature();
    Ref<GameObject> plain = GameObject::Create(S("PlainPart"));
    creature->OnTriggerEnter(plain->AddComponent<ZelvoEngine::BoxCollider>());
    creature->OnTriggerEnter(Sensor(Game::ColliderSetup::kRoundZone, Vector3(0, 0, 0), Vector3(0, 1, 0), false));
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
    EXPECT_FALSE(creature->isKnocked);
    RunFrames(1);
    EXPECT_TRUE(creature->visual->get_activeSelf());
    Game::LevelContext::instance->sceneKind = 2;
    creature->OnTriggerEnter(Sensor(Game::ColliderSetup::kRoundZone, Vector3(5, 5, 0), Vector3(0, 1, 0)));
    EXPECT_TRUE(creature->isKnocked);
    EXPECT_EQ(KnockCount(), 1);
}

TEST_F(CreaturesTest, EveryResetReplacesTheHeldItemAndAKnockDropsIt)
{
    Ref<GameObject> prefab = GameObject::Create(S("Acorn"));
    prefab->AddComponent<ZelvoEngine::BoxCollider>();
    prefab->AddComponent<ZelvoEngine::Rigidbody>();
    prefab->get_transform()->set_position(Vector3(50, 0, 0));
    Ref<WatchingCreature> creature = Creature();
    creature->itemPrefab = prefab;
    Child(creature->itemMount, "Leftover");
    creature->Reset();
    Ref<GameObject> first = creature->heldItem;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->get_name()->ToUtf8(), "Acorn");
    EXPECT_EQ(creature->itemMount->get_transform()->get_childCount(), 1) << "the leftover went";
    EXPECT_TRUE(first->GetComponent<ZelvoEngine::Rigidbody>()->get_isKinematic());
    EXPECT_NEAR(first->get_transform()->get_position().y, -0.5f, 1e-4f) << "hangs below by its half height";
    creature->Reset();
    EXPECT_FALSE(first) << "replaced by a fresh one";
    ASSERT_TRUE(creature->heldItem);
    creature->Knock();
    EXPECT_FALSE(creature->heldItem->GetComponent<ZelvoEngine::Rigidbody>()->get_isKinematic());
}
}  // namespace creaturestests
