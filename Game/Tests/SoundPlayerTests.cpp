// The sound player over the audio kit with no sound, in the player: the caps of short sounds, the repeat guard,
// mute, pause and scene starts, looping sounds with their faders and groups of emitters.
#include <gtest/gtest.h>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/LoopSoundGroup.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiEventHub.h"
#include "Game/Utility/VolumeFader.h"
#include "Runtime/Audio/AudioPlayback.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/GameObject.h"

namespace soundplayertests
{
using managed::Ref;
using Source = ZelvoEngine::AudioSource;

// The test's sound prefabs and clip, set in the scene.
class SoundBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SoundBank, ZelvoEngine::MonoBehaviour)
public:
    // Each of these refers to the source inside a prefab, by the id that Prefab gives it, such as
    // "Blip.source".
    Ref<Source> blip;
    Ref<Source> hum;
    Ref<Source> fade;
    Ref<Source> motor;
    Ref<Source> siren;
    // The clip alone, for PlayClip and its repeat guard, which take a clip and not a source.
    Ref<ZelvoEngine::AudioClip> blipClip;
};

// Builds the JSON of one sound prefab. Its source gets the id name + ".source", which the bank's
// references use. Prefab("Fade", "hum", 0.8f, 0.5f) gives a source "Fade.source" at volume 0.8 and
// adds a VolumeFader with a fade time of 0.5 seconds.
std::string Prefab(const char* name, const char* clip, float volume, float fadeTime = 0)
{
    std::string prefab = std::string(R"({"name": ")") + name + R"(", "components": [{"class": "AudioSource", "id": ")" +
                         name + R"(.source", "fields": {"m_audioClip": {"ref": ")" + clip +
                         R"("}, "m_PlayOnAwake": false, "m_Volume": )" + std::to_string(volume) + "}}";
    // A fade time of 0 leaves the fader out, and the player then starts and stops the sound
    // without a fade.
    if (fadeTime > 0)
        prefab += R"(, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "VolumeFader.script"}, "fadeTime": )" +
                  std::to_string(fadeTime) + "}}";
    // Closes the component array and the object opened in the first string, so both paths end in
    // complete JSON.
    return prefab + "]}";
}

// Builds the JSON of an object standing at (x, 0, 0). Extra fields go between the name and the
// components, and bring their own comma only when there are some.
std::string Placed(const char* name, float x, const std::string& fields = "")
{
    return std::string(R"({"name": ")") + name + R"(", )" + (fields.empty() ? "" : fields + ", ") +
           R"("components": [{"class": "Transform", "fields": {"m_LocalPosition": [)" + std::to_string(x) + ", 0, 0]}}]}";
}

// The scene has a tagged listener object at x = 0, an engine at 3 and two wheels at 10 as parents
// for loops. Sources are checked on the engine side through Engine, which shows whether they
// really play or are muted.
class SoundPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The keys are the field names registered for SoundBank, and the references are the ids
        // made by Prefab.
        const std::string bank = R"("blip": {"ref": "Blip.source"}, "hum": {"ref": "Hum.source"},
            "fade": {"ref": "Fade.source"}, "motor": {"ref": "Motor.source"}, "siren": {"ref": "Siren.source"},
            "blipClip": {"ref": "blip"})";
        // Both wheels stand at the same point on purpose: the loop group test counts on each being
        // a full neighbour of the other.
        const std::string level = gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
                                  gametest::ScriptObject("Sound", "SoundPlayer") + "," +
                                  gametest::ScriptObject("Hub", "UiEventHub") + "," +
                                  gametest::ScriptObject("Clock", "TimeScaleControl") + "," +
                                  gametest::ScriptObject("Bank", "SoundBank", bank) + "," +
                                  Placed("Ear", 0, R"("fields": {"m_Tag": )" +
                                                       std::to_string(gametest::TagValue(Game::kSoundListenerTag)) + "}") +
                                  "," + Placed("Engine", 3) + "," + Placed("Wheel A", 10) + "," + Placed("Wheel B", 10);
        // Blip lasts 1 second, or 60 frames, and the looped clips 2. Hum and Fade share the clip
        // "hum"; Fade and Siren have a fader of 0.5 seconds, the others have none.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"SaveFileStoreHost@-100", "SoundPlayer", "UiEventHub", "TimeScaleControl", "SoundBank", "VolumeFader"}, level,
            {}, gametest::SilentClip("blip", "blip", 1.0f) + "," + gametest::SilentClip("hum", "hum", 2.0f) + "," +
                gametest::SilentClip("motor", "motor", 2.0f) + "," + gametest::SilentClip("siren", "siren", 2.0f),
            Prefab("Blip", "blip", 1.0f) + "," + Prefab("Hum", "hum", 1.0f) + "," + Prefab("Fade", "hum", 0.8f, 0.5f) +
                "," + Prefab("Motor", "motor", 0.5f) + "," + Prefab("Siren", "siren", 1.0f, 0.5f))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        m_Player = Game::SoundPlayer::get_Instance();
        m_Bank = Find<SoundBank>("Bank");
        ASSERT_TRUE(m_Player);
        ASSERT_TRUE(m_Bank);
    }
    void TearDown() override
    {
        // MuteChanged and paused are static. Without the reset a handler that refers to a finished
        // test's local variables, or a paused state, would carry over to the next test.
        Game::SoundPlayer::MuteChanged = nullptr;
        Game::TimeScaleControl::paused = false;
        m_Player = nullptr;
        m_Bank = nullptr;
    }

    // Finds the engine object by name and goes through its scripting wrapper to the managed
    // transform; gives null when no object has that name.
    Ref<ZelvoEngine::Transform> TransformOf(const std::string& name)
    {
        ::GameObject* object = FindGameObject(name);
        return object != nullptr ? managed::Cast<ZelvoEngine::GameObject>(managed::Ref<managed::Object>(
                                                                              ObjectToWrapper(object)))
                                       ->get_transform()
                                 : nullptr;
    }
    static managed::Object* ObjectToWrapper(::Object* object);
    // Goes from the managed source to the engine's own object by instance ID. The result is
    // dereferenced unchecked, so the source must not have been destroyed.
    static ::AudioSource& Engine(const Ref<Source>& source)
    {
        return *static_cast<::AudioSource*>(::Object::IDToPointer(source->GetInstanceID()));
    }

    Ref<Game::SoundPlayer> m_Player;
    Ref<SoundBank> m_Bank;
};
}  // namespace soundplayertests

#include "Runtime/Mono/ScriptingWrappers.h"

namespace soundplayertests
{
// Defined down here because the header that declares ObjectToScriptingWrapper is included just
// above, after the class body.
managed::Object* SoundPlayerTest::ObjectToWrapper(::Object* object) { return ObjectToScriptingWrapper(object); }
}  // namespace soundplayertests

using namespace soundplayertests;

// The names must match the keys of the bank string in SetUp, which is how the scene fills these
// fields.
MANAGED_REGISTER(soundplayertests::SoundBank, Game::kGameImage, "", "SoundBank")
{
    MANAGED_FIELD(blip);
    MANAGED_FIELD(hum);
    MANAGED_FIELD(fade);
    MANAGED_FIELD(motor);
    MANAGED_FIELD(siren);
    MANAGED_FIELD(blipClip);
}

// The cap of 20 is counted separately for plain and positioned sounds, and it counts live sources,
// not list entries.
TEST_F(SoundPlayerTest, TwentyShortSoundsAtOnceAndOnlyLiveOnesCount)
{
    std::vector<Ref<Source>> played;
    for (int i = 0; i < 20; ++i)
    {
        played.push_back(m_Player->PlayOneShot(m_Bank->blip));
        ASSERT_TRUE(played.back()) << i;
    }
    EXPECT_TRUE(Engine(played[0]).IsPlaying());
    // One-shot clones are named after the prefab object, "Blip"; loops are named after the clip,
    // as in "Loop_hum".
    EXPECT_EQ(played[0]->get_gameObject()->get_name()->ToUtf8(), "OneShot_Blip");
    EXPECT_FALSE(m_Player->PlayOneShot(m_Bank->blip)) << "the 21st while 20 play";
    // One frame more than the 60 that the 1 second clip lasts.
    RunFrames(61);
    // The reference is still held, but it tests false once its object is destroyed.
    EXPECT_FALSE(played[0]) << "removed once its clip ended";
    EXPECT_TRUE(m_Player->PlayOneShot(m_Bank->blip)) << "the next plays once one ended";

    // Positioned sounds whose clones were destroyed from outside (as a scene change does) no longer
    // count, though their entries wait for the clean-up.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(m_Player->PlayAtPosition(m_Bank->blip, 1, 2, 3));
    // The plain sound started just above is still playing, so 21 sounds are live in total; it is
    // the 20 positioned ones that cause the refusal.
    EXPECT_FALSE(m_Player->PlayAtPosition(m_Bank->blip, 1, 2, 3));
    // This is the player's own list and not a copy, so the later counts follow its changes.
    Ref<managed::List<Ref<Source>>> attached = m_Player->get_AttachedOneShots();
    for (int i = 0; i < 5; ++i)
        ZelvoEngine::Object::DestroyImmediate(attached->get_Item(i)->get_gameObject().Get());
    // After 5 clones are destroyed 15 are live, which leaves room under the cap. The list grows to
    // 20 + 1 = 21 entries all the same.
    Ref<Source> again = m_Player->PlayAtPosition(m_Bank->blip, 1, 2, 3);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->get_transform()->get_position(), ZelvoEngine::Vector3(1, 2, 3));
    EXPECT_EQ(attached->get_Count(), 21) << "dead entries stay until Update purges them, one per 11 frames";
    // Two purges of one entry each bring 21 down to 19. The 22 frames take about 0.37 seconds, so
    // no live 1 second clip ends and blurs the count.
    RunFrames(22);
    EXPECT_EQ(attached->get_Count(), 19);
}

// The times follow from 60 frames a second: a repeat after 6 frames is refused, and one after 11
// or more is accepted.
TEST_F(SoundPlayerTest, TheRepeatGuardUsesRealTimeAlsoWhileTheGameIsPaused)
{
    Ref<ZelvoEngine::AudioClip> clip = m_Bank->blipClip;
    m_Player->PlayClip(clip);
    RunFrames(1);
    // Each accepted clip leaves one object of this name. The first is still there when the second
    // is counted, as the clip outlasts the frames between them.
    EXPECT_EQ(CountObjectsNamed(Source::kOneShotObjectName), 1);
    RunFrames(5);
    m_Player->PlayClip(clip);
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed(Source::kOneShotObjectName), 1) << "0.1 s later: refused";
    RunFrames(6);
    // Now 13 frames after the first play. The attempt in between was refused and has not started
    // the wait anew.
    m_Player->PlayClip(clip);
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed(Source::kOneShotObjectName), 2) << "0.2 s later: played";

    Game::TimeScaleControl::SetPaused(true);
    RunFrames(10);
    // Asking is not free of effects: a passed guard records the time, which is why the same
    // question 6 frames later is refused.
    EXPECT_TRUE(m_Player->PassesRepeatGuard(clip));
    RunFrames(6);
    EXPECT_FALSE(m_Player->PassesRepeatGuard(clip)) << "0.1 s of real time while the game time stands";
    RunFrames(6);
    // This is 12 frames after the last pass but just 6 after the refusal, so a refusal must leave
    // the recorded time alone.
    EXPECT_TRUE(m_Player->PassesRepeatGuard(clip));
    Game::TimeScaleControl::SetPaused(false);
}

// Muting reaches four places: the listener volume, the saved setting, the sources already playing
// and the MuteChanged handlers. The second toggle has to undo each of them.
TEST_F(SoundPlayerTest, ToggleMuteTwiceRestoresTheListenerAndTheSetting)
{
    std::vector<bool> announced;
    static const int kKey = 0;
    Game::SoundPlayer::add_MuteChanged(
        Game::SoundPlayer::MuteChangedHandler::FromCallable(&kKey, [&](bool muted) { announced.push_back(muted); }));
    Ref<managed::String> key = managed::String::FromUtf8(Game::SoundPlayer::kMuteSettingKey);
    EXPECT_EQ(GetAudioListenerVolume(), 1.0f);
    // Started before the toggle, to show that sources already playing are muted too and not just
    // new ones.
    Ref<Source> loop = m_Player->PlayLoop(m_Bank->hum, TransformOf("Engine"))->get_audio();

    m_Player->ToggleMute();
    EXPECT_EQ(GetAudioListenerVolume(), 0.0f);
    // The default is the opposite of the expected value, here and below, so a setting that was
    // never stored cannot pass.
    EXPECT_TRUE(Game::SaveFileStoreHost::GetBool(key, false));
    EXPECT_TRUE(Engine(loop).GetMute());
    EXPECT_FALSE(m_Player->PlayOneShot(m_Bank->blip)) << "no plain short sound while muted";
    Ref<Source> positioned = m_Player->PlayAtPosition(m_Bank->blip, 0, 0, 0);
    ASSERT_TRUE(positioned) << "positioned sounds still play, muted";
    EXPECT_TRUE(Engine(positioned).GetMute());

    // The setting was saved with the toggle: a new store of the same file reads it.
    Game::SaveFileStoreHost::sharedStore->Load();
    EXPECT_TRUE(Game::SaveFileStoreHost::GetBool(key, false));

    // The second toggle comes through the key handler, which has to do the same as ToggleMute.
    m_Player->OnKey(Game::SoundPlayer::kMuteKeyCode);
    EXPECT_EQ(GetAudioListenerVolume(), 1.0f);
    EXPECT_FALSE(Game::SaveFileStoreHost::GetBool(key, true));
    EXPECT_FALSE(Engine(loop).GetMute());
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    m_Player->OnKey(116);
    EXPECT_EQ(announced.size(), 2u) << "other keys do nothing";
}

// Four sources cover the cases: a plain sound is ended by a pause, a positioned one and a loop
// continue afterwards, and a disabled loop stays silent. The player reacts inside SetPaused, so no
// frame is needed before the checks.
TEST_F(SoundPlayerTest, PausingStopsPlainShortSoundsAndPausesTheRestWhichResume)
{
    Ref<Source> plain = m_Player->PlayOneShot(m_Bank->blip);
    Ref<Source> positioned = m_Player->PlayAtPosition(m_Bank->blip, 0, 0, 0);
    Ref<Source> loop = m_Player->PlayLoop(m_Bank->hum, TransformOf("Engine"))->get_audio();
    Ref<Source> idle = m_Player->PlayLoop(m_Bank->hum, TransformOf("Wheel A"))->get_audio();
    // Disabled before the pause, so the resume meets a listed source that it has to skip.
    idle->set_enabled(false);

    Game::TimeScaleControl::SetPaused(true);
    EXPECT_TRUE(m_Player->get_IsPaused());
    EXPECT_FALSE(Engine(plain).IsPlaying());
    EXPECT_TRUE(Engine(plain).GetMute()) << "stopped and muted for good";
    EXPECT_FALSE(Engine(positioned).IsPlaying());
    EXPECT_FALSE(Engine(positioned).GetMute()) << "only paused";
    EXPECT_FALSE(Engine(loop).IsPlaying());

    Game::TimeScaleControl::SetPaused(false);
    EXPECT_FALSE(Engine(plain).IsPlaying());
    EXPECT_TRUE(Engine(positioned).IsPlaying());
    EXPECT_TRUE(Engine(loop).IsPlaying());
    EXPECT_FALSE(Engine(idle).IsPlaying()) << "a disabled source is not restarted";

    // A scene start ends the short sounds and leaves the loops.
    Game::TypedEventHub<Game::SceneKindEvent>::Send(Game::SceneKindEvent(4));
    // This source had resumed and was playing again, so it is the scene event that ends it, with
    // the same stop and mute a plain sound gets from a pause.
    EXPECT_FALSE(Engine(positioned).IsPlaying());
    EXPECT_TRUE(Engine(positioned).GetMute());
    EXPECT_TRUE(Engine(loop).IsPlaying());
}

// The clone is looked up under its parent by name, so a second call for the same clip and parent
// returns the existing object.
TEST_F(SoundPlayerTest, PlayLoopReusesTheChildOfTheSameName)
{
    Ref<ZelvoEngine::Transform> engine = TransformOf("Engine");
    Ref<ZelvoEngine::GameObject> first = m_Player->PlayLoop(m_Bank->hum, engine);
    Ref<ZelvoEngine::GameObject> second = m_Player->PlayLoop(m_Bank->hum, engine);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first->get_name()->ToUtf8(), "Loop_hum");
    EXPECT_EQ(engine->get_childCount(), 1);
    // At the parent's origin, so the sound moves with the object it belongs to.
    EXPECT_EQ(first->get_transform()->get_localPosition(), ZelvoEngine::Vector3(0, 0, 0));
    // The count of this list can exceed the number of distinct sources: here two entries stand for
    // one.
    EXPECT_EQ(m_Player->get_LoopSources()->get_Count(), 2) << "started again and listed again";
    EXPECT_TRUE(Engine(first->get_audio()).IsPlaying());
    EXPECT_TRUE(Engine(first->get_audio()).GetLoop());
}

// The fader moves by volume / fade time / frame rate: 0.8 / 0.5 / 60, about 0.027 a frame, so a
// full fade takes 30 frames in either direction.
TEST_F(SoundPlayerTest, ALoopWithAFaderFadesInAndStopsAfterItsFadeOut)
{
    Ref<Source> loop = m_Player->PlayLoop(m_Bank->fade, TransformOf("Engine"))->get_audio();
    Ref<Game::VolumeFader> fader = loop->GetComponent<Game::VolumeFader>();
    ASSERT_TRUE(fader);
    EXPECT_NEAR(loop->get_volume(), 0.8f / 0.5f / 60.0f, 1e-5f) << "silent, then the fade's first step at once";
    RunFrames(3);
    const float rising = loop->get_volume();
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 0.8f) << "once per frame, not at once";
    // With the 3 frames before, 33 have passed, enough for the 30 steps; the volume must rest at
    // the prefab's 0.8 and not go beyond it.
    RunFrames(30);
    EXPECT_FLOAT_EQ(loop->get_volume(), 0.8f);
    EXPECT_EQ(fader->mode, Game::VolumeFader::kIdle);

    m_Player->StopLoop(loop);
    RunFrames(3);
    EXPECT_TRUE(Engine(loop).IsPlaying()) << "it fades before it stops";
    EXPECT_LT(loop->get_volume(), 0.8f);
    EXPECT_GT(loop->get_volume(), 0.0f);
    // Together 31 frames since StopLoop, just over the fade time of 0.5 seconds.
    RunFrames(28);
    EXPECT_FALSE(Engine(loop).IsPlaying()) << "stopped after the fade time";
    // The volume is read a little after the stop, so the stop and the last step of the fade need
    // not fall in the same frame.
    RunFrames(2);
    EXPECT_EQ(loop->get_volume(), 0.0f) << "the fade ends at silence";
    EXPECT_EQ(m_Player->get_LoopSources()->get_Count(), 0);
}

// Emitters do not sound themselves. One group object for each clip plays for them, and its volume
// is worked out again as emitters come and go.
TEST_F(SoundPlayerTest, ALoopGroupPlaysAtItsEmitterWithTheSumOfItsNeighboursAndFadesOut)
{
    // The returned clone is also the handle for RemoveLoopEmitter, which takes it together with
    // the same prefab source.
    Ref<ZelvoEngine::GameObject> a = m_Player->AddLoopEmitter(m_Bank->motor, TransformOf("Wheel A"));
    Ref<ZelvoEngine::GameObject> b = m_Player->AddLoopEmitter(m_Bank->motor, TransformOf("Wheel B"));
    EXPECT_FALSE(Engine(a->get_audio()).IsPlaying()) << "an emitter's clone is silent";
    EXPECT_FALSE(a->get_audio()->get_enabled());
    RunFrames(2);
    ::GameObject* group = FindGameObject("LoopGroup_motor");
    // Has to stop the test here, because the next line dereferences the pointer.
    ASSERT_NE(group, nullptr);
    auto* groupSource = static_cast<::AudioSource*>(group->QueryComponentDerivedFrom(kAudioSourceClassID));
    EXPECT_TRUE(groupSource->IsPlaying());
    // The motor prefab has volume 0.5, and the other wheel adds 0.5 x 0.7 x 1 = 0.35, which makes
    // 0.85.
    EXPECT_FLOAT_EQ(groupSource->GetVolume(), 0.85f) << "0.5 + 0.5 x 0.7 x 4 / 4";
    m_Player->RemoveLoopEmitter(m_Bank->motor, a);
    // The group's volume changes with the frame update, not inside RemoveLoopEmitter. The stop
    // after the last emitter is different and is checked without a frame.
    RunFrames(1);
    EXPECT_FLOAT_EQ(groupSource->GetVolume(), 0.5f) << "one emitter alone";
    m_Player->RemoveLoopEmitter(m_Bank->motor, b);
    EXPECT_FALSE(groupSource->IsPlaying()) << "without a fader it stops at once";

    // With a fader the group fades out over its fade time when its last emitter goes; the group stays.
    Ref<ZelvoEngine::GameObject> c = m_Player->AddLoopEmitter(m_Bank->siren, TransformOf("Wheel A"));
    // Longer than the 30 frames of the siren's fade-in, so the fade-out below starts from a
    // settled volume.
    RunFrames(40);
    ::GameObject* siren = FindGameObject("LoopGroup_siren");
    ASSERT_NE(siren, nullptr);
    auto* sirenSource = static_cast<::AudioSource*>(siren->QueryComponentDerivedFrom(kAudioSourceClassID));
    ASSERT_TRUE(sirenSource->IsPlaying());
    m_Player->RemoveLoopEmitter(m_Bank->siren, c);
    // 20 frames are 0.33 seconds, inside the 0.5 second fade; after 20 more, at 0.67 seconds, it
    // must be over.
    RunFrames(20);
    EXPECT_TRUE(sirenSource->IsPlaying()) << "fading";
    RunFrames(20);
    EXPECT_FALSE(sirenSource->IsPlaying());
    // The same object as before, silent but not destroyed, which also keeps the raw source pointer
    // above valid.
    EXPECT_EQ(FindGameObject("LoopGroup_siren"), siren);
}
