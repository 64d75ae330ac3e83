// The pulse thrusters, the wings and the switch parts in the player: the thrusters' strokes by
// their group's power, their shape poses and air resistance; the single-stroke thruster's phases
// and sounds; the lift curves, the lift at three angles of attack, mirrored and capped; the wing's
// collider fitting and placement rule; the shape switch and stretch part under their controls; the
// demo's prefabs of these parts, of the force fields and of the falling ornament placed and run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/ContraptionTypes.h"
#include "Game/Contraption/FallingOrnament.h"
#include "Game/Contraption/LevelObjects/ForceField.h"
#include "Game/Contraption/LiftCurve.h"
#include "Game/Contraption/PlainTruePart.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/PlainPartB.h"
#include "Game/Contraption/PulseStroke.h"
#include "Game/Contraption/PulseThrusterPart.h"
#include "Game/Contraption/ShapeSwitchPart.h"
#include "Game/Contraption/SinglePulseThrusterPart.h"
#include "Game/Contraption/StretchPart.h"
#include "Game/Contraption/TiltWingPart.h"
#include "Game/Contraption/WingLift.h"
#include "Game/Contraption/WingPart.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/SphereCollider.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace airpartstests
{
using managed::Ref;
using SceneObject = ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<managed::String> ApText(const std::string& text) { return managed::String::FromUtf8(text); }

// Radians in one degree, so 15 degrees becomes about 0.2618 for the sine and cosine calls of the
// wing tests.
constexpr float kDegree = 0.017453292f;

// Carries the three sound sources from the level description into the test. SetUp hands the same
// sources to the sound library, so a sound played through the library can be recognised later by
// comparing its clip with the one held here.
class AirSoundBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AirSoundBank, ZelvoEngine::MonoBehaviour)
public:
    Ref<ZelvoEngine::AudioSource> stroke;
    Ref<ZelvoEngine::AudioSource> recovery;
    Ref<ZelvoEngine::AudioSource> click;
};

// Compares axis by axis with an absolute tolerance of 0.0001, so one failure names the axis and
// the label. It uses EXPECT, so the calling test goes on after a mismatch.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class AirPartsTest : public gametest::GamePlayerTest
{
protected:
    // The registry reference is static and outlives a test. This body runs before the base class's
    // destructor, so the reference is dropped while the player's base object still exists, and the
    // next test starts from null.
    ~AirPartsTest() override { Game::SceneRefs::gameData = nullptr; }

    void SetUp() override
    {
        // Compile, Start and the first frame run with no registry; it is built at the end, once
        // the bank's sources can be read from the started scene.
        Game::SceneRefs::gameData = nullptr;
        std::string clips;
        std::string prefabs;
        // Each name yields one clip and one sound prefab, joined by commas with none before the
        // first. "Stroke", for example, gives the clip "Stroke.clip" and a prefab whose source the
        // bank refers to as "Stroke.source".
        for (const char* name : {"Stroke", "Recovery", "Click"})
        {
            clips += (clips.empty() ? "" : ",") + gametest::SilentClip((std::string(name) + ".clip").c_str(), name, 1);
            prefabs += (prefabs.empty() ? "" : ",") + gametest::SoundPrefab(name);
        }
        // The grid spans columns 0 to 9 and has 6 rows, so the tests' placements must stay within
        // x 0 to 9 and y 0 to 5. Tests that press part buttons later change gameState from 1 to 6.
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 1, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 6)") +
            ", " + gametest::ScriptObject("Machine", "Contraption") + ", " +
            gametest::ScriptObject("Settings", "SaveFileStoreHost") + ", " + gametest::ScriptObject("Sound", "SoundPlayer") +
            ", " +
            gametest::ScriptObject("Bank", "AirSoundBank",
                                   R"("stroke": {"ref": "Stroke.source"}, "recovery": {"ref": "Recovery.source"},
                                      "click": {"ref": "Click.source"})");
        // A fatal assertion inside a helper leaves just that helper, so the wrapper is needed to
        // stop SetUp as well. Without it a failed compile would run on into Start and the lookups.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "PlainPartB", "SaveFileStoreHost", "SoundPlayer",
             "AirSoundBank", "PulseThrusterPart", "SinglePulseThrusterPart", "WingPart", "TiltWingPart",
             "ShapeSwitchPart", "StretchPart", "ColliderSetup"},
            level, {}, clips, prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Game::Contraption>("Machine");
        director = Find<Game::GameplayDirector>("Director");
        bank = Find<AirSoundBank>("Bank");
        ASSERT_TRUE(machine && director && bank);
        // The library entries are the very sources the bank holds. CountPlaying depends on that:
        // it takes a bank source and looks for playing sounds that have its clip.
        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->soundLibrary = managed::New<Game::SoundLibrary>();
        data->soundLibrary->pulseStrokeEnd = bank->stroke;
        data->soundLibrary->pulseRecoveryEnd = bank->recovery;
        data->soundLibrary->switchClick = bank->click;
        Game::SceneRefs::gameData = data;
    }

    // A part of the class placed in the grid; `dress` adds its children before it wakes.
    template <class T>
    Ref<T> Make(int32_t kind, int32_t x, int32_t y, const std::function<void(const Ref<SceneObject>&)>& dress = {})
    {
        // The counter is raised before use, so the names run Part1, Part2 and so on, and each part
        // of a test has its own name.
        Ref<SceneObject> object = SceneObject::Create(ApText("Part" + std::to_string(++made)));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        // The children must exist before the component is added, because the part looks them up by
        // name when it wakes. If `dress` also deactivates the object, waking waits until the test
        // activates it, which leaves time to set the part's fields.
        if (dress)
            dress(object);
        Ref<T> part = object->AddComponent<T>();
        EXPECT_TRUE(part);
        // The kind is also the first argument of PressButton, so a part made with kind 35 answers
        // PressButton(35, ...). Both fields are set before PlacePart puts the part among its
        // neighbours.
        part->kind = kind;
        part->connectionType = 1;
        machine->PlacePart(x, y, part);
        return part;
    }

    static Ref<SceneObject> Child(const Ref<SceneObject>& parent, const char* name, Vector3 at = Vector3::get_zero())
    {
        Ref<SceneObject> child = SceneObject::Create(ApText(name));
        child->get_transform()->set_parent(parent->get_transform());
        // The position is set after the parent, so `at` is an offset in the parent's space.
        child->get_transform()->set_localPosition(at);
        return child;
    }

    // The parts' powered neighbour: a frame with power of its own.
    Ref<Game::PlainPartA> PowerSource(int32_t x, int32_t y, int32_t kind = 5)
    {
        Ref<Game::PlainPartA> source = Make<Game::PlainPartA>(kind, x, y);
        // Power is given after placing, so PowerSource has to be called before PrepareForRun,
        // which is when the tests see a group's power reach its thrusters.
        source->power = 1;
        return source;
    }

    // Counts the attached one-shots whose clip is the prefab's. Clips are compared rather than
    // sources, because the playing source need not be the prefab itself. Empty list entries are
    // skipped, and each match adds one.
    int CountPlaying(const Ref<ZelvoEngine::AudioSource>& prefab)
    {
        int count = 0;
        Ref<Game::SoundPlayer::SourceList> list = Game::SoundPlayer::get_Instance()->get_AttachedOneShots();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            if (Ref<ZelvoEngine::AudioSource> source = list->get_Item(i))
                count += source->get_clip() == prefab->get_clip();
        return count;
    }

    Ref<Game::Contraption> machine;
    Ref<Game::GameplayDirector> director;
    Ref<AirSoundBank> bank;
    int made = 0;
};
}  // namespace airpartstests

using namespace airpartstests;

namespace airpartstests
{
// The demo prefabs under test, held in the scene.
class PrefabShelf : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PrefabShelf, ZelvoEngine::MonoBehaviour)
public:
    // Filled from the "/partPrefabs" list of the prefab file, while the other three fields are
    // single references by name. The order of this list decides the columns in which the row test
    // places the clones.
    Ref<managed::List<Ref<SceneObject>>> parts;
    Ref<SceneObject> field;
    Ref<SceneObject> bumper;
    Ref<SceneObject> ornament;
};

// The demo's prefab file: its materials and prefabs in the level's shared assets, beside the
// contraption level's shaders, meshes and textures and the sprite atlas that they use.
class DemoPrefabsTest : public AirPartsTest
{
protected:
    // This replaces the base SetUp without calling it. The bank therefore stays null and no sound
    // library is set, so tests of this fixture cannot count sounds through the bank.
    void SetUp() override
    {
        std::string folder = LEVEL_DESCRIPTION;
        // Keeps the path up to and including its last slash. With no slash the search result plus
        // one wraps to 0, the folder becomes empty, and the file names are then relative to the
        // working directory.
        folder = folder.substr(0, folder.find_last_of('/') + 1);
        const std::string file = folder + "air-and-switch-parts.json";
        // The class filter takes shaders, meshes and textures from the contraption level's shared
        // objects; the materials come from the prefab file itself, and the atlas assets are
        // appended last.
        const std::string assets = R"({"jsonItems": ")" + folder + R"(contraption-level.json", "at": "/sharedAssets/0/objects",
                                       "classes": ["Shader", "Mesh", "Texture2D"]},
                                      {"jsonItems": ")" + file + R"(", "at": "/materials"}, )" +
                                   gametest::DemoAtlasAssets(folder + "contraption-level.json");
        const std::string prefabs = R"({"jsonItems": ")" + file + R"(", "at": "/prefabs"})";
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 1, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 6)") +
            ", " + gametest::ScriptObject("Machine", "Contraption") + ", " +
            gametest::ScriptObject("Settings", "SaveFileStoreHost") + ", " + gametest::ScriptObject("Sound", "SoundPlayer") +
            ", " +
            gametest::ScriptObject("Shelf", "PrefabShelf",
                                   R"("parts": {"jsonFile": ")" + file + R"(", "at": "/partPrefabs"},
                                      "field": {"ref": "forceFieldPrefab"}, "bumper": {"ref": "bumperPrefab"},
                                      "ornament": {"ref": "fallingOrnamentPrefab"})") +
            ", " + gametest::ScriptObject("Atlas", "SpriteAtlas");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::WithAtlasResources(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "SaveFileStoreHost", "SoundPlayer", "PrefabShelf",
             "PulseThrusterPart", "SinglePulseThrusterPart", "WingPart", "TiltWingPart", "ShapeSwitchPart", "StretchPart",
             "PlainTruePart", "FallingOrnament", "ForceField", "ColliderSetup", "AtlasSprite", "SpriteAtlas"},
            level, {}, assets, prefabs))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Game::Contraption>("Machine");
        director = Find<Game::GameplayDirector>("Director");
        shelf = Find<PrefabShelf>("Shelf");
        ASSERT_TRUE(machine && director && shelf);
        // Checked here so that a prefab that fails to load stops the fixture, instead of showing
        // up as a puzzling failure later in a test.
        ASSERT_EQ(m_Log.CountContaining("Exception"), 0u) << "the prefabs load without an exception";
    }

    // The part of the class among the placed clones.
    template <class T>
    Ref<T> Placed()
    {
        // Walks the contraption's parts in list order and returns the first one that casts to the
        // class, or null if none does. Callers must check the result before using it.
        for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
            if (Ref<T> part = managed::As<T>(machine->parts->get_Item(i)))
                return part;
        return nullptr;
    }

    Ref<PrefabShelf> shelf;
};
}  // namespace airpartstests

// The names registered here are the keys that the "Shelf" object uses in DemoPrefabsTest's level
// description. Renaming a field means changing both places.
MANAGED_REGISTER(airpartstests::PrefabShelf, Game::kGameImage, "", "PrefabShelf")
{
    MANAGED_FIELD(parts);
    MANAGED_FIELD(field);
    MANAGED_FIELD(bumper);
    MANAGED_FIELD(ornament);
}

// These names match the keys of the "Bank" object in AirPartsTest's level description, so the two
// must change together.
MANAGED_REGISTER(airpartstests::AirSoundBank, Game::kGameImage, "", "AirSoundBank")
{
    MANAGED_FIELD(stroke);
    MANAGED_FIELD(recovery);
    MANAGED_FIELD(click);
}

// ---- pulse thrusters ----

TEST_F(AirPartsTest, APulseThrusterStrokesAtItsGroupsPowerFactor)
{
    // The source stands directly left of the thruster, so both fall into one group and its single
    // unit of power becomes the thruster's supply.
    PowerSource(0, 0);
    Ref<Game::PulseThrusterPart> thruster = Make<Game::PulseThrusterPart>(35, 1, 0, [](const Ref<SceneObject>& object) {
        Child(object, Game::PulseThrusterPart::kShapeName, Vector3(0, 0, -0.1f));
    });
    thruster->forceSetting = 10;
    ASSERT_TRUE(thruster->shape);
    // Rest and stroke positions differ in height alone, by 0.3, and both take their depth from
    // where the shape child was placed. They are already known before the run.
    ExpectNear(thruster->restPosition, Vector3(0, -0.05f, -0.1f), "rest keeps the shape's depth");
    ExpectNear(thruster->strokePosition, Vector3(0, 0.25f, -0.1f), "raised");
    EXPECT_FALSE(thruster->CanActivate()) << "no power before the run";

    // The groups are built here. Before this call the thruster had no power to draw on although
    // its powered neighbour was in place.
    machine->PrepareForRun();
    Ref<ZelvoEngine::Transform> shape = thruster->shape->get_transform();
    ExpectNear(shape->get_localPosition(), Vector3(0, 0.25f, -0.1f), "the run starts raised");
    EXPECT_FLOAT_EQ(shape->get_localScale().x, 1.0f) << "at the width of its start";
    // One unit of power, no load: power factor 1.
    EXPECT_TRUE(thruster->CanActivate());
    EXPECT_NEAR(thruster->phaseDuration, 1.0f / 7.0f, 1e-6f);
    EXPECT_FLOAT_EQ(thruster->restWidth, 1.1f);
    EXPECT_FLOAT_EQ(thruster->pushForce, 10) << "the group has a powered part";
    // The test edits the group in place and then calls OnGroupsChanged, through which the thruster
    // reads it again: the push falls from the full setting of 10 to 5.
    Ref<Game::PartGroup> group = machine->groups->get_Item(thruster->groupIndex);
    group->hasPoweredPart = false;
    thruster->OnGroupsChanged();
    EXPECT_FLOAT_EQ(thruster->pushForce, 5) << "half without a powered part";

    thruster->Toggle();
    ASSERT_TRUE(thruster->IsOn());
    // A phase lasts 1/7 s, about 0.143 s. Two steps reach 0.10 s and stay inside it; the third
    // reaches 0.15 s and ends it. The 0.007 s left over is not carried into the next phase, which
    // is why phaseTime is exactly 0 afterwards.
    thruster->Step(0.05f);
    thruster->Step(0.05f);
    EXPECT_TRUE(thruster->strokePhase) << "0.1 s of a 1/7 s phase";
    thruster->Step(0.05f);
    EXPECT_FALSE(thruster->strokePhase) << "the stroke ended after 0.15 s";
    EXPECT_EQ(thruster->phaseTime, 0);
    ExpectNear(shape->get_localPosition(), Vector3(0, -0.5f, -0.1f), "swept down to rest, 0.45 lower");
    EXPECT_NEAR(shape->get_localScale().x, 0.4f, 1e-5f) << "squeezed";
    EXPECT_NEAR(shape->get_localScale().y, 2.0f, 1e-5f) << "stretched";
    // A single step longer than the phase ends the recovery at once, and the part is back in its
    // stroke phase after one full cycle.
    thruster->Step(0.15f);
    EXPECT_TRUE(thruster->strokePhase) << "the recovery ended";
    // The recovered pose is not the one the run began with: the depth is now 0 instead of -0.1,
    // and the width is restWidth, 1.1, instead of 1.0.
    ExpectNear(shape->get_localPosition(), Vector3(0, 0.25f, 0), "back up at the run's raised position");
    EXPECT_NEAR(shape->get_localScale().x, 1.1f, 1e-5f);
    EXPECT_NEAR(shape->get_localScale().y, 1.0f, 1e-5f);

    // Without power: an idle thruster cannot start, a running one can still be stopped.
    group->power = 0;
    thruster->OnGroupsChanged();
    // Power is asked for when switching on but not when switching off. The next three lines rely
    // on that: the first toggle succeeds without power, the second leaves the thruster off.
    EXPECT_FALSE(thruster->CanActivate());
    thruster->Toggle();
    EXPECT_FALSE(thruster->IsOn()) << "switched off";
    thruster->Toggle();
    EXPECT_FALSE(thruster->IsOn()) << "cannot start without power";
}

TEST_F(AirPartsTest, ThePhaseLengthFollowsThePowerFactor)
{
    const struct
    {
        float factor;
        float seconds;
    } cases[] = {{0.5f, 1.0f / 3.5f}, {1.0f, 1.0f / 7.0f}, {4.0f, 1.0f / (7.0f * 2.8284271f)}};
    for (const auto& c : cases)
        EXPECT_NEAR(Game::PulseThrusterPart::PhaseDurationFor(c.factor), c.seconds, 1e-6f) << c.factor;
    EXPECT_NEAR(Game::PulseThrusterPart::PhaseDurationFor(4.0f), 0.0505f, 1e-4f);
    // Dividing by a zero rate gives infinity, which no sum of step times can reach, so an
    // unpowered thruster stays in its phase without a special case.
    EXPECT_TRUE(std::isinf(Game::PulseThrusterPart::PhaseDurationFor(0))) << "no power: the phase never ends";
}

TEST_F(AirPartsTest, TheShapeSqueezesThroughTheStrokeAndReturnsThroughTheRecovery)
{
    const Vector3 stroke(0, 0.25f, 0);
    const Vector3 rest(0, -0.05f, 0);
    // Halfway through the stroke f is 0.5 cubed, 0.125, so just an eighth of the squeeze is done:
    // the width is 0.05 + 0.9625 = 1.0125 and the height 1.125. Most of the change comes late in
    // the stroke.
    Game::PulseShapePose mid = Game::StrokePose(stroke, rest, 1.1f, 0.5f);
    EXPECT_NEAR(mid.width, 0.4f * 0.125f + 0.875f * 1.1f, 1e-6f) << "f = d cubed";
    EXPECT_NEAR(mid.height, 1.125f, 1e-6f);
    // The recovery eases even later: f is 1/64 at the halfway point, so the shape is still nearly
    // fully stretched, with a height of about 1.984 and a width of about 0.411.
    Game::PulseShapePose back = Game::RecoveryPose(stroke, rest, 1.1f, 0.5f);
    const float f = 1.0f / 64.0f;
    EXPECT_NEAR(back.height, f + 2 * (1 - f), 1e-6f) << "f = d to the sixth";
    EXPECT_NEAR(back.width, f * 1.1f + 0.4f * (1 - f), 1e-6f);
    // Both poses must agree where one phase hands over to the next, or the shape would visibly
    // jump at the change.
    Game::PulseShapePose start = Game::RecoveryPose(stroke, rest, 1.1f, 0);
    Game::PulseShapePose end = Game::StrokePose(stroke, rest, 1.1f, 1);
    ExpectNear(start.position, end.position, "the recovery starts where the stroke ended");
    EXPECT_NEAR(start.width, end.width, 1e-6f);
    EXPECT_NEAR(start.height, end.height, 1e-6f);
}

TEST_F(AirPartsTest, AirResistanceIsQuadraticAlongEachAxisAndLimitedToSixty)
{
    const Vector3 up(0, 1, 0);
    const Vector3 right(1, 0, 0);
    const struct
    {
        // The velocity of the thruster through the air, not of the air past it: a falling thruster
        // has a negative y here and gets a force upwards.
        Vector3 air;
        // Each force is the square of the speed along its axis, turned against the motion, with
        // the right axis counting half. The limit of 60 applies to each axis by itself, so it is
        // reached at about 7.75 along up and about 10.95 along right.
        float alongUp;
        float alongRight;
    } cases[] = {
        {Vector3(0, -3, 0), 9, 0},       // falling: pushed up by 3 squared
        {Vector3(4, 0, 0), 0, -8},       // moving right: half of 4 squared, to the left
        {Vector3(3, 4, 0), -16, -4.5f},  // 4 along up, 3 along right
        {Vector3(0, 10, 0), -60, 0},     // 100 is limited
        {Vector3(-20, 0, 0), 0, 60},     // 200 is limited
        {Vector3(0, 0, 0), 0, 0},
    };
    for (const auto& c : cases)
    {
        const Game::PulseDrag drag = Game::PulseAirResistance(c.air, up, right);
        EXPECT_NEAR(drag.alongUp, c.alongUp, 1e-4f) << c.air.x << "," << c.air.y;
        EXPECT_NEAR(drag.alongRight, c.alongRight, 1e-4f) << c.air.x << "," << c.air.y;
    }
}

TEST_F(AirPartsTest, AThrusterMeetsTheAirOnlyInItsStrokePhaseOnOrOffAndRisesWhilePulsing)
{
    PowerSource(0, 0);
    Ref<Game::PulseThrusterPart> thruster = Make<Game::PulseThrusterPart>(35, 1, 0, [](const Ref<SceneObject>& object) {
        Child(object, Game::PulseThrusterPart::kShapeName);
    });
    thruster->forceSetting = 30;
    machine->PrepareForRun();
    ASSERT_TRUE(thruster->body);
    // A wind velocity that reads zero after a step has been used by the air resistance; one that
    // is unchanged has not. The thruster is still off here, so the check covers an idle one too.
    thruster->SetWindVelocity(Vector3(1, 2, 0));
    thruster->Step(0.02f);
    ExpectNear(thruster->GetWindVelocity(), Vector3::get_zero(), "the stroke phase takes the wind, also when off");
    // The phase is set by hand to reach the recovery without running a stroke. The wind has to be
    // given again because the previous step used it up.
    thruster->strokePhase = false;
    thruster->SetWindVelocity(Vector3(1, 2, 0));
    thruster->Step(0.02f);
    ExpectNear(thruster->GetWindVelocity(), Vector3(1, 2, 0), "no air resistance in the recovery phase");
    // Puts the stroke phase back, so the pulsing below begins with an upward push.
    thruster->strokePhase = true;

    // Gravity is turned off for the thruster and its power source alike, since they move as one
    // group. Any upward speed at the end then comes from the pulses.
    for (int32_t i = 0; i < machine->parts->get_Count(); ++i)
        machine->parts->get_Item(i)->body->set_useGravity(false);
    thruster->Toggle();
    RunFrames(30);
    EXPECT_GT(thruster->body->get_velocity().y, 0) << "strokes push up harder than recoveries pull back";
}

TEST_F(AirPartsTest, ASinglePulseThrusterRunsOnePhasePerPressAndPlaysItsEnd)
{
    // This frame gets no power. The thruster beside it can still fire, because it needs company in
    // its group rather than a power supply; the lone one placed at (5, 3) has neither neighbour
    // nor permission to start.
    Make<Game::PlainPartA>(5, 0, 0);
    Ref<Game::SinglePulseThrusterPart> thruster = Make<Game::SinglePulseThrusterPart>(37, 1, 0, [](const Ref<SceneObject>& object) {
        Ref<SceneObject> shape = Child(object, Game::SinglePulseThrusterPart::kShapeName, Vector3(0, 0, -0.1f));
        Ref<SceneObject> stroke = Child(shape, Game::SinglePulseThrusterPart::kStrokeShapeName);
        stroke->AddComponent<ZelvoEngine::MeshRenderer>();
        stroke->AddComponent<ZelvoEngine::BoxCollider>();
    });
    Ref<Game::SinglePulseThrusterPart> lone = Make<Game::SinglePulseThrusterPart>(37, 5, 3);
    thruster->forceSetting = 8;
    // The stroke shape is found one level down, as a child of the shape child, so the two have to
    // be nested in this way.
    ASSERT_TRUE(thruster->strokeShape);
    machine->PrepareForRun();
    EXPECT_FALSE(lone->CanActivate()) << "alone in its group";
    lone->Toggle();
    EXPECT_FALSE(lone->IsOn());
    EXPECT_TRUE(thruster->CanActivate());
    // The setting of 8 gives a push of 2. The group has no power at all here, so the force cannot
    // depend on it.
    EXPECT_FLOAT_EQ(thruster->pushForce, 2) << "a quarter of the setting, whatever the power";
    Ref<ZelvoEngine::Transform> shape = thruster->shape->get_transform();
    ExpectNear(shape->get_localPosition(), Vector3(0, 0, -0.1f), "its stroke starts level");

    // Its button: the turn after its rotation; one press fires it even though it does not toggle.
    director->gameState = 6;
    machine->PressButton(37, 1);
    ASSERT_TRUE(thruster->IsOn());
    // After 0.2 s the phase is still running and after 0.3 s it is over, so its length lies
    // between the two. The thruster then switches itself off and leaves strokePhase pointing at
    // the recovery for the next press.
    thruster->Step(0.1f);
    thruster->Step(0.1f);
    EXPECT_TRUE(thruster->IsOn());
    thruster->Step(0.1f);
    EXPECT_FALSE(thruster->IsOn()) << "off after its one phase";
    EXPECT_FALSE(thruster->strokePhase);
    EXPECT_EQ(CountPlaying(bank->stroke), 1);
    EXPECT_EQ(CountPlaying(bank->recovery), 0);
    ExpectNear(shape->get_localPosition(), Vector3(0, -0.5f, -0.1f), "pushed down");
    // Time passing while the thruster is off must not advance the phase, or the next press would
    // run the wrong half of the cycle.
    thruster->Step(0.3f);
    EXPECT_FALSE(thruster->strokePhase) << "an idle thruster keeps its phase";

    // The same button runs the other half: the first press pushed the shape down to -0.5, this one
    // brings it back to 0 and plays the recovery sound instead of the stroke sound.
    machine->PressButton(37, 1);
    for (int i = 0; i < 3; ++i)
        thruster->Step(0.1f);
    EXPECT_FALSE(thruster->IsOn());
    EXPECT_TRUE(thruster->strokePhase) << "the second press ran the recovery";
    EXPECT_EQ(CountPlaying(bank->recovery), 1);
    ExpectNear(shape->get_localPosition(), Vector3(0, 0, -0.1f), "back at the start");
}

TEST_F(AirPartsTest, OpeningASinglePulseThrusterShowsAndHardensItsStrokeShape)
{
    Ref<Game::SinglePulseThrusterPart> thruster = Make<Game::SinglePulseThrusterPart>(37, 1, 0, [](const Ref<SceneObject>& object) {
        Ref<SceneObject> shape = Child(object, Game::SinglePulseThrusterPart::kShapeName);
        Ref<SceneObject> stroke = Child(shape, Game::SinglePulseThrusterPart::kStrokeShapeName);
        stroke->AddComponent<ZelvoEngine::MeshRenderer>();
        stroke->AddComponent<ZelvoEngine::BoxCollider>();
    });
    Ref<ZelvoEngine::Renderer> look = thruster->strokeShape->GetComponent<ZelvoEngine::Renderer>();
    Ref<ZelvoEngine::Collider> solid = thruster->strokeShape->GetComponent<ZelvoEngine::Collider>();
    // Closing sets the phase, hides the stroke shape and both disables its collider and makes it a
    // trigger, and the shape goes to its rest position. Opening reverses each of these. No run is
    // prepared, so this works while the thruster is merely placed.
    thruster->SetOpen(0);
    EXPECT_FALSE(thruster->strokePhase);
    EXPECT_FALSE(look->get_enabled());
    EXPECT_FALSE(solid->get_enabled());
    EXPECT_TRUE(solid->get_isTrigger());
    ExpectNear(thruster->shape->get_transform()->get_localPosition(), thruster->restPosition, "closed at rest");
    thruster->SetOpen(1);
    EXPECT_TRUE(thruster->strokePhase);
    EXPECT_TRUE(look->get_enabled());
    EXPECT_TRUE(solid->get_enabled());
    EXPECT_FALSE(solid->get_isTrigger());
    ExpectNear(thruster->shape->get_transform()->get_localPosition(), thruster->strokePosition, "open and raised");
    // A marker: opening from the closed state clears the trigger flag, so a flag that is still set
    // after the next call proves that the call returned early. The 5 also shows that any non-zero
    // value tried here counts as open, not just 1.
    solid->set_isTrigger(true);
    thruster->SetOpen(5);
    EXPECT_TRUE(solid->get_isTrigger()) << "already open: nothing changes";
}

// ---- wings ----

TEST_F(AirPartsTest, ALiftCurveInterpolatesBetweenItsPointsAndHoldsItsEnds)
{
    Ref<Game::LiftCurve> curve = managed::New<Game::LiftCurve>();
    EXPECT_EQ(curve->Evaluate(5), 0) << "empty";
    // A curve needs two points before it gives a value. With the single point (0, 2), even asking
    // at exactly 0 returns 0 and not 2.
    curve->Add(0, 2);
    EXPECT_EQ(curve->Evaluate(0), 0) << "one point";
    Ref<Game::LiftCurve> wing = managed::New<Game::LiftCurve>();
    Game::WingPart::FillCurve(*wing);
    const struct
    {
        float angle;
        float k;
    } cases[] = {{15, 1.75f}, {30, 0.125f}, {0, 0.75f}, {12.5f, 1.625f}, {-30, -0.1142857f}, {-200, 0}, {200, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(wing->Evaluate(c.angle), c.k, 1e-5f) << c.angle;
    // An angle that is not a number yields no lift, so it does not spread through the force into
    // the body's velocity.
    EXPECT_EQ(wing->Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(AirPartsTest, AWingLiftsAcrossTheAirByItsCurveAtThreeAnglesOfAttack)
{
    Ref<Game::LiftCurve> curve = managed::New<Game::LiftCurve>();
    Game::WingPart::FillCurve(*curve);
    const Vector3 chord(1, 0, 0);
    const Vector3 forward(0, 0, 1);
    // Air at 5 units a second coming from below the chord by the angle: F = k × 0.8 × 25 across it.
    const struct
    {
        float degrees;
        Vector3 lift;
    } cases[] = {{15, Vector3(9.05867f, 33.8074f, 0)}, {30, Vector3(1.25f, 2.16506f, 0)}, {0, Vector3(0, 15, 0)}};
    for (const auto& c : cases)
    {
        const float a = c.degrees * kDegree;
        // The vector is the wing's own motion through the air: sinking while moving forwards means
        // the air arrives from below, which is a positive angle of attack.
        const Vector3 air = Vector3(std::cos(a), -std::sin(a), 0) * 5.0f;
        const float alpha = Game::WingAngleOfAttack(air, chord, false);
        EXPECT_NEAR(alpha, c.degrees, 1e-3f);
        ExpectNear(Game::WingLiftForce(air, forward, curve->Evaluate(alpha), 0.8f), c.lift, "lift");
    }
    // A flipped wing faces the other way: air from below while it flies left is the same attack.
    const float a = 15 * kDegree;
    const Vector3 leftward = Vector3(-std::cos(a), -std::sin(a), 0) * 5.0f;
    // The flag reverses the sign of the angle. With the chord pointing left, the same sinking
    // flight reads 15 when marked as flipped and -15 when not, and the wrong sign would look up
    // the wrong side of the curve.
    EXPECT_NEAR(Game::WingAngleOfAttack(leftward, Vector3(-1, 0, 0), true), 15, 1e-3f);
    EXPECT_NEAR(Game::WingAngleOfAttack(leftward, Vector3(-1, 0, 0), false), -15, 1e-3f);
    // Uncapped this would be 0.75 × 0.8 × 2500 = 1500; the force is limited to 100 in magnitude.
    EXPECT_NEAR(Game::WingLiftForce(Vector3(50, 0, 0), forward, 0.75f, 0.8f).get_magnitude(), 100, 1e-3f)
        << "1500 is capped";
    // Zero air has no direction to stand across, so the result must be a plain zero vector and not
    // a division by zero length.
    ExpectNear(Game::WingLiftForce(Vector3::get_zero(), forward, 0.75f, 0.8f), Vector3::get_zero(), "no air, no lift");
}

TEST_F(AirPartsTest, ATiltWingMeasuresAgainstAChordTurnedByHalfItsTiltLessThirty)
{
    const Vector3 forward(0, 0, 1);
    const float c15 = std::cos(15 * kDegree);
    const float s15 = std::sin(15 * kDegree);
    // The chord is turned by (tilt - 30) / 2 on top of the part's own direction. Level gives -15
    // degrees; turned up by 90 it gives 30 more, so the chord points at 120 degrees, which is
    // (-0.5, 0.866).
    ExpectNear(Game::TiltWingPart::Chord(Vector3(1, 0, 0), forward, false), Vector3(c15, -s15, 0), "level: -15 degrees");
    ExpectNear(Game::TiltWingPart::Chord(Vector3(0, 1, 0), forward, false), Vector3(-0.5f, 0.866025f, 0),
               "turned up 90: 30 degrees more");
    Ref<Game::LiftCurve> curve = managed::New<Game::LiftCurve>();
    Game::TiltWingPart::FillCurve(*curve);
    const Vector3 air(5, 0, 0);
    // Level air meets a chord that points 15 degrees downwards, so the angle of attack is -15
    // although the part itself is not tilted.
    const float alpha = Game::WingAngleOfAttack(air, Game::TiltWingPart::Chord(Vector3(1, 0, 0), forward, false), false);
    EXPECT_NEAR(alpha, -15, 1e-3f);
    const float k = curve->Evaluate(alpha);
    // The angle lies 30/35 of the way along a segment from -1.5 to 0, which gives k of about
    // -0.214. With a factor of 1 and a squared speed of 25 the force is about 5.36 downwards.
    EXPECT_NEAR(k, -1.5f + 1.5f * 30.0f / 35.0f, 1e-5f);
    EXPECT_NEAR(curve->Evaluate(45), 1.5f, 1e-6f);
    ExpectNear(Game::WingLiftForce(air, forward, k, 1.0f), Vector3(0, 25 * k, 0), "a level tilt wing pushes down");
}

TEST_F(AirPartsTest, ARunningWingTakesItsWindAndLiftsWithItsHeavierDamping)
{
    Ref<Game::WingPart> wing = Make<Game::WingPart>(39, 2, 2);
    // A frame passes before the curve's points are counted, and before the run is prepared.
    RunFrames(1);
    ASSERT_EQ(wing->curve->points->get_Count(), 13);
    machine->PrepareForRun();
    ASSERT_TRUE(wing->body);
    EXPECT_FLOAT_EQ(wing->body->get_drag(), 1.0f);
    wing->body->set_useGravity(false);
    // Flying level meets the air at an angle of 0, where the curve still gives 0.75, so the wing
    // rises without any tilt. With gravity off, an upward speed can come from the lift alone.
    wing->body->set_velocity(Vector3(5, 0, 0));
    wing->SetWindVelocity(Vector3(-1, 0, 0));
    RunFrames(3);
    EXPECT_GT(wing->body->get_velocity().y, 0);
    // The wind is consumed by the wing's own update, so it has to be supplied again for as long as
    // it blows.
    ExpectNear(wing->GetWindVelocity(), Vector3::get_zero(), "the wind is used up");
}

TEST_F(AirPartsTest, AWingFitsItsColliderAndEdgeShapesToItsJoinedNeighbours)
{
    const struct
    {
        // The wing's cell and its neighbour's; a neighbour column of -1 means that none is placed.
        // All cases share one contraption, so their cells are kept apart to prevent a wing from
        // joining the parts of another case.
        int32_t x, y, nx, ny;
        bool top, bottom;
        // The deep box reaches from -0.45 to 0.15 around the part's origin, the thin one from -0.1
        // to 0.2. The thin one belongs to the wing that is joined above and shows no bottom shape.
        float centerY, sizeY;
        const char* what;
    } cases[] = {
        {0, 5, -1, -1, false, true, -0.15f, 0.6f, "alone: deep"},
        {3, 5, 4, 5, true, true, -0.15f, 0.6f, "joined to the right: both shapes"},
        {6, 4, 6, 5, true, false, 0.05f, 0.3f, "joined above: thin"},
        {8, 1, 8, 0, false, true, -0.15f, 0.6f, "joined below"},
    };
    for (const auto& c : cases)
    {
        if (c.nx >= 0)
            Make<Game::PlainPartA>(5, c.nx, c.ny);
        Ref<Game::WingPart> wing = Make<Game::WingPart>(39, c.x, c.y, [](const Ref<SceneObject>& object) {
            Child(object, Game::WingPart::kTopShapeName);
            Child(object, Game::WingPart::kBottomShapeName);
        });
        // Called by hand once the neighbour and the wing are both placed, so the fitting is
        // measured against the final layout.
        wing->OnNeighbourChanged();
        Ref<ZelvoEngine::Transform> own = wing->get_transform();
        EXPECT_EQ(own->Find(ApText(Game::WingPart::kTopShapeName))->get_gameObject()->get_activeSelf(), c.top) << c.what;
        EXPECT_EQ(own->Find(ApText(Game::WingPart::kBottomShapeName))->get_gameObject()->get_activeSelf(), c.bottom)
            << c.what;
        Ref<ZelvoEngine::BoxCollider> box = wing->GetComponent<ZelvoEngine::BoxCollider>();
        EXPECT_FLOAT_EQ(box->get_center().y, c.centerY) << c.what;
        EXPECT_FLOAT_EQ(box->get_size().y, c.sizeY) << c.what;
        // The fitting changes the height and the vertical centre; the width must stay as it was.
        EXPECT_FLOAT_EQ(box->get_size().x, 1) << "x kept";
    }
}

TEST_F(AirPartsTest, AWingNeedsAStructuralNeighbourOnlyWhereTheLevelDemandsAConnectedLayout)
{
    // Three wings far enough apart not to touch: one alone, one beside a part that is not
    // structural, and a tilt wing with a frame above it.
    Ref<Game::WingPart> alone = Make<Game::WingPart>(39, 0, 0);
    Ref<Game::WingPart> byPlain = Make<Game::WingPart>(39, 4, 0);
    Make<Game::PlainPartB>(6, 5, 0);
    Ref<Game::TiltWingPart> byFrame = Make<Game::TiltWingPart>(21, 8, 0);
    Make<Game::PlainPartA>(5, 8, 1);
    EXPECT_TRUE(alone->IsPlacementValid()) << "the rule is off";
    // The flag is read when validity is asked for: the same wing, not moved or placed again,
    // changes from valid to invalid.
    director->partRuleFlag = true;
    EXPECT_FALSE(alone->IsPlacementValid());
    EXPECT_FALSE(byPlain->IsPlacementValid()) << "its neighbour is not structural";
    EXPECT_TRUE(byFrame->IsPlacementValid()) << "a frame above";
}

// ---- switch parts ----

TEST_F(AirPartsTest, AShapeSwitchFlipsItsShapesAndColliderModeAtEachPressOfItsButton)
{
    // The lambda fills these by reference. They can be used straight after Make, which runs the
    // lambda before it returns.
    Ref<SceneObject> on;
    Ref<SceneObject> off;
    Ref<Game::ColliderSetup> setup;
    Ref<Game::ShapeSwitchPart> part = Make<Game::ShapeSwitchPart>(29, 1, 1, [&](const Ref<SceneObject>& object) {
        on = Child(object, "OnShape");
        off = Child(object, "OffShape");
        setup = object->AddComponent<Game::ColliderSetup>();
        // Deactivating the object keeps the part from waking when it is added. Its two shapes must
        // be assigned first, because waking is what hides one and shows the other.
        object->SetActive(false);
    });
    part->onShape = on;
    part->offShape = off;
    part->get_gameObject()->SetActive(true);
    EXPECT_FALSE(on->get_activeSelf());
    EXPECT_TRUE(off->get_activeSelf());
    ASSERT_EQ(part->colliderSetup.Get(), setup.Get());
    machine->PrepareForRun();
    director->gameState = 6;
    machine->PressButton(29, 1);
    EXPECT_TRUE(part->IsOn());
    EXPECT_TRUE(on->get_activeSelf());
    EXPECT_FALSE(off->get_activeSelf());
    // The collider mode follows the switch, 1 while on and 0 while off, so what can be touched
    // changes together with what is seen.
    EXPECT_EQ(setup->mode, 1);
    machine->PressButton(29, 1);
    EXPECT_FALSE(part->IsOn()) << "the second press returns to the first shape";
    EXPECT_FALSE(on->get_activeSelf());
    EXPECT_TRUE(off->get_activeSelf());
    EXPECT_EQ(setup->mode, 0);
}

TEST_F(AirPartsTest, AStretchPartShowsTheConnectorsOfItsJoinedSidesByItsKindOfRotation)
{
    // Joinable sides in the part's own turns: right, up, left, down.
    const struct
    {
        int32_t rotation;
        // The sides are given in the order of the comment above, and `shown` lists the numbers of
        // the visible connectors. Left and up at rotation 1 show 0 and 2; at rotation 5 they show
        // 4 and 6, the same pair from the second set of four. With no joinable side connector 3 is
        // shown, at rotation 4 as well as at 0.
        bool joinable[4];
        const char* shown;
    } cases[] = {
        {0, {false, false, false, false}, "3"},  {2, {true, false, false, false}, "1"},
        {1, {false, true, true, false}, "02"},   {0, {false, false, false, true}, "3"},
        {5, {false, true, true, false}, "46"},   {6, {true, false, false, true}, "57"},
        {4, {false, false, false, false}, "3"},
    };
    for (const auto& c : cases)
    {
        bool shown[8] = {};
        Game::StretchPart::ConnectorsShown(c.rotation, c.joinable, shown);
        // Digits are added in ascending order, so the expected strings must be sorted: "02"
        // matches, "20" would not.
        std::string actual;
        for (int i = 0; i < 8; ++i)
            if (shown[i])
                actual += static_cast<char>('0' + i);
        EXPECT_EQ(actual, c.shown) << "rotation " << c.rotation;
    }

    Make<Game::PlainPartA>(5, 2, 2);
    // The part stands to the right of the frame, so its left side is the joined one, and that maps
    // to connector 0.
    Ref<Game::StretchPart> part = Make<Game::StretchPart>(44, 3, 2, [](const Ref<SceneObject>& object) {
        for (const char* name : Game::StretchPart::kConnectorNames)
            Child(object, name);
    });
    ASSERT_TRUE(part->connector0);
    part->OnNeighbourChanged();
    EXPECT_TRUE(part->connector0->get_activeSelf()) << "the frame on its left";
    // Connector 3 is what a part without any joined side shows, so it must give way once a side is
    // joined.
    EXPECT_FALSE(part->connector3->get_activeSelf());
    EXPECT_FALSE(part->connector4->get_activeSelf());
}

TEST_F(AirPartsTest, AStretchPartClicksAndStretchesItsArmWhileOn)
{
    Ref<SceneObject> arm;
    Ref<Game::ColliderSetup> setup;
    Ref<Game::StretchPart> part = Make<Game::StretchPart>(44, 1, 1, [&](const Ref<SceneObject>& object) {
        arm = Child(object, "Arm");
        // The collider setup sits on a child here, not on the part's own object as in the shape
        // switch test, and the part must still find it when it wakes.
        setup = Child(object, "Zone")->AddComponent<Game::ColliderSetup>();
        object->SetActive(false);
    });
    part->arm = arm;
    part->get_gameObject()->SetActive(true);
    // The arm shrinks to a thousandth of its size and not to zero, so its scale never collapses
    // completely.
    ExpectNear(arm->get_transform()->get_localScale(), Vector3(0.001f, 0.001f, 0.001f), "shrunk at start");
    ASSERT_EQ(part->colliderSetup.Get(), setup.Get());
    machine->PrepareForRun();
    director->gameState = 6;
    // This part answers button turn 0, unlike the thrusters and the shape switch, which are
    // pressed with 1.
    machine->PressButton(44, 0);
    EXPECT_TRUE(part->IsOn());
    EXPECT_EQ(setup->mode, 1);
    EXPECT_EQ(CountPlaying(bank->click), 1);
    // Half the way each frame: 30 × 1/60.
    RunFrames(1);
    EXPECT_NEAR(arm->get_transform()->get_localScale().x, (0.001f + 3) / 2, 1e-3f);
    // The remaining distance halves each frame, so after 21 frames it is about 3 / 2^21, far below
    // the tolerance. The way back uses the same easing and needs about as many frames.
    RunFrames(20);
    ExpectNear(arm->get_transform()->get_localScale(), Vector3(3, 1, 1), "stretched");
    machine->PressButton(44, 0);
    EXPECT_FALSE(part->IsOn());
    EXPECT_EQ(setup->mode, 0);
    RunFrames(20);
    EXPECT_NEAR(arm->get_transform()->get_localScale().x, 0.001f, 1e-4f);
}

// ---- the demo's prefabs ----

TEST_F(DemoPrefabsTest, EachPartPrefabIsPlacedInARowAndWorksUnderItsButton)
{
    ASSERT_EQ(shelf->parts->get_Count(), 7);
    // The powered frame fills column 0, directly beside the first clone, so the joined row can
    // share its power.
    Make<Game::PlainPartA>(5, 0, 1)->power = 1;
    for (int32_t i = 0; i < shelf->parts->get_Count(); ++i)
    {
        // The clones go into columns 1 to 7 of row 1 in list order. Each lookup asks for PartBase,
        // which finds the prefab's component whatever its derived class is.
        Ref<SceneObject> clone = managed::As<SceneObject>(ZelvoEngine::Object::Instantiate(shelf->parts->get_Item(i).Get()));
        ASSERT_TRUE(clone);
        Ref<Game::PartBase> part = clone->GetComponent<Game::PartBase>();
        ASSERT_TRUE(part) << i;
        machine->PlacePart(i + 1, 1, part);
    }
    Ref<Game::PulseThrusterPart> thruster = Placed<Game::PulseThrusterPart>();
    Ref<Game::SinglePulseThrusterPart> single = Placed<Game::SinglePulseThrusterPart>();
    Ref<Game::WingPart> wing = Placed<Game::WingPart>();
    Ref<Game::TiltWingPart> tilt = Placed<Game::TiltWingPart>();
    Ref<Game::ShapeSwitchPart> shapeSwitch = Placed<Game::ShapeSwitchPart>();
    Ref<Game::StretchPart> stretch = Placed<Game::StretchPart>();
    Ref<Game::PlainTruePart> holdable = Placed<Game::PlainTruePart>();
    ASSERT_TRUE(thruster && single && wing && tilt && shapeSwitch && stretch && holdable);
    // The kinds are stored in the prefabs, not set by the test, and the PressButton calls below
    // depend on them.
    const std::pair<Ref<Game::PartBase>, int32_t> kinds[] = {{thruster, 35}, {single, 37}, {wing, 39}, {tilt, 21},
                                                             {shapeSwitch, 29}, {stretch, 44}, {holdable, 31}};
    for (const auto& [part, kind] : kinds)
        EXPECT_EQ(part->kind, kind);
    EXPECT_TRUE(thruster->shape);
    EXPECT_TRUE(single->strokeShape);
    EXPECT_TRUE(shapeSwitch->onShape && shapeSwitch->offShape && shapeSwitch->colliderSetup);
    EXPECT_TRUE(stretch->connector0 && stretch->connector7 && stretch->arm && stretch->colliderSetup);
    EXPECT_TRUE(holdable->CanBeHeld());
    Ref<ZelvoEngine::Transform> wingTop = wing->get_transform()->Find(ApText(Game::WingPart::kTopShapeName));
    ASSERT_TRUE(wingTop);
    EXPECT_TRUE(wingTop->get_gameObject()->get_activeSelf()) << "a wing in a row joins both sides";
    EXPECT_TRUE(stretch->connector0->get_activeSelf()) << "the last of the row joins on its left";
    EXPECT_FALSE(stretch->connector1->get_activeSelf());

    machine->PrepareForRun();
    director->gameState = 6;
    // One frame runs before the curves are counted and the buttons pressed.
    RunFrames(1);
    EXPECT_EQ(wing->curve->points->get_Count(), 13);
    EXPECT_EQ(tilt->curve->points->get_Count(), 10);
    machine->PressButton(35, 1);
    machine->PressButton(37, 1);
    machine->PressButton(29, 1);
    machine->PressButton(44, 0);
    EXPECT_TRUE(thruster->IsOn() && single->IsOn() && shapeSwitch->IsOn() && stretch->IsOn());
    // At 1/60 s a frame this is a third of a second: longer than the single thruster's one phase,
    // which ends within 0.3 s, and enough for the arm to settle at its full width of 3.
    RunFrames(20);
    EXPECT_TRUE(thruster->IsOn());
    EXPECT_FALSE(single->IsOn()) << "its one stroke is over";
    EXPECT_NEAR(stretch->arm->get_transform()->get_localScale().x, 3, 1e-3f);
    EXPECT_TRUE(shapeSwitch->onShape->get_activeSelf());
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
}

TEST_F(DemoPrefabsTest, TheFieldPrefabLiftsABodyInsideItAndTheOrnamentPrefabHangsItsBauble)
{
    Ref<SceneObject> field = managed::As<SceneObject>(ZelvoEngine::Object::Instantiate(shelf->field.Get()));
    ASSERT_TRUE(field);
    // The field is moved first and the ball is created at the same spot, so the ball starts inside
    // the field. With gravity off, any upward speed must come from the field.
    field->get_transform()->set_position(Vector3(0, 10, 0));
    Ref<SceneObject> ball = SceneObject::Create(ApText("Ball"));
    ball->get_transform()->set_position(Vector3(0, 10, 0));
    ball->AddComponent<ZelvoEngine::SphereCollider>();
    Ref<ZelvoEngine::Rigidbody> body = ball->AddComponent<ZelvoEngine::Rigidbody>();
    body->set_useGravity(false);
    RunFrames(10);
    EXPECT_GT(body->get_velocity().y, 0) << "its trigger found the ball and pushes it up";
    // The bumper's kind is read from the prefab itself; nothing is cloned or run for this check.
    Ref<Game::ForceField> bumper = shelf->bumper->GetComponent<Game::ForceField>();
    ASSERT_TRUE(bumper);
    EXPECT_EQ(bumper->kind, Game::ForceField::kBumper);

    Ref<SceneObject> holder = managed::As<SceneObject>(ZelvoEngine::Object::Instantiate(shelf->ornament.Get()));
    ASSERT_TRUE(holder);
    // A frame passes before the ornament's hanging object is looked up through its component and
    // checked by name.
    RunFrames(1);
    Ref<Game::FallingOrnament> ornament = holder->GetComponent<Game::FallingOrnament>();
    ASSERT_TRUE(ornament && ornament->ornament);
    EXPECT_EQ(ornament->ornament->get_name()->ToUtf8(), "Bauble");
}
