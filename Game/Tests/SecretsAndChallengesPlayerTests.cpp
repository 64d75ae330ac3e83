// The secret boxes with their progress keys, and the level challenges, in the player.
#include <gtest/gtest.h>

#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/BreakableTarget.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/ResettableObject.h"
#include "Game/Levels/SecretBox.h"
#include "Game/Levels/SensorSecretBox.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Utility/AlwaysMetChallenge.h"
#include "Game/Utility/AvoidPartChallenge.h"
#include "Game/Utility/ChallengeNameComparer.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/ContraptionFlagChallenge.h"
#include "Game/Utility/DeliveryChallenge.h"
#include "Game/Utility/GoalObject.h"
#include "Game/Utility/LevelRatioCheck.h"
#include "Game/Utility/ObjectStateChallenge.h"
#include "Game/Utility/ZoneTriggerRelay.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace secretstests
{
using managed::Ref;
using SceneObject = ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<managed::String> SeText(const std::string& text) { return managed::String::FromUtf8(text); }

// Runs a director and an empty machine, and wires the progress store, the level context and the
// achievement service into the static fields the game code reads. Place and StartRun build the
// machine, Sensor builds something that can touch a box, Challenge makes a challenge object. Those
// statics outlive a test, so whatever a test adds to them has to be cleared in TearDown.
class SecretsAndChallengesTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 6, "gridMinX": -10, "gridMaxX": 20, "gridRowCount": 12)") +
            ", " + gametest::ScriptObject("Machine", "Contraption");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "SecretBox", "SensorSecretBox", "ColliderSetup",
             "ZoneTriggerRelay", "AchievementReporter", "LevelContext", "BreakableTarget", "ResettableObject",
             "AvoidPartChallenge", "AlwaysMetChallenge", "ContraptionFlagChallenge", "DeliveryChallenge",
             "ObjectStateChallenge", "TimeLimitChallenge", "LevelChallenge"},
            level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Game::Contraption>("Machine");
        director = Find<Game::GameplayDirector>("Director");
        ASSERT_TRUE(machine && director);
        // The statics are filled after Start and a first frame, once the scene's own objects can
        // be found.
        Game::SceneRefs::gameplayDirector = director;
        Game::ProgressStore::OpenStore(SeText(PersistentFolder() + "/progress.dat"));
        Game::LevelContext::instance = gametest::InactiveManager<Game::LevelContext>("Context");
        Game::LevelContext::instance->sceneKind = 4;
        // The secret flags are stored per level name; the tests build their keys from the same
        // "Cave".
        Game::LevelContext::instance->levelName = SeText("Cave");
        Game::AchievementReporter::instance = SceneObject::Create(SeText("Reporter"))->AddComponent<Game::AchievementReporter>();
        platform = managed::New<gametest::RecordingPlatform>();
        // The recording platform keeps each report as an id and a percentage, which Reported
        // searches.
        Game::AchievementReporter::SetService(platform);
    }

    // Clears the camera and the game data as well, though only some tests set them. Left in place,
    // they would point the next test at objects of a player that is gone.
    void TearDown() override
    {
        Game::ProgressStore::Store = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::AchievementReporter::instance = nullptr;
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::SceneRefs::gameData = nullptr;
        Game::SceneRefs::taggedCamera = nullptr;
    }

    Ref<Game::PartBase> Place(int32_t kind, int32_t x, int32_t y)
    {
        Ref<SceneObject> object = SceneObject::Create(SeText("Part" + std::to_string(++made)));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        // One part class stands for every kind, since these tests tell parts apart by the kind
        // number alone. The kind and the connection type are set before the part enters the grid.
        Ref<Game::PartBase> part = object->AddComponent<Game::PlainPartA>();
        part->kind = kind;
        part->connectionType = 1;
        machine->PlacePart(x, y, part);
        return part;
    }

    // A running machine of a core part, joined to a frame on its right.
    Ref<Game::PartBase> StartRun()
    {
        // The core goes in cell (0, 0) and the frame, kind 5, in (1, 0), so they are neighbours
        // and get joined. The delivery challenge relies on that joint.
        Ref<Game::PartBase> core = Place(10, 0, 0);
        Place(5, 1, 0);
        // The director has to know the running machine: challenges that judge the run reach it
        // through this field.
        director->runContraption = machine;
        machine->PrepareForRun();
        // Kinematic bodies are not moved by gravity or contacts, so the machine keeps its place
        // while a test runs frames.
        for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
            machine->parts->get_Item(i)->get_rigidbody()->set_isKinematic(true);
        return core;
    }

    bool Reported(const std::string& id) const
    {
        // Only a report of 100 counts; partial progress on the same achievement does not make this
        // true.
        for (const auto& report : platform->reports)
            if (report.first == id && report.second == 100)
                return true;
        return false;
    }

    // A sensor zone at `at` pointing along `up` and the trigger collider of its relay.
    Ref<ZelvoEngine::Collider> Sensor(int32_t kind, Vector3 at, Vector3 up)
    {
        Ref<SceneObject> zone = SceneObject::Create(SeText("Zone"));
        zone->get_transform()->set_position(at);
        // A zone points along its own y axis, so turning (0, 1, 0) onto `up` aims it.
        zone->get_transform()->set_rotation(ZelvoEngine::Quaternion::FromToRotation(Vector3(0, 1, 0), up));
        Ref<Game::ColliderSetup> setup = zone->AddComponent<Game::ColliderSetup>();
        setup->kind = kind;
        // The full opening: a cone of 60 reaches 30 degrees to each side of its axis. The round
        // zone gets the value too, but the cases below show its direction does not matter.
        setup->coneAngle = 60;
        Ref<SceneObject> trigger = SceneObject::Create(SeText("Trigger"));
        trigger->get_transform()->set_parent(zone->get_transform());
        trigger->get_transform()->set_localPosition(Vector3(0, 0, 0));
        Ref<ZelvoEngine::SphereCollider> collider = trigger->AddComponent<ZelvoEngine::SphereCollider>();
        // The relay leads from the collider that touches a box back to the zone's setup. A
        // collider without one is no sensor to the box.
        trigger->AddComponent<Game::ZoneTriggerRelay>()->set_owner(setup);
        return collider;
    }

    // The object's name matters for challenges: the director sorts and numbers them by it.
    template <class T>
    Ref<T> Challenge(const char* name)
    {
        return SceneObject::Create(SeText(name))->AddComponent<T>();
    }

    Ref<Game::Contraption> machine;
    Ref<Game::GameplayDirector> director;
    Ref<gametest::RecordingPlatform> platform;
    int made = 0;
};

// The renderer and the trigger collider are there before the caller adds a secret box, because a
// box whose level already remembers its secret hides itself as soon as it is added.
Ref<SceneObject> VisibleBox(const char* name)
{
    Ref<SceneObject> object = SceneObject::Create(SeText(name));
    object->AddComponent<ZelvoEngine::MeshRenderer>();
    object->AddComponent<ZelvoEngine::BoxCollider>()->set_isTrigger(true);
    return object;
}
}  // namespace secretstests

using namespace secretstests;

// ---- secret boxes ----

TEST_F(SecretsAndChallengesTest, ASecretBoxFoundByContactPopsIsRememberedForTheLevelAndCounted)
{
    Ref<Game::PartBase> core = StartRun();
    Ref<SceneObject> camera = SceneObject::Create(SeText("Camera"));
    camera->get_transform()->set_position(Vector3(3, 4, -10));
    Game::SceneRefs::taggedCamera = camera->AddComponent<ZelvoEngine::Camera>();
    Ref<SceneObject> reward = SceneObject::Create(SeText("Reward"));
    // Only the first count achievement gets a definition, so the second one must stay unreported
    // whatever the count is.
    gametest::AddAchievementDefinition(SeText(Game::SecretBox::kCountAchievements[0]), 2, 2);
    // With this one, the find below makes two, the count the first achievement waits for.
    Game::ProgressStore::IncrementSecretCount();  // one found before, in another level

    Ref<SceneObject> object = VisibleBox("Secret");
    Ref<Game::SecretBox> box = object->AddComponent<Game::SecretBox>();
    box->rewardPrefab = reward;
    RunFrames(1);
    // Called directly in place of a physics contact. The flag, the count and the reports are
    // checked before another frame runs: they must not wait for the animation to end.
    box->TakePart(core);
    EXPECT_TRUE(box->isPopping);
    EXPECT_FALSE(box->IsHidden()) << "it pops before it goes";
    EXPECT_TRUE(Game::ProgressStore::GetBool(Game::ProgressStore::SecretFlagKey(SeText("Cave")), false,
                                             Game::ProgressStore::LocalStore, nullptr));
    EXPECT_EQ(Game::ProgressStore::GetSecretCount(), 2);
    EXPECT_TRUE(Reported(Game::SecretBox::kFoundAchievement));
    EXPECT_TRUE(Reported(Game::SecretBox::kCountAchievements[0])) << "the count reached 2 with this find";
    EXPECT_FALSE(Reported(Game::SecretBox::kCountAchievements[1])) << "no definition, no report";

    // Six frames at 60 a second are 0.1 s, so the scale is 1 + 0.1 = 1.1, still in the growing
    // phase.
    RunFrames(6);
    EXPECT_NEAR(object->get_transform()->get_localScale().x, 1.1f, 1e-3f) << "growing by one a second for 0.2 s";
    EXPECT_EQ(CountObjectsNamed("Reward(Clone)"), 0);
    // Now 36 frames, 0.6 s after the find: past the turn at 0.2 s and past the reward at 0.5 s,
    // but before the box goes.
    RunFrames(30);
    EXPECT_LT(object->get_transform()->get_localScale().x, 1.2f) << "shrinking after 0.2 s";
    ASSERT_EQ(CountObjectsNamed("Reward(Clone)"), 1) << "half a second after the find";
    Ref<SceneObject> shown = SceneObject::Find(SeText("Reward(Clone)"));
    const Vector3 at = shown->get_transform()->get_position();
    // The camera stands at z -10, so 50 in front of it is 40; x stays the camera's 3.
    EXPECT_NEAR(at.z, 40, 1e-3f) << "50 in front of the camera";
    EXPECT_NEAR(at.x, 3, 1e-3f);
    // 66 frames, 1.1 s in all, which is past the second the box takes to disappear.
    RunFrames(30);
    EXPECT_TRUE(box->IsHidden()) << "gone after a second";
    EXPECT_FALSE(object->get_renderer()->get_enabled());
    box->TakePart(core);
    EXPECT_EQ(Game::ProgressStore::GetSecretCount(), 2) << "found once";

    // No frame runs in between: the new box reads the level's flag while it is being added and
    // hides at once.
    Ref<Game::SecretBox> revisit = VisibleBox("Secret")->AddComponent<Game::SecretBox>();
    EXPECT_TRUE(revisit->IsHidden()) << "hidden for good on the next visit";
}

TEST_F(SecretsAndChallengesTest, ASensorSecretBoxIsFoundOnlyByASensorThatReachesIt)
{
    struct Case
    {
        const char* what;
        int32_t sensorKind;  // -1: a plain collider
        Vector3 at;
        Vector3 up;
        bool found;
    };
    // The box stands at the origin; a cone of 60 degrees reaches what lies within 30 degrees of its axis.
    const Case cases[] = {
        {"a part without a sensor", -1, Vector3(0, -1, 0), Vector3(0, 1, 0), false},
        {"any contact of a round sensor", Game::ColliderSetup::kRoundZone, Vector3(5, 5, 0), Vector3(1, 0, 0), true},
        {"a cone pointing at it", Game::ColliderSetup::kConeZone, Vector3(0, -2, 0), Vector3(0, 1, 0), true},
        {"a cone pointing 45 degrees away", Game::ColliderSetup::kConeZone, Vector3(0, -2, 0), Vector3(1, 1, 0), false},
        {"a cone pointing away", Game::ColliderSetup::kConeZone, Vector3(0, -2, 0), Vector3(0, -1, 0), false},
    };
    // Runs on across the cases, because the stored count is not reset: 0, 1, 2, 2, 2.
    int32_t finds = 0;
    for (const Case& c : cases)
    {
        // Each box stands for a level whose second secret is still hidden.
        Game::ProgressStore::DeleteKey(Game::ProgressStore::SecondSecretFlagKey(SeText("Cave")), Game::ProgressStore::LocalStore);
        Ref<SceneObject> object = VisibleBox("SensorSecret");
        // Comes before the secret box, which picks up the setup on its own object as its sensor
        // when it is added.
        object->AddComponent<Game::ColliderSetup>();
        Ref<Game::SensorSecretBox> box = object->AddComponent<Game::SensorSecretBox>();
        ASSERT_TRUE(box->sensor);
        Ref<ZelvoEngine::Collider> toucher;
        if (c.sensorKind < 0)
        {
            Ref<SceneObject> plain = SceneObject::Create(SeText("Plain"));
            plain->get_transform()->set_position(c.at);
            toucher = plain->AddComponent<ZelvoEngine::SphereCollider>();
        }
        else
        {
            toucher = Sensor(c.sensorKind, c.at, c.up);
        }
        // A real contact gives an enter and then stays. Both are sent, so a box that counted again
        // on the stay would push the count past `finds`.
        box->OnTriggerEnter(toucher);
        box->OnTriggerStay(toucher);
        finds += c.found ? 1 : 0;
        EXPECT_EQ(box->isCollected, c.found) << c.what;
        EXPECT_EQ(Game::ProgressStore::GetSecondSecretCount(), finds) << c.what << ": counted once";
        // The box's own sensor switches to mode 1 with the find and stays at 0 otherwise.
        EXPECT_EQ(box->sensor->mode, c.found ? 1 : 0) << c.what;
        EXPECT_EQ(Game::ProgressStore::GetBool(Game::ProgressStore::SecondSecretFlagKey(SeText("Cave")), false,
                                               Game::ProgressStore::LocalStore, nullptr),
                  c.found)
            << c.what;
        ZelvoEngine::Object::Destroy(object.Get());
    }
    EXPECT_TRUE(Reported(Game::SensorSecretBox::kFoundAchievement));

    // The last case cleared the flag and found nothing, so this box starts visible and its find is
    // the third.
    Ref<SceneObject> found = VisibleBox("SensorSecret");
    found->AddComponent<Game::ColliderSetup>();
    found->AddComponent<Game::SensorSecretBox>()->OnTriggerEnter(Sensor(Game::ColliderSetup::kRoundZone, Vector3(0, 0, 0), Vector3(0, 1, 0)));
    EXPECT_EQ(Game::ProgressStore::GetSecondSecretCount(), finds + 1);
    // The same level again, now with the flag set. The box hides by switching its collider off,
    // and a contact sent to it by hand must not count either.
    Ref<SceneObject> object = VisibleBox("SensorSecret");
    object->AddComponent<Game::ColliderSetup>();
    Ref<Game::SensorSecretBox> later = object->AddComponent<Game::SensorSecretBox>();
    EXPECT_TRUE(later->IsHidden()) << "the level remembers its second secret";
    EXPECT_FALSE(object->GetComponent<ZelvoEngine::BoxCollider>()->get_enabled());
    EXPECT_TRUE(object->get_renderer()->get_enabled()) << "its look is left as it is";
    later->OnTriggerEnter(Sensor(Game::ColliderSetup::kRoundZone, Vector3(0, 0, 0), Vector3(0, 1, 0)));
    EXPECT_EQ(Game::ProgressStore::GetSecondSecretCount(), finds + 1);
}

TEST_F(SecretsAndChallengesTest, ProgressFlagsWithoutTheLocalBitTouchNoStorage)
{
    Ref<managed::String> key = SeText("SomeFlag");
    // True is really stored here, so a false below can only be the default and not a missing
    // value.
    Game::ProgressStore::SetBool(key, true, Game::ProgressStore::LocalStore);
    EXPECT_FALSE(Game::ProgressStore::GetBool(key, false, 0, nullptr)) << "flags 0: the default";
    EXPECT_FALSE(Game::ProgressStore::GetBool(key, false, Game::ProgressStore::CloudSave, nullptr))
        << "the cloud bit without a callback: the default";
    EXPECT_TRUE(Game::ProgressStore::GetBool(key, false, Game::ProgressStore::LocalStore, nullptr));
}

// ---- challenges ----

TEST_F(SecretsAndChallengesTest, EveryChallengeKindIsMetAndNotMet)
{
    // The same machine serves as the run and as the design, because some challenges judge what was
    // built and others what happened to it.
    Ref<Game::PartBase> core = StartRun();
    director->designContraption = machine;

    // Avoid a part: the design holds a frame (kind 5), not a wheel (kind 7).
    Ref<SceneObject> wheelPrefab = SceneObject::Create(SeText("WheelPrefab"));
    // The prefab stands for kind 7 in the game data. The challenge finds it there by its partType
    // and takes its visual for the icon.
    Ref<Game::PartBase> prefabPart = wheelPrefab->AddComponent<Game::PlainPartA>();
    prefabPart->kind = 7;
    Ref<SceneObject> wheelLook = SceneObject::Create(SeText("WheelLook"));
    prefabPart->visual = wheelLook;
    Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
        ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
    data->partPrefabs = managed::New<Game::GameDataRegistry::Prefabs>();
    data->partPrefabs->Add(wheelPrefab);
    Game::SceneRefs::gameData = data;
    Ref<Game::GoalObject> icon = managed::Cast<Game::GoalObject>(
        ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GoalObject>()));
    icon->icons->Add(managed::New<Game::GoalIconEntry>());
    Ref<Game::AvoidPartChallenge> avoidWheel = Challenge<Game::AvoidPartChallenge>("AvoidWheel");
    avoidWheel->partType = 7;
    avoidWheel->displaySlots = icon;
    // A value Initialize has to overwrite: the check for 0 below would prove nothing if the field
    // had started at 0.
    avoidWheel->kind = 9;
    avoidWheel->Initialize();
    EXPECT_EQ(avoidWheel->GetKind(), 0);
    EXPECT_TRUE(icon->icons->get_Item(0)->prefab.Get() == wheelLook.Get()) << "the icon shows the wheel's look";
    EXPECT_TRUE(avoidWheel->IsMet());
    Ref<Game::AvoidPartChallenge> avoidFrame = Challenge<Game::AvoidPartChallenge>("AvoidFrame");
    avoidFrame->partType = 5;
    // Neither an icon nor a prefab of kind 5 exists here, and Initialize has to cope with both
    // missing.
    avoidFrame->Initialize();
    EXPECT_EQ(avoidFrame->GetKind(), 0) << "no icon to show, the kind all the same";
    EXPECT_FALSE(avoidFrame->IsMet());

    Ref<Game::AlwaysMetChallenge> always = Challenge<Game::AlwaysMetChallenge>("Always");
    always->Initialize();
    EXPECT_EQ(always->GetKind(), 0);
    EXPECT_TRUE(always->IsMet());

    Ref<Game::ContraptionFlagChallenge> whole = Challenge<Game::ContraptionFlagChallenge>("Whole");
    whole->Initialize();
    EXPECT_EQ(whole->GetKind(), 2);
    EXPECT_TRUE(whole->IsMet()) << "no joint broke in this run";
    // Marks the run as damaged without taking the parts apart, so the frame still counts as joined
    // to the core in the delivery check that follows.
    machine->MarkJointBroken();
    EXPECT_FALSE(whole->IsMet());

    Ref<Game::DeliveryChallenge> deliverFrame = Challenge<Game::DeliveryChallenge>("DeliverFrame");
    deliverFrame->partKind = 5;
    deliverFrame->Initialize();
    EXPECT_EQ(deliverFrame->GetKind(), 3);
    EXPECT_TRUE(deliverFrame->IsMet()) << "the frame is joined to the core";
    Ref<Game::DeliveryChallenge> deliverWheel = Challenge<Game::DeliveryChallenge>("DeliverWheel");
    deliverWheel->partKind = 7;
    // Judged without Initialize: no part of kind 7 is in the machine, so nothing could have been
    // delivered.
    EXPECT_FALSE(deliverWheel->IsMet());

    Ref<SceneObject> target = SceneObject::Create(SeText("Target"));
    // Two numbered objects go on the director's live list: 3 with a breakable target and 5 without
    // one. The challenge looks for its object there by number.
    Ref<Game::ResettableObject> numbered = target->AddComponent<Game::ResettableObject>();
    numbered->set_Number(3);
    Ref<Game::BreakableTarget> breakable = target->AddComponent<Game::BreakableTarget>();
    Ref<SceneObject> plain = SceneObject::Create(SeText("Plain"));
    Ref<Game::ResettableObject> plainNumbered = plain->AddComponent<Game::ResettableObject>();
    plainNumbered->set_Number(5);
    director->liveResettables->Add(numbered);
    director->liveResettables->Add(plainNumbered);
    Ref<SceneObject> stateHolder = SceneObject::Create(SeText("BreakTarget"));
    // Kept inactive until the target is assigned, so the challenge first starts with it in place
    // and can copy its number.
    stateHolder->SetActive(false);
    Ref<Game::ObjectStateChallenge> breakIt = stateHolder->AddComponent<Game::ObjectStateChallenge>();
    breakIt->target = numbered;
    stateHolder->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(breakIt->objectNumber, 3) << "the number taken from the scene's target at start";
    breakIt->Initialize();
    EXPECT_EQ(breakIt->GetKind(), 4);
    EXPECT_FALSE(breakIt->IsMet());
    // Reaching the target breaks it, and that turns the challenge from not met to met.
    breakable->OnGoalPartReached(core);
    EXPECT_TRUE(breakIt->IsMet());
    // From here the number is changed by hand, to one that no live object has and then to the
    // object that cannot break.
    breakIt->objectNumber = 4;
    EXPECT_FALSE(breakIt->IsMet()) << "no live object of that number";
    breakIt->objectNumber = 5;
    EXPECT_FALSE(breakIt->IsMet()) << "a live object without a breakable target";

    director->runContraption = nullptr;
    EXPECT_FALSE(whole->IsMet()) << "no run, nothing to judge";
}

TEST_F(SecretsAndChallengesTest, TheDirectorNumbersChallengesInTheNameComparersOrder)
{
    Ref<Game::ChallengeNameComparer> comparer = managed::New<Game::ChallengeNameComparer>();
    // The pair tells the two orders apart: by code units "B" (66) comes before "a" (97), which
    // would put Banana first.
    Ref<Game::LevelChallenge> apple = Challenge<Game::AlwaysMetChallenge>("apple");
    Ref<Game::LevelChallenge> banana = Challenge<Game::AlwaysMetChallenge>("Banana");
    EXPECT_LT(comparer->Compare(apple, banana), 0) << "by the culture's order, not by code units";
    EXPECT_GT(comparer->Compare(banana, apple), 0);
    EXPECT_EQ(comparer->Compare(apple, apple), 0);

    // The director finds the container by this name and takes the challenges under it. The two
    // made above are not its children, and so the count is 3, not 5.
    Ref<SceneObject> container = SceneObject::Create(SeText(Game::GameplayDirector::kChallengeContainerName));
    // Added in reverse, so the expected order can come only from sorting.
    for (const char* name : {"cherry", "Banana", "apple"})
        Challenge<Game::AlwaysMetChallenge>(name)->get_transform()->set_parent(container->get_transform());
    director->CollectChallenges();
    ASSERT_EQ(director->get_Challenges()->get_Count(), 3);
    const char* const order[] = {"apple", "Banana", "cherry"};
    for (int32_t i = 0; i < 3; ++i)
    {
        Ref<Game::LevelChallenge> challenge = director->get_Challenges()->get_Item(i);
        EXPECT_EQ(challenge->get_name()->ToUtf8(), order[i]);
        // Numbers start at 1, one above the list index: apple 1, Banana 2, cherry 3.
        EXPECT_EQ(challenge->GetNumber(), i + 1);
    }
}

TEST_F(SecretsAndChallengesTest, TheLevelRatioCheckComparesTimeAndCollectedItems)
{
    using Kind = Game::LevelCheckKind;
    struct Case
    {
        float runTime;
        int32_t collected;
        int32_t total;
        bool withinTime, few, many;
    };
    // One limit for all cases: 5 and 0 seconds are within it, while exactly 10 is already too
    // late.
    director->timeLimit = 10;
    // The shares are 1/5 = 0.2 for few, 3/5 = 0.6 for many, and 2/4 = 0.5 for neither. With a
    // total of 0 nothing may be divided: 0 collected is neither, 1 collected counts as many.
    for (const Case& c : {Case{5, 1, 5, true, true, false}, Case{10, 3, 5, false, false, true},
                          Case{0, 0, 0, true, false, false}, Case{0, 1, 0, true, false, true}, Case{0, 2, 4, true, false, false}})
    {
        director->runTime = c.runTime;
        director->itemsCollected = c.collected;
        director->itemsTotal = c.total;
        EXPECT_EQ(Game::LevelRatioCheck::Check(Kind::WithinTime), c.withinTime) << c.runTime;
        EXPECT_EQ(Game::LevelRatioCheck::Check(Kind::FewItems), c.few) << c.collected << "/" << c.total;
        EXPECT_EQ(Game::LevelRatioCheck::Check(Kind::ManyItems), c.many) << c.collected << "/" << c.total;
        // The two remaining kinds are false for every one of these inputs.
        EXPECT_FALSE(Game::LevelRatioCheck::Check(Kind::Check3));
        EXPECT_FALSE(Game::LevelRatioCheck::Check(Kind::Check4));
    }
}
