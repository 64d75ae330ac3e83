// The pushing, propelling and rolling parts in the player: the anchored parts' placement rule, the
// pusher, the propellers, the spring pusher, the rolling wheel and the pressing motor wheel, on
// real joints and bodies. Numbers are worked out by hand from each part's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/MotorWheelPart.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/PropellerLite.h"
#include "Game/Contraption/PusherPart.h"
#include "Game/Contraption/RollingWheelPart.h"
#include "Game/Contraption/SpringPusherPart.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/SphereCollider.h"

namespace drivenpartstests
{
using managed::Ref;
using SceneObject = ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<managed::String> DpText(const std::string& text) { return managed::String::FromUtf8(text); }

// Holds the one looping sound every part sound of the tests plays.
class DrivenPartsSoundBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DrivenPartsSoundBank, ZelvoEngine::MonoBehaviour)
public:
    // Set by the level description through the field name registered below; StartLevel copies it
    // into the sound library.
    Ref<ZelvoEngine::AudioSource> loop;
};

// The demo's part prefabs a test places.
class DemoPartPrefabs : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DemoPartPrefabs, ZelvoEngine::MonoBehaviour)
public:
    // Filled by the description's "prefabs" list, in the order of the references there.
    Ref<managed::List<Ref<SceneObject>>> prefabs;
};

// A level with a director, a contraption, the sound player with every part sound of the library set
// to one silent loop, the achievement reporter over a recording platform, and a floor on the ground
// layer whose top is at y = -0.5 and whose friction is `floorFriction`. (Rays miss a box hundreds of
// units wide now and then, so the floor is 40 wide.)
class DrivenPartsTest : public gametest::GamePlayerTest
{
protected:
    // The game data is created by StartLevel and reached through a static, as is the reporter, so
    // both references are cleared before the next test builds its own level.
    ~DrivenPartsTest() override
    {
        Game::SceneRefs::gameData = nullptr;
        Game::AchievementReporter::instance = nullptr;
    }

    // `extra` goes to the level's objects, `assets` and `prefabs` to its shared assets; with `atlas`
    // the level's description also holds the demo's sprite atlas, which drawn prefabs use.
    void StartLevel(float floorFriction = 0.6f, const std::string& extra = "", const std::string& assets = "",
                    const std::string& prefabs = "", bool atlas = false)
    {
        Game::AchievementReporter::instance = nullptr;
        const int groundLayer = 8;  // the first user layer: the game's ground layer
        // The box is 1 high and centred on y = -1, which puts its top at -0.5: a unit box or a
        // wheel of radius 0.5 centred on y = 0 just touches it.
        const std::string floor = R"({"name": "Floor", "fields": {"m_Layer": )" + std::to_string(groundLayer) +
                                  R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, -1, 0]}},
              {"class": "BoxCollider", "fields": {"m_Size": [40, 1, 4], "m_Material": {"ref": "floorMaterial"}}}]})";
        // `extra`, like `assets` and `prefabs` further down, is appended directly behind the last
        // entry, so a non-empty value has to begin with a comma.
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 1, "gridMinX": -4, "gridMaxX": 9, "gridRowCount": 8)") +
            ", " + gametest::ScriptObject("Machine", "Contraption") + ", " +
            gametest::ScriptObject("Settings", "SaveFileStoreHost") + ", " + gametest::ScriptObject("Sound", "SoundPlayer") +
            ", " + gametest::ScriptObject("Reporter", "AchievementReporter") + ", " +
            gametest::ScriptObject("Bank", "DrivenPartsSoundBank", R"("loop": {"ref": "Loop.source"})") + ", " + floor + extra;
        // Both coefficients take the same value, so one argument describes the floor; the
        // slick-ground test passes 0.
        const std::string material = R"({"class": "PhysicMaterial", "id": "floorMaterial", "fields": {"dynamicFriction": )" +
                                     std::to_string(floorFriction) + R"(, "staticFriction": )" +
                                     std::to_string(floorFriction) + R"(, "frictionCombine": 1}})";
        const std::string description = gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "SaveFileStoreHost", "SoundPlayer",
             "AchievementReporter", "DrivenPartsSoundBank", "PusherPart", "Propeller", "PropellerLite", "SpringPusherPart",
             "RollingWheelPart", "MotorWheelPart", "DemoPartPrefabs", "AtlasSprite", "SpriteAtlas"},
            level, {}, gametest::SilentClip("Loop.clip", "loop", 1) + ", " + material + assets,
            gametest::SoundPrefab("Loop") + prefabs);
        // gtest's ASSERT macros only leave the function they stand in. The wrapper passes a
        // failure on to this function, and callers wrap StartLevel in the same way for the same
        // reason.
        ASSERT_NO_FATAL_FAILURE(Compile(atlas ? gametest::WithAtlasResources(description) : description));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Game::Contraption>("Machine");
        director = Find<Game::GameplayDirector>("Director");
        Ref<DrivenPartsSoundBank> bank = Find<DrivenPartsSoundBank>("Bank");
        ASSERT_TRUE(machine && director && bank && bank->loop);
        // Kept in the fixture so that a test can read which achievements were reported.
        platform = managed::New<gametest::RecordingPlatform>();
        Game::AchievementReporter::SetService(platform);

        // The game data is made at run time and only its sound library is filled here; a test that
        // needs another part of it has to set that itself.
        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->soundLibrary = managed::New<Game::SoundLibrary>();
        Ref<Game::SoundLibrary> sounds = data->soundLibrary;
        // Walks over pointers to the library's members, so all ten entries end up with the same
        // source. A part that plays some other entry needs that entry added here.
        for (Ref<ZelvoEngine::AudioSource>* entry :
             {&sounds->pusherPush, &sounds->springPusherExtend, &sounds->springPusherRetract, &sounds->propellerLoopA,
              &sounds->propellerLoopB, &sounds->propellerLoopC, &sounds->rollingLoopA, &sounds->rollingLoopB,
              &sounds->rollingLoopC, &sounds->pressingWheelMotor})
            *entry = bank->loop;
        Game::SceneRefs::gameData = data;
    }

    // Builds a part on a new object and places it in the given cell. The running number keeps
    // object names apart: the first call with "Frame" gives "Frame1", a following one with
    // "Pusher" gives "Pusher2". Kind and connection type are written before PlacePart, so the
    // contraption already sees them when it takes the part.
    template <class T>
    Ref<T> Make(int32_t kind, int32_t x, int32_t y, const char* name = "Part", bool box = true)
    {
        Ref<SceneObject> object = SceneObject::Create(DpText(std::string(name) + std::to_string(++made)));
        if (box)
            object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<T> part = object->AddComponent<T>();
        EXPECT_TRUE(part);
        part->kind = kind;
        part->connectionType = 1;
        machine->PlacePart(x, y, part);
        return part;
    }

    // A structural neighbour of kind 5 that can also supply a group: Frame(0, 2, 1, 8) has load 1
    // and power 8. Weight and power are written after placing, so frames have to be made before
    // Run prepares the contraption. A weight of 0 adds a body to the group without adding load.
    Ref<Game::PartBase> Frame(int32_t x, int32_t y, float weight = 1, float power = 0)
    {
        Ref<Game::PartBase> frame = Make<Game::PlainPartA>(5, x, y, "Frame");
        frame->weight = weight;
        frame->power = power;
        return frame;
    }

    static Ref<SceneObject> Child(const Ref<SceneObject>& parent, const char* name, Vector3 at = Vector3(0, 0, 0))
    {
        Ref<SceneObject> child = SceneObject::Create(DpText(name));
        child->get_transform()->set_parent(parent->get_transform());
        // Set after the parent, so `at` is an offset from the parent wherever the child was
        // before.
        child->get_transform()->set_localPosition(at);
        return child;
    }

    // Prepares the run and lets the director run it; with `weightless`, no gravity and no drag.
    void Run(bool weightless)
    {
        // Comes before the loop over the bodies, so the settings below reach the bodies the run
        // uses. Without gravity and drag, the momentum changes only by what the parts themselves
        // do, which lets a test compare it with an impulse worked out by hand.
        machine->PrepareForRun();
        director->gameState = 6;
        if (weightless)
            for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
                if (Ref<Game::PartBase> part = machine->parts->get_Item(i); part && part->body)
                {
                    part->body->set_useGravity(false);
                    part->body->set_drag(0);
                    part->body->set_angularDrag(0);
                }
    }

    // The summed momentum of the contraption's bodies.
    Vector3 Momentum()
    {
        // Joints spread a push over the whole group, and the forces between jointed bodies cancel
        // in the sum. The total therefore shows the outside impulse, where a single body's
        // velocity would depend on how the joints share it.
        Vector3 sum(0, 0, 0);
        for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
            if (Ref<Game::PartBase> part = machine->parts->get_Item(i); part && part->body)
                sum = sum + part->body->get_velocity() * part->body->get_mass();
        return sum;
    }

    // Gives all bodies the same velocity, so the joints between them see no relative motion and do
    // not pull back.
    void SetVelocity(Vector3 v)
    {
        for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
            if (Ref<Game::PartBase> part = machine->parts->get_Item(i); part && part->body)
            {
                // A body that has come to rest may be asleep; it is woken so that the next step
                // moves it with the new velocity.
                part->body->WakeUp();
                part->body->set_velocity(v);
            }
    }

    Ref<Game::Contraption> machine;
    Ref<Game::GameplayDirector> director;
    Ref<gametest::RecordingPlatform> platform;
    int made = 0;
};
}  // namespace drivenpartstests

using namespace drivenpartstests;

MANAGED_REGISTER(drivenpartstests::DrivenPartsSoundBank, Game::kGameImage, "", "DrivenPartsSoundBank")
{
    // The registered name has to match the "loop" key in StartLevel's description, or the
    // reference would not reach the field.
    MANAGED_FIELD(loop);
}

MANAGED_REGISTER(drivenpartstests::DemoPartPrefabs, Game::kGameImage, "", "DemoPartPrefabs")
{
    MANAGED_FIELD(prefabs);
}

// ---- the demo's prefabs ----

TEST_F(DrivenPartsTest, TheDemoLevelsPrefabsOfTheseKindsPlaceAndWorkInARun)
{
    const std::string level = LEVEL_DESCRIPTION;
    // Makes a reference to one entry of the demo level's own description. For "objects" and "quad"
    // the path is /sharedAssets/0/objects/[id=quad]. The result starts with a comma, so references
    // can be strung together and passed on as StartLevel's `assets` or `prefabs`.
    const auto taken = [&](const char* list, const char* id) {
        return std::string(", {\"jsonFile\": \"") + level + "\", \"at\": \"/sharedAssets/0/" + list + "/[id=" + id + "]\"}";
    };
    std::string assets;
    for (const char* id : {"flatShader", "whiteTexture", "quad", "disc", "Engine", "EngineSmoke", "atlasBlendedShader",
                           "atlasTexture", "exhaustPuffTexture"})
        assets += taken("objects", id);
    assets += ", " + gametest::DemoAtlasAssets(level);
    // The order matters: the index is the column a part is placed in and the index into `placed`
    // below. 0 and 3 are propellers, 4 the spring pusher, 7 the pusher, 8 the pressing wheel, and
    // 1, 2, 5 and 6 the rolling wheels.
    const char* const ids[] = {"propellerPrefab", "smallWheelPrefab", "largeWheelPrefab", "brakingPropellerPrefab",
                               "springPusherPrefab", "wideWheelPrefab", "heavyWheelPrefab", "pusherPrefab",
                               "pressingWheelPrefab"};
    // The spring's head is taken in as an asset but is not in `ids`, so it is not placed as a part
    // of its own.
    std::string prefabs = taken("gameObjects", "springHeadPrefab");
    std::string refs;
    for (const char* id : ids)
    {
        prefabs += taken("gameObjects", id);
        refs += std::string(refs.empty() ? "" : ", ") + "{\"ref\": \"" + id + "\"}";
    }
    ASSERT_NO_FATAL_FAILURE(
        StartLevel(0.6f,
                   ", " + gametest::ScriptObject("Prefabs", "DemoPartPrefabs", "\"prefabs\": [" + refs + "]") + ", " +
                       gametest::ScriptObject("Atlas", "SpriteAtlas"),
                   assets, prefabs, true));
    Ref<DemoPartPrefabs> list = Find<DemoPartPrefabs>("Prefabs");
    ASSERT_TRUE(list && list->prefabs);
    ASSERT_EQ(list->prefabs->get_Count(), 9);
    // A powered frame row with every part on top of it, each in its own column.
    for (int32_t x = 0; x < 9; ++x)
        Frame(x, 0, 0.2f, 20);
    std::vector<Ref<Game::PartBase>> placed;
    for (int32_t i = 0; i < 9; ++i)
    {
        Ref<SceneObject> clone =
            managed::As<SceneObject>(ZelvoEngine::Object::Instantiate(list->prefabs->get_Item(i).Get()));
        ASSERT_TRUE(clone);
        Ref<Game::PartBase> part = clone->GetComponent<Game::PartBase>();
        ASSERT_TRUE(part) << ids[i];
        // Row 1 of column i, right above the powered frame of the same column.
        machine->PlacePart(i, 1, part);
        placed.push_back(part);
    }
    EXPECT_EQ(Game::PartKindName(placed[7]->kind)->ToUtf8(), "Pusher");
    EXPECT_EQ(Game::PartKindName(placed[8]->kind)->ToUtf8(), "PressingWheel");
    ASSERT_NO_FATAL_FAILURE(Run(false));
    RunFrames(10);
    for (const Ref<Game::PartBase>& part : placed)
        if (part->CanActivate())
            machine->PressButton(part->kind, part->GetButtonIndex());
    RunFrames(5);
    EXPECT_TRUE(placed[0]->IsOn()) << "propeller";
    EXPECT_TRUE(placed[3]->IsOn()) << "braking propeller";
    EXPECT_TRUE(placed[4]->IsOn()) << "spring pusher";
    EXPECT_TRUE(placed[7]->IsOn()) << "pusher";
    EXPECT_TRUE(placed[8]->IsOn()) << "pressing wheel";
    // The rolling wheels are not checked for being on; a circumference above 0 shows that the hub
    // was found and measured.
    for (int32_t i : {1, 2, 5, 6})
        EXPECT_GT(managed::Cast<Game::RollingWheelPart>(placed[i])->circumference, 0) << ids[i] << " found its hub";
    // An exception in a part's script need not change any state checked above, so the log is
    // searched as well.
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}

// ---- anchored parts ----

TEST_F(DrivenPartsTest, AnAnchoredPartNeedsAStructuralNeighbourOnlyWhereTheLevelDemandsAConnectedLayout)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // The two parts stand side by side, so each has a neighbour, only not a structural one. That
    // separates "has no neighbour" from "has the wrong neighbour".
    Ref<Game::PusherPart> pusher = Make<Game::PusherPart>(40, 3, 3, "Pusher");
    Ref<Game::Propeller> propeller = Make<Game::Propeller>(4, 4, 3, "Propeller");
    EXPECT_TRUE(pusher->IsPlacementValid()) << "no rule: alone is fine";
    director->partRuleFlag = true;
    EXPECT_FALSE(pusher->IsPlacementValid()) << "its only neighbour is not structural";
    EXPECT_FALSE(propeller->IsPlacementValid());
    // Directly above the pusher at (3, 3), but only diagonal to the propeller at (4, 3), and a
    // diagonal does not count.
    Frame(3, 4);
    EXPECT_TRUE(pusher->IsPlacementValid()) << "a frame above, whatever the pusher's own sides";
    EXPECT_FALSE(propeller->IsPlacementValid()) << "the frame is not next to the propeller";
    // Called for its effect, not its result: it writes each part's answer into placementValid.
    machine->IsValid();
    EXPECT_TRUE(pusher->placementValid);
    EXPECT_FALSE(propeller->placementValid) << "the contraption's check asks every part";
}

// ---- pusher ----

TEST(PusherPartTest, TheForceGrowsOverHalfASecondAndTheVisualSquashesAndSpringsBack)
{
    struct Case
    {
        float t, share, squash;
    };
    // The share is 1 - (1 - 2t)^2 up to 0.5 s and drops to 0 at exactly 0.5: at 0.25 s it is 1 -
    // 0.25 = 0.75. The squash falls evenly from 1 to 0.3 in the same half second, stays there
    // until 0.8 s and is back at 1 by 1.1 s: at 0.95 s, half of the way back, it is 0.3 + 0.35 =
    // 0.65.
    const Case cases[] = {
        {0, 0, 1},         {0.25f, 0.75f, 0.65f}, {0.49f, 1 - 0.02f * 0.02f, 1 - 0.7f * 0.98f},
        {0.5f, 0, 0.3f},   {0.79f, 0, 0.3f},      {0.95f, 0, 0.65f},
        {1.1f, 0, 1},      {3, 0, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(Game::PusherPart::PushShare(c.t), c.share, 1e-5f) << "t = " << c.t;
        EXPECT_NEAR(Game::PusherPart::Squash(c.t), c.squash, 1e-5f) << "t = " << c.t;
    }
}

TEST_F(DrivenPartsTest, APusherPushesItsGroupOnceAndFiresAgainOnly1point1SecondsLaterAndNeverAlone)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // Between two frames, so the push goes through the group's centre and turns nothing.
    Frame(0, 3);
    Ref<Game::PusherPart> pusher = Make<Game::PusherPart>(40, 1, 3, "Pusher");
    pusher->pushForce = 60;
    Frame(2, 3);
    // Of the same kind as the first pusher, so the same button press reaches it, but too far from
    // the others to belong to their group.
    Ref<Game::PusherPart> lone = Make<Game::PusherPart>(40, 6, 6, "Lone");
    ASSERT_NO_FATAL_FAILURE(Run(true));
    RunFrames(2);
    EXPECT_TRUE(pusher->CanActivate());
    EXPECT_FALSE(lone->CanActivate()) << "alone in its group";
    EXPECT_FALSE(pusher->IsToggleable());

    // The button stands for a kind and an index and not for one part, so this press asks both
    // pushers.
    machine->PressButton(40, 0);
    const float fired = pusher->lastFireTime;
    EXPECT_FLOAT_EQ(fired, ZelvoEngine::Time::get_time());
    // -1000 is the value from before any shot. It lies so far back that the re-arm time cannot
    // hold up the first press.
    EXPECT_EQ(lone->lastFireTime, -1000) << "the lone pusher refused";
    RunFrames(36);  // 0.6 s: the push is over
    // The impulse of (1 - (1 - 2d)^2) x 60 over half a second: 60 / 3 = 20, up (the push direction).
    const Vector3 momentum = Momentum();
    // The share integrated over the half second is 0.5 - 1/6 = 1/3, hence 60 / 3. The force acts
    // in fixed steps and not continuously, so the sum is only close to 20 and the tolerance allows
    // for that.
    EXPECT_NEAR(momentum.y, 20, 1.2f);
    EXPECT_NEAR(momentum.x, 0, 0.2f);
    EXPECT_TRUE(pusher->IsOn());
    EXPECT_NEAR(pusher->get_transform()->get_localScale().y, 0.3f, 1e-5f) << "squashed from 0.5 s to 0.8 s";

    // Frames last 1/60 s here: 36 + 24 = 60 frames make 1.0 s, short of the 1.1 s, and the 7 below
    // bring it to about 1.12 s.
    RunFrames(24);  // 1.0 s after firing
    machine->PressButton(40, 0);
    EXPECT_EQ(pusher->lastFireTime, fired) << "not yet re-armed";
    RunFrames(7);  // past 1.1 s
    EXPECT_FALSE(pusher->IsOn());
    EXPECT_EQ(pusher->get_transform()->get_localScale().y, 1) << "sprung back all the way";
    // Nothing slows the group down, so the first push is still in its momentum; the second one is
    // measured as a difference.
    const Vector3 before = Momentum();
    machine->PressButton(40, 0);
    EXPECT_GT(pusher->lastFireTime, fired) << "fires again";
    RunFrames(36);
    EXPECT_NEAR(Momentum().y - before.y, 20, 1.2f);
}

// ---- propellers ----

TEST(PropellerTest, ThrustFallsAboveTheSpeedLimitGrowsNearASurfaceAndKind22Brakes)
{
    const Vector3 up(0, 1, 0);
    // Only the speed along the thrust counts. Above the limit the force is divided by (speed + 1 -
    // limit); at the limit that divisor is 1, so the thrust does not jump there.
    struct Thrust
    {
        Vector3 v;
        float expected;
    };
    // Force 10, limit 3.
    const Thrust thrusts[] = {
        {Vector3(0, 5, 0), 10.0f / 3},    // 10 / (5 + 1 - 3)
        {Vector3(3, 4, 0), 5},            // along the thrust 5 x 0.8 = 4: 10 / (4 + 1 - 3)
        {Vector3(0, 2, 0), 10},           // below the limit
        {Vector3(0, -50, 0), 10},         // against the thrust
        {Vector3(0, 0, 0), 10},
    };
    for (const Thrust& t : thrusts)
        EXPECT_NEAR(Game::Propeller::LimitedThrust(10, t.v, up, 3), t.expected, 1e-5f) << t.v.x << ", " << t.v.y;
    // The three results fit (2 + s) x (1 - d)^1.5 + 1, with the speed s clamped to -2..2 and d the
    // second argument: s = 2, d = 0.5 gives 4 x 0.354 + 1 = 2.41, s = -2 gives 1, and s = 0, d = 0
    // gives 3.
    EXPECT_NEAR(Game::Propeller::NearSurfaceFactor(3, 0.5f), 4 * std::pow(0.5f, 1.5f) + 1, 1e-5f) << "2.41: clamped to 2";
    EXPECT_NEAR(Game::Propeller::NearSurfaceFactor(-3, 0.5f), 1, 1e-5f) << "moving with the blow: clamped to -2";
    EXPECT_NEAR(Game::Propeller::NearSurfaceFactor(0, 0), 3, 1e-5f);
    const Vector3 brake = Game::Propeller::BrakeForce(Vector3(0, 5, 0), up, 3);
    EXPECT_NEAR(brake.y, -16, 1e-4f) << "-4 x (5 - 3)^2 along v";
    EXPECT_NEAR(Game::Propeller::BrakeForce(Vector3(0, -5, 0), up, 3).get_magnitude(), 0, 1e-6f) << "moving against d";
    EXPECT_NEAR(Game::Propeller::BrakeForce(Vector3(0, 2, 0), up, 3).get_magnitude(), 0, 1e-6f) << "below the limit";
}

TEST_F(DrivenPartsTest, APropellerRunsByItsGroupsPowerThrustsSpinsAndPlaysItsLoop)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // Between two frames (load 1, power 8): the thrust goes through the group's centre.
    Frame(0, 2, 1, 8);
    Ref<Game::Propeller> propeller = Make<Game::Propeller>(4, 1, 2, "Propeller");
    // Weight 0 keeps the group's load at 1, while the frame still balances the one on the left.
    Frame(2, 2, 0);
    propeller->thrustDirection = 1;
    propeller->thrustPerPower = 6;
    // High enough that the speed limit does not reduce the thrust in this test.
    propeller->maxSpeedPerPower = 100;
    propeller->rotor = Child(propeller->get_gameObject(), "Rotor")->get_transform();
    // A stronger group: load 2, power 100, ratio capped at 10, factor 10^0.585.
    Frame(0, 6, 2, 100);
    Ref<Game::PropellerLite> strong = Make<Game::PropellerLite>(22, 1, 6, "Strong");
    strong->thrustPerPower = 6;
    // Stands alone in its cell with no supply, so its group has no power.
    Ref<Game::Propeller> unpowered = Make<Game::Propeller>(4, 6, 4, "Unpowered");
    ASSERT_NO_FATAL_FAILURE(Run(true));
    RunFrames(1);

    // Factor 1 (load 1): 1700 degrees per second and thrustPerPower.
    EXPECT_FLOAT_EQ(propeller->powerFactor, 1);
    // Both groups follow 700 + 1000 x factor: 1700 for factor 1, and about 3446 for the strong
    // group's 2.7464.
    EXPECT_FLOAT_EQ(propeller->targetSpinRate, 1700);
    EXPECT_FLOAT_EQ(propeller->thrustForce, 6);
    EXPECT_FLOAT_EQ(propeller->speedLimit, 100);
    // 10^0.585 = 3.8459, and (10^0.585)^0.75 = 10^0.43875 = 2.7464.
    EXPECT_NEAR(strong->powerFactor, 2.7464f, 1e-3f);
    EXPECT_NEAR(strong->targetSpinRate, 700 + 2746.4f, 1.0f);
    EXPECT_NEAR(strong->thrustForce, 6 * 2.7464f, 1e-2f);

    EXPECT_FALSE(unpowered->CanActivate());
    // Calls SetOn directly, to show that the part itself refuses and not just the button.
    unpowered->SetOn(true);
    EXPECT_FALSE(unpowered->IsOn()) << "without power nothing changes";
    EXPECT_FALSE(unpowered->loopSound);

    EXPECT_EQ(propeller->GetButtonIndex(), 1) << "thrust up";
    machine->PressButton(4, 1);
    ASSERT_TRUE(propeller->IsOn());
    ASSERT_TRUE(propeller->loopSound);
    // As a child of the propeller, the loop's object moves along with it.
    EXPECT_EQ(propeller->loopSound->get_transform()->get_parent().Get(), propeller->get_transform().Get());
    const float p0 = Momentum().y;
    RunFrames(30);
    // 6 newtons for half a second: an impulse of 3 up (the group's bodies only; the others rest).
    EXPECT_NEAR(Momentum().y - p0, 3, 0.15f);
    EXPECT_FLOAT_EQ(propeller->spinRate, 1700);
    const Ref<ZelvoEngine::Transform> rotor = propeller->rotor;
    const ZelvoEngine::Quaternion expected = ZelvoEngine::Quaternion::AngleAxis(propeller->rotorAngle, Vector3(1, 0, 0));
    // A quaternion and its negative describe the same rotation, so a dot product near 1 or near -1
    // both mean that the angles agree.
    EXPECT_NEAR(std::fabs(ZelvoEngine::Quaternion::Dot(rotor->get_localRotation(), expected)), 1, 1e-4f)
        << "the rotor turns about x";

    // The checks up to the next RunFrames see what the press does at once: the spin rate drops
    // from 1700 to 800 and the rotor is put at 292.3 degrees, before any frame has passed.
    machine->PressButton(4, 1);
    EXPECT_FALSE(propeller->IsOn());
    EXPECT_FLOAT_EQ(propeller->spinRate, 800);
    EXPECT_FLOAT_EQ(propeller->rotorAngle, 292.3f);
    EXPECT_FALSE(propeller->loopSound->GetComponent<ZelvoEngine::AudioSource>()->get_isPlaying());
    RunFrames(2);
    const float spin = propeller->spinRate;
    EXPECT_LT(spin, 800);
    RunFrames(1);
    const float ratio = propeller->spinRate / spin;
    // A frame of 1/60 s is shorter than a fixed step of 0.02 s, so it may hold no step at all. The
    // ratio is therefore compared with whole powers of 0.98 and not with one value. After so few
    // frames the rate is still far above 450.
    EXPECT_TRUE(ratio == 1 || std::fabs(ratio - 0.98f) < 1e-5f || std::fabs(ratio - 0.98f * 0.98f) < 1e-5f)
        << "2 % per fixed step above 450: " << ratio;
}

// The two groups are built alike and differ only in the propeller's kind, so a difference in their
// velocities comes from the brake.
TEST_F(DrivenPartsTest, AKind22PropellerBrakesAboveItsSpeedLimitWhileAKind4OneKeepsThrusting)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Frame(0, 2, 1, 8);
    Ref<Game::Propeller> braking = Make<Game::Propeller>(22, 1, 2, "Braking");
    Frame(2, 2, 0);
    Frame(5, 2, 1, 8);
    Ref<Game::Propeller> plain = Make<Game::Propeller>(4, 6, 2, "Plain");
    Frame(7, 2, 0);
    for (const Ref<Game::Propeller>& p : {braking, plain})
    {
        p->thrustDirection = 1;
        p->thrustPerPower = 6;
        // Both groups have load 1 and power 8, which gives factor 1, so the limit is 2 and a speed
        // of 4 is well above it.
        p->maxSpeedPerPower = 2;
    }
    ASSERT_NO_FATAL_FAILURE(Run(true));
    RunFrames(1);
    braking->SetOn(true);
    plain->SetOn(true);
    // Set after both are switched on, so the thrust and the brake start from a speed of 4.
    SetVelocity(Vector3(0, 4, 0));
    RunFrames(3);
    // At 4 up with limit 2: thrust 6 / (4 + 1 - 2) = 2; kind 22 adds -4 (4 - 2)^2 = -16. Three bodies
    // of mass 1: -14 / 3 and +2 / 3 per second, over two or three fixed steps.
    EXPECT_LT(braking->body->get_velocity().y, 4 - 14.0f / 3 * 0.02f * 1.5f);
    EXPECT_GT(braking->body->get_velocity().y, 4 - 14.0f / 3 * 0.02f * 3.5f);
    EXPECT_GT(plain->body->get_velocity().y, 4 + 2.0f / 3 * 0.02f * 1.5f);
    EXPECT_LT(plain->body->get_velocity().y, 4 + 2.0f / 3 * 0.02f * 3.5f);
}

// ---- spring pusher ----

// A spring pusher at (0, 1) turned 0: its control side is below, where a frame stands; a frame to its
// right holds it to the rest of the machine, and the head is a small box on a body.
class SpringPusherTest : public DrivenPartsTest
{
protected:
    void Build(bool edgeDecoration, int32_t neighbourKind = 5)
    {
        ASSERT_NO_FATAL_FAILURE(StartLevel());
        headTemplate = SceneObject::Create(DpText("HeadTemplate"));
        // The template stays inactive, so it does not take part in the scene's physics itself.
        headTemplate->SetActive(false);
        headTemplate->AddComponent<ZelvoEngine::BoxCollider>()->set_size(Vector3(0.5f, 0.5f, 0.5f));
        Ref<ZelvoEngine::Rigidbody> headBody = headTemplate->AddComponent<ZelvoEngine::Rigidbody>();
        headBody->set_useGravity(false);
        // The drive has no damper: the air's drag settles the head at its extension.
        headBody->set_drag(10);
        // The child's name comes from the part's own constant, so a renamed visual keeps the test
        // in step. The rod and the body visual below are named in the same way.
        Child(headTemplate, Game::SpringPusherPart::kBodyVisualName);

        Ref<SceneObject> object = SceneObject::Create(DpText("SpringPusher"));
        // Inactive until the children, the kind and the head prefab are set, so that nothing
        // running on activation meets a half-built part.
        object->SetActive(false);
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Child(object, Game::SpringPusherPart::kRodName, Vector3(0, 0, 0.2f));
        Child(object, Game::SpringPusherPart::kBodyVisualName);
        pusher = object->AddComponent<Game::SpringPusherPart>();
        pusher->kind = 24;
        pusher->connectionType = 1;
        pusher->headPrefab = headTemplate;
        object->SetActive(true);
        machine->PlacePart(0, 1, pusher);
        if (neighbourKind == 24)
        {
            Ref<Game::SpringPusherPart> other = Make<Game::SpringPusherPart>(24, 0, 0, "OtherPusher");
            neighbour = other;
        }
        else
        {
            neighbour = Frame(0, 0);
        }
        // To the right of the pusher, so this connection is not on the control side, and firing
        // leaves it in place.
        anchor = Frame(1, 1);
        if (edgeDecoration)
            machine->AddEdgeDecoration();
        // High above the floor: nothing stops the head.
        machine->get_transform()->set_position(Vector3(0, 6, 0));
        director->runContraption = machine;
        ASSERT_NO_FATAL_FAILURE(Run(true));
        // Done after Run, when the body is there to be set. The kinematic frame takes up the
        // recoil and the pusher stays put, so the head's distance can be measured from it.
        anchor->body->set_isKinematic(true);
        RunFrames(1);
    }

    Ref<SceneObject> headTemplate;
    Ref<Game::SpringPusherPart> pusher;
    Ref<Game::PartBase> neighbour;
    Ref<Game::PartBase> anchor;
};

TEST_F(SpringPusherTest, FiredItCutsItsControlSideJointsDrivesItsHeadOutHoldsItAndPullsItBack)
{
    ASSERT_NO_FATAL_FAILURE(Build(false));
    EXPECT_EQ(pusher->GetButtonIndex(), 3) << "the control side is below";
    EXPECT_EQ(pusher->neighbour.Get(), neighbour.Get());
    ASSERT_TRUE(pusher->neighbourJoints->Data()[0]) << "the joint between pusher and frame";
    EXPECT_FALSE(pusher->neighbourJoints->Data()[1]);
    // The handle is kept because firing empties the array entry at once, while the joint itself is
    // checked one frame later; a destroyed object then tests as false.
    const Ref<ZelvoEngine::Joint> cut = pusher->neighbourJoints->Data()[0];
    ASSERT_TRUE(pusher->head);
    EXPECT_FALSE(pusher->head->get_activeSelf()) << "hidden until fired";
    EXPECT_EQ(pusher->head->get_transform()->get_parent().Get(), pusher->get_transform().Get());
    EXPECT_TRUE(pusher->CanActivate());
    EXPECT_FALSE(pusher->HasPower());

    machine->PressButton(24, 3);
    EXPECT_TRUE(pusher->IsOn());
    EXPECT_EQ(pusher->state, Game::SpringPusherPart::kExtended);
    EXPECT_FALSE(pusher->neighbourJoints->Data()[0]) << "the entries are emptied";
    EXPECT_TRUE(pusher->head->get_activeSelf());
    EXPECT_TRUE(pusher->rod->get_activeSelf());
    RunFrames(1);
    EXPECT_FALSE(cut) << "the joint is gone";

    const float fired = pusher->extendTime;
    // With the frame before it this is 49 frames, about 0.82 s after the shot.
    RunFrames(48);  // 0.8 s: held out
    const Vector3 out = pusher->head->get_transform()->get_localPosition();
    EXPECT_NEAR(out.get_magnitude(), 2.5f, 0.1f) << "the extension";
    EXPECT_NEAR(std::fabs(out.x), 0, 0.03f) << "only the side jitter across";
    EXPECT_EQ(pusher->state, Game::SpringPusherPart::kExtended);
    EXPECT_NEAR(pusher->rod->get_transform()->get_localScale().y,
                (pusher->head->get_transform()->get_position() - pusher->get_transform()->get_position()).get_magnitude(), 0.1f)
        << "the rod spans part and head";
    // The unchanged extendTime shows that the press neither starts a second shot nor lengthens the
    // hold.
    machine->PressButton(24, 3);
    EXPECT_EQ(pusher->extendTime, fired) << "a press while out does nothing";

    RunFrames(14);  // past the hold time
    EXPECT_EQ(pusher->state, Game::SpringPusherPart::kRetracting);
    // The way back depends on the physics, so the state is polled for up to 90 frames, or 1.5 s,
    // and not expected at a fixed frame.
    for (int i = 0; i < 90 && pusher->state != Game::SpringPusherPart::kIdle; ++i)
        RunFrames(1);
    EXPECT_EQ(pusher->state, Game::SpringPusherPart::kIdle) << "back within the retraction time";
    EXPECT_FALSE(pusher->IsOn());
    EXPECT_FALSE(pusher->head->get_activeSelf());
    // Exactly 0 and not merely near it: the head is put back at the part's origin when the
    // retraction ends.
    EXPECT_EQ(pusher->head->get_transform()->get_localPosition().get_magnitude(), 0);

    // The contraption is not prepared again between the two shots.
    machine->PressButton(24, 3);
    EXPECT_EQ(pusher->state, Game::SpringPusherPart::kExtended) << "fires again in the same run";
}

TEST_F(SpringPusherTest, WithTheEdgeDecorationAJointedNeighbourMustBeASpringPusherToo)
{
    ASSERT_NO_FATAL_FAILURE(Build(true));
    // The neighbour below is a plain frame of kind 5, and with the decoration that is enough to
    // refuse; without it, the same layout fires in the test above.
    EXPECT_FALSE(pusher->CanActivate());
    machine->PressButton(24, 3);
    EXPECT_EQ(pusher->state, Game::SpringPusherPart::kIdle);
}

TEST_F(SpringPusherTest, WithTheEdgeDecorationASpringPusherNeighbourLetsItFire)
{
    ASSERT_NO_FATAL_FAILURE(Build(true, 24));
    EXPECT_TRUE(pusher->CanActivate());
}

// ---- rolling wheel ----

// A rolling wheel of kind 7 beside a frame; its hub (radius 0.5) holds its collider.
class RollingWheelTest : public DrivenPartsTest
{
protected:
    // Sets the wheel beside a frame with the machine raised by `height`: 0 leaves the wheel
    // touching the floor, 1.5 lets it fall 1.5 units first.
    void Build(float height)
    {
        ASSERT_NO_FATAL_FAILURE(StartLevel());
        Frame(0, 0);
        Ref<SceneObject> object = SceneObject::Create(DpText("Wheel"));
        // The hub and its collider have to be there before the part becomes active. The collider
        // sits on the hub and not on the part's own object.
        object->SetActive(false);
        Ref<SceneObject> hub = Child(object, Game::RollingWheelPart::kSpinVisualName);
        hub->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.5f);
        Child(hub, "Spoke", Vector3(0.3f, 0, 0));
        wheel = object->AddComponent<Game::RollingWheelPart>();
        wheel->kind = 7;
        wheel->connectionType = 1;
        object->SetActive(true);
        machine->PlacePart(1, 0, wheel);
        machine->get_transform()->set_position(Vector3(0, height, 0));
        ASSERT_NO_FATAL_FAILURE(Run(false));
    }

    Ref<Game::RollingWheelPart> wheel;
};

TEST(RollingWheelLoopTest, TheLoopIsSilentUpToSpeed1AndGrowsBy0point2PerUnitAbove)
{
    // The volume is 0.2 x (|speed| - 1), but not below 0: 1.5 gives 0.1, and -3 gives 0.4 because
    // the direction of rolling does not matter.
    const float cases[][2] = {{0, 0}, {1, 0}, {-1, 0}, {1.5f, 0.1f}, {2, 0.2f}, {-3, 0.4f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Game::RollingWheelPart::LoopVolume(c[0]), c[1], 1e-6f) << c[0];
}

TEST_F(RollingWheelTest, ItFindsTheGroundOnlyAfterTouchingItAndSpinsItsVisualByTheDistanceRolled)
{
    ASSERT_NO_FATAL_FAILURE(Build(1.5f));
    RunFrames(2);
    EXPECT_FALSE(wheel->grounded) << "no contact yet: the probe has no direction";
    // Measured from the hub's collider: 2 x pi x 0.5.
    EXPECT_NEAR(wheel->circumference, 3.14159f, 1e-4f);
    // The time of the first contact depends on the fall, so it is awaited for at most 120 frames,
    // which is 2 s.
    for (int i = 0; i < 120 && !wheel->grounded; ++i)
        RunFrames(1);
    ASSERT_TRUE(wheel->grounded) << "found after the first contact";
    RunFrames(60);
    EXPECT_FALSE(wheel->groundBody) << "the ground layer gives no body";
    EXPECT_NEAR(wheel->groundTangent.x, 1, 1e-3f);

    SetVelocity(Vector3(3, 0, 0));
    RunFrames(3);  // at least one fixed step to measure the speed again
    const float before = wheel->spinAngle;
    const float speed = wheel->rollSpeed;
    RunFrames(1);
    EXPECT_GT(speed, 1);
    // Rolling toward +x turns the visual the negative way about z. At speed 3, one frame is 3 x
    // 360 / 3.14159 / 60, about 5.7 degrees.
    EXPECT_NEAR(wheel->spinAngle - before, -wheel->rollSpeed * 360 / wheel->circumference / 60, 0.5f)
        << "one turn per circumference rolled";
    const float world = wheel->spinVisual->get_rotation().get_eulerAngles().z;
    // The spin angle keeps adding up while the Euler angle wraps around; the remainder by 360
    // compares them without the full turns.
    EXPECT_NEAR(std::remainder(world - wheel->spinAngle, 360.0f), 0, 0.05f) << "the visual's world angle is the spin";
    ASSERT_TRUE(wheel->rollLoop);
    EXPECT_NEAR(wheel->rollLoop->get_volume(), Game::RollingWheelPart::LoopVolume(wheel->rollSpeed), 1e-5f);

    // Lifted off the ground: the measured speed decays by 2 % per fixed step.
    for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
        if (Ref<Game::PartBase> part = machine->parts->get_Item(i))
        {
            part->body->set_position(part->body->get_position() + Vector3(0, 20, 0));
            // Without gravity the lifted parts do not fall back to the floor while the decay is
            // measured.
            part->body->set_useGravity(false);
        }
    RunFrames(2);
    EXPECT_FALSE(wheel->grounded);
    const float lifted = wheel->rollSpeed;
    RunFrames(3);
    // Solves lifted x 0.98^n = rollSpeed for n. A whole number shows that nothing but the decay
    // acted; three frames are 0.05 s, which hold at least two fixed steps.
    const float steps = std::log(wheel->rollSpeed / lifted) / std::log(0.98f);
    EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "a power of 0.98";
    EXPECT_GE(std::round(steps), 2);
    EXPECT_EQ(wheel->rollLoop->get_volume(), 0) << "silent off the ground";
}

TEST_F(RollingWheelTest, OnAMovingBodyTheSpeedIsMeasuredAgainstThatBody)
{
    ASSERT_NO_FATAL_FAILURE(Build(0));
    Ref<SceneObject> deck = SceneObject::Create(DpText("Deck"));
    deck->AddComponent<ZelvoEngine::BoxCollider>();
    deck->get_transform()->set_localScale(Vector3(40, 1, 4));
    // The top is at -1 + 0.5 = -0.5, the height at which the wheel rests when the machine stands
    // at 0.
    deck->get_transform()->set_position(Vector3(0, -1.0f, 0));
    Ref<ZelvoEngine::Rigidbody> deckBody = deck->AddComponent<ZelvoEngine::Rigidbody>();
    deckBody->set_useGravity(false);
    // Heavy against the wheel, so the contact hardly moves the deck.
    deckBody->set_mass(1000);
    RunFrames(30);
    ASSERT_TRUE(wheel->grounded);
    EXPECT_EQ(wheel->groundBody.Get(), deckBody.Get()) << "off the ground layer, the body rolled on";
    deckBody->set_velocity(Vector3(2, 0, 0));
    wheel->body->set_velocity(Vector3(5, 0, 0));
    // 5 - 2 = 3 along x. It is called straight after the velocities are set, with no frame
    // between, so friction has not changed either of them yet.
    EXPECT_NEAR(wheel->SurfaceSpeed(Vector3(1, 0, 0)), 3, 1e-4f);
}

// ---- pressing motor wheel ----

// A pressing motor wheel (radius 0.5, its hub a child) beside a powered frame, both on the floor.
class PressingWheelTest : public DrivenPartsTest
{
protected:
    // `turn` is applied after placing and before the run. Without the frame the wheel has no
    // supply and nothing to be attached to. The 30 frames at the end give it half a second to
    // settle on the floor.
    void Build(float floorFriction = 0.6f, bool withFrame = true, int32_t turn = 0)
    {
        ASSERT_NO_FATAL_FAILURE(StartLevel(floorFriction));
        if (withFrame)
            frame = Frame(0, 0, 1, 8);
        Ref<SceneObject> object = SceneObject::Create(DpText("PressingWheel"));
        object->SetActive(false);
        object->AddComponent<ZelvoEngine::SphereCollider>()->set_radius(0.5f);
        Child(object, Game::MotorWheelPart::kHubName);
        wheel = object->AddComponent<Game::MotorWheelPart>();
        wheel->kind = 41;
        wheel->connectionType = 1;
        wheel->weight = 1;
        wheel->driveSetting = 20;
        object->SetActive(true);
        machine->PlacePart(1, 0, wheel);
        wheel->SetRotation(turn);
        ASSERT_NO_FATAL_FAILURE(Run(false));
        RunFrames(30);
    }

    Ref<Game::MotorWheelPart> wheel;
    Ref<Game::PartBase> frame;
};

TEST_F(PressingWheelTest, WhileAttachedItPressesOntoTheGroundAndSwitchedOnItDrives)
{
    ASSERT_NO_FATAL_FAILURE(Build());
    EXPECT_TRUE(wheel->attached);
    EXPECT_TRUE(wheel->grounded);
    EXPECT_NEAR(wheel->pressVector.y, -200, 2) << "toward the contact, the press force";
    // The top speed grows with the group's power factor, which is why a wheel without power has
    // none and cannot be switched on.
    EXPECT_NEAR(wheel->maxSpeed, 15 * machine->GetPowerFactor(wheel), 1e-5f);
    EXPECT_TRUE(wheel->CanActivate());
    const float start = wheel->get_transform()->get_position().x;
    machine->PressButton(41, 0);
    ASSERT_TRUE(wheel->IsOn());
    // 70 frames are about 1.17 s, so a ramp time of exactly 1 shows that it stops counting there.
    RunFrames(70);
    EXPECT_EQ(wheel->rampTime, 1.0f);
    EXPECT_GT(wheel->get_transform()->get_position().x, start + 0.5f) << "driven along the ground";
    ASSERT_TRUE(wheel->motorSound);
    EXPECT_GT(wheel->motorSound->get_volume(), 0);
    EXPECT_LE(wheel->motorSound->get_pitch(), 1);

    // Its frame gone, the wheel is on its own: no more pressing, for good.
    ZelvoEngine::Object::Destroy(frame->get_gameObject().Get());
    // The frames let the destruction take effect and the wheel notice that it stands alone.
    RunFrames(3);
    EXPECT_FALSE(wheel->attached);
    EXPECT_EQ(wheel->pressVector.get_magnitude(), 0);
}

TEST_F(PressingWheelTest, OnSlickGroundItsSlidingIsResistedInProportionToItsSpeed)
{
    ASSERT_NO_FATAL_FAILURE(Build(0));
    wheel->gripFactor = 10;
    // Without the press force and the drag, and on a floor without friction, only the grip is left
    // to slow the two bodies.
    wheel->pressForce = 0;
    for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
        machine->parts->get_Item(i)->body->set_drag(0);
    SetVelocity(Vector3(2, 0, 0));
    RunFrames(1);
    // Read after one frame and used as the reference, so what happens in that first frame does not
    // enter the ratio.
    const float v0 = Momentum().x;
    RunFrames(12);  // 0.2 s: ten fixed steps
    // -10 x h on two bodies of mass 1: each step takes 10 % off: 0.9^10 = 0.349 of the speed.
    EXPECT_NEAR(Momentum().x / v0, 0.349f, 0.07f);
}

TEST_F(PressingWheelTest, DrivingUpsideDownOnTheGroundForThreeSecondsReportsTheAchievementOnce)
{
    ASSERT_NO_FATAL_FAILURE(Build(0.6f, false, 2));
    // The wheel stays switched off throughout, so the time upside down counts without the motor.
    EXPECT_FALSE(wheel->CanActivate()) << "no power, no top speed";
    EXPECT_TRUE(wheel->grounded);
    RunFrames(150);  // 2.5 s upside down
    EXPECT_TRUE(platform->reports.empty());
    RunFrames(60);
    // Fatal on purpose: the next two lines read reports[0], which must exist.
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(platform->reports[0].first, Game::MotorWheelPart::kUpsideDownAchievement);
    EXPECT_EQ(platform->reports[0].second, 100);
    // 200 frames are over 3.3 s, long enough for another three-second span to end, so a second
    // report would show up.
    RunFrames(200);
    EXPECT_EQ(platform->reports.size(), 1u) << "once per wheel";
}
