// The parts' effects and sounds in the player: the effect spawner's pools and one-shot objects, the
// timed renderer, impact and break sounds and debris, the engine's loop and particles, the switch's
// visuals, click and achievement, the rolling part's scrape loop and flying debris, the core
// extras (magnet, attachment, power boost) and the edge decoration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/DirectionMask.h"
#include "Game/Contraption/EdgeDecoration.h"
#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/FlyingDebris.h"
#include "Game/Contraption/LooseOrnament.h"
#include "Game/Contraption/MagnetAttractor.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/RollingSoundPart.h"
#include "Game/Contraption/SwitchPart.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Levels/PartBox.h"
#include "Game/Levels/PartGoalTrigger.h"
#include "Game/Levels/SecretBox.h"
#include "Game/Levels/SensorSecretBox.h"
#include "Game/Levels/TimedRenderer.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/ScriptableObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace parteffectstests
{
using Game::PartBase;
using managed::Ref;
using ZelvoEngine::Vector3;

// The sound prefabs of these tests, held in the scene.
class PartSoundBank : public ZelvoEngine::MonoBehaviour
{
    // The bank lets the level description hand the sound prefabs to the test: the references in
    // the Bank object's data fill these fields, which works by the names registered for them after
    // the fixture.
    MANAGED_CLASS(PartSoundBank, ZelvoEngine::MonoBehaviour)
public:
    Ref<ZelvoEngine::AudioSource> light;
    Ref<ZelvoEngine::AudioSource> heavy;
    Ref<ZelvoEngine::AudioSource> breaking;
    Ref<ZelvoEngine::AudioSource> engine;
    Ref<ZelvoEngine::AudioSource> click;
    Ref<ZelvoEngine::AudioSource> scrape;
    Ref<ZelvoEngine::AudioSource> launch;
};

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

Ref<Game::SoundLibrary::SoundList> ListOf(const Ref<ZelvoEngine::AudioSource>& source)
{
    // A list of one leaves no choice of clip, so a test knows which sound a library list will
    // give.
    Ref<Game::SoundLibrary::SoundList> list = managed::New<Game::SoundLibrary::SoundList>();
    list->Add(source);
    return list;
}

class PartEffectsTest : public gametest::GamePlayerTest
{
protected:
    ~PartEffectsTest() override
    {
        // GoogleTest destroys the fixture after TearDown, so these statics, which would otherwise
        // keep objects of a finished player, are let go last, whatever the test's result.
        Game::SceneRefs::gameData = nullptr;
        Game::SceneRefs::effectSpawner = nullptr;
        Game::AchievementReporter::instance = nullptr;
        Game::SecondaryXmlStore::instance = nullptr;
        Game::AchievementReporter::SetService(nullptr);
    }

    void SetUp() override
    {
        // Cleared before the level starts as well, so a reporter or spawner left by another
        // fixture in the same process cannot be taken for this one's.
        Game::SceneRefs::gameData = nullptr;
        Game::SceneRefs::effectSpawner = nullptr;
        Game::AchievementReporter::instance = nullptr;
        Game::SecondaryXmlStore::instance = nullptr;
        const char* sounds[] = {"Light", "Heavy", "Break", "Engine", "Click", "Scrape", "Launch"};
        std::string clips, prefabs;
        for (const char* name : sounds)
        {
            // A name yields a silent clip called Name.clip and a prefab whose source the Bank
            // refers to as Name.source, so the names here and in the bank's data must agree. The
            // clips differ from each other, which is what lets CountPlaying tell the sounds apart.
            clips += (clips.empty() ? "" : ",") + gametest::SilentClip((std::string(name) + ".clip").c_str(), name, 1);
            prefabs += (prefabs.empty() ? "" : ",") + gametest::SoundPrefab(name);
        }
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 1, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 6)") +
            ", " + gametest::ScriptObject("Machine", "Contraption") + ", " +
            gametest::ScriptObject("Settings", "SaveFileStoreHost") + ", " + gametest::ScriptObject("Sound", "SoundPlayer") +
            ", " + gametest::ScriptObject("Reporter", "AchievementReporter") + ", " +
            gametest::ScriptObject("Bank", "PartSoundBank",
                                   R"("light": {"ref": "Light.source"}, "heavy": {"ref": "Heavy.source"},
                                      "breaking": {"ref": "Break.source"}, "engine": {"ref": "Engine.source"},
                                      "click": {"ref": "Click.source"}, "scrape": {"ref": "Scrape.source"},
                                      "launch": {"ref": "Launch.source"})");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "SwitchPart", "EnginePart", "RollingSoundPart",
             "FlyingDebris", "EffectSpawner", "TimedRenderer", "SaveFileStoreHost", "SoundPlayer", "AchievementReporter",
             "PartSoundBank"},
            level, {}, clips, prefabs)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        machine = Find<Game::Contraption>("Machine");
        director = Find<Game::GameplayDirector>("Director");
        bank = Find<PartSoundBank>("Bank");
        player = Game::SoundPlayer::get_Instance();
        ASSERT_TRUE(machine && director && bank && player);
        // The settings store wakes before the sound player, which reads its mute setting there.
        ASSERT_EQ(m_Log.CountContaining("Exception"), 0u) << "the level woke without an exception";

        data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        Ref<Game::SoundLibrary> library = managed::New<Game::SoundLibrary>();
        // The lists ending in 1 serve the parts whose soundMaterial a test sets to 1; a plain part
        // left at material 0 stays silent.
        library->lightImpacts1 = ListOf(bank->light);
        library->heavyImpacts1 = ListOf(bank->heavy);
        library->breaks1 = ListOf(bank->breaking);
        // Rolling parts have a list of their own; filling it with the light clip lets CountPlaying
        // count their impacts as light ones.
        library->rollingPartImpacts = ListOf(bank->light);
        library->engineLoopA = bank->engine;
        library->switchClick = bank->click;
        library->rollingScrape = bank->scrape;
        library->debrisLaunch = bank->launch;
        data->soundLibrary = library;
        data->oneShotPrefab1 = OneShotPrefab("DebrisA", 0.5f);
        data->oneShotPrefab2 = OneShotPrefab("DebrisB", 1.0f);
        // The debris effects are the same objects as the one-shot prefabs. ShowOneShot goes by the
        // prefab it is given and ignores one it has no object for, so a separate copy here would
        // show nothing.
        data->debrisEffectA = data->oneShotPrefab1;
        data->debrisEffectB = data->oneShotPrefab2;
        Game::SceneRefs::gameData = data;
        // Made after the game data is in place: the spawner takes its one-shot objects at start.
        spawner = ZelvoEngine::GameObject::Create(Text("Effects"))->AddComponent<Game::EffectSpawner>();
        Game::SceneRefs::effectSpawner = spawner;
        RunFrames(1);
    }

    // A one-shot prefab: a renderer hidden again after `seconds`.
    Ref<ZelvoEngine::GameObject> OneShotPrefab(const char* name, float seconds)
    {
        // Plain scene objects serve as prefabs. The renderer is added first so that it is there
        // when TimedRenderer wakes.
        Ref<ZelvoEngine::GameObject> prefab = ZelvoEngine::GameObject::Create(Text(name));
        prefab->AddComponent<ZelvoEngine::MeshRenderer>();
        prefab->AddComponent<Game::TimedRenderer>()->duration = seconds;
        return prefab;
    }

    // A particle effect prefab that emits nothing, so a stopped instance finishes at the next update.
    Ref<ZelvoEngine::GameObject> EffectPrefab(const char* name)
    {
        Ref<ZelvoEngine::GameObject> prefab = ZelvoEngine::GameObject::Create(Text(name));
        Ref<ZelvoEngine::ParticleSystem> system = prefab->AddComponent<ZelvoEngine::ParticleSystem>();
        EXPECT_TRUE(system);
        if (system)
            system->set_enableEmission(false);
        return prefab;
    }

    static ::ParticleSystem* Native(const Ref<ZelvoEngine::ParticleSystem>& system)
    {
        // The script-side wrapper is turned into the engine's own object, because the pool test
        // has to set and read the system's playback time.
        return static_cast<::ParticleSystem*>(ScriptingWrapperToObject(system.Get(), ::ParticleSystem::kClassID));
    }

    template <class T>
    Ref<T> Make(int32_t kind, int32_t x, int32_t y)
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Part" + std::to_string(++made)));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<T> part = object->AddComponent<T>();
        EXPECT_TRUE(part);
        // Kind and connection type are set before PlacePart, since placing already acts on the
        // part: a core placed while the magnet is on gets its magnet there. Anything else that
        // placing looks at, such as power, cannot be set in time through Make.
        part->kind = kind;
        part->connectionType = 1;
        machine->PlacePart(x, y, part);
        return part;
    }

    // The sound player's positioned one-shots playing the clip of that prefab.
    int CountPlaying(const Ref<ZelvoEngine::AudioSource>& prefab)
    {
        int count = 0;
        // The player plays its own sources, so they are matched to the prefab by clip. Entries
        // whose source is gone test false and are skipped.
        Ref<Game::SoundPlayer::SourceList> list = player->get_AttachedOneShots();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            if (Ref<ZelvoEngine::AudioSource> source = list->get_Item(i))
                if (source->get_clip() == prefab->get_clip())
                    ++count;
        return count;
    }

    Ref<Game::Contraption> machine;
    Ref<Game::GameplayDirector> director;
    Ref<PartSoundBank> bank;
    Ref<Game::SoundPlayer> player;
    Ref<Game::GameDataRegistry> data;
    Ref<Game::EffectSpawner> spawner;
    int made = 0;
};
}  // namespace parteffectstests

using namespace parteffectstests;

MANAGED_REGISTER(parteffectstests::PartSoundBank, Game::kGameImage, "", "PartSoundBank")
{
    MANAGED_FIELD(light);
    MANAGED_FIELD(heavy);
    MANAGED_FIELD(breaking);
    MANAGED_FIELD(engine);
    MANAGED_FIELD(click);
    MANAGED_FIELD(scrape);
    MANAGED_FIELD(launch);
}

TEST_F(PartEffectsTest, APoolCapsUnforcedRequestsAtFiveAndReusesFinishedInstancesFromTheFront)
{
    Ref<ZelvoEngine::GameObject> prefab = EffectPrefab("Sparks");
    // No frame runs in between, so the five granted instances are still active when the sixth
    // request comes.
    for (int i = 0; i < 6; ++i)
        spawner->SpawnEffect(prefab, false, static_cast<float>(i), 0, 0);
    Ref<Game::ParticleEffectPool> pool;
    // Pools are kept by the prefab's particle system, not by its game object, hence the component
    // as key.
    ASSERT_TRUE(spawner->pools->TryGetValue(prefab->GetComponent<ZelvoEngine::ParticleSystem>(), pool));
    EXPECT_EQ(pool->active->get_Count(), 5) << "the sixth unforced request is dropped";
    EXPECT_EQ(spawner->get_transform()->get_childCount(), 5) << "new instances hang under the spawner";
    // The limit of five holds for unforced requests; forcing goes past it and makes a sixth
    // instance.
    spawner->SpawnEffect(prefab, true, 9, 0, 0);
    EXPECT_EQ(pool->active->get_Count(), 6) << "a forced request always plays";

    // A copy of the queue's order is kept, because the pool's own queue shifts as instances return
    // and the test needs to address them by their first positions.
    Ref<managed::Array<Ref<ZelvoEngine::ParticleSystem>>> handedOut = pool->active->ToArray();
    (*handedOut)[1]->Stop();
    (*handedOut)[2]->Stop();
    // Instances 1 and 2 have been stopped but 0 still plays. The pool looks at the front of its
    // queue only, so neither of the two is returned yet.
    RunFrames(3);
    EXPECT_EQ(pool->idle->get_Count(), 0) << "finished instances wait behind a playing older one";

    (*handedOut)[0]->Stop();
    RunFrames(1);
    const int afterOne = pool->idle->get_Count();
    RunFrames(1);
    EXPECT_LE(pool->idle->get_Count() - afterOne, 1) << "one instance per pool per frame";
    // Once 0 stops, the three come back at no more than one a frame; together with the two frames
    // above, three more are enough for all of them.
    RunFrames(3);
    ASSERT_EQ(pool->idle->get_Count(), 3);
    EXPECT_EQ((*pool->idle->ToArray())[0].Get(), (*handedOut)[0].Get()) << "returned in queue order";

    // The time is moved to 0.7 so that the restart can be seen; without this the last check could
    // pass on an untouched clock.
    Native((*handedOut)[0])->SetTime(0.7f);
    // The unforced request takes the front of the idle queue, so two remain there and the spawner
    // still has its six children.
    spawner->SpawnEffect(prefab, false, 7, 8, 9);
    EXPECT_EQ(pool->idle->get_Count(), 2);
    EXPECT_EQ(spawner->get_transform()->get_childCount(), 6) << "reused, not made again";
    const Vector3 at = (*handedOut)[0]->get_transform()->get_position();
    EXPECT_EQ(at.x, 7);
    EXPECT_EQ(at.y, 8);
    EXPECT_EQ(at.z, 9);
    EXPECT_TRUE((*handedOut)[0]->get_isPlaying());
    EXPECT_EQ(Native((*handedOut)[0])->GetTime(), 0) << "a reused instance restarts from time 0";
}

TEST_F(PartEffectsTest, AOneShotShowsAtItsPlaceIgnoresRequestsWhileVisibleAndShowsAgainOnceHidden)
{
    ASSERT_TRUE(spawner->oneShot1 && spawner->oneShot2);
    Ref<ZelvoEngine::Renderer> renderer = spawner->oneShot1->get_renderer();
    EXPECT_FALSE(renderer->get_enabled()) << "hidden at start";

    // The spawner made its object for this prefab at start, hidden. Showing moves and turns on
    // that one object instead of creating another.
    spawner->ShowOneShot(data->oneShotPrefab1, Vector3(1, 2, 3), ZelvoEngine::Quaternion::get_identity());
    EXPECT_TRUE(renderer->get_enabled());
    EXPECT_EQ(spawner->oneShot1->get_transform()->get_position().x, 1);
    spawner->ShowOneShot(data->oneShotPrefab1, Vector3(5, 5, 5), ZelvoEngine::Quaternion::get_identity());
    EXPECT_EQ(spawner->oneShot1->get_transform()->get_position().x, 1) << "ignored while visible";
    EXPECT_FALSE(spawner->oneShot2->get_renderer()->get_enabled());

    spawner->ShowOneShot(EffectPrefab("Unknown"), Vector3(5, 5, 5), ZelvoEngine::Quaternion::get_identity());
    // 33 frames at 60 a second are 0.55 s, just past the 0.5 s duration.
    RunFrames(33);
    EXPECT_FALSE(renderer->get_enabled()) << "hidden after its 0.5 s";
    spawner->ShowOneShot(data->oneShotPrefab1, Vector3(5, 5, 5), ZelvoEngine::Quaternion::get_identity());
    EXPECT_TRUE(renderer->get_enabled());
    EXPECT_EQ(spawner->oneShot1->get_transform()->get_position().x, 5);
}

TEST_F(PartEffectsTest, ATimedRendererShownTwiceHidesWhenTheFirstRoutineEnds)
{
    Ref<ZelvoEngine::GameObject> object = OneShotPrefab("Flash", 0.5f);
    Ref<Game::TimedRenderer> timed = object->GetComponent<Game::TimedRenderer>();
    Ref<ZelvoEngine::Renderer> renderer = object->get_renderer();
    renderer->set_enabled(false);
    timed->Show();
    // 18 frames are 0.3 s. The second Show falls in the middle, and after 15 more frames 0.55 s
    // have passed since the first but only 0.25 s since the second, so the renderer is hidden by
    // the first routine and not kept on by the second.
    RunFrames(18);
    timed->Show();
    EXPECT_TRUE(renderer->get_enabled());
    RunFrames(15);
    EXPECT_FALSE(renderer->get_enabled()) << "the first routine's 0.5 s are over";
}

TEST_F(PartEffectsTest, ImpactsPlayTheLightSoundUpToEightWithItsVolumeRuleAndTheHeavyOneAbove)
{
    Ref<PartBase> frame = Make<Game::PlainPartA>(5, 0, 0);
    Ref<PartBase> roller = Make<Game::RollingSoundPart>(30, 2, 0);
    Ref<PartBase> silent = Make<Game::PlainPartA>(5, 4, 0);
    // Only frame gets a sound material. The roller plays without one, from the rolling parts'
    // list, and silent shows that even a speed of 9 makes no sound at material 0.
    frame->soundMaterial = 1;
    struct Case
    {
        Ref<PartBase> part;
        float normalSpeed;
        int expected;  // 0 none, 1 light, 2 heavy
        float volume;  // the light sound's
    };
    // The light volume fits (speed - 2) / 8: 5 gives 0.375 and 8 gives 0.75. A roller counts 1.5
    // times its speed, so 4 acts as 6 and gives 0.5. For the silent and heavy cases the volume
    // column is not read.
    const Case cases[] = {
        {frame, 2.4f, 0, 0},     {frame, 5, 1, 0.375f},  {frame, 8, 1, 0.75f}, {frame, 8.5f, 2, 1},
        {roller, 4, 1, 0.5f},    {silent, 9, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Two contacts: the second, with the larger normal speed, is the one kept.
        Ref<ZelvoEngine::Collision> collision = managed::New<ZelvoEngine::Collision>();
        // The velocity points along y, so the first contact's normal gives 0 and the second's the
        // whole speed. A choice of the wrong contact would show in both the sound and its
        // position.
        collision->m_RelativeVelocity = Vector3(0, c.normalSpeed, 0);
        collision->m_Contacts = managed::Array<ZelvoEngine::ContactPoint>::New(2);
        collision->m_Contacts->Data()[0].m_Normal = Vector3(1, 0, 0);
        collision->m_Contacts->Data()[1].m_Normal = Vector3(0, 1, 0);
        collision->m_Contacts->Data()[1].m_Point = Vector3(3, 1, 0);
        const int lightBefore = CountPlaying(bank->light);
        const int heavyBefore = CountPlaying(bank->heavy);
        PartBase::PlayImpactSound(c.part, collision);
        const int played = CountPlaying(bank->light) > lightBefore ? 1 : CountPlaying(bank->heavy) > heavyBefore ? 2 : 0;
        EXPECT_EQ(played, c.expected) << "normal speed " << c.normalSpeed << " of kind " << c.part->kind;
        Ref<Game::SoundPlayer::SourceList> list = player->get_AttachedOneShots();
        if (played == 1)
        {
            Ref<ZelvoEngine::AudioSource> newest = list->get_Item(list->get_Count() - 1);
            EXPECT_NEAR(newest->get_volume(), c.volume, 1e-5f) << "normal speed " << c.normalSpeed;
            EXPECT_EQ(newest->get_transform()->get_position().x, 3) << "at the kept contact";
        }
        // Past the sound player's repeat guard.
        RunFrames(12);
    }
}

TEST_F(PartEffectsTest, APartDroppedOntoTheGroundPlaysItsImpactSound)
{
    Ref<ZelvoEngine::GameObject> ground = ZelvoEngine::GameObject::Create(Text("Floor"));
    ground->AddComponent<ZelvoEngine::BoxCollider>()->set_size(Vector3(20, 1, 20));
    // The floor's top is at 0.5 and the box's bottom at 2. Falling 1.5 units takes sqrt(2 * 1.5 /
    // 9.81), about 0.55 s, so 60 frames leave time to land. The speed is then sqrt(2 * 9.81 *
    // 1.5), about 5.4, and the volume (5.4 - 2) / 8, about 0.43.
    ground->get_transform()->set_position(Vector3(50, 0, 0));
    // Away from everything else; its bottom 1.5 above the floor's top, so it lands at about 5.4.
    Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Dropped"));
    object->AddComponent<ZelvoEngine::BoxCollider>();
    Ref<PartBase> part = object->AddComponent<Game::PlainPartA>();
    ASSERT_TRUE(part);
    part->soundMaterial = 1;
    object->get_transform()->set_position(Vector3(50, 2.5f, 0));
    // The body comes last, after the box has its place, so it cannot start falling from the
    // origin.
    ASSERT_TRUE(object->AddComponent<ZelvoEngine::Rigidbody>());

    const int lightBefore = CountPlaying(bank->light);
    RunFrames(60);
    ASSERT_EQ(CountPlaying(bank->light), lightBefore + 1);
    Ref<Game::SoundPlayer::SourceList> list = player->get_AttachedOneShots();
    Ref<ZelvoEngine::AudioSource> newest = list->get_Item(list->get_Count() - 1);
    // The light sound's volume follows the impact speed: about 0.43 at 5.4.
    EXPECT_NEAR(newest->get_volume(), 0.43f, 0.04f);
}

TEST_F(PartEffectsTest, AHardImpactSpawnsTheImpactEffectAndBreaksThePartOffOnlyAboveItsBreakSpeedAndOutsideTheWindow)
{
    data->impactEffect = EffectPrefab("Impact");
    Ref<PartBase> parts[4];
    for (int i = 0; i < 4; ++i)
    {
        // Placing the parts three columns apart keeps them from being neighbours, so a hit on one
        // does not involve another.
        parts[i] = Make<Game::PlainPartA>(5, 3 * i, 0);
        parts[i]->breakSpeed = 6;
    }
    parts[3]->breakSpeed = 0;
    // PrepareForRun gives the parts their bodies, which hit needs, and it sets tags of its own, so
    // the effect tag has to be written afterwards.
    machine->PrepareForRun();
    // The run set-up tags the parts; the effect tag marks the collider that reacts.
    for (const Ref<PartBase>& part : parts)
        part->get_gameObject()->set_tag(Text(Game::kImpactEffectTag));
    director->gameState = 6;
    RunFrames(1);
    // The time of the last effect is static and so shared between the parts. Setting it far back
    // keeps the 0.25 s window from swallowing the first hit.
    PartBase::lastImpactEffectTime = -10;
    Ref<ZelvoEngine::Collider> wall = ZelvoEngine::GameObject::Create(Text("Wall"))->AddComponent<ZelvoEngine::BoxCollider>();
    // An impact on the wall whose normal speed at the part's contact is `speed`.
    auto hit = [&](const Ref<PartBase>& part, float speed) {
        // The speed is taken from the body's own velocity along the contact normal; no relative
        // velocity is filled in here.
        part->body->set_velocity(Vector3(0, speed, 0));
        Ref<ZelvoEngine::Collision> collision = managed::New<ZelvoEngine::Collision>();
        collision->m_Collider = wall;
        collision->m_Contacts = managed::Array<ZelvoEngine::ContactPoint>::New(1);
        collision->m_Contacts->Data()[0].m_Normal = Vector3(0, 1, 0);
        collision->m_Contacts->Data()[0].m_Point = part->get_transform()->get_position();
        collision->m_Contacts->Data()[0].m_ThisCollider = part->partCollider;
        part->OnCollisionEnter(collision);
    };
    auto effectsPlayed = [&]() {
        // A finished instance moves from the active to the idle queue, so the sum counts it either
        // way. Before the first effect there is no pool yet and the answer is 0.
        Ref<Game::ParticleEffectPool> pool;
        return spawner->pools->TryGetValue(data->impactEffect->GetComponent<ZelvoEngine::ParticleSystem>(), pool)
                   ? pool->active->get_Count() + pool->idle->get_Count()
                   : 0;
    };

    hit(parts[0], 7);
    EXPECT_TRUE(parts[0]->broken);
    EXPECT_EQ(effectsPlayed(), 1);
    const Vector3 at = (*spawner->pools->get_Values()->get_Item(0)->active->ToArray())[0]->get_transform()->get_position();
    EXPECT_EQ(at.z, parts[0]->get_transform()->get_position().z - 1) << "one unit towards the camera";
    // 9 is above the break speed of 6, yet the part holds: the window since the first part's
    // effect skips the break together with the effect.
    hit(parts[1], 9);
    EXPECT_FALSE(parts[1]->broken) << "within 0.25 s of another part's impact effect";
    EXPECT_EQ(effectsPlayed(), 1);

    // 16 frames are about 0.27 s, just past the window. The hit at exactly 6 then plays its
    // effect, but breaking needs more than the break speed.
    RunFrames(16);
    hit(parts[1], 6);
    EXPECT_FALSE(parts[1]->broken) << "a normal speed equal to the break speed does not break";
    EXPECT_EQ(effectsPlayed(), 2);
    RunFrames(16);
    hit(parts[3], 50);
    EXPECT_FALSE(parts[3]->broken) << "break speed 0 never breaks";
}

TEST_F(PartEffectsTest, TheSlideLoopFollowsTheSpeedOnASlideSurfaceAndFadesWithinAThirdOfASecondOffIt)
{
    data->soundLibrary->slideLoops = ListOf(bank->scrape);
    Ref<PartBase> part = Make<Game::PlainPartA>(5, 0, 0);
    machine->PrepareForRun();
    part->onSlideSurface = true;
    part->body->set_velocity(Vector3(5, 0, 0));
    part->UpdateSlideSound();
    ASSERT_TRUE(part->slideLoop);
    // Half of the full speed of 10 gives half of the loudest volume of 0.25, so 0.125.
    EXPECT_NEAR(part->slideLoop->get_volume(), 5.0f / 10 * 0.25f, 1e-5f);
    part->body->set_velocity(Vector3(40, 0, 0));
    part->UpdateSlideSound();
    EXPECT_NEAR(part->slideLoop->get_volume(), 0.25f, 1e-5f) << "speeds above 10 count as 10";

    part->onSlideSurface = false;
    // Off the surface the volume depends on the time since the last ground contact. The contact
    // time is moved back by hand, so no frames need to run: 0.15 s is half of the 0.3 s fade and
    // leaves 0.125, the later times give 0.
    const float now = ZelvoEngine::Time::get_time();
    const float sinceContact[] = {0.15f, 0.35f, 0.5f};
    const float expected[] = {0.125f, 0, 0};
    for (int i = 0; i < 3; ++i)
    {
        part->lastGroundContactTime = now - sinceContact[i];
        part->UpdateSlideSound();
        EXPECT_NEAR(part->slideLoop->get_volume(), expected[i], 1e-4f) << sinceContact[i] << " s after the last contact";
    }
}

TEST_F(PartEffectsTest, ABrokenPartPlaysItsBreakSoundAndShowsItsDebrisEffect)
{
    Ref<PartBase> frame = Make<Game::PlainPartA>(5, 0, 0);
    Ref<PartBase> block = Make<Game::PlainPartA>(7, 1, 0);
    frame->soundMaterial = 1;
    machine->PrepareForRun();
    // The part is moved off its grid cell so that the debris position can only come from where the
    // part is now.
    frame->get_transform()->set_position(Vector3(2, 3, 0));
    frame->Detach(true);
    EXPECT_EQ(CountPlaying(bank->breaking), 1);
    EXPECT_TRUE(spawner->oneShot1->get_renderer()->get_enabled()) << "kind 5 shows debris effect A";
    const Vector3 at = spawner->oneShot1->get_transform()->get_position();
    EXPECT_NEAR(at.x, 2, 1e-4f) << "at rest the direction of travel is zero";
    EXPECT_NEAR(at.z, -10, 1e-4f);

    block->Detach(false);
    EXPECT_EQ(CountPlaying(bank->breaking), 1) << "without effects no sound";
    EXPECT_FALSE(spawner->oneShot2->get_renderer()->get_enabled()) << "and no debris";
    // The part was already detached above; asking again with effects still shows the debris. Its
    // break sound stays out because its sound material is 0.
    block->Detach(true);
    EXPECT_TRUE(spawner->oneShot2->get_renderer()->get_enabled()) << "other kinds show debris effect B";
    EXPECT_EQ(CountPlaying(bank->breaking), 1) << "sound material 0 plays no break sound";
}

TEST_F(PartEffectsTest, AnEngineLoopPlaysAtPointNineAloneAndOneWithTwoAndAReleasedEngineStaysOff)
{
    Ref<Game::EnginePart> engine = Make<Game::EnginePart>(16, 0, 0);
    Ref<ZelvoEngine::GameObject> flame = EffectPrefab("Flame");
    engine->effectA = flame->GetComponent<ZelvoEngine::ParticleSystem>();
    Ref<ZelvoEngine::GameObject> child = ZelvoEngine::GameObject::Create(Text("Shaker"));
    child->get_transform()->set_parent(engine->get_transform());
    machine->PrepareForRun();
    director->gameState = 6;
    RunFrames(1);
    // The number of live counted parts sets the pitch: one gives 0.9 here, and the test later
    // writes 2 into the counter to get 1.0 without building a second engine.
    ASSERT_EQ(machine->liveCountedParts, 1);
    engine->SetOn(true);
    EXPECT_TRUE(engine->effectA->get_isPlaying());
    RunFrames(1);
    ASSERT_TRUE(engine->loopObject);
    // The source is held on to here, so that it can still be asked whether it plays after the
    // engine has given the loop back.
    Ref<ZelvoEngine::AudioSource> loop = engine->loopObject->GetComponent<ZelvoEngine::AudioSource>();
    EXPECT_NEAR(loop->get_pitch(), 0.9f, 1e-5f);
    EXPECT_TRUE(loop->get_isPlaying());
    EXPECT_EQ(loop->get_transform()->get_parent().Get(), engine->get_transform().Get());

    engine->SetOn(false);
    RunFrames(2);
    EXPECT_FALSE(engine->loopObject) << "off: the loop goes back to the sound player";
    EXPECT_FALSE(loop->get_isPlaying());
    EXPECT_FALSE(engine->effectA->get_isPlaying());

    machine->liveCountedParts = 2;
    engine->SetOn(true);
    RunFrames(1);
    ASSERT_TRUE(engine->loopObject);
    EXPECT_NEAR(engine->loopObject->GetComponent<ZelvoEngine::AudioSource>()->get_pitch(), 1.0f, 1e-5f);

    // Being released turns the engine off and gives the loop back at once, without a frame in
    // between, and SetOn(true) has no effect from then on.
    engine->OnReleasedFromHolder();
    EXPECT_FALSE(engine->IsOn());
    EXPECT_FALSE(engine->loopObject);
    engine->SetOn(true);
    EXPECT_FALSE(engine->IsOn()) << "a released engine is never on again";
}

TEST_F(PartEffectsTest, ASwitchShowsItsStateClicksAndReportsItsAchievementOncePerInstallation)
{
    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    Ref<ZelvoEngine::GameObject> onVisual = ZelvoEngine::GameObject::Create(Text("On"));
    Ref<ZelvoEngine::GameObject> offVisual = ZelvoEngine::GameObject::Create(Text("Off"));
    Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Switch"));
    // Kept inactive until the two visuals are assigned, because the switch shows its stored state
    // as soon as it wakes.
    object->SetActive(false);
    Ref<Game::SwitchPart> sw = object->AddComponent<Game::SwitchPart>();
    sw->onVisual = onVisual;
    sw->offVisual = offVisual;
    object->SetActive(true);
    EXPECT_FALSE(onVisual->get_activeSelf()) << "the stored state is off";
    EXPECT_TRUE(offVisual->get_activeSelf());

    director->gameState = 6;
    sw->Activate();
    EXPECT_TRUE(sw->IsOn());
    EXPECT_TRUE(onVisual->get_activeSelf());
    EXPECT_FALSE(offVisual->get_activeSelf());
    EXPECT_EQ(CountPlaying(bank->click), 1);
    // A second flip turns the switch off again; the report list must still hold only the first
    // flip's entry.
    sw->Activate();
    EXPECT_FALSE(sw->IsOn());
    EXPECT_FALSE(onVisual->get_activeSelf());
    ASSERT_EQ(platform->reports.size(), 1u) << "the first flip only";
    EXPECT_EQ(platform->reports[0].first, Game::SwitchPart::kSwitchAchievement);
    EXPECT_EQ(platform->reports[0].second, 100);

    // A store that already holds the achievement: a new switch never reports it.
    gametest::StoreAchievement(Text(Game::SwitchPart::kSwitchAchievement), 100, true);
    // This switch is made after the achievement is stored. It gets no visuals, so it also shows
    // that a switch can be flipped with neither assigned.
    Ref<Game::SwitchPart> second = ZelvoEngine::GameObject::Create(Text("Switch2"))->AddComponent<Game::SwitchPart>();
    second->Activate();
    EXPECT_TRUE(second->IsOn());
    EXPECT_EQ(platform->reports.size(), 1u);
}

TEST_F(PartEffectsTest, ARollingPartDragsAndItsScrapeLoopStartsSilent)
{
    Ref<Game::RollingSoundPart> part = Make<Game::RollingSoundPart>(30, 0, 0);
    machine->PrepareForRun();
    ASSERT_TRUE(part->body);
    EXPECT_EQ(part->body->get_drag(), 0.5f);
    ASSERT_TRUE(part->scrapeSound);
    EXPECT_EQ(part->scrapeSound->get_volume(), 0);
    EXPECT_TRUE(part->scrapeSound->get_loop()) << "it keeps sounding past its clip";
    part->onGround = false;
    RunFrames(3);
    EXPECT_EQ(part->scrapeSound->get_volume(), 0) << "silent off the ground";
}

TEST_F(PartEffectsTest, FlyingDebrisFallsAlongAParabolaAndGoesAfterItsLifetime)
{
    Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Debris"));
    object->get_transform()->set_position(Vector3(0, 10, 0));
    Ref<Game::FlyingDebris> debris = object->AddComponent<Game::FlyingDebris>();
    RunFrames(1);
    // The checks below read the arguments as a sideways speed of 3, no upward speed, 90 degrees a
    // second of spin and half a second to live.
    debris->Launch(3, 0, 0, 90, 0.5f);
    EXPECT_EQ(CountPlaying(bank->launch), 1);
    RunFrames(15);
    const Vector3 at = object->get_transform()->get_position();
    // With n steps in the time t, g dt² n(n+1)/2 equals g t²/2 * (n+1)/n, hence the factor 16/15
    // for 15 steps. Over 0.25 s the drop is about 0.327 and the way sideways 0.75.
    const float t = 15.0f / 60.0f;
    EXPECT_NEAR(at.x, 3 * t, 1e-3f);
    // Explicit steps: the drop is g dt² n(n+1)/2.
    EXPECT_NEAR(10 - at.y, 9.81f * t * t / 2 * 16.0f / 15.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(object->get_transform()->get_eulerAngles().z), 90 * t, 0.05f);
    // 31 frames in all are about 0.52 s, past the half second of life.
    RunFrames(16);
    EXPECT_EQ(CountObjectsNamed("Debris"), 0) << "gone after its half second";
}

TEST_F(PartEffectsTest, TheCoreMagnetAndAttachmentFollowTheirSwitchesOnEveryCorePart)
{
    Ref<PartBase> core = Make<Game::PlainPartA>(10, 0, 0);
    Ref<PartBase> frame = Make<Game::PlainPartA>(5, 1, 0);
    // The mount is found by its name, so a plain object with that name under the core is enough.
    Ref<ZelvoEngine::GameObject> mount = ZelvoEngine::GameObject::Create(Text(Game::Contraption::kAttachmentMountName));
    mount->get_transform()->set_parent(core->get_transform());
    mount->get_transform()->set_localPosition(Vector3(0, 0.4f, 0));

    machine->SetCoreMagnet(true);
    EXPECT_TRUE(core->GetComponent<Game::MagnetAttractor>());
    EXPECT_FALSE(frame->GetComponent<Game::MagnetAttractor>());
    Ref<PartBase> laterCore = Make<Game::PlainPartA>(10, 2, 0);
    EXPECT_TRUE(laterCore->GetComponent<Game::MagnetAttractor>()) << "a core placed later gets the magnet too";
    machine->SetCoreMagnet(false);
    RunFrames(1);
    EXPECT_FALSE(core->GetComponent<Game::MagnetAttractor>());

    machine->SetCoreAttachment(true);
    EXPECT_FALSE(machine->coreAttachment) << "no attachment prefab among the resources: nothing is attached";
    // Switched off again before the prefab is supplied, so that the next call is a fresh switch
    // from off to on.
    machine->SetCoreAttachment(false);
    machine->attachmentPrefab = ZelvoEngine::GameObject::Create(Text("Hat"));
    Ref<ZelvoEngine::GameObject> ornament = ZelvoEngine::GameObject::Create(Text("Ornament"));
    ornament->AddComponent<Game::LooseOrnament>();
    ornament->get_transform()->set_parent(core->get_transform());
    Ref<ZelvoEngine::GameObject> frameOrnament = ZelvoEngine::GameObject::Create(Text("FrameOrnament"));
    frameOrnament->AddComponent<Game::LooseOrnament>();
    frameOrnament->get_transform()->set_parent(frame->get_transform());
    machine->SetCoreAttachment(true);
    ASSERT_TRUE(machine->coreAttachment);
    RunFrames(1);
    // The variables still hold their references; a reference to a destroyed object tests false,
    // which is how the loss shows.
    EXPECT_FALSE(ornament) << "the attachment replaces the core's hanging ornament, object and all";
    EXPECT_TRUE(frameOrnament) << "other parts keep theirs";
    EXPECT_EQ(machine->coreAttachment->get_transform()->get_parent().Get(), mount->get_transform().Get());
    EXPECT_NEAR(machine->coreAttachment->get_transform()->get_localPosition().y, 0.02f, 1e-6f);
    // coreAttachment is emptied when the attachment is switched off, so a separate reference is
    // needed to see that the object itself is destroyed a frame later.
    Ref<ZelvoEngine::GameObject> attached = machine->coreAttachment;
    machine->SetCoreAttachment(false);
    EXPECT_FALSE(machine->coreAttachment);
    RunFrames(1);
    EXPECT_FALSE(attached) << "destroyed";
}

TEST_F(PartEffectsTest, APowerBoostMarksThePoweredPartsOnceAndItsResetRemovesTheMarks)
{
    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    ASSERT_TRUE(Game::AchievementReporter::get_Instance());
    data->boostEffectPrefab = ZelvoEngine::GameObject::Create(Text("BoostGlow"));
    Ref<PartBase> engine = Make<Game::PlainPartA>(5, 0, 0);
    Ref<PartBase> frame = Make<Game::PlainPartA>(5, 1, 0);
    // Power is what makes a part count as powered: engine has the same kind as frame, and only
    // this value sets them apart.
    engine->power = 8;
    // The effect is looked up by the prefab's own name, so the instances must carry it unchanged,
    // without a suffix for copies.
    const Ref<managed::String> glow = Text("BoostGlow");

    machine->ApplyPowerBoost();
    machine->ApplyPowerBoost();
    EXPECT_TRUE(machine->IsPowerBoosted());
    EXPECT_EQ(machine->powerMultiplier, 2.0f);
    EXPECT_EQ(engine->get_transform()->get_childCount(), 1) << "one effect however often the boost is applied";
    EXPECT_TRUE(engine->get_transform()->Find(glow));
    EXPECT_FALSE(frame->get_transform()->Find(glow)) << "unpowered parts are not marked";
    ASSERT_EQ(platform->reports.size(), 1u) << "reported when the multiplier changes";
    EXPECT_EQ(platform->reports[0].first, Game::Contraption::kBoostAchievement);
    // Built by hand instead of through Make, which would place the part before its power could be
    // set.
    Ref<PartBase> laterEngine = ZelvoEngine::GameObject::Create(Text("Later"))->AddComponent<Game::PlainPartA>();
    laterEngine->power = 4;
    machine->PlacePart(2, 0, laterEngine);
    EXPECT_TRUE(laterEngine->get_transform()->Find(glow)) << "a powered part placed while boosted is marked";

    machine->ResetPowerBoost();
    RunFrames(1);
    EXPECT_FALSE(machine->IsPowerBoosted());
    EXPECT_FALSE(engine->get_transform()->Find(glow));
}

TEST_F(PartEffectsTest, AddingTheEdgeDecorationReportsItsAchievementOnce)
{
    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    ASSERT_TRUE(Game::AchievementReporter::get_Instance());
    EXPECT_FALSE(machine->HasEdgeDecoration());
    machine->AddEdgeDecoration();
    machine->AddEdgeDecoration();
    EXPECT_TRUE(machine->HasEdgeDecoration());
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(platform->reports[0].first, Game::Contraption::kEdgeDecorationAchievement);
}

namespace parteffectstests
{
// A level object with a collider at (x, y), carrying the component T.
template <class T>
Ref<ZelvoEngine::GameObject> LevelObject(const char* name, float x, float y)
{
    Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text(name));
    // A collider of 0.2 keeps the object close to a point, so its position decides whether a
    // search reaches it.
    object->AddComponent<ZelvoEngine::BoxCollider>()->set_size(Vector3(0.2f, 0.2f, 0.2f));
    object->AddComponent<T>();
    object->get_transform()->set_position(Vector3(x, y, 0));
    return object;
}
}  // namespace parteffectstests

TEST_F(PartEffectsTest, TheMagnetGathersBoxesAndGoalsButNotSecretsEveryHalfSecondWhileRunning)
{
    data->magnetEffectPrefab = ZelvoEngine::GameObject::Create(Text("MagnetGlow"));
    Ref<PartBase> core = Make<Game::PlainPartA>(10, 0, 0);
    core->get_transform()->set_position(Vector3(0, 0, 0));
    Ref<ZelvoEngine::GameObject> box = LevelObject<Game::PartBox>("Box", 2.5f, 0);
    Ref<ZelvoEngine::GameObject> goal = LevelObject<Game::PartGoalTrigger>("Goal", 0, 4);
    Ref<ZelvoEngine::GameObject> secret = LevelObject<Game::SecretBox>("Secret", 1, 0);
    Ref<ZelvoEngine::GameObject> sensorSecret = LevelObject<Game::SensorSecretBox>("SensorSecret", -1, 0);
    Ref<ZelvoEngine::GameObject> plain = LevelObject<ZelvoEngine::MeshRenderer>("Plain", 0, -1.5f);
    // Box at 2.5 and Goal at 4 are near enough to be gathered, Far at 7 is not. The secrets and
    // the plain object are only 1 to 1.5 away, so it is their kind and not their distance that
    // leaves them out.
    Ref<ZelvoEngine::GameObject> far = LevelObject<Game::PartBox>("Far", 7, 0);
    machine->SetCoreMagnet(true);
    RunFrames(1);
    Ref<Game::MagnetAttractor> magnet = core->GetComponent<Game::MagnetAttractor>();
    ASSERT_TRUE(magnet && magnet->attracted);
    Ref<ZelvoEngine::Transform> glow = core->get_transform()->Find(Text("MagnetGlow"));
    ASSERT_TRUE(glow) << "the effect hangs under the magnet, named like its prefab";
    EXPECT_EQ(glow->get_parent().Get(), core->get_transform().Get());

    RunFrames(60);
    EXPECT_EQ(magnet->attracted->get_Count(), 0) << "nothing is gathered while building";
    EXPECT_EQ(box->get_transform()->get_position().x, 2.5f);

    director->gameState = Game::GameState::Running;
    // One frame of running is enough for the first search; its time is kept below to measure the
    // half second from.
    RunFrames(1);
    ASSERT_EQ(magnet->attracted->get_Count(), 2) << "the part box and the goal; secrets, plain colliders and far boxes stay";
    EXPECT_TRUE(magnet->attracted->Contains(box));
    EXPECT_TRUE(magnet->attracted->Contains(goal));
    const float scanned = magnet->lastScanTime;

    // A box arriving just after a search waits for the next one, half a second on.
    Ref<ZelvoEngine::GameObject> late = LevelObject<Game::PartBox>("Late", -3, 0);
    // 12 frames are 0.2 s, and the 20 that follow bring it to about 0.53 s, just past the half
    // second between searches.
    RunFrames(12);
    EXPECT_FALSE(magnet->attracted->Contains(late)) << "0.2 s after the last search";
    EXPECT_EQ(magnet->lastScanTime, scanned);
    RunFrames(20);
    EXPECT_TRUE(magnet->attracted->Contains(late)) << "picked up by the next search";
    EXPECT_GT(magnet->lastScanTime - scanned, 0.5f);
    // Another second holds further searches over the same three objects, which would make the list
    // longer if found objects were added again.
    RunFrames(61);
    EXPECT_EQ(magnet->attracted->get_Count(), 3) << "objects found again are listed once";
    EXPECT_LT(box->get_transform()->get_position().x, 2.5f) << "the fixed steps pulled the box in";
    EXPECT_EQ(secret->get_transform()->get_position().x, 1.0f);
    EXPECT_EQ(sensorSecret->get_transform()->get_position().x, -1.0f);
    EXPECT_EQ(plain->get_transform()->get_position().y, -1.5f);
    EXPECT_EQ(far->get_transform()->get_position().x, 7.0f);

    ZelvoEngine::Object::Destroy(magnet.Get());
    RunFrames(1);
    EXPECT_FALSE(core->get_transform()->Find(Text("MagnetGlow"))) << "the effect goes with the magnet";
}

TEST_F(PartEffectsTest, TheMagnetPullsFasterTheNearerAnObjectIsAndKeepsPullingWhatLeftItsRadius)
{
    Ref<ZelvoEngine::GameObject> holder = ZelvoEngine::GameObject::Create(Text("MagnetHolder"));
    Ref<Game::MagnetAttractor> magnet = holder->AddComponent<Game::MagnetAttractor>();
    RunFrames(1);
    ASSERT_TRUE(magnet->attracted);
    EXPECT_EQ(holder->get_transform()->get_childCount(), 0) << "without the effect prefab no child is made";
    director->gameState = Game::GameState::Running;
    const float step = ZelvoEngine::Time::get_fixedDeltaTime();
    struct Case
    {
        float distance;
        float speed;
    };
    // Within the radius the expected speed is 8 - distance: 5.5 at 2.5 and 7 at 1. From 5 outwards
    // it stays at 3. At 0 there is no direction to move in, so the object must stay put.
    for (Case c : {Case{20, 3}, Case{5, 3}, Case{2.5f, 5.5f}, Case{1, 7}, Case{0, 0}})
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Pulled"));
        object->get_transform()->set_position(Vector3(c.distance, 0, 0));
        // The list is filled by hand, without a search, so that an object at 20, far outside the
        // radius, is still pulled. FixedUpdate is called once directly, and the way covered is
        // therefore the speed times one fixed step.
        magnet->attracted->Clear();
        magnet->attracted->Add(object);
        magnet->FixedUpdate();
        EXPECT_NEAR(c.distance - object->get_transform()->get_position().x, c.speed * step, 1e-5f) << c.distance;
        EXPECT_EQ(object->get_transform()->get_position().y, 0) << "straight towards the magnet";
    }
    // A radius of 0 read from a level pulls at the far speed and leaves an object on the magnet finite.
    magnet->radius = 0;
    // With radius 0 a share of distance to radius would divide by zero, at distance 0 even 0 by 0.
    // The results asked for are plain: speed 3 at distance 2 and no movement at 0.
    for (Case c : {Case{2, 3}, Case{0, 0}})
    {
        Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(Text("Pulled"));
        object->get_transform()->set_position(Vector3(c.distance, 0, 0));
        magnet->attracted->Clear();
        magnet->attracted->Add(object);
        magnet->FixedUpdate();
        EXPECT_NEAR(c.distance - object->get_transform()->get_position().x, c.speed * step, 1e-5f) << "radius 0, " << c.distance;
    }
    magnet->radius = 5;
    magnet->attracted->Clear();
    magnet->attracted->Add(ZelvoEngine::GameObject::Create(Text("Pulled")));

    Ref<ZelvoEngine::GameObject> gone = ZelvoEngine::GameObject::Create(Text("Gone"));
    magnet->attracted->Add(gone);
    // Destroyed at once while the list still refers to it, so the next step meets a dead entry; it
    // must pass over it and keep the count at 2.
    ZelvoEngine::Object::DestroyImmediate(gone.Get());
    magnet->FixedUpdate();
    EXPECT_EQ(magnet->attracted->get_Count(), 2) << "a destroyed object is skipped, not dropped";

    director->gameState = Game::GameState::Building;
    Ref<ZelvoEngine::GameObject> held = magnet->attracted->get_Item(0);
    const Vector3 before = held->get_transform()->get_position();
    magnet->FixedUpdate();
    EXPECT_EQ(held->get_transform()->get_position().x, before.x) << "nothing moves outside a run";
}

namespace parteffectstests
{
// The edge pieces hanging under a part, by their local positions.
std::vector<Vector3> PiecesOf(const Ref<PartBase>& part)
{
    // Pieces are told from a part's other children by the start of their name. The local position
    // then tells the side, as a positive x is the right edge and a positive y the upper one.
    std::vector<Vector3> pieces;
    Ref<ZelvoEngine::Transform> transform = part->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        if (managed::StartsWith(transform->GetChild(i)->get_name(), Text("EdgePiece")))
            pieces.push_back(transform->GetChild(i)->get_localPosition());
    return pieces;
}

int32_t MaskOf(const Ref<PartBase>& part)
{
    Ref<Game::DirectionMask> mask = part->GetComponent<Game::DirectionMask>();
    // -1 stands for a part without the mask component, which is different from 0, a mask with no
    // edges.
    return mask ? mask->mask : -1;
}
}  // namespace parteffectstests

TEST_F(PartEffectsTest, EdgePiecesSitOnceOnEveryEdgeAFrameSharesWithAConnectingNeighbour)
{
    data->edgePiecePrefab = ZelvoEngine::GameObject::Create(Text("EdgePiece"));
    // Two frames side by side; above the left one a part joining downwards, at its left a part
    // joining upwards (away from it), below it a part joining nowhere.
    Ref<PartBase> left = Make<Game::PlainPartA>(5, 1, 1);
    Ref<PartBase> right = Make<Game::PlainPartA>(18, 2, 1);
    Ref<PartBase> above = Make<Game::PlainPartA>(3, 1, 2);
    Ref<PartBase> beside = Make<Game::PlainPartA>(3, 0, 1);
    Ref<PartBase> below = Make<Game::PlainPartA>(3, 1, 0);
    for (const Ref<PartBase>& part : {left, right, above, beside, below})
        part->get_transform()->set_position(Vector3(static_cast<float>(part->gridX), static_cast<float>(part->gridY), 0));
    // Code 4 points down, to the left frame; code 2 points up, so beside does not join to its
    // right.
    above->sideMaskA = 4;
    beside->sideMaskA = 2;
    below->connectionType = 0;

    machine->AddEdgeDecoration();
    using Game::EdgeDecoration;
    // A side is one bit, so the two pieces give the two bits together. The right frame does carry
    // a mask, but an empty one: the edge between the two frames gets a single piece, held by the
    // left of them.
    EXPECT_EQ(MaskOf(left), EdgeDecoration::kRight | EdgeDecoration::kUp);
    EXPECT_EQ(MaskOf(right), 0) << "the shared edge's piece is the left frame's";
    EXPECT_EQ(MaskOf(above), -1) << "other kinds get neither pieces nor a mask";
    EXPECT_TRUE(PiecesOf(above).empty());
    ASSERT_EQ(PiecesOf(left).size(), 2u);
    EXPECT_TRUE(PiecesOf(right).empty());
    // The right piece sits at y = 0, so a positive y picks out the upper one.
    Ref<ZelvoEngine::Transform> upper;
    for (int32_t i = 0; i < left->get_transform()->get_childCount(); ++i)
        if (left->get_transform()->GetChild(i)->get_localPosition().y > 0)
            upper = left->get_transform()->GetChild(i);
    ASSERT_TRUE(upper);
    EXPECT_NEAR(upper->get_localPosition().x, 0, 1e-5f);
    EXPECT_NEAR(upper->get_localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(upper->get_localPosition().z, -0.01f, 1e-5f);
    EXPECT_NEAR(upper->get_eulerAngles().z, 270, 0.01f) << "pieces of upper and lower edges lie turned a quarter clockwise";
    ASSERT_TRUE(machine->GetComponent<EdgeDecoration>());
    EXPECT_TRUE(machine->GetComponent<EdgeDecoration>()->AnyPartHasMask(machine));

    // A second rebuild changes nothing; a neighbour that stops joining towards the frame takes its piece.
    machine->RebuildEdgeDecoration();
    EXPECT_EQ(PiecesOf(left).size(), 2u);
    // Code 2 turns the upper part's joint away from the frame. The rebuild must take away the
    // upper piece together with its bit, and leave the right one.
    above->sideMaskA = 2;
    machine->RebuildEdgeDecoration();
    EXPECT_EQ(MaskOf(left), EdgeDecoration::kRight);
    ASSERT_EQ(PiecesOf(left).size(), 1u);
    EXPECT_GT(PiecesOf(left)[0].x, 0);

    // Taking the right frame away leaves an empty cell: the layout change rebuilds the pieces.
    Ref<PartBase> removed = machine->RemovePartAt(2, 1);
    ASSERT_EQ(removed.Get(), right.Get());
    // The mask component stays with the value 0, and no rebuild is called here by hand.
    EXPECT_EQ(MaskOf(left), 0);
    EXPECT_TRUE(PiecesOf(left).empty());
}

TEST_F(PartEffectsTest, RemovingAnEdgePieceTakesEveryPieceOnThatSideAndRemoveAllTakesTheMasks)
{
    data->edgePiecePrefab = ZelvoEngine::GameObject::Create(Text("EdgePiece"));
    Ref<PartBase> frame = Make<Game::PlainPartA>(5, 1, 1);
    Ref<PartBase> other = Make<Game::PlainPartA>(5, 1, 2);
    Ref<Game::DirectionMask> mask = frame->get_gameObject()->AddComponent<Game::DirectionMask>();
    // AddPiece does not look for a piece already there: the three calls give three pieces but only
    // two bits in the mask.
    Game::EdgeDecoration::AddPiece(mask, Game::EdgeDecoration::kLeft);
    Game::EdgeDecoration::AddPiece(mask, Game::EdgeDecoration::kLeft);
    Game::EdgeDecoration::AddPiece(mask, Game::EdgeDecoration::kRight);
    Ref<ZelvoEngine::GameObject> ownChild = ZelvoEngine::GameObject::Create(Text("Bolt"));
    ownChild->get_transform()->set_parent(frame->get_transform());
    // The child stands on the left side, where RemovePiece clears the pieces, so position alone
    // cannot be what it goes by.
    ownChild->get_transform()->set_localPosition(Vector3(-0.5f, 0, 0));
    ASSERT_EQ(PiecesOf(frame).size(), 3u);
    EXPECT_EQ(mask->mask, Game::EdgeDecoration::kLeft | Game::EdgeDecoration::kRight);

    Game::EdgeDecoration::RemovePiece(mask, Game::EdgeDecoration::kLeft);
    ASSERT_EQ(PiecesOf(frame).size(), 1u) << "both left pieces went at once";
    EXPECT_GT(PiecesOf(frame)[0].x, 0);
    EXPECT_EQ(mask->mask, Game::EdgeDecoration::kRight);
    EXPECT_TRUE(ownChild) << "children not named like the piece stay";

    // The two frames are stacked, so decorating gives their shared edge a piece; the check for
    // pieces makes sure that RemoveAll has something to remove.
    machine->AddEdgeDecoration();
    Ref<Game::EdgeDecoration> decoration = machine->GetComponent<Game::EdgeDecoration>();
    ASSERT_TRUE(decoration);
    ASSERT_FALSE(PiecesOf(frame).empty());
    decoration->RemoveAll(machine);
    EXPECT_TRUE(PiecesOf(frame).empty());
    EXPECT_TRUE(PiecesOf(other).empty());
    EXPECT_FALSE(decoration->AnyPartHasMask(machine));
    EXPECT_TRUE(ownChild);
}
