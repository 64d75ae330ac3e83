// The music manager in the player: scheduled tracks, requests for the current track, fades, resumed
// tracks, the game states and UI codes that choose tracks, the device's own music and the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Services/MusicManager.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/MediaPlayer/SystemMusicPlayer.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Audio/AudioManager.h"

namespace musicmanagertests
{
using managed::Ref;
using Source = ZelvoEngine::AudioSource;

// Runs a MusicManager inside a headless player scene and checks which track it plays, at what
// volume and from which position. SetUp compiles a scene in which MusicBank holds references to
// three music prefabs. The tests schedule those tracks directly, or send game states and UI codes
// that make the manager pick them from a library. They then run frames and read the result back
// from the manager's current source and clone, and from the SoundPlayer's list of persistent
// sources. The event handlers and the device's music flag are static, so TearDown has to clear
// them between tests.
Ref<managed::String> MusicStr(const std::string& text) { return managed::String::FromUtf8(text); }

// The test's music prefabs, set in the scene.
class MusicBank : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MusicBank, ZelvoEngine::MonoBehaviour)
public:
    // The three names must agree with the keys of the bank JSON in SetUp and with the
    // MANAGED_FIELD lines below, or the references stay unset.
    Ref<Source> first;
    Ref<Source> second;
    Ref<Source> third;
};

// The id sits on the AudioSource and not on the game object, so "First" is referred to as
// "First.source". Play on awake is off, so a clone that plays was started by the manager. The
// volumes passed in SetUp differ, which lets a test recognise a restored prefab volume.
std::string MusicPrefab(const char* name, float volume)
{
    return std::string(R"({"name": ")") + name + R"(", "components": [{"class": "AudioSource", "id": ")" + name +
           R"(.source", "fields": {"m_audioClip": {"ref": "tune"}, "m_PlayOnAwake": false, "Loop": true, "m_Volume": )" +
           std::to_string(volume) + "}}]}";
}

class MusicManagerPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        const std::string bank = R"("first": {"ref": "First.source"}, "second": {"ref": "Second.source"},
            "third": {"ref": "Third.source"})";
        const std::string level = gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," +
                                  gametest::ScriptObject("Sound", "SoundPlayer") + "," +
                                  gametest::ScriptObject("Music", "MusicManager") + "," +
                                  gametest::ScriptObject("Bank", "MusicBank", bank);
        // A fatal assertion inside a helper only returns from that helper. The wrapper makes SetUp
        // stop as well instead of going on with a player that did not compile.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"SaveFileStoreHost@-100", "SoundPlayer", "MusicManager", "MusicBank"}, level, {},
            gametest::SilentClip("tune", "tune", 30.0f),
            MusicPrefab("First", 0.8f) + "," + MusicPrefab("Second", 0.5f) + "," + MusicPrefab("Third", 1.0f))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        m_Music = Find<Game::MusicManager>("Music");
        m_Bank = Find<MusicBank>("Bank");
        ASSERT_TRUE(m_Music);
        ASSERT_TRUE(m_Bank);
        ASSERT_TRUE(Game::SoundPlayer::get_Instance());
    }
    void TearDown() override
    {
        // These four are process-wide and outlive the scene, so the next test would otherwise
        // begin with the device's music on or with handlers from this scene.
        mediaplayer::SetSystemMusicPlaying(false);
        Game::MusicManager::OtherMusicPlaying = false;
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
        Game::TypedEventHub<Game::GameStateChange>::handlers = nullptr;
        m_Music = nullptr;
        m_Bank = nullptr;
    }
    // Gives the AudioSource of the playing copy, or null when no track is current, so tests assert
    // it before reading through it.
    Ref<Source> Clone() { return m_Music->CurrentInstance ? m_Music->CurrentInstance->get_audio() : nullptr; }
    // Names the prefab and not its copy: the result is "Second", without the "(Clone)" that the
    // instance's name carries.
    std::string Playing() { return m_Music->CurrentSource ? m_Music->CurrentSource->get_name()->ToUtf8() : "(none)"; }
    int Clones() { return Game::SoundPlayer::get_Instance()->persistentSources->get_Count(); }
    // Counts 60 frames to the second. Adding 0.5 rounds to the nearest frame, so 0.1 s is 6 frames
    // even if the product falls slightly below 6.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // The library with the three prefabs as music tracks 1, 2 and 5, resolved from the resources.
    void UseLibrary()
    {
        m_Music->Library = managed::New<Game::SoundLibrary>();
        // The third prefab goes to track 5, not track 3, so "Third" in an expectation means track
        // 5.
        const std::pair<Ref<Game::FallbackValueSelector>, Ref<Source>> tracks[] = {
            {m_Music->Library->musicTrack1, m_Bank->first},
            {m_Music->Library->musicTrack2, m_Bank->second},
            {m_Music->Library->musicTrack5, m_Bank->third}};
        for (const auto& [reference, source] : tracks)
        {
            std::string path = "music/" + source->get_gameObject()->get_name()->ToUtf8();
            // tolower is undefined for negative char values, hence the unsigned char parameter.
            // "music/First" becomes "music/first", and the same string serves as container key and
            // asset name.
            std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // The container maps the path to the prefab's game object, not to the AudioSource the
            // bank refers to.
            GetResourceManager()->GetContainer().emplace(path, source->get_gameObject()->GetInstanceID());
            reference->set_AssetName(MusicStr(path));
        }
    }
    // The new state comes first and the one being left second: SendState(2, 1) leaves state 1 for
    // state 2.
    static void SendState(int32_t next, int32_t previous)
    {
        Game::TypedEventHub<Game::GameStateChange>::Send(Game::GameStateChange(next, previous));
    }

    Ref<Game::MusicManager> m_Music;
    Ref<MusicBank> m_Bank;
};
}  // namespace musicmanagertests

MANAGED_REGISTER(musicmanagertests::MusicBank, Game::kGameImage, "", "MusicBank")
{
    MANAGED_FIELD(first);
    MANAGED_FIELD(second);
    MANAGED_FIELD(third);
}

using namespace musicmanagertests;

TEST_F(MusicManagerPlayerTest, OnlyTheLastScheduleStartsAndARequestForTheCurrentTrackOnlyRefreshesIt)
{
    // Both delays run from the same moment. The second request has to replace the first, although
    // the first would be due 0.1 s earlier.
    m_Music->ScheduleTrack(m_Bank->first, 0, 0.2f);
    m_Music->ScheduleTrack(m_Bank->second, 0, 0.3f);
    RunSeconds(0.1);
    EXPECT_EQ(Playing(), "(none)") << "not due yet";
    RunSeconds(0.4);
    EXPECT_EQ(Playing(), "Second");
    EXPECT_EQ(Clones(), 1);
    // Half a second more gives a schedule that was merely postponed the time to show up.
    RunSeconds(0.5);
    EXPECT_EQ(Playing(), "Second") << "the first schedule never starts";
    ASSERT_TRUE(Clone());
    EXPECT_FLOAT_EQ(Clone()->get_volume(), 0.5f);
    EXPECT_TRUE(Clone()->get_isPlaying());

    // Kept before the new request, so that comparing pointers shows whether the clone was
    // replaced.
    Ref<ZelvoEngine::GameObject> instance = m_Music->CurrentInstance;
    // Stopping and quietening the clone by hand gives the refresh two things to repair: the play
    // state and the volume, which goes back to the prefab's 0.5.
    Clone()->Stop();
    Clone()->set_volume(0.1f);
    m_Music->ScheduleTrack(m_Bank->second, 0, 0);
    RunFrames(2);
    EXPECT_EQ(m_Music->CurrentInstance.Get(), instance.Get()) << "not made again";
    EXPECT_FLOAT_EQ(Clone()->get_volume(), 0.5f);
    EXPECT_TRUE(Clone()->get_isPlaying()) << "a stopped track plays again";
}

TEST_F(MusicManagerPlayerTest, AFadeWithNothingPlayingDoesNothingAndOneReachingZeroStopsAndDestroysTheClone)
{
    m_Music->FadeOut(0.5f);
    EXPECT_FALSE(m_Music->Fading);

    m_Music->ScheduleTrack(m_Bank->first, 0, 0);
    RunFrames(2);
    ASSERT_TRUE(Clone());
    m_Music->FadeOut(0.5f);
    EXPECT_TRUE(m_Music->Fading);
    // The speed is the current volume over the duration: 0.8 / 0.5 = 1.6 per second.
    EXPECT_FLOAT_EQ(m_Music->FadeSpeed, 0.8f / 0.5f);
    // 15 frames at 1.6 per second take off 0.4 and leave 0.4. One frame is worth about 0.027, so
    // the tolerance below allows for nearly two frames.
    RunSeconds(0.25);
    ASSERT_TRUE(Clone()) << "half way";
    EXPECT_NEAR(Clone()->get_volume(), 0.4f, 0.05f);
    // This brings the total to 0.55 s, just past the 0.5 s fade.
    RunSeconds(0.3);
    EXPECT_FALSE(m_Music->CurrentInstance);
    EXPECT_FALSE(m_Music->Fading);
    EXPECT_EQ(Clones(), 0);
    EXPECT_EQ(CountObjectsNamed("First(Clone)"), 0) << "destroyed at once";
}

TEST_F(MusicManagerPlayerTest, AStoppedTrackKeepsItsPlaybackTimeForALaterResume)
{
    m_Music->ScheduleTrack(m_Bank->first, 0, 0);
    RunFrames(2);
    Clone()->set_time(2.5f);
    // Read back from the source, so the later checks compare with the position it really took.
    const float stoppedAt = Clone()->get_time();
    m_Music->ScheduleTrack(m_Bank->second, 0, 0);
    RunFrames(2);
    EXPECT_EQ(Playing(), "Second");
    // Positions are stored under the prefab's game object id. The clone's id would be useless,
    // because a later resume makes a new clone.
    const int32_t firstId = m_Bank->first->get_gameObject()->GetInstanceID();
    float saved = -1;
    ASSERT_TRUE(m_Music->SavedPositions->TryGetValue(firstId, saved)) << "kept after the stop";
    EXPECT_FLOAT_EQ(saved, stoppedAt);

    // The second argument asks for the resume; 0 in the same place starts from the beginning.
    m_Music->ScheduleTrack(m_Bank->first, 1, 0);
    RunFrames(1);
    ASSERT_EQ(Playing(), "First");
    EXPECT_NEAR(Clone()->get_time(), stoppedAt, 0.1f) << "resumed where it stopped";
    // First has to stop being current before it is requested again, since a request for the
    // current track would only refresh it.
    m_Music->ScheduleTrack(m_Bank->second, 0, 0);
    RunFrames(1);
    m_Music->ScheduleTrack(m_Bank->first, 0, 0);
    RunFrames(1);
    EXPECT_LT(Clone()->get_time(), 0.5f) << "a request without resume starts from the beginning";
}

TEST_F(MusicManagerPlayerTest, GameStatesAndUiCodesChooseTheTracks)
{
    UseLibrary();
    SendState(2, 1);
    RunFrames(1);
    EXPECT_EQ(Playing(), "First") << "leaving state 1: track 1";
    SendState(6, 3);
    RunFrames(1);
    EXPECT_EQ(Playing(), "Second") << "leaving state 3: track 2";
    // Checked without running a frame, so the stop has to happen while the event is being handled.
    SendState(4, 6);
    EXPECT_EQ(Playing(), "(none)") << "entering state 4 stops the track";
    SendState(9, 6);
    RunSeconds(1.0);
    EXPECT_EQ(Playing(), "(none)") << "leaving state 6 does nothing";

    SendState(1, 8);
    RunFrames(1);
    ASSERT_EQ(Playing(), "Second");
    // This change and the one before both enter state 1 but lead to different tracks, so it is the
    // state being left that decides.
    SendState(1, 10);
    EXPECT_TRUE(m_Music->Fading);
    RunSeconds(0.3);
    EXPECT_EQ(Playing(), "Second") << "fading";
    RunSeconds(0.4);
    EXPECT_EQ(Playing(), "Third") << "leaving state 10: track 5 after the fade";

    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(8));
    EXPECT_TRUE(m_Music->Fading) << "code 8 fades out";
    // Sent while the fade is still running; it must neither keep the old track alive nor bring in
    // a new one.
    Game::TypedEventHub<Game::UiEvent>::Send(Game::UiEvent(5));
    RunSeconds(0.6);
    EXPECT_EQ(Playing(), "(none)");
}

TEST_F(MusicManagerPlayerTest, TheDevicesMusicSilencesTheTrackOnReturnAndTheFocusPausesAllAudio)
{
    m_Music->ScheduleTrack(m_Bank->first, 0, 0);
    RunFrames(2);
    m_Music->OnApplicationPause(true);
    // Switched on between pause and return, because the manager is expected to notice it when the
    // application comes back.
    mediaplayer::SetSystemMusicPlaying(true);
    m_Music->OnApplicationPause(false);
    EXPECT_TRUE(Game::MusicManager::OtherMusicPlaying);
    EXPECT_FLOAT_EQ(Clone()->get_volume(), 0.0f) << "silent while the device plays";
    EXPECT_TRUE(Clone()->get_isPlaying()) << "and still playing";

    m_Music->RefreshOtherMusic();
    EXPECT_FLOAT_EQ(Clone()->get_volume(), 0.0f) << "still playing on the device";
    // Stopping the device's music changes nothing by itself; the volume returns to the prefab's
    // 0.8 with the refresh that follows.
    mediaplayer::SetSystemMusicPlaying(false);
    m_Music->RefreshOtherMusic();
    EXPECT_FLOAT_EQ(Clone()->get_volume(), 0.8f) << "back when a refresh finds it stopped";

    m_Music->OnApplicationFocus(false);
    EXPECT_TRUE(GetAudioManagerPtr()->GetPause());
    // The device's music starts while the focus is away. Regaining the focus must therefore do two
    // things: lift the pause on all audio and mute the track.
    mediaplayer::SetSystemMusicPlaying(true);
    m_Music->OnApplicationFocus(true);
    EXPECT_FALSE(GetAudioManagerPtr()->GetPause());
    EXPECT_FLOAT_EQ(Clone()->get_volume(), 0.0f) << "regaining the focus refreshes the mute";
}
