// Level physics objects in the player: when a prop breaks, its impact sounds, its reset on the return
// to building and its contact proxies; the force zone's push and wind; the collision effects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Game/Contraption/LevelObjects/CollisionEffects.h"
#include "Game/Contraption/LevelObjects/ExplosiveCrate.h"
#include "Game/Contraption/LevelObjects/ForceZone.h"
#include "Game/Contraption/AchievementReporter.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Contraption/LevelObjects/PhysicsProp.h"
#include "Game/Contraption/LevelObjects/ProximityWaker.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/RollingSoundPart.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/SphereCollider.h"

namespace physicsproptests
{
using Game::PhysicsProp;
using managed::Ref;
using ZelvoEngine::Vector3;
using StateHub = Game::TypedEventHub<Game::GameStateChange>;

// Hands the tests the two sound sources that the level description builds from prefabs. SetUp's
// description fills the fields under the keys "light" and "heavy", so a renamed field must also be
// renamed there and in the registration at the end.
class PropSoundBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PropSoundBank, ZelvoEngine::MonoBehaviour)
public:
    Ref<ZelvoEngine::AudioSource> light;
    Ref<ZelvoEngine::AudioSource> heavy;
};

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

// A list of one entry leaves no choice of sound, so a test can tell from the clip alone which list
// was played.
Ref<Game::SoundLibrary::SoundList> ListOf(const Ref<ZelvoEngine::AudioSource>& source)
{
    Ref<Game::SoundLibrary::SoundList> list = managed::New<Game::SoundLibrary::SoundList>();
    list->Add(source);
    return list;
}

class PhysicsPropTest : public gametest::GamePlayerTest
{
protected:
    // These three are statics and outlive the fixture. Cleared here, they do not carry one test's
    // objects into the next; a derived destructor runs before its base's, so this happens while
    // the base part of the fixture still exists.
    ~PhysicsPropTest() override
    {
        Game::SceneRefs::gameData = nullptr;
        Game::AchievementReporter::instance = nullptr;
        Game::ProgressStore::Store = nullptr;
    }

    // Builds and starts a small level, then hangs a sound library on the game data. The order
    // matters: the bank and the sound player can be looked up only once the level has started, and
    // the library's lists are made from the bank's sources.
    void SetUp() override
    {
        // Light and heavy get a clip each because CountPlaying tells sounds apart by clip.
        std::string clips = gametest::SilentClip("Light.clip", "Light", 1) + "," + gametest::SilentClip("Heavy.clip", "Heavy", 1);
        std::string prefabs = gametest::SoundPrefab("Light") + "," + gametest::SoundPrefab("Heavy");
        const std::string level =
            gametest::ScriptObject("Settings", "SaveFileStoreHost") + ", " + gametest::ScriptObject("Sound", "SoundPlayer") + ", " +
            gametest::ScriptObject("Bank", "PropSoundBank", R"("light": {"ref": "Light.source"}, "heavy": {"ref": "Heavy.source"})");
        // The script list also names classes that are absent from the level itself, which holds
        // only the settings, the sound player and the bank; the tests add those components from
        // code. A fatal failure inside a helper only leaves that helper, so the wrapper is what
        // stops SetUp here.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"SaveFileStoreHost", "SoundPlayer", "PropSoundBank", "PhysicsProp", "RollingSoundPart", "PartBase", "PlainPartA",
             "ForceZone", "CollisionEffects", "ExplosiveCrate", "AchievementReporter",
             "ProximityWaker"}, level, {}, clips, prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        bank = Find<PropSoundBank>("Bank");
        player = Game::SoundPlayer::get_Instance();
        ASSERT_TRUE(bank && player);
        // The game data is created in code, with only the first set of light and heavy impact
        // lists filled. Prop picks that same set through impactSoundSet.
        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->soundLibrary = managed::New<Game::SoundLibrary>();
        data->soundLibrary->lightImpacts1 = ListOf(bank->light);
        data->soundLibrary->heavyImpacts1 = ListOf(bank->heavy);
        Game::SceneRefs::gameData = data;
    }

    // Makes a box with a body and a PhysicsProp, and a fixed joint as well when it is fixed to the
    // world. By default the break force is infinite, so a test that wants breakage has to pass a
    // threshold.
    Ref<PhysicsProp> Prop(const char* name, Vector3 at, float breakForce = std::numeric_limits<float>::infinity(),
                          bool fixed = false)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text(name));
        object->get_transform()->set_position(at);
        object->AddComponent<ZelvoEngine::BoxCollider>();
        object->AddComponent<ZelvoEngine::Rigidbody>();
        if (fixed)
            object->AddComponent<ZelvoEngine::FixedJoint>();
        // The prop is added while the object is inactive and its fields are set before activation,
        // so its start-up works on the test's values. The test with a NaN break force depends on
        // this.
        object->SetActive(false);
        Ref<PhysicsProp> prop = object->AddComponent<PhysicsProp>();
        prop->breakForce = breakForce;
        prop->fixedToWorld = fixed;
        prop->impactSoundSet = 1;
        object->SetActive(true);
        RunFrames(2);
        return prop;
    }

    // A made-up collision for calling OnCollisionEnter directly, with no physics step. The
    // velocity lies along the single contact's normal, so the speed along the normal is the whole
    // argument: Hit(4.5f) strikes at 4.5.
    static Ref<ZelvoEngine::Collision> Hit(float normalSpeed)
    {
        Ref<ZelvoEngine::Collision> collision = managed::New<ZelvoEngine::Collision>();
        collision->m_RelativeVelocity = Vector3(0, normalSpeed, 0);
        collision->m_Contacts = managed::Array<ZelvoEngine::ContactPoint>::New(1);
        collision->m_Contacts->Data()[0].m_Normal = Vector3(0, 1, 0);
        return collision;
    }

    // Counts the sound player's attached one-shots that carry the prefab's clip. Clips are
    // compared, not sources, so a source other than the prefab itself counts too; empty entries in
    // the list are skipped.
    int CountPlaying(const Ref<ZelvoEngine::AudioSource>& prefab)
    {
        int count = 0;
        Ref<Game::SoundPlayer::SourceList> list = player->get_AttachedOneShots();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            if (Ref<ZelvoEngine::AudioSource> source = list->get_Item(i))
                if (source->get_clip() == prefab->get_clip())
                    ++count;
        return count;
    }

    // Announces a state change to the listeners, new state first and old state second. The
    // handlers run inside the call, as the tests check their effect on the next line without
    // running a frame.
    static void State(int32_t to, int32_t from) { StateHub::Send(Game::GameStateChange(to, from)); }

    Ref<PropSoundBank> bank;
    Ref<Game::SoundPlayer> player;
};

// Tries the three ways a prop can break, in turn: the touch of a rolling part, an impact and a
// neighbour's break. An infinite threshold has to withstand them all.
TEST_F(PhysicsPropTest, APropWithTheDefaultBreakForceNeverBreaks)
{
    Ref<PhysicsProp> prop = Prop("Crate", Vector3(0, 5, 0));
    // The neighbour sits one unit away with a threshold of 0.5 and passes its break on, so its own
    // break is certain while the prop under test must hold.
    Ref<PhysicsProp> neighbour = Prop("Neighbour", Vector3(1, 5, 0), 0.5f);
    neighbour->breakNeighbours = true;
    prop->breakOnRollingPartContact = true;
    Ref<ZelvoEngine::GameObject> roller = ZelvoEngine::GameObject::Create(Text("Roller"));
    Ref<ZelvoEngine::Collider> rollerCollider = roller->AddComponent<ZelvoEngine::SphereCollider>();
    roller->AddComponent<Game::RollingSoundPart>();
    prop->OnTriggerEnter(rollerCollider);
    // A prop that breaks on contact ignores impacts, so with this flag left on the next hit would
    // prove nothing about the threshold.
    prop->breakOnRollingPartContact = false;
    // 1e30 is huge but still a finite float, hence below infinity.
    prop->OnCollisionEnter(Hit(1e30f));
    neighbour->Break(1e30f);
    EXPECT_TRUE(neighbour->broken) << "the neighbour's own threshold is low";
    EXPECT_FALSE(prop->broken);
    // Breaking moves a prop to y -1000, so an unchanged height confirms that it did not break.
    EXPECT_FLOAT_EQ(prop->get_transform()->get_position().y, 5);
}

TEST_F(PhysicsPropTest, AContactBreaksAPropWithABreakForceBelowOneAndAnImpactOnlyAboveIt)
{
    Ref<PhysicsProp> touched = Prop("Touched", Vector3(0, 5, 0), 0.5f);
    touched->breakOnRollingPartContact = true;
    Ref<ZelvoEngine::GameObject> roller = ZelvoEngine::GameObject::Create(Text("Roller"));
    Ref<ZelvoEngine::Collider> rollerCollider = roller->AddComponent<ZelvoEngine::SphereCollider>();
    roller->AddComponent<Game::RollingSoundPart>();
    // 100 is far above the threshold of 0.5, so only the contact flag can be what keeps the prop
    // whole.
    touched->OnCollisionEnter(Hit(100));
    EXPECT_FALSE(touched->broken) << "a contact-breaking prop ignores impacts";
    touched->OnTriggerEnter(rollerCollider);
    EXPECT_TRUE(touched->broken);
    // A broken prop is not destroyed: it is parked far below the level with a kinematic body,
    // which leaves it there to be put back on the return to building.
    EXPECT_FLOAT_EQ(touched->get_transform()->get_position().y, -1000);
    EXPECT_TRUE(touched->body->get_isKinematic());

    Ref<PhysicsProp> hit = Prop("Hit", Vector3(5, 5, 0), 4);
    // The comparison is strict: 4 against a threshold of 4 does not break, 4.5 does.
    hit->OnCollisionEnter(Hit(4));
    EXPECT_FALSE(hit->broken) << "a speed equal to the threshold";
    hit->OnCollisionEnter(Hit(4.5f));
    EXPECT_TRUE(hit->broken);
}

// For a prop fixed to the world the joint decides, not the speed. The threshold is 1, yet a hit of
// 1e6 leaves it whole while the joint exists, and a hit of 0 breaks it once the joint is gone.
TEST_F(PhysicsPropTest, AFixedPropBreaksOnlyOnceItsWorldJointIsGone)
{
    Ref<PhysicsProp> prop = Prop("Fixed", Vector3(0, 5, 0), 1, true);
    ASSERT_TRUE(prop->worldJoint);
    EXPECT_EQ(prop->get_gameObject()->get_layer(), ZelvoEngine::LayerMask::NameToLayer(Text(Game::kFixedPropLayer)));
    prop->OnCollisionEnter(Hit(1e6f));
    EXPECT_FALSE(prop->broken);
    // Immediate destruction is needed, because an ordinary destroy takes effect only at the end of
    // the frame and the next hit comes in this one.
    ZelvoEngine::Object::DestroyImmediate(prop->worldJoint.Get());
    prop->OnCollisionEnter(Hit(0));
    EXPECT_TRUE(prop->broken) << "whatever the speed";
    // The prop is lifted back by hand while still marked broken, so that a second break shows as a
    // second move to -1000.
    prop->get_transform()->set_position(Vector3(0, 5, 0));
    prop->Break(0);
    EXPECT_FLOAT_EQ(prop->get_transform()->get_position().y, -1000) << "again while the joint is missing";
}

TEST_F(PhysicsPropTest, ImpactSoundsFollowTheSpeedAndWaitAQuarterSecond)
{
    Ref<PhysicsProp> prop = Prop("Crate", Vector3(0, 5, 0));
    // The level has only just started: no sound has played yet.
    prop->lastImpactSoundTime = ZelvoEngine::Time::get_time() - 1;
    // No frame runs between the hits of this test, so the clock stands still. The silent hit at
    // 2.5 must not start the waiting time either, or the hit at 8 right after it would be silent
    // too.
    prop->OnCollisionEnter(Hit(2.5f));
    EXPECT_EQ(CountPlaying(bank->light) + CountPlaying(bank->heavy), 0) << "2.5 plays nothing";
    prop->OnCollisionEnter(Hit(8));
    ASSERT_EQ(CountPlaying(bank->light), 1);
    Ref<Game::SoundPlayer::SourceList> list = player->get_AttachedOneShots();
    // The newest one-shot is the last in the list; a hit at 8 plays at volume 0.75.
    EXPECT_NEAR(list->get_Item(list->get_Count() - 1)->get_volume(), 0.75f, 1e-5f);
    // Zero seconds have passed since the hit at 8, so this one falls inside the wait although it
    // is faster.
    prop->OnCollisionEnter(Hit(9));
    EXPECT_EQ(CountPlaying(bank->heavy), 0) << "within 0.25 s of the last sound";
    // The time of the last sound is that of the hit at 8, replacing the value set one second back
    // at the start.
    EXPECT_NEAR(prop->lastImpactSoundTime, ZelvoEngine::Time::get_time(), 1e-6f);
}

// Whether a prop goes back to its start depends on the state that building is entered from. Each
// round takes a fresh prop through building and a run, displaces it, and returns to building from
// the state under test.
TEST_F(PhysicsPropTest, ReturningToBuildingResetsOnlyAfterARunOrAPausedRun)
{
    struct Case
    {
        int32_t before;
        bool resets;
    };
    // After a completed level the prop stays as the run left it, broken flag included.
    const Case cases[] = {{Game::GameState::Running, true}, {Game::GameState::PausedRunning, true},
                          {Game::GameState::LevelComplete, false}};
    for (const Case& c : cases)
    {
        Ref<PhysicsProp> prop = Prop(("Prop" + std::to_string(c.before)).c_str(), Vector3(0, 5, 0));
        State(Game::GameState::Building, 0);
        EXPECT_TRUE(prop->body->get_isKinematic()) << "frozen while building";
        State(Game::GameState::Running, Game::GameState::Building);
        EXPECT_FALSE(prop->body->get_isKinematic()) << "its own flag in the run";
        // Both the place and the flag are changed by hand, so that a reset, or its absence, shows
        // in each of them.
        prop->get_transform()->set_position(Vector3(3, 1, 0));
        prop->broken = true;
        // Passes through the state under test first, so that the next message can name it as the
        // old state. For Running this is a message from Running to Running.
        State(c.before, Game::GameState::Running);
        State(Game::GameState::Building, c.before);
        RunFrames(2);
        const Vector3 at = prop->get_transform()->get_position();
        if (c.resets)
        {
            EXPECT_NEAR(at.x, 0, 1e-4f) << "from state " << c.before;
            EXPECT_NEAR(at.y, 5, 1e-4f) << "from state " << c.before;
            EXPECT_FALSE(prop->broken);
            EXPECT_TRUE(prop->body->get_isKinematic());
        }
        else
        {
            // Only x is compared here: the body has gravity and was free during the run, so its
            // height is not fixed.
            EXPECT_FLOAT_EQ(at.x, 3) << "from state " << c.before;
            EXPECT_TRUE(prop->broken);
        }
        // Destroyed at once, or this prop would still be listening in the next round and stand at
        // the same start position.
        ZelvoEngine::Object::DestroyImmediate(prop->get_gameObject().Get());
    }
}

// The object carries three colliders: its own box, a trigger sphere on one child and a sphere on
// an ignored layer on another. Only the box may get a proxy, so the expected count is one.
TEST_F(PhysicsPropTest, TriggersAndExcludedLayersGetNoContactProxy)
{
    Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Proxied"));
    object->AddComponent<ZelvoEngine::Rigidbody>();
    // The size differs from a cube's, so the check at the end tells a copied size from a default
    // one.
    object->AddComponent<ZelvoEngine::BoxCollider>()->set_size(Vector3(2, 1, 1));
    Ref<ZelvoEngine::GameObject> trigger = ZelvoEngine::GameObject::Create(Text("Trigger"));
    trigger->get_transform()->set_parent(object->get_transform());
    trigger->AddComponent<ZelvoEngine::SphereCollider>()->set_isTrigger(true);
    Ref<ZelvoEngine::GameObject> excluded = ZelvoEngine::GameObject::Create(Text("Excluded"));
    excluded->get_transform()->set_parent(object->get_transform());
    excluded->AddComponent<ZelvoEngine::SphereCollider>();
    excluded->set_layer(ZelvoEngine::LayerMask::NameToLayer(Text(Game::kIgnoredProxyLayerA)));
    Ref<PhysicsProp> prop = object->AddComponent<PhysicsProp>();
    prop->useProxyColliders = true;
    // The flag is set only after the component was added to an active object, so the fitting is
    // called by hand.
    prop->FitProxyColliders();
    ASSERT_TRUE(prop->proxyTransforms);
    ASSERT_EQ(prop->proxyTransforms->get_Count(), 1);
    Ref<ZelvoEngine::Transform> proxy = prop->proxyTransforms->get_Item(0);
    EXPECT_EQ(proxy->get_parent(), object->get_transform());
    EXPECT_EQ(proxy->get_gameObject()->get_layer(), ZelvoEngine::LayerMask::NameToLayer(Text(Game::kProxyLayer)));
    // The old box on the proxy goes at the end of the frame; asked for earlier, GetComponent could
    // still return it instead of the fresh copy.
    RunFrames(1);
    Ref<ZelvoEngine::BoxCollider> box = proxy->get_gameObject()->GetComponent<ZelvoEngine::BoxCollider>();
    ASSERT_TRUE(box) << "a fresh box copy after the old one's end-of-frame destruction";
    EXPECT_FLOAT_EQ(box->get_size().x, 2);
}

// A NaN threshold becomes infinity, the same value as the default, with one log line. The prop is
// fixed so that the joint can be examined as well.
TEST_F(PhysicsPropTest, ANotANumberBreakForceIsReplacedByOneError)
{
    const size_t before = m_Log.CountContaining("not a number");
    Ref<PhysicsProp> prop = Prop("Odd", Vector3(0, 5, 0), std::nanf(""), true);
    EXPECT_EQ(m_Log.CountContaining("not a number"), before + 1);
    EXPECT_TRUE(std::isinf(prop->breakForce));
    // With the joint destroyed, RestoreJoints has to make a new one, and that one must take its
    // break force from the corrected field.
    ZelvoEngine::Object::DestroyImmediate(prop->worldJoint.Get());
    prop->RestoreJoints();
    ASSERT_TRUE(prop->worldJoint);
    EXPECT_TRUE(std::isinf(prop->worldJoint->get_breakForce())) << "the re-made joint gets no NaN";
}
// Builds on the prop fixture for its running level and its state messages. The zones and parts are
// kept apart in space, and a part enters a zone only when a test calls the trigger handler itself.
class ForceZoneTest : public PhysicsPropTest
{
protected:
    Ref<Game::ForceZone> Zone(Vector3 at, float strength = 1)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Zone"));
        object->get_transform()->set_position(at);
        // Inactive until the strength is set, so that the zone's start-up check sees the test's
        // value; the NaN test counts the log line this produces.
        object->SetActive(false);
        Ref<Game::ForceZone> zone = object->AddComponent<Game::ForceZone>();
        zone->strength = strength;
        object->SetActive(true);
        RunFrames(1);
        return zone;
    }
    // A weightless part far from the zone (the zone lists parts by their trigger messages only).
    Ref<Game::PartBase> Part(const char* name, float x)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text(name));
        // Each caller gives its own x, so the parts do not touch one another, and the height keeps
        // them away from zones at y 0.
        object->get_transform()->set_position(Vector3(x, 50, 0));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<ZelvoEngine::Rigidbody> body = object->AddComponent<ZelvoEngine::Rigidbody>();
        // Without gravity a part at rest keeps velocity zero, so any velocity comes from the zone
        // and can be compared with zero exactly.
        body->set_useGravity(false);
        return object->AddComponent<Game::PlainPartA>();
    }
    static Vector3 Velocity(const Ref<Game::PartBase>& part)
    {
        return part->get_gameObject()->GetComponent<ZelvoEngine::Rigidbody>()->get_velocity();
    }
};

TEST_F(ForceZoneTest, TheDefaultZonePushesUpAndSetsTheWindAndAPartInsideTwiceIsPushedTwice)
{
    Ref<Game::ForceZone> zone = Zone(Vector3(0, 0, 0));
    Ref<Game::PartBase> once = Part("Once", 20);
    Ref<Game::PartBase> twice = Part("Twice", 30);
    Ref<Game::PartBase> idle = Part("Idle", 40);
    // The list holds one entry per entered collider, duplicates included: one for the first part
    // and two for the second make 3.
    zone->OnTriggerEnter(once->get_collider());
    zone->OnTriggerEnter(twice->get_collider());
    zone->OnTriggerEnter(twice->get_collider());
    zone->OnTriggerEnter(ZelvoEngine::GameObject::Create(Text("NoPart"))->AddComponent<ZelvoEngine::BoxCollider>());
    EXPECT_EQ(zone->partsInside->get_Count(), 3) << "a collider without a part is ignored";
    RunFrames(2);
    EXPECT_EQ(Velocity(once).y, 0) << "nothing is pushed before the run";
    State(Game::GameState::Running, Game::GameState::Building);
    RunFrames(3);
    const Vector3 v1 = Velocity(once);
    const Vector3 v2 = Velocity(twice);
    ASSERT_GT(v1.y, 0);
    EXPECT_NEAR(v1.x, 0, 1e-6f);
    // Two entries mean two pushes a step, and the two parts are built alike, so the speed doubles.
    EXPECT_NEAR(v2.y, 2 * v1.y, 1e-4f);
    EXPECT_EQ(Velocity(idle).y, 0);
    const Vector3 wind = once->GetWindVelocity();
    EXPECT_NEAR(wind.x, 0, 1e-6f);
    EXPECT_NEAR(wind.y, 4, 1e-6f);
    // An exit removes one entry, not all of that part's: 3 becomes 2, and the part is still listed
    // once.
    zone->OnTriggerExit(twice->get_collider());
    EXPECT_EQ(zone->partsInside->get_Count(), 2) << "one collider left";

    // Moved to (10, 0, 0) the force is (-10, 1, 0).
    Ref<Game::ForceZone> moved = Zone(Vector3(10, 0, 0));
    Ref<Game::PartBase> pushed = Part("Pushed", 60);
    moved->OnTriggerEnter(pushed->get_collider());
    State(Game::GameState::Running, Game::GameState::Building);
    RunFrames(2);
    const Vector3 v = Velocity(pushed);
    ASSERT_GT(v.y, 0);
    // The ratio is compared, not the speeds, because it stays the same however many physics steps
    // the two frames contain.
    EXPECT_NEAR(v.x / v.y, -10, 1e-3f);
}

TEST_F(ForceZoneTest, BuildingEmptiesTheListAndStrengthZeroClearsTheWind)
{
    Ref<Game::ForceZone> zone = Zone(Vector3(0, 0, 0));
    Ref<Game::PartBase> part = Part("Stays", 20);
    zone->OnTriggerEnter(part->get_collider());
    // Entering building clears the list, and no new trigger message follows before the run, so the
    // part gets no push at all.
    State(Game::GameState::Building, Game::GameState::Running);
    State(Game::GameState::Running, Game::GameState::Building);
    RunFrames(2);
    EXPECT_EQ(Velocity(part).y, 0) << "not pushed until it enters again";

    Ref<Game::ForceZone> still = Zone(Vector3(0, 0, 0), 0);
    Ref<Game::PartBase> calm = Part("Calm", 30);
    // The wind starts at a value other than zero, so that a zone of strength zero is seen to
    // overwrite it and not merely to leave it alone.
    calm->SetWindVelocity(Vector3(1, 2, 3));
    still->OnTriggerEnter(calm->get_collider());
    State(Game::GameState::Running, Game::GameState::Building);
    RunFrames(2);
    EXPECT_EQ(Velocity(calm).y, 0);
    EXPECT_EQ(calm->GetWindVelocity().y, 0);
    EXPECT_EQ(calm->GetWindVelocity().x, 0);
}

// A zone of NaN strength logs one line and pushes nothing, while an enormous strength is cut to a
// limit and still pushes.
TEST_F(ForceZoneTest, NonFiniteSettingsPushNothingAndHugeOnesAreClamped)
{
    const size_t before = m_Log.CountContaining("not finite");
    Ref<Game::ForceZone> odd = Zone(Vector3(0, 0, 0), std::nanf(""));
    EXPECT_EQ(m_Log.CountContaining("not finite"), before + 1);
    Ref<Game::ForceZone> huge = Zone(Vector3(0, 0, 0), 1e30f);
    Ref<Game::PartBase> a = Part("A", 20);
    Ref<Game::PartBase> b = Part("B", 30);
    odd->OnTriggerEnter(a->get_collider());
    huge->OnTriggerEnter(b->get_collider());
    State(Game::GameState::Running, Game::GameState::Building);
    RunFrames(1);
    EXPECT_EQ(Velocity(a).y, 0);
    const Vector3 v = Velocity(b);
    EXPECT_TRUE(std::isfinite(v.y) && v.y > 0);
    // Being finite would not show the clamp, as 1e30 is a finite float itself; the upper bound
    // does.
    EXPECT_LE(v.y, Game::ForceZone::kMaxForce);
}

// The helpers share the collider in `own`: Effects replaces it on each call and Contacts reads it.
// Make the contacts for one effects object before creating the next, or they will name the wrong
// collider.
class CollisionEffectsTest : public PhysicsPropTest
{
protected:
    Ref<Game::CollisionEffects> Effects(std::initializer_list<int32_t> kinds, int32_t mask)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Hit"));
        own = object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<Game::CollisionEffects> effects = object->AddComponent<Game::CollisionEffects>();
        for (int32_t kind : kinds)
            effects->effects->Add(kind);
        effects->sound = bank->light;
        // A bit mask of layers: 0 matches no layer, 1 has only the bit of layer 0.
        effects->layerMask = mask;
        RunFrames(1);
        return effects;
    }
    // A collision with the wanted number of contacts, each naming the latest object's collider. No
    // normals are set, so the speed that counts is that of the whole relative velocity.
    Ref<ZelvoEngine::Collision> Contacts(int count, float speed)
    {
        Ref<ZelvoEngine::Collision> collision = managed::New<ZelvoEngine::Collision>();
        collision->m_RelativeVelocity = Vector3(speed, 0, 0);
        collision->m_Contacts = managed::Array<ZelvoEngine::ContactPoint>::New(count);
        for (int i = 0; i < count; ++i)
            collision->m_Contacts->Data()[i].m_ThisCollider = own;
        return collision;
    }
    Ref<ZelvoEngine::Collider> own;
};

TEST_F(CollisionEffectsTest, TheMaskSpeedAndCooldownDecideWhetherAHitPlays)
{
    Ref<Game::CollisionEffects> unmasked = Effects({Game::CollisionEffectKind::PlaySound}, 0);
    unmasked->OnCollisionEnter(Contacts(1, 50));
    EXPECT_EQ(CountPlaying(bank->light), 0) << "mask 0 never plays";

    Ref<Game::CollisionEffects> effects = Effects({Game::CollisionEffectKind::PlaySound, Game::CollisionEffectKind::PlaySound}, 1);
    effects->minRelativeSpeed = 2;
    // The speed must exceed the minimum: 2 against 2 is silent, 3 plays. The hit at 3 through
    // OnCollisionStay is fast enough and is dropped for its phase alone.
    effects->OnCollisionEnter(Contacts(1, 2));
    EXPECT_EQ(CountPlaying(bank->light), 0) << "exactly the minimum speed";
    effects->OnCollisionStay(Contacts(1, 3));
    EXPECT_EQ(CountPlaying(bank->light), 0) << "another phase";
    effects->OnCollisionEnter(Contacts(1, 3));
    // Each entry of the list is carried out, so the same kind listed twice plays twice for one
    // hit.
    EXPECT_EQ(CountPlaying(bank->light), 2) << "[4, 4] plays the sound twice";

    struct Case
    {
        float apart;
        int plays;
    };
    // With a cooldown of 0.5 s, a second hit 0.3 s after the first is dropped and one 0.6 s after
    // it plays.
    for (const Case& c : {Case{0.3f, 1}, Case{0.6f, 2}})
    {
        Ref<Game::CollisionEffects> cooled = Effects({Game::CollisionEffectKind::PlaySound}, 1);
        cooled->cooldown = 0.5f;
        cooled->SetEffectsEnabled(true);
        // Set one second back, beyond the cooldown, so that the first hit plays for certain.
        cooled->lastEffectTime = ZelvoEngine::Time::get_time() - 1;
        int played = 0;
        for (int hit = 0; hit < 2; ++hit)
        {
            // A play is recognised by the changed time stamp, not by counting sounds, since the
            // sound player has a repeat guard of its own. The clock does not move: a first hit at
            // time T stamps T, the shift makes it T - 0.3, and the second hit sees 0.3 s, which is
            // under 0.5.
            const float before = cooled->lastEffectTime;
            cooled->OnCollisionEnter(Contacts(1, 5));
            if (cooled->lastEffectTime != before)
                ++played;
            // As if the next hit came `apart` seconds later.
            cooled->lastEffectTime -= c.apart;
        }
        EXPECT_EQ(played, c.plays) << "hits " << c.apart << " s apart";
    }
}

TEST_F(CollisionEffectsTest, AllContactsPlaysForEveryContactOtherwiseTheFirstDecides)
{
    for (bool all : {false, true})
    {
        Ref<Game::CollisionEffects> effects = Effects({Game::CollisionEffectKind::PlaySound}, 1);
        effects->allContacts = all;
        // One-shots of the previous round may still be in the list, so only the increase is
        // compared: three contacts give 3 with allContacts and 1 without.
        const int before = CountPlaying(bank->light);
        effects->OnCollisionEnter(Contacts(3, 5));
        EXPECT_EQ(CountPlaying(bank->light) - before, all ? 3 : 1) << "allContacts " << all;
        // Past the sound player's repeat guard.
        RunFrames(12);
    }
}

TEST_F(CollisionEffectsTest, NonsenseSettingsAreReplacedAndAMissingObjectIsReportedOnce)
{
    Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Odd"));
    own = object->AddComponent<ZelvoEngine::BoxCollider>();
    object->SetActive(false);
    Ref<Game::CollisionEffects> effects = object->AddComponent<Game::CollisionEffects>();
    // The bad values go in before the object is activated, as the component replaces them when it
    // starts.
    effects->cooldown = std::nanf("");
    effects->minRelativeSpeed = std::nanf("");
    // One entry wants an object that is never set, the other is a number outside the range of
    // kinds. Two hits then give one report in all, and the odd number must do no harm.
    effects->effects->Add(Game::CollisionEffectKind::SpawnPrefab);
    effects->effects->Add(99);
    effects->layerMask = 1;
    object->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(effects->cooldown, 0);
    EXPECT_EQ(effects->minRelativeSpeed, 0);
    const size_t before = m_Log.CountContaining("has no effect object");
    effects->OnCollisionEnter(Contacts(1, 5));
    effects->OnCollisionEnter(Contacts(1, 5));
    EXPECT_EQ(m_Log.CountContaining("has no effect object"), before + 1);
}
// Explosions are measured by the momentum they give to bodies at rest without gravity, so the
// momentum after the blast equals the impulse received.
class ExplosiveCrateTest : public PhysicsPropTest
{
protected:
    Ref<Game::ExplosiveCrate> Crate(Vector3 at, float force, float radius, float threshold, bool withBody = false)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Crate"));
        object->get_transform()->set_position(at);
        // Only a crate that is to be pushed by another one needs a collider and a body.
        if (withBody)
        {
            object->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.1f);
            object->AddComponent<ZelvoEngine::Rigidbody>()->set_useGravity(false);
        }
        object->SetActive(false);
        Ref<Game::ExplosiveCrate> crate = object->AddComponent<Game::ExplosiveCrate>();
        crate->force = force;
        crate->radius = radius;
        crate->impactThreshold = threshold;
        object->SetActive(true);
        RunFrames(1);
        return crate;
    }
    // A weightless body with small sphere colliders at the offsets (the first on the body itself).
    Ref<ZelvoEngine::Rigidbody> Body(Vector3 at, float mass, std::initializer_list<Vector3> colliders = {Vector3(0, 0, 0)})
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Body"));
        object->get_transform()->set_position(at);
        bool first = true;
        for (const Vector3& offset : colliders)
        {
            // The first offset is not used for placing: its collider goes on the body's own
            // object. The others go on child objects without a body of their own, so they belong
            // to the parent's.
            Ref<ZelvoEngine::GameObject> holder = object;
            if (!first)
            {
                holder = ZelvoEngine::GameObject::Create(Text("Piece"));
                holder->get_transform()->set_parent(object->get_transform());
                holder->get_transform()->set_localPosition(offset);
            }
            holder->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.05f);
            first = false;
        }
        Ref<ZelvoEngine::Rigidbody> body = object->AddComponent<ZelvoEngine::Rigidbody>();
        body->set_useGravity(false);
        body->set_mass(mass);
        return body;
    }
    static float Momentum(const Ref<ZelvoEngine::Rigidbody>& body) { return body->get_velocity().get_magnitude() * body->get_mass(); }
};

// The impulse at distance d is the force divided by d to the power 1.5, with d at least 1, and it
// is shared out among a body's colliders. Force 10 at distance 2 gives about 3.54; with one of
// three colliders in range about 1.18 arrives.
TEST_F(ExplosiveCrateTest, ABodyGetsOneImpulseInAllAndItsShareForEachColliderInside)
{
    Ref<Game::ExplosiveCrate> crate = Crate(Vector3(0, 0, 0), 10, 3, 5);
    Ref<ZelvoEngine::Rigidbody> single = Body(Vector3(0, 2, 0), 1);
    // The child colliders lie at distances of about 2.3 and 2.02, yet the expected sum is that for
    // 2: the distance is taken from the body, not from each collider.
    Ref<ZelvoEngine::Rigidbody> whole = Body(Vector3(2, 0, 0), 1, {Vector3(0, 0, 0), Vector3(0.3f, 0, 0), Vector3(0, 0.3f, 0)});
    // Its colliders stand at z 0, 10 and 20, and only the first is inside the radius of 3.
    Ref<ZelvoEngine::Rigidbody> partly = Body(Vector3(-2, 0, 0), 1, {Vector3(0, 0, 0), Vector3(0, 0, 10), Vector3(0, 0, 20)});
    Ref<ZelvoEngine::Rigidbody> near = Body(Vector3(0, -0.5f, 0), 1);
    Ref<ZelvoEngine::Rigidbody> atOne = Body(Vector3(0, 0, 1), 1);
    // One frame before the blast lets the physics take in the new bodies, and one after it lets
    // the impulse appear in their velocities.
    RunFrames(1);
    crate->Explode();
    RunFrames(1);
    const float full = 10 / std::pow(2.0f, 1.5f);
    EXPECT_NEAR(Momentum(single), full, 1e-3f);
    EXPECT_NEAR(Momentum(whole), full, 1e-3f) << "three pushes of a third";
    EXPECT_NEAR(Momentum(partly), full / 3, 1e-3f) << "one of three colliders inside";
    EXPECT_NEAR(Momentum(near), 10, 1e-3f) << "distance 0.5 counts as 1";
    EXPECT_NEAR(Momentum(atOne), 10, 1e-3f);
    EXPECT_GT(single->get_velocity().y, 0) << "away from the crate";
    EXPECT_LT(partly->get_velocity().x, 0);
}

// The bodies all stand at distance 1, where the full force arrives, so only the mass makes a
// difference. Mass 0.05 receives a twentieth of the impulse and 0.2 a half, which gives speeds of
// 10 and 25; mass 1 receives all of it, again a speed of 10.
TEST_F(ExplosiveCrateTest, LightBodiesGetLessOfTheImpulse)
{
    Ref<Game::ExplosiveCrate> crate = Crate(Vector3(0, 0, 0), 10, 3, 5);
    Ref<ZelvoEngine::Rigidbody> feather = Body(Vector3(0, 1, 0), 0.05f);
    Ref<ZelvoEngine::Rigidbody> light = Body(Vector3(1, 0, 0), 0.2f);
    Ref<ZelvoEngine::Rigidbody> heavy = Body(Vector3(-1, 0, 0), 1);
    RunFrames(1);
    crate->Explode();
    RunFrames(1);
    EXPECT_NEAR(Momentum(feather), 10 * 0.05f, 1e-3f);
    EXPECT_NEAR(Momentum(light), 10 * 0.5f, 1e-3f);
    EXPECT_NEAR(Momentum(heavy), 10, 1e-3f);
}

TEST_F(ExplosiveCrateTest, ACrateExplodesOnlyAboveItsThresholdOnceAndIsCountedOnce)
{
    // The count is kept only while a reporter exists, as the last part of this test shows; without
    // it the first count would be 0.
    Game::AchievementReporter::instance =
        ZelvoEngine::GameObject::Create(Text("Reporter"))->AddComponent<Game::AchievementReporter>();
    Game::ProgressStore::Store = managed::New<Game::SaveFileStore>(
        managed::String::FromUtf8(PersistentFolder() + "/crates.dat"), false, managed::String::Empty());
    Ref<managed::String> key = Text(Game::ExplosiveCrate::kExplosionCountKey);
    Ref<Game::ExplosiveCrate> first = Crate(Vector3(0, 0, 0), 10, 3, 5);
    Ref<Game::ExplosiveCrate> second = Crate(Vector3(2, 0, 0), 10, 3, 5, true);
    Ref<ZelvoEngine::Collision> hit = managed::New<ZelvoEngine::Collision>();
    // The length of (3, 4) is exactly 5, the threshold, and does not set the crate off. With 4.1
    // it is about 5.08 and does.
    hit->m_RelativeVelocity = Vector3(3, 4, 0);
    first->OnCollisionEnter(hit);
    EXPECT_FALSE(first->exploded) << "exactly the threshold";
    hit->m_RelativeVelocity = Vector3(3, 4.1f, 0);
    first->OnCollisionEnter(hit);
    ASSERT_TRUE(first->exploded);
    // Called again in the same frame, while the object still exists: the second explosion must not
    // be counted.
    first->Explode();
    EXPECT_EQ(Game::ProgressStore::GetInt(key, 0, Game::ProgressStore::LocalStore, nullptr), 1);
    RunFrames(1);
    // A reference to a destroyed object tests as false. The crate goes only with the frame, so its
    // exploded flag had to be read before it.
    EXPECT_FALSE(first) << "no debris: the crate is gone";
    // The second crate stands 2 units off, within the radius of 3. Blasts do not set off other
    // crates; it needs a hit of its own.
    EXPECT_FALSE(second->exploded) << "a crate in range is only pushed";
    EXPECT_GT(second->GetComponent<ZelvoEngine::Rigidbody>()->get_velocity().x, 0);
    second->OnCollisionEnter(hit);
    EXPECT_TRUE(second->exploded);
    EXPECT_EQ(Game::ProgressStore::GetInt(key, 0, Game::ProgressStore::LocalStore, nullptr), 2);

    Game::AchievementReporter::instance = nullptr;
    // Placed 20 units away, out of reach of what is left from the earlier part.
    Crate(Vector3(20, 0, 0), 10, 3, 5)->Explode();
    EXPECT_EQ(Game::ProgressStore::GetInt(key, 0, Game::ProgressStore::LocalStore, nullptr), 2) << "no reporter, no count";
}

// A blast without its effects must still push, and each absent piece is logged. The game data is
// cleared before the crate is made, and the level has no spawner for the effect, which gives the
// two lines.
TEST_F(ExplosiveCrateTest, MissingPresentationIsSkippedAndBadSettingsAreBounded)
{
    Game::SceneRefs::gameData = nullptr;
    Ref<Game::ExplosiveCrate> crate = Crate(Vector3(0, 0, 0), 10, 3, 5);
    crate->effectPrefab = ZelvoEngine::GameObject::Create(Text("Flash"));
    Ref<ZelvoEngine::Rigidbody> body = Body(Vector3(0, 2, 0), 1);
    RunFrames(1);
    const size_t before = m_Log.CountContaining("crate explosion has no");
    crate->Explode();
    EXPECT_EQ(m_Log.CountContaining("crate explosion has no"), before + 2) << "no spawner, no game data";
    RunFrames(1);
    EXPECT_GT(Momentum(body), 0) << "the blast still pushed";

    struct Case
    {
        float force, radius, threshold;
        float wantForce, wantRadius;
    };
    const float nan = std::nanf("");
    // NaN force and NaN or negative radius become 0, and values too large are cut to the class's
    // limits. For a NaN threshold the replacement is left open; it only has to be a number.
    for (const Case& c : {Case{nan, 3, 5, 0, 3}, Case{1e30f, nan, 5, Game::ExplosiveCrate::kMaxForce, 0},
                          Case{10, -2, nan, 10, 0}, Case{10, 1e9f, 5, 10, Game::ExplosiveCrate::kMaxRadius}})
    {
        Ref<Game::ExplosiveCrate> odd = Crate(Vector3(40, 0, 0), c.force, c.radius, c.threshold);
        EXPECT_EQ(odd->force, c.wantForce);
        EXPECT_EQ(odd->radius, c.wantRadius);
        EXPECT_FALSE(std::isnan(odd->impactThreshold));
        ZelvoEngine::Object::DestroyImmediate(odd->get_gameObject().Get());
    }
}
class ProximityWakerTest : public PhysicsPropTest
{
protected:
    // Builds two boxes under one parent and leaves them frozen by a Play message. The boxes are in
    // place before the waker is added and the parent activated.
    void MakePile(bool wakeOnce)
    {
        Ref<ZelvoEngine::GameObject> pile = ZelvoEngine::GameObject::Create(Text("Pile"));
        pile->SetActive(false);
        for (int i = 0; i < 2; ++i)
        {
            Ref<ZelvoEngine::GameObject> box = ZelvoEngine::GameObject::Create(Text("PileBox"));
            box->get_transform()->set_parent(pile->get_transform());
            box->get_transform()->set_localPosition(Vector3(static_cast<float>(3 * i), 0, 0));
            box->AddComponent<ZelvoEngine::BoxCollider>();
            Ref<ZelvoEngine::Rigidbody> body = box->AddComponent<ZelvoEngine::Rigidbody>();
            body->set_useGravity(false);
            // The boxes get a constraint setting of their own, so a test can tell waking with the
            // old setting restored from merely clearing it.
            body->set_constraints(ZelvoEngine::RigidbodyConstraints(2));
            boxes[i] = body;
        }
        waker = pile->AddComponent<Game::ProximityWaker>();
        waker->wakeOnce = wakeOnce;
        pile->SetActive(true);
        // The listener is found by its object name, so the name must be the waker's constant. At x
        // 100 the squared distance is 10000, far beyond the limit of 500.
        listener = ZelvoEngine::GameObject::Create(Text(Game::ProximityWaker::kListenerName))->get_transform();
        listener->set_position(Vector3(100, 0, 0));
        Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(Game::UiEvent::Play));
        RunFrames(1);
    }
    Ref<Game::ProximityWaker> waker;
    Ref<ZelvoEngine::Rigidbody> boxes[2];
    Ref<ZelvoEngine::Transform> listener;
};

TEST_F(ProximityWakerTest, BodiesWakeOnlyStrictlyWithinTheDistanceAndStayAwakeWithWakeOnce)
{
    MakePile(true);
    EXPECT_TRUE(waker->frozen);
    EXPECT_EQ(static_cast<int32_t>(boxes[0]->get_constraints()), Game::ProximityWaker::kAllFrozen);
    listener->set_position(Vector3(20, 10, 0));  // 400 + 100: exactly 500
    // 500 is not below 500, so the pile sleeps on. The second box, at x 3, would give 17 * 17 +
    // 100 = 389, so the boxes are not measured one by one.
    RunFrames(1);
    EXPECT_TRUE(waker->frozen) << "squared distance exactly 500";
    // Destroying one box while the pile is frozen leaves the waker with a dead entry to pass over
    // when it wakes the rest.
    ZelvoEngine::Object::DestroyImmediate(boxes[1]->get_gameObject().Get());
    // 400 + 98.01 = 498.01, just under the limit.
    listener->set_position(Vector3(20, 9.9f, 0));
    RunFrames(1);
    EXPECT_FALSE(waker->frozen) << "a destroyed body is skipped";
    EXPECT_EQ(static_cast<int32_t>(boxes[0]->get_constraints()), 2) << "its own constraints back";
    listener->set_position(Vector3(100, 0, 0));
    RunFrames(1);
    EXPECT_FALSE(waker->frozen) << "wakeOnce keeps them awake";
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(Game::UiEvent::Play));
    // No frame has run since the message, so the freezing happens in its handler; wakeOnce holds
    // only until the next Play.
    EXPECT_TRUE(waker->frozen) << "a second play re-freezes";
}

TEST_F(ProximityWakerTest, WithoutWakeOnceBodiesFreezeAgainWhenTheListenerLeaves)
{
    MakePile(false);
    listener->set_position(Vector3(1, 0, 0));
    RunFrames(1);
    EXPECT_FALSE(waker->frozen);
    listener->set_position(Vector3(100, 0, 0));
    RunFrames(1);
    EXPECT_TRUE(waker->frozen);
    // The second box is checked here, to show that the freeze covers more than the first.
    EXPECT_EQ(static_cast<int32_t>(boxes[1]->get_constraints()), Game::ProximityWaker::kAllFrozen);
}
}  // namespace physicsproptests

// Registered without a namespace, under the plain name that SetUp's level description and script
// list use.
MANAGED_REGISTER(physicsproptests::PropSoundBank, Game::kGameImage, "", "PropSoundBank")
{
    MANAGED_FIELD(light);
    MANAGED_FIELD(heavy);
}
