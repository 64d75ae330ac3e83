// The engine's audio classes as script code reaches them, in the player: Play with the deprecated
// delay, refused pitches, one-shots, playing a clip at a position, the clip's sample callbacks, and
// script components that filter a source's sound.
#include <gtest/gtest.h>

#include <limits>

#include "Game/Framework/GameScripts.h"
#include "Game/Tests/GamePlayer.h"
#include "Platform/Audio/System.h"
#include "Platform/Audio/WavWriter.h"
#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Time.h"

namespace audioscriptingtests
{
using managed::Ref;

// The test's handles on a source and a three-second clip, set in the scene.
class AudioProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AudioProbe, ZelvoEngine::MonoBehaviour)
public:
    Ref<ZelvoEngine::AudioSource> source;
    Ref<ZelvoEngine::AudioClip> clip;
};

// Tests act on the script side through m_Probe and check the engine side through Engine(). Both
// need the player started and one frame run, which SetUp does.
class AudioScriptingTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The source does not play on awake, so each test starts from a source that nothing has
        // played. Its volume of 0.5 lets a one-shot's scale of 1 be told apart from the volume
        // that reaches the channel.
        const std::string level =
            gametest::ScriptObject("Probe", "AudioProbe", R"("source": {"ref": "Speaker.source"}, "clip": {"ref": "tone"})") +
            R"(, {"name": "Speaker", "components": [{"class": "Transform"}, {"class": "AudioSource", "id": "Speaker.source",
                  "fields": {"m_audioClip": {"ref": "tone"}, "m_PlayOnAwake": false, "m_Volume": 0.5}}]})";
        // A fatal assertion inside a helper leaves just that helper, so the wrapper is what stops
        // SetUp here. The description has to include the clip "tone", because the probe and the
        // source both refer to it.
        ASSERT_NO_FATAL_FAILURE(
            Compile(gametest::GameDescription({"AudioProbe"}, level, {}, gametest::SilentClip("tone", "tone", 3.0f))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        m_Probe = Find<AudioProbe>("Probe");
        ASSERT_TRUE(m_Probe);
        ASSERT_TRUE(m_Probe->source);
        ASSERT_TRUE(m_Probe->clip);
    }
    void TearDown() override
    {
        // One test doubles the time scale, so it is set back to 1 here even when that test fails
        // halfway.
        ZelvoEngine::Time::set_timeScale(1.0f);
        m_Probe = nullptr;
    }

    ::AudioSource& Engine() const
    {
        // The script object and the engine object share an instance ID, which leads from one to
        // the other. The cast is unchecked, so m_Probe->source must still refer to a living
        // source.
        return *static_cast<::AudioSource*>(::Object::IDToPointer(m_Probe->source->GetInstanceID()));
    }

    Ref<AudioProbe> m_Probe;
};
}  // namespace audioscriptingtests

using audioscriptingtests::AudioProbe;
using audioscriptingtests::AudioScriptingTest;

MANAGED_REGISTER(audioscriptingtests::AudioProbe, Game::kGameImage, "", "AudioProbe")
{
    // The level's "source" and "clip" entries are matched to the fields by these names.
    MANAGED_FIELD(source);
    MANAGED_FIELD(clip);
}

TEST_F(AudioScriptingTest, PlayWithADelayWarnsAndStartsThatLateOnTheMixerClock)
{
    AudioManager& manager = *GetAudioManagerPtr();
    const char* warning = "Delayed playback via the optional argument of Play is deprecated";
    // The clock is read before Play, because the expected start is counted from this value. The
    // exact comparison below needs a clock that stands still until Update has set the start.
    const uint64_t clock = manager.GetMixerClock();
    // The delay counts samples at 44100 a second, whatever the output rate: 44100 is one second,
    // which at an output rate of 48000 would be 48000 ticks of the mixer clock.
    m_Probe->source->Play(44100);
    EXPECT_EQ(1, m_Log.CountContaining(warning));
    manager.Update();  // the manager sets the start on the mixer clock
    unsigned high = 0, low = 0;
    ASSERT_NE(0u, Engine().GetChannel());
    // The 64-bit start comes back in two 32-bit halves. A high of 1 and a low of 5 would join to
    // 4294967301.
    manager.GetSystem()->channelGetDelay(Engine().GetChannel(), &high, &low);
    EXPECT_EQ(clock + uint64_t(manager.GetOutputRate()), (uint64_t(high) << 32) | low) << "one second later";

    // Playing again without a delay must also clear the earlier one, so the channel's start is
    // read again below and has to be 0.
    m_Probe->source->Play();
    EXPECT_EQ(1, m_Log.CountContaining(warning)) << "no delay, no warning";
    EXPECT_TRUE(m_Probe->source->get_isPlaying());
    manager.GetSystem()->channelGetDelay(Engine().GetChannel(), &high, &low);
    EXPECT_EQ(0u, (uint64_t(high) << 32) | low);
}

TEST_F(AudioScriptingTest, NonFinitePitchesAreRefusedAndOneShotsPassTheirScale)
{
    // A valid pitch other than 1 goes first, so that the getter can show that the refused values
    // changed nothing. A stored NaN would fail the comparison too, since NaN equals nothing.
    m_Probe->source->set_pitch(1.5f);
    m_Probe->source->set_pitch(std::numeric_limits<float>::infinity());
    m_Probe->source->set_pitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(1.5f, m_Probe->source->get_pitch());
    EXPECT_TRUE(m_Log.Contains("Attempt to set pitch to infinite value from script ignored!"));
    EXPECT_TRUE(m_Log.Contains("Attempt to set pitch to NaN value from script ignored!"));

    // A null clip adds no one-shot, so the next call's entry is at index 0.
    m_Probe->source->PlayOneShot(nullptr);
    EXPECT_EQ(0u, Engine().GetOneShotCount());
    m_Probe->source->PlayOneShot(m_Probe->clip);
    ASSERT_EQ(1u, Engine().GetOneShotCount());
    EXPECT_EQ(1.0f, Engine().GetOneShots()[0]->volumeScale);
    float volume = 0.0f;
    // The volume is read from the mixer's channel, after the multiplication: 0.5 from the level
    // times the default scale of 1 gives 0.5.
    GetAudioManagerPtr()->GetSystem()->channelGetVolume(Engine().GetOneShots()[0]->channel, &volume);
    EXPECT_EQ(0.5f, volume) << "the source's volume times exactly 1";
    // No frame runs between the two calls, so the first one-shot is still listed and this one is
    // at index 1.
    m_Probe->source->PlayOneShot(m_Probe->clip, 0.5f);
    EXPECT_EQ(0.5f, Engine().GetOneShots()[1]->volumeScale);

    // The position is kept as a sample of the clip, which has 8000 a second: 1.5 seconds is sample
    // 12000.
    m_Probe->source->set_time(1.5f);
    EXPECT_EQ(uint32_t(1.5f * 8000), Engine().GetStartSample());
}

TEST_F(AudioScriptingTest, AClipPlayedAtAPositionGoesAfterItsLengthTimesTheTimeScale)
{
    ZelvoEngine::Time::set_timeScale(2.0f);
    // Game time runs at twice the frame time from here on, so the three-second clip should take
    // six seconds of it.
    const float start = ZelvoEngine::Time::get_time();
    ZelvoEngine::AudioSource::PlayClipAtPosition(m_Probe->clip, ZelvoEngine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(1, CountObjectsNamed(ZelvoEngine::AudioSource::kOneShotObjectName));
    int frames = 0;
    // The clip needs about 180 frames. The limit of 600 ends the loop if the object never goes,
    // and the check after it then fails.
    while (CountObjectsNamed(ZelvoEngine::AudioSource::kOneShotObjectName) > 0 && frames < 600)
    {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(0, CountObjectsNamed(ZelvoEngine::AudioSource::kOneShotObjectName));
    // Frames are a sixtieth of a second, twice that in game time.
    EXPECT_NEAR(6.0f, ZelvoEngine::Time::get_time() - start, 2.0f / 60.0f + 1e-3f);
}

TEST_F(AudioScriptingTest, SampleCallbacksWithoutADelegateDoNothing)
{
    auto samples = managed::Array<float>::New(4);
    m_Probe->clip->InvokeSampleReader(samples);
    m_Probe->clip->InvokeSamplePosition(7);
    EXPECT_EQ(0.0f, (*samples)[0]);

    // The start value of -1 differs from the 7 sent below, so told changes only if the callback
    // runs.
    int32_t told = -1;
    m_Probe->clip->sampleReader = ZelvoEngine::AudioClip::SampleReaderCallback::FromFunction(
        [](managed::Ref<managed::Array<float>> block) { (*block)[0] = 0.5f; });
    // The delegate holds told by reference, so it may be called only while this test's body is
    // running.
    m_Probe->clip->samplePositionSetter = ZelvoEngine::AudioClip::SamplePositionCallback::FromCallable(
        &told, [&told](int32_t position) { told = position; });
    m_Probe->clip->InvokeSampleReader(samples);
    m_Probe->clip->InvokeSamplePosition(7);
    EXPECT_EQ(0.5f, (*samples)[0]);
    EXPECT_EQ(7, told);
}

namespace audioscriptingtests
{
// Halves every block it reads, or throws when told to.
class Halver : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Halver, ZelvoEngine::MonoBehaviour)
public:
    // The test changes this between two mixes, so one playing source shows both outcomes.
    bool fail = false;
    int32_t lastChannels = 0;
    void OnAudioFilterRead(Ref<managed::Array<float>> data, int32_t channels)
    {
        // The count is stored before the throw, so it is recorded for a failing block as well.
        lastChannels = channels;
        // The throw comes before any sample is changed. A throw halfway through the loop would
        // leave part of the block halved.
        if (fail)
            managed::Throw<managed::ArgumentException>("no filtering today");
        for (float& sample : *data)
            sample *= 0.5f;
    }
};

// The player with the audio kit's manual output, so that the test mixes the blocks itself.
class AudioScriptFilterTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The factory has to be in place before Start, so that the player's audio system comes
        // from MakeManualKit.
        SetAudioKitFactory(MakeManualKit);
        const std::string level =
            R"({"name": "Speaker", "components": [{"class": "Transform"}, {"class": "AudioSource",
                 "fields": {"m_PlayOnAwake": false}}]}, )" +
            gametest::ScriptObject("Filtered", "Halver", "", "", R"("m_IsActive": false)");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"Halver"}, level)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    // The factory is global, so it is cleared to keep manual output out of the tests that follow.
    void TearDown() override { SetAudioKitFactory(nullptr); }

    static std::unique_ptr<audiokit::System> MakeManualKit()
    {
        auto kit = audiokit::CreateSoftwareSystem();
        kit->setOutput(audiokit::kOutputManual);
        return kit;
    }

    // The left channel of one mixed frame in the middle of a block.
    static float MixedSample()
    {
        // Two interleaved channels of 256 frames make 512 floats. The left sample of frame 128 is
        // at index 256.
        std::vector<float> block(2 * 256);
        GetAudioManagerPtr()->GetSystem()->mix(block.data(), 256);
        return block[2 * 128];
    }
};
}  // namespace audioscriptingtests

using audioscriptingtests::AudioScriptFilterTest;
using audioscriptingtests::Halver;

MANAGED_REGISTER(audioscriptingtests::Halver, Game::kGameImage, "", "Halver")
{
    MANAGED_FIELD(fail);
    MANAGED_FIELD(lastChannels);
    MANAGED_METHOD(OnAudioFilterRead);
}

TEST_F(AudioScriptFilterTest, AScriptThatReadsAudioFiltersItsSourceAndAnExceptionLeavesTheBlockAsItWas)
{
    ::GameObject* speaker = FindGameObject("Speaker");
    ::GameObject* filtered = FindGameObject("Filtered");
    ASSERT_NE(nullptr, speaker);
    ASSERT_NE(nullptr, filtered);
    EXPECT_TRUE(CollectFilterUnits(filtered).empty()) << "no filter while the object is inactive";

    // Move the script component onto the speaker's object by making one there.
    std::string error;
    // This is a second Halver. The one on Filtered stays inactive until the end of the test.
    ASSERT_NE(nullptr, AddComponentByScriptClass(*speaker, kMonoBehaviourClassID, ToScriptingClass(Halver::StaticClass()),
                                                 &error))
        << error;
    ASSERT_EQ(1u, CollectFilterUnits(speaker).size());
    managed::Ref<Halver> halver = Find<Halver>("Speaker");
    ASSERT_TRUE(halver);

    auto* clip = static_cast<::AudioClip*>(
        ::Object::CreateByClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // One second of a constant level makes the mixed value independent of the position in the
    // clip, so two successive blocks can be compared.
    const std::vector<float> level(48000, 0.5f);
    const std::vector<uint8_t> wav = audiokit::EncodeWav(audiokit::kFormatPCMFloat, 1, 48000, level.data(), level.size());
    ASSERT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), false, 0, 0));
    auto* source = static_cast<::AudioSource*>(speaker->QueryComponentDerivedFrom(kAudioSourceClassID));
    source->SetClip(clip);
    source->Play();
    // The clip's 0.5 is halved once to 0.25. The clip is mono, yet the script is given two
    // channels.
    EXPECT_NEAR(0.25f, MixedSample(), 1e-6);
    EXPECT_EQ(2, halver->lastChannels);

    halver->fail = true;
    EXPECT_NEAR(0.5f, MixedSample(), 1e-6) << "the block passes unprocessed";
    EXPECT_TRUE(m_Log.Contains("no filtering today"));

    filtered->Activate();
    EXPECT_EQ(1u, CollectFilterUnits(filtered).size()) << "active now: its script gets its filter";
    // The source is stopped before its clip is destroyed, so that it is not playing a clip that is
    // gone.
    source->Stop(true);
    DestroySingleObject(clip);
}
