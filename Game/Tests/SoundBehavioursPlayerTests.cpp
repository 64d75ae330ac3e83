// The sound behaviours in the player: the trigger volume, the random interval sound, the random
// pitch and the UI event sound, all playing through the sound player.
#include <gtest/gtest.h>

#include "Game/Contraption/LevelObjects/PhysicsProp.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Services/AudioAction.h"
#include "Game/Services/RandomIntervalSound.h"
#include "Game/Services/SoundTrigger.h"
#include "Game/Services/UiEventSound.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SoundPlayer.h"

namespace soundbehaviourtests
{
using managed::Ref;
using SceneObject = ZelvoEngine::GameObject;

// Wraps UTF-8 test text as a managed string, the form in which the engine calls below take names.
Ref<managed::String> BehaviourStr(const std::string& text) { return managed::String::FromUtf8(text); }

// The test's clip, set in the scene.
class ClipBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ClipBank, ZelvoEngine::MonoBehaviour)
public:
    // Filled from the scene description: the level in SetUp gives the Bank object a "clip" key
    // that refers to the asset "blip".
    Ref<ZelvoEngine::AudioClip> clip;
};

// The scene holds just the settings store, the sound player and the clip bank. Each test builds
// its own sounding objects in code with SoundObject and then reads the player's lists to see what
// was played.
class SoundBehavioursPlayerTest : public gametest::GamePlayerTest
{
protected:
    // Compile and Start are wrapped because a fatal gtest assertion inside a helper returns from
    // that helper alone; without the wrapper SetUp would go on with a half-built player.
    void SetUp() override
    {
        const std::string level = gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
                                  gametest::ScriptObject("Sound", "SoundPlayer") + "," +
                                  gametest::ScriptObject("Bank", "ClipBank", R"("clip": {"ref": "blip"})");
        // The clip lasts 10 seconds so that no one-shot ends by itself during a test. The longest
        // test runs 24 + 12 + 36 + 60 = 132 frames, about 2.2 seconds at 60 frames a second.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"SaveFileStoreHost@-100", "SoundPlayer", "ClipBank"},
                                                                  level, {}, gametest::SilentClip("blip", "blip", 10.0f))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        m_Player = Game::SoundPlayer::get_Instance();
        m_Clip = Find<ClipBank>("Bank")->clip;
        ASSERT_TRUE(m_Player);
        ASSERT_TRUE(m_Clip);
    }
    void TearDown() override
    {
        // The handler list is static and outlives the test. Clearing it keeps a UI event sent by
        // the next test from reaching listeners of this one.
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
        m_Player = nullptr;
        m_Clip = nullptr;
    }
    // An inactive object with an audio source playing the clip, activated by the caller.
    Ref<SceneObject> SoundObject(const char* name, bool loop)
    {
        Ref<SceneObject> object = SceneObject::Create(BehaviourStr(name));
        // The object must be inactive before components are added, so that a test can set their
        // fields before Awake reads them.
        object->SetActive(false);
        Ref<ZelvoEngine::AudioSource> source = object->AddComponent<ZelvoEngine::AudioSource>();
        source->set_clip(m_Clip);
        source->set_loop(loop);
        // Without this, activating the object would start the source itself, and the sound would
        // not come from the behaviour under test.
        source->set_playOnAwake(false);
        return object;
    }
    // Counts entries in the player's list, not sources that are sounding at this moment.
    int OneShots() { return m_Player->oneShots->get_Count(); }
    int Loops() { return m_Player->loopSources->get_Count(); }

    Ref<Game::SoundPlayer> m_Player;
    Ref<ZelvoEngine::AudioClip> m_Clip;
};
}  // namespace soundbehaviourtests

// The registered name has to equal the "clip" key used in the level description.
MANAGED_REGISTER(soundbehaviourtests::ClipBank, Game::kGameImage, "", "ClipBank") { MANAGED_FIELD(clip); }

using namespace soundbehaviourtests;

// The trigger callbacks are called directly, so no physics step or overlap is needed. The looping
// trigger is checked through the player's loop list and the other one through its one-shot list.
TEST_F(SoundBehavioursPlayerTest, ATriggerIgnoresEntriesWhileItsLoopPlaysAndNeverStopsAOneShot)
{
    Ref<SceneObject> prop = SceneObject::Create(BehaviourStr("Prop"));
    // The prop stays inactive for the whole test; Accepts goes by the object's components and
    // still takes its collider.
    prop->SetActive(false);
    Ref<ZelvoEngine::Collider> propCollider = prop->AddComponent<ZelvoEngine::BoxCollider>();
    prop->AddComponent<Game::PhysicsProp>();
    Ref<SceneObject> stranger = SceneObject::Create(BehaviourStr("Stranger"));
    Ref<ZelvoEngine::Collider> strangerCollider = stranger->AddComponent<ZelvoEngine::BoxCollider>();

    Ref<SceneObject> loopObject = SoundObject("LoopTrigger", true);
    loopObject->AddComponent<ZelvoEngine::BoxCollider>();
    Ref<Game::SoundTrigger> loop = loopObject->AddComponent<Game::SoundTrigger>();
    loopObject->SetActive(true);
    // The test never assigns Sound, so the trigger has to have found the source on its own object
    // by the time it is active.
    ASSERT_TRUE(loop->Sound);
    EXPECT_TRUE(loop->Accepts(propCollider));
    EXPECT_FALSE(loop->Accepts(strangerCollider));
    loop->Mode = 7;
    EXPECT_FALSE(loop->Accepts(propCollider)) << "other modes take nothing";
    loop->Mode = 1;
    EXPECT_FALSE(loop->Accepts(propCollider)) << "mode 1 takes contraption parts only";
    // Back to the mode that accepts the prop, since the mode is read again on each call and the
    // entries below depend on it.
    loop->Mode = 0;

    // The filter also has to hold on the entry path, not just when Accepts is asked directly.
    loop->OnTriggerEnter(strangerCollider);
    EXPECT_EQ(Loops(), 0);
    loop->OnTriggerEnter(propCollider);
    EXPECT_EQ(Loops(), 1);
    EXPECT_TRUE(loop->Sound->get_isPlaying());
    loop->OnTriggerEnter(propCollider);
    EXPECT_EQ(Loops(), 1) << "an entry while it plays is ignored";
    loop->OnTriggerExit(propCollider);
    EXPECT_FALSE(loop->Sound->get_isPlaying());

    // The same component on a source that does not loop: its sound goes to the one-shot list, and
    // the loop list stays empty to the end.
    Ref<SceneObject> shotObject = SoundObject("ShotTrigger", false);
    shotObject->AddComponent<ZelvoEngine::BoxCollider>();
    Ref<Game::SoundTrigger> shot = shotObject->AddComponent<Game::SoundTrigger>();
    shotObject->SetActive(true);
    shot->OnTriggerEnter(propCollider);
    ASSERT_EQ(OneShots(), 1);
    // Taken from the player's list, because that is the source which sounds; it is held here so it
    // can be checked after the exit.
    Ref<ZelvoEngine::AudioSource> playing = m_Player->oneShots->get_Item(0);
    shot->OnTriggerExit(propCollider);
    RunFrames(1);
    EXPECT_TRUE(playing->get_isPlaying()) << "a one-shot is never stopped on exit";
    EXPECT_EQ(Loops(), 0);
}

// At 60 frames a second the 0.5 second wait is 30 frames, so plays are due near frames 30 and 60.
// The counts are read at frames 24, 36, 72 and 132, well away from those moments.
TEST_F(SoundBehavioursPlayerTest, AnIntervalSoundPlaysAfterEachWaitUntilRepeatIsClearedAndNeverWhenClearedFirst)
{
    Ref<SceneObject> cleared = SoundObject("Cleared", false);
    // Cleared before activation, so this object must never play. It stays in the scene throughout,
    // and a play from it would upset each count below.
    cleared->AddComponent<Game::RandomIntervalSound>()->Repeat = false;
    cleared->SetActive(true);

    Ref<SceneObject> repeating = SoundObject("Repeating", false);
    Ref<Game::RandomIntervalSound> sound = repeating->AddComponent<Game::RandomIntervalSound>();
    // Equal bounds take the chance out of the random wait and make it exactly half a second.
    sound->MinInterval = 0.5f;
    sound->MaxInterval = 0.5f;
    repeating->SetActive(true);
    RunFrames(24);
    EXPECT_EQ(OneShots(), 0) << "the first play follows the first wait";
    RunFrames(12);
    EXPECT_EQ(OneShots(), 1);
    // Called at frame 36, when the second wait is already running. The wait is not cut short: it
    // still plays near frame 60, and a third play, due near frame 90, must not come.
    sound->StopRepeating();
    RunFrames(36);
    EXPECT_EQ(OneShots(), 2) << "the running wait ends in one more play";
    RunFrames(60);
    EXPECT_EQ(OneShots(), 2);
}

// Activation corrects the two bounds in place before a pitch is drawn, so both the fields and the
// resulting pitch can be checked.
TEST_F(SoundBehavioursPlayerTest, RandomPitchKeepsItsRangeOrderedAndWithinThreeBeforeThePick)
{
    struct Case
    {
        float min, max;
        float expectedMin, expectedMax;
    };
    // In the first case the minimum 2.5 lies above the maximum 1.0 and is brought down to it. In
    // the last, -4.0 and -3.5 both lie below the limit and end at -3.0.
    const Case cases[] = {{2.5f, 1.0f, 1.0f, 1.0f}, {-5.0f, 5.0f, -3.0f, 3.0f}, {0.5f, 1.5f, 0.5f, 1.5f}, {-4.0f, -3.5f, -3.0f, -3.0f}};
    for (const Case& c : cases)
    {
        Ref<SceneObject> object = SoundObject("Pitched", false);
        Ref<Game::RandomPitch> pitch = object->AddComponent<Game::RandomPitch>();
        pitch->MinPitch = c.min;
        pitch->MaxPitch = c.max;
        object->SetActive(true);
        EXPECT_FLOAT_EQ(pitch->MinPitch, c.expectedMin) << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(pitch->MaxPitch, c.expectedMax) << c.min << ".." << c.max;
        // The draw is random, so only its range is checked; in the first and last case the range
        // is a single value and fixes the pitch exactly.
        const float picked = object->get_audio()->get_pitch();
        EXPECT_GE(picked, c.expectedMin);
        EXPECT_LE(picked, c.expectedMax);
    }
    // Mode 1 acts on Start, not on Awake.
    Ref<SceneObject> later = SoundObject("Later", false);
    Ref<Game::RandomPitch> onStart = later->AddComponent<Game::RandomPitch>();
    onStart->Mode = 1;
    onStart->MinPitch = 2.0f;
    onStart->MaxPitch = 2.0f;
    later->SetActive(true);
    // Still the source's own pitch: activation has happened but Start has not, and the next frame
    // brings it.
    EXPECT_FLOAT_EQ(later->get_audio()->get_pitch(), 1.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(later->get_audio()->get_pitch(), 2.0f);
}

// Both listeners share one event hub and one player, so the counts add up: 1 from the first
// object, then 2 from the second, makes 3.
TEST_F(SoundBehavioursPlayerTest, AUiEventSoundPlaysOnItsCodeAndWithOnceOnlyTheFirstTime)
{
    Ref<SceneObject> onceObject = SoundObject("Once", false);
    Ref<Game::UiEventSound> once = onceObject->AddComponent<Game::UiEventSound>();
    once->Once = true;
    onceObject->SetActive(true);
    Ref<SceneObject> everyObject = SoundObject("Every", false);
    Ref<Game::UiEventSound> every = everyObject->AddComponent<Game::UiEventSound>();
    // Code 3 differs from the codes 6 and 5 sent first, so this object adds nothing to the first
    // count.
    every->EventCode = 3;
    everyObject->SetActive(true);
    RunFrames(1);

    // Handlers run inside Send, which is why the counts can be read right after it with no frame
    // in between.
    auto send = [](int32_t code) { Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(code)); };
    send(6);
    send(6);
    send(5);
    EXPECT_EQ(OneShots(), 1) << "once: the first matching code only";
    send(3);
    send(3);
    EXPECT_EQ(OneShots(), 3) << "without once: every matching code";
    // Destroyed at once rather than at the end of a frame, because the next event is sent
    // immediately and must already find the handler gone.
    ZelvoEngine::Object::DestroyImmediate(everyObject.Get());
    send(3);
    EXPECT_EQ(OneShots(), 3) << "a destroyed one no longer listens";
}
