// Sources playing clips with kit sounds, mixed by the software kit through its manual output at
// 48,000 Hz: samples through volumes, starts on the mixer clock, start positions, reverse play,
// pause and resume, ended channels, roll-off modes, one-shots, groups, and destruction while playing.
#include <gtest/gtest.h>

#include "Runtime/Audio/Tests/AudioClassesForTests.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "Platform/Audio/System.h"
#include "Platform/Audio/WavWriter.h"
#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace audiosourcekittests
{
// Equal to the kit's output rate, so a clip at this frequency and pitch 1 advances one sample per
// output frame and can be compared with the output index by index.
constexpr int kRate = 48000;

class AudioSourceKitTest : public ::testing::Test
{
protected:
    AudioSourceKitTest()
    {
        RegisterAudioClassesForTests();
        SetAudioKitFactory(MakeManualTestKit);
        m_Manager = static_cast<AudioManager*>(
            Object::CreateByClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kAudioManager, m_Manager);
        // The system is brought up before the source is created, so a running kit is there for the
        // source from the start.
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Object = &CreateGameObjectWithComponents("Speaker", {"Transform", "AudioSource"});
        m_Source = static_cast<AudioSource*>(m_Object->QueryComponentDerivedFrom(kAudioSourceClassID));
    }
    ~AudioSourceKitTest() override
    {
        // A test that destroys the object itself sets m_Object to null. Sources go before the
        // clips they play, and the manager with its kit goes last, so nothing is torn down while
        // something still playing depends on it.
        if (m_Object != nullptr)
            DestroyGameObjectHierarchy(*m_Object);
        for (AudioClip* clip : m_Clips)
            DestroySingleObject(clip);
        SetManagerInContext(ManagerContext::kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        SetAudioKitFactory(nullptr);
    }

    // Encodes the samples as a mono 16-bit WAV in memory and loads that, so values pass through
    // 16-bit rounding. Multiples of 1/32768 such as 0.5 or 0.125 survive exactly. The fixture owns
    // the clip and destroys it after the test.
    AudioClip& Clip(const std::vector<float>& samples, int frequency = kRate, bool is3D = false)
    {
        const std::vector<uint8_t> wav =
            audiokit::EncodeWav(audiokit::kFormatPCM16, 1, frequency, samples.data(), samples.size());
        auto* clip = static_cast<AudioClip*>(
            Object::CreateByClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Clips.push_back(clip);
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), is3D, 0, 0));
        return *clip;
    }

    // Left channel of the next `frames` output frames.
    std::vector<float> Pump(unsigned frames)
    {
        // The kit mixes interleaved stereo, so the left samples are at the even indices. Mixing is
        // also what moves the mixer clock: tests pass time by pumping, and 24,000 frames are half
        // a second.
        std::vector<float> stereo(size_t(frames) * 2);
        EXPECT_EQ(audiokit::kOk, m_Manager->GetSystem()->mix(stereo.data(), frames));
        std::vector<float> left(frames);
        for (unsigned i = 0; i < frames; ++i)
            left[i] = stereo[2 * i];
        return left;
    }

    static std::vector<float> Ramp(size_t n)
    {
        std::vector<float> v(n);
        // A sawtooth of period 200 running from -100/128 = -0.78125 to 99/128. Neighbouring
        // samples differ by at least 1/128, far above the 1e-6 tolerances, so a start that is one
        // frame off is noticed.
        for (size_t i = 0; i < n; ++i)
            v[i] = float(int(i % 200) - 100) / 128.0f;  // exact in 16 bits
        return v;
    }

    LogMessageCapture m_Log;
    AudioManager* m_Manager = nullptr;
    GameObject* m_Object = nullptr;
    AudioSource* m_Source = nullptr;
    std::vector<AudioClip*> m_Clips;
};
}  // namespace audiosourcekittests

using namespace audiosourcekittests;

TEST_F(AudioSourceKitTest, A2DClipIsHeardThroughTheSourceAndListenerVolumesAndItsFormatIsLearned)
{
    const std::vector<float> samples = Ramp(3000);
    AudioClip& clip = Clip(samples);
    EXPECT_EQ(audiokit::kSoundTypeWAV, clip.GetType());
    EXPECT_EQ(audiokit::kFormatPCM16, clip.GetFormat());
    EXPECT_EQ(kRate, clip.GetFrequency());
    EXPECT_NEAR(3000.0f / kRate, clip.GetLength(), 1e-3);
    m_Source->SetClip(&clip);
    m_Source->SetVolume(0.5f);
    m_Manager->SetVolume(0.8f);
    m_Source->Play();
    EXPECT_TRUE(m_Source->IsPlaying());
    // The extra 200 frames reach past the end of the clip, where index 3100 must be silent. The
    // two volumes multiply to 0.4, so the first sample, -0.78125, comes out as -0.3125.
    const std::vector<float> out = Pump(3200);
    for (size_t i = 0; i < 3000; ++i)
        ASSERT_NEAR(samples[i] * 0.5f * 0.8f, out[i], 1e-6) << i;
    EXPECT_EQ(0.0f, out[3100]);
    // The channel ran out during Pump(). After this update the source reports no play and holds
    // channel 0.
    m_Manager->Update();
    EXPECT_FALSE(m_Source->IsPlaying());  // ended, and forgotten
    EXPECT_EQ(0u, m_Source->GetChannel());
}

TEST_F(AudioSourceKitTest, ADelayedPlayStartsOnTheMixerClockAndSetTimeMovesTheStart)
{
    AudioClip& clip = Clip(std::vector<float>(kRate, 0.5f));
    // Moves the clock off zero, so that a start wrongly counted from clock 0 would show up in the
    // result.
    Pump(1000);
    m_Source->SetClip(&clip);
    // A negative delay is a wait in seconds, here 0.5 s or 24,000 frames. It is counted from the
    // manager's next update, not from this call.
    m_Source->Play(-0.5);
    EXPECT_TRUE(m_Manager->IsInSourceRegistry(*m_Source));
    EXPECT_EQ(std::vector<float>(200, 0.0f), Pump(200)) << "a delayed start waits for the manager's update";
    m_Manager->Update();  // mixer clock 1,200: the start is 1,200 + 24,000
    EXPECT_TRUE(m_Source->GetStartOnMixerClock());
    const std::vector<float> out = Pump(30000);
    // The clip is a constant 0.5, so the first non-zero frame is the start. Had the wait been
    // counted from Play() at clock 1,000, it would be found at 23,800 and not at 24,000.
    size_t first = 0;
    while (first < out.size() && out[first] == 0.0f)
        ++first;
    EXPECT_EQ(24000u, first);

    m_Source->Stop();
    AudioClip& long44k = Clip(std::vector<float>(2 * 44100, 0.25f), 44100);
    // The start is kept in the clip's own frames: 1.5 s at 44,100 Hz is 66,150, whatever the
    // output rate. The clip holds 88,200 frames, so the position lies inside it.
    m_Source->SetClip(&long44k);
    m_Source->SetTime(1.5f);
    EXPECT_EQ(66150u, m_Source->GetStartSample());
    m_Source->Play();
    // Nothing is pumped between Play() and this read, so the channel's position is still exactly
    // where it started.
    unsigned position = 0;
    m_Manager->GetSystem()->channelGetPosition(m_Source->GetChannel(), &position, audiokit::kTimeUnitPCM);
    EXPECT_EQ(66150u, position);
    EXPECT_NEAR(1.5f, m_Source->GetTime(), 1e-4);
}

// The time read back: a playing channel's position, the start sample of a stopped source with a
// clip over the clip's frequency (set by SetTime, or kept from a play that was stopped), and 0
// without a clip.
TEST_F(AudioSourceKitTest, TheTimeReadBackIsTheChannelsPositionOrTheStoppedSourcesStartOrZero)
{
    // One row of the table: what is done to a freshly reset source, then the start sample and the
    // time expected afterwards. A `within` of 0 asks for float equality instead of a tolerance.
    struct Case
    {
        const char* what;
        bool withClip;
        std::function<void()> act;
        uint32_t startSample;
        float time;
        // The channel's position is read in whole milliseconds.
        float within;
    };
    // Playing does not change the start sample, which is why the first row keeps 0. SetTime() on a
    // playing channel changes both: 1.5 s times 22,050 is 33,075. For 2.25 s the product is
    // 49,612.5, which is cut to 49,612, so the time read back is slightly below 2.25. Half a
    // second of play after SetTime(1) is forgotten by Stop(), and the time returns to 1.
    const std::vector<Case> cases = {
        {"a playing channel, 0.25 s into the clip", true,
         [this]() {
             m_Source->Play();
             Pump(kRate / 4);
         },
         0, 0.25f, 0.0011f},
        {"a playing channel moved to 1.5 s", true,
         [this]() {
             m_Source->Play();
             m_Source->SetTime(1.5f);
         },
         33075, 1.5f, 0.0f},
        {"stopped, after SetTime (2.25)", true, [this]() { m_Source->SetTime(2.25f); }, 49612, float(49612.0 / 22050.0), 0.0f},
        {"stopped after a play from SetTime (1)", true,
         [this]() {
             m_Source->SetTime(1.0f);
             m_Source->Play();
             Pump(kRate / 2);
             m_Source->Stop();
         },
         22050, 1.0f, 0.0f},
        {"stopped, never played", true, []() {}, 0, 0.0f, 0.0f},
        {"no clip, after SetTime (2.25)", false, [this]() { m_Source->SetTime(2.25f); }, 0, 0.0f, 0.0f},
    };
    AudioClip& clip = Clip(std::vector<float>(3 * 22050, 0.5f), 22050);
    for (const Case& c : cases)
    {
        // The start sample survives Stop(), so each row first goes back to a stopped source at
        // time 0; otherwise one row's SetTime() would leak into the next.
        m_Source->Stop();
        m_Source->SetClip(nullptr);
        m_Source->SetClip(c.withClip ? &clip : nullptr);
        m_Source->SetTime(0.0f);
        c.act();
        EXPECT_EQ(m_Source->GetStartSample(), c.startSample) << c.what;
        if (c.within > 0.0f)
            EXPECT_NEAR(m_Source->GetTime(), c.time, c.within) << c.what;
        else
            EXPECT_FLOAT_EQ(m_Source->GetTime(), c.time) << c.what;
    }
}

TEST_F(AudioSourceKitTest, PitchMinusOnePlaysBackwardsAndPauseThenPlayResumes)
{
    const std::vector<float> samples = Ramp(2000);
    AudioClip& clip = Clip(samples);
    m_Source->SetClip(&clip);
    m_Source->SetPitch(-1.0f);
    m_Source->Play();
    std::vector<float> out = Pump(2000);
    // With a negative pitch the play begins at the clip's last sample: frame 0 is sample 1999 and
    // frame 1999 is sample 0.
    for (size_t i = 0; i < 2000; ++i)
        ASSERT_NEAR(samples[1999 - i], out[i], 1e-6) << i;

    m_Source->SetPitch(1.0f);
    // The backward play used up all 2,000 frames, so this is a new play from sample 0 and not a
    // resume.
    m_Source->Play();
    Pump(500);
    m_Source->Pause();
    EXPECT_FALSE(m_Source->IsPlaying());
    out = Pump(300);
    EXPECT_EQ(0.0f, out[100]);
    m_Source->SetVolume(0.5f);  // applied again on resume
    m_Source->Play();
    // The pause came after 500 frames, and the 300 silent ones did not move the position. The
    // first frame is therefore sample 500, which is 0; a restart would give sample 0, which is
    // -0.78125 * 0.5.
    out = Pump(100);
    for (size_t i = 0; i < 100; ++i)
        ASSERT_NEAR(samples[500 + i] * 0.5f, out[i], 1e-6) << i;
}

TEST_F(AudioSourceKitTest, A3DSourceTakesItsRolloffAndADestroyedSourceIsNeverAskedAgain)
{
    AudioClip& clip = Clip(std::vector<float>(kRate, 0.5f), kRate, true);
    static_cast<Transform*>(m_Object->QueryComponentDerivedFrom(kTransformClassID))->SetPosition(Vector3f(0, 0, 4));
    m_Source->SetClip(&clip);
    // Looping, and with 48,000 frames against the 2,560 pumped here, the clip cannot fall silent
    // by itself. The silence checked below must come from the destruction.
    m_Source->SetLoop(true);
    m_Source->Play();
    std::vector<float> out = Pump(512);
    EXPECT_NEAR(0.5f * 0.25f, out[100], 1e-6);  // min distance 1 at distance 4, straight ahead
    DestroyGameObjectHierarchy(*m_Object);
    // Tells the fixture's destructor that the object is already gone.
    m_Object = nullptr;
    out = Pump(2048);  // the channel went with the source
    EXPECT_EQ(0.0f, out[1000]);
}

TEST_F(AudioSourceKitTest, TheThreeRolloffModesGiveTheirFormulas)
{
    m_Source->SetMinDistance(2.0f);
    m_Source->SetMaxDistance(10.0f);
    AnimationCurve custom;
    // The curve is read at distance over maximum distance, so 2.5 of 10 is 0.25, halfway between
    // the keys at 0 and 0.5, where the value is 0.5.
    const Keyframe keys[] = {Keyframe(0.0f, 1.0f), Keyframe(0.5f, 0.0f)};
    custom.Assign(keys, keys + 2);
    custom.SetPostInfinity(kWrapModeValuePingPong);
    m_Source->SetRolloffCustomCurve(custom);
    // With minimum 2 and maximum 10, the logarithmic mode gives 2 / 8 = 0.25 at distance 8. The
    // linear one gives 1 - (6 - 2) / (10 - 2) = 0.5 at 6, and 0 past the maximum. A mode outside
    // the three, such as 7, leaves the volume at 1 at a distance of 100.
    const struct
    {
        int mode;
        float distance;
        float volume;
    } cases[] = {
        {AudioSource::kRolloffLogarithmic, 0.0f, 1.0f},  // min / 1e-6, clamped
        {AudioSource::kRolloffLogarithmic, 8.0f, 0.25f},
        {AudioSource::kRolloffLinear, 6.0f, 0.5f},
        {AudioSource::kRolloffLinear, 12.0f, 0.0f},
        {AudioSource::kRolloffCustom, 2.5f, 0.5f},  // the curve at 0.25
        {AudioSource::kRolloffCustom, 7.5f, 0.5f},  // 0.75: past the last key, back by ping-pong to 0.25
        {7, 100.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        m_Source->SetRolloffMode(c.mode);
        EXPECT_NEAR(c.volume, m_Source->GetRolloffVolume(c.distance), 1e-5) << c.mode << " at " << c.distance;
    }
    // The roll-off scale stretches the distance past the minimum.
    m_Manager->m_RolloffScale = 2.0f;
    m_Source->SetRolloffMode(AudioSource::kRolloffLogarithmic);
    EXPECT_NEAR(2.0f / 14.0f, m_Source->GetRolloffVolume(8.0f), 1e-6);
    m_Manager->m_RolloffScale = 1.0f;
    // Minimum equal to maximum at run time: the linear ramp gives 1.
    m_Source->SetMaxDistance(2.0f);
    m_Source->SetRolloffMode(AudioSource::kRolloffLinear);
    EXPECT_EQ(1.0f, m_Source->GetRolloffVolume(5.0f));
}

TEST_F(AudioSourceKitTest, OneShotsPlayOnceBesideTheMainChannelAndStopOnlyWhenAsked)
{
    const std::vector<float> main = Ramp(4000);
    AudioClip& loop = Clip(main);
    AudioClip& shot = Clip(std::vector<float>(1000, 0.25f));
    m_Source->SetClip(&loop);
    m_Source->SetLoop(true);
    m_Source->Play();
    m_Source->PlayOneShot(&shot, 0.5f);
    // A null clip starts nothing and adds no record, so the count stays at 1.
    m_Source->PlayOneShot(nullptr, 1.0f);
    EXPECT_EQ(1u, m_Source->GetOneShotCount());
    // The shot is 1,000 frames long and the main clip 4,000, so frame 10 holds both and frame 1200
    // the main clip alone. At frame 10 that is -0.703125 + 0.125 = -0.578125, with the shot scaled
    // by its own 0.5.
    std::vector<float> out = Pump(1500);
    EXPECT_NEAR(main[10] + 0.25f * 0.5f, out[10], 1e-6);
    EXPECT_NEAR(main[1200], out[1200], 1e-6) << "the one-shot played once although the source loops";
    m_Manager->Update();
    EXPECT_EQ(0u, m_Source->GetOneShotCount()) << "its record went at the next update";

    // Play again restarts the main channel and keeps one-shots; Stop(false) keeps them too.
    m_Source->PlayOneShot(&shot, 1.0f);
    // The main channel stood at frame 1,500. Hearing main[0] in the first frame shows that it was
    // started over, while the shot requested just before plays on in the sum.
    m_Source->Play();
    out = Pump(10);
    EXPECT_NEAR(main[0] + 0.25f, out[0], 1e-6);
    m_Source->Stop(false);
    EXPECT_EQ(0u, m_Source->GetChannel());
    EXPECT_EQ(1u, m_Source->GetOneShotCount());
    // The shot has played 10 of its 1,000 frames, so with the main channel stopped it is heard
    // alone at 0.25.
    EXPECT_NEAR(0.25f, Pump(10)[5], 1e-6);
    m_Source->Stop(true);
    EXPECT_EQ(0u, m_Source->GetOneShotCount());
    EXPECT_EQ(0.0f, Pump(10)[5]);
}

TEST_F(AudioSourceKitTest, APositiveDelayIsATimeOnTheMixerClockAndPitchRefusesNonFiniteValues)
{
    AudioClip& clip = Clip(std::vector<float>(kRate, 0.5f));
    Pump(1000);
    m_Source->SetClip(&clip);
    // A positive value is an absolute time, unlike the negative delays: 0.05 s is clock 2,400. The
    // clock already stands at 1,000, so the sound begins 1,400 frames into the next pump.
    m_Source->Play(0.05);  // mixer time 2,400
    m_Manager->Update();
    const std::vector<float> out = Pump(3000);
    EXPECT_EQ(0.0f, out[1399]);
    EXPECT_NE(0.0f, out[1400]);

    m_Source->SetPitch(2.0f);
    // Both values are ignored with a message and the pitch stays at 2. The channel's frequency of
    // 96,000 read below shows that neither reached the kit.
    m_Source->SetPitch(std::numeric_limits<float>::infinity());
    m_Source->SetPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(2.0f, m_Source->GetPitch());
    EXPECT_TRUE(m_Log.Contains("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"));
    EXPECT_TRUE(m_Log.Contains("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"));
    float frequency = 0.0f;
    m_Manager->GetSystem()->channelGetFrequency(m_Source->GetChannel(), &frequency);
    EXPECT_EQ(2.0f * kRate, frequency);
}

TEST_F(AudioSourceKitTest, ChannelsMixIntoTheSourcesGroupsUnderTheListenerGroup)
{
    AudioClip& clip = Clip(std::vector<float>(1000, 0.5f));
    m_Source->SetClip(&clip);
    m_Source->Play();
    audiokit::System& kit = *m_Manager->GetSystem();
    audiokit::ChannelGroup parent = 0;
    // Channels play into the dry group, which sits in the wet group, which in turn hangs under one
    // of the manager's groups.
    ASSERT_NE(0u, m_Source->GetDryGroup());
    kit.groupGetParentGroup(m_Source->GetDryGroup(), &parent);
    EXPECT_EQ(m_Source->GetWetGroup(), parent);
    kit.groupGetParentGroup(m_Source->GetWetGroup(), &parent);
    EXPECT_EQ(m_Manager->GetFXUseVolumeGroup(), parent);
    // With both bypasses on, the dry group is taken out of the wet group and hung directly under
    // the manager's no-effects branch, so neither chain lies on its way to the output.
    m_Source->SetBypassEffects(true);
    m_Source->SetBypassListenerEffects(true);
    kit.groupGetParentGroup(m_Source->GetDryGroup(), &parent);
    EXPECT_EQ(m_Manager->GetNoFXUseVolumeGroup(), parent);
    // Halving the dry group's volume turns the clip's 0.5 into 0.25, which can only happen if the
    // channel really plays inside that group.
    kit.groupSetVolume(m_Source->GetDryGroup(), 0.5f);
    EXPECT_NEAR(0.25f, Pump(10)[5], 1e-6) << "the channel plays through the dry group";
}

TEST_F(AudioSourceKitTest, FiltersSendTheirParametersAtTheirIndicesWithTheirClamps)
{
    auto& lowPass = static_cast<AudioLowPassFilter&>(*AddComponent(*m_Object, kAudioLowPassFilterClassID, nullptr, nullptr));
    auto& echo = static_cast<AudioEchoFilter&>(*AddComponent(*m_Object, kAudioEchoFilterClassID, nullptr, nullptr));
    auto& chorus = static_cast<AudioChorusFilter&>(*AddComponent(*m_Object, kAudioChorusFilterClassID, nullptr, nullptr));
    lowPass.m_CutoffFrequency = 11000.0f;
    // An empty curve is not left empty: CheckConsistency() puts in a single key, which is 0.5 at
    // this cutoff of 11,000.
    lowPass.m_LowpassLevelCustomCurve = AnimationCurve();
    lowPass.m_LowpassResonanceQ = 20.0f;
    lowPass.CheckConsistency();
    ASSERT_EQ(1, lowPass.m_LowpassLevelCustomCurve.GetKeyCount());
    EXPECT_EQ(0.5f, lowPass.m_LowpassLevelCustomCurve.GetKey(0).value);
    // The limits work at two points. CheckConsistency() corrects fields, such as resonance 20 to
    // 10, wet mix 3 to 1 and chorus delay 500 to 100. The echo delay of 0 is instead replaced by
    // 10 when it is sent.
    echo.m_Delay = 0;
    echo.m_WetMix = 3.0f;
    echo.CheckConsistency();
    chorus.m_Delay = 500.0f;
    chorus.CheckConsistency();
    audiokit::System& kit = *m_Manager->GetSystem();
    const auto parameter = [&](AudioFilter& filter, int index) {
        // None of the checks expects -1, so a read that fails and leaves the value untouched
        // cannot pass.
        float value = -1.0f;
        kit.dspGetParameter(filter.GetUnit(), index, &value);
        return value;
    };
    lowPass.Apply();
    echo.Apply();
    chorus.Apply();
    EXPECT_EQ(11000.0f, parameter(lowPass, 0));
    EXPECT_EQ(10.0f, parameter(lowPass, 1));
    EXPECT_EQ(10.0f, parameter(echo, 0)) << "a stored delay of 0 is sent as 10 ms";
    EXPECT_EQ(1.0f, parameter(echo, 4));
    EXPECT_EQ(100.0f, parameter(chorus, 4));
    bool bypass = false;
    // Disabling keeps the unit in place and sets its bypass flag, so enabling only has to clear
    // the flag again.
    lowPass.SetEnabled(false);
    kit.dspGetBypass(lowPass.GetUnit(), &bypass);
    EXPECT_TRUE(bypass);
    lowPass.SetEnabled(true);
    kit.dspGetBypass(lowPass.GetUnit(), &bypass);
    EXPECT_FALSE(bypass);
}

TEST_F(AudioSourceKitTest, ALowPassOnTheSourcesObjectFiltersItsChannelsAndBypassingEffectsSkipsIt)
{
    // A 10 kHz tone is a decade above the 1,000 Hz cutoff set below, so the filter has to weaken
    // it strongly.
    std::vector<float> sine(kRate);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = float(0.5 * std::sin(2.0 * M_PI * 10000.0 * double(i) / kRate));
    AudioClip& clip = Clip(sine);
    auto& lowPass = static_cast<AudioLowPassFilter&>(*AddComponent(*m_Object, kAudioLowPassFilterClassID, nullptr, nullptr));
    lowPass.m_CutoffFrequency = 1000.0f;
    lowPass.Apply();
    m_Source->SetClip(&clip);
    m_Source->Play();
    // The root mean square over the second half, which leaves out the filter's settling at the
    // start. For 4,800 frames that is 2,400 frames or exactly 500 periods of the tone, so no
    // partial period distorts the level.
    const auto level = [](const std::vector<float>& out) {
        double sum = 0.0;
        for (size_t i = out.size() / 2; i < out.size(); ++i)
            sum += double(out[i]) * out[i];
        return std::sqrt(sum / double(out.size() / 2));
    };
    const double filtered = level(Pump(4800));
    // A sine of amplitude 0.5 has a level of about 0.354, and 20 dB less is about 0.035.
    const double dry = 0.5 / std::sqrt(2.0);
    EXPECT_LT(20.0 * std::log10(filtered / dry), -20.0);
    // Switched while the channel plays. The measured half begins 2,400 frames later, so the change
    // itself does not enter the level.
    m_Source->SetBypassEffects(true);
    EXPECT_NEAR(dry, level(Pump(4800)), dry * 0.01);
}

TEST_F(AudioSourceKitTest, TheListenersFiltersSitOverSourcesThatDoNotBypassListenerEffects)
{
    GameObject& ear = CreateGameObjectWithComponents("Ear", {"Transform", "AudioListener"});
    auto& distortion =
        static_cast<AudioDistortionFilter&>(*AddComponent(ear, kAudioDistortionFilterClassID, nullptr, nullptr));
    distortion.m_DistortionLevel = 0.9f;
    distortion.Apply();
    static_cast<AudioListener*>(ear.QueryComponentDerivedFrom(kAudioListenerClassID))->ApplyFilters();
    AudioClip& clip = Clip(std::vector<float>(kRate, 0.25f));
    m_Source->SetClip(&clip);
    m_Source->Play();
    const float distorted = Pump(64)[10];
    EXPECT_GT(distorted, 0.5f) << "a level of 0.9 soft-clips 0.25 far up";
    // The filter stays on the listener; the source is moved out from under it, and 0.25 comes
    // through unchanged.
    m_Source->SetBypassListenerEffects(true);
    EXPECT_NEAR(0.25f, Pump(64)[10], 1e-6);
    // The fixture cleans up m_Object and the clips only, so a test destroys the other objects it
    // makes.
    DestroyGameObjectHierarchy(ear);
}

TEST_F(AudioSourceKitTest, AReverbFilterTakesItsPresetRowAtEveryApplyAndSendsItsOwnValuesPastTheTable)
{
    auto& reverb = static_cast<AudioReverbFilter&>(*AddComponent(*m_Object, kAudioReverbFilterClassID, nullptr, nullptr));
    audiokit::System& kit = *m_Manager->GetSystem();
    const auto parameter = [&](int index) {
        float value = -1.0f;
        kit.dspGetParameter(reverb.GetUnit(), index, &value);
        return value;
    };
    // Each value lies outside its range, and CheckConsistency() brings it to the nearest limit: 50
    // down to 20, 5 up to 20 and 300 down to 0.
    reverb.m_DecayTime = 50.0f;
    reverb.m_HFReference = 5.0f;
    reverb.m_DryLevel = 300.0f;
    reverb.CheckConsistency();
    EXPECT_EQ(20.0f, reverb.m_DecayTime);
    EXPECT_EQ(20.0f, reverb.m_HFReference);
    EXPECT_EQ(0.0f, reverb.m_DryLevel);

    // Preset 27: the filter's own values at indices 0..13.
    reverb.m_DryLevel = -500.0f;
    reverb.m_Room = -2000.0f;
    reverb.m_DecayTime = 5.0f;
    reverb.m_ReflectionsDelay = 0.05f;
    reverb.Apply();
    EXPECT_EQ(-500.0f, parameter(0));
    EXPECT_EQ(-2000.0f, parameter(1));
    EXPECT_EQ(5.0f, parameter(3));
    EXPECT_EQ(0.05f, parameter(6));
    EXPECT_EQ(20.0f, parameter(11));

    // Preset 8 (concert hall) overwrites the stored room and decay values; the dry level stays.
    reverb.m_ReverbPreset = 8;
    // This edit does not survive: under a table preset, Apply() first copies the row into the
    // fields and then sends them, so both the field and the kit hold -1000.
    reverb.m_Room = -3000.0f;
    reverb.Apply();
    EXPECT_EQ(-1000.0f, reverb.m_Room);
    EXPECT_EQ(-500.0f, reverb.m_RoomHF);
    EXPECT_EQ(3.92f, reverb.m_DecayTime);
    EXPECT_EQ(-1000.0f, parameter(1));
    EXPECT_EQ(3.92f, parameter(3));
    EXPECT_EQ(-500.0f, parameter(0));
    EXPECT_EQ(0.05f, parameter(6)) << "the reflections delay keeps its value";
}

TEST_F(AudioSourceKitTest, AReverbZoneLoadsItsPresetClampsItsFieldsAndIsHeardWhileEnabled)
{
    GameObject& room = CreateGameObjectWithComponents("Room", {"Transform", "AudioReverbZone"});
    auto& zone = *static_cast<AudioReverbZone*>(room.QueryComponentDerivedFrom(kAudioReverbZoneClassID));
    audiokit::System& kit = *m_Manager->GetSystem();
    // The zone has its kit reverb, with a preset already sent, as soon as it is created; no
    // Apply() or second awake is needed.
    ASSERT_NE(0u, zone.GetKitReverb());
    audiokit::ReverbProperties sent;
    ASSERT_EQ(audiokit::kOk, kit.reverbGetProperties(zone.GetKitReverb(), &sent));
    EXPECT_EQ(0, sent.environment);
    EXPECT_EQ(-1000, sent.room);
    EXPECT_EQ(1.49f, sent.decayTime);
    EXPECT_EQ(0x3Fu, sent.flags);

    zone.m_ReverbPreset = 8;
    // Overwritten by the preset when the zone awakes, just as a reverb filter's fields are in
    // Apply().
    zone.m_Room = -4000;
    zone.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(-1000, zone.m_Room);
    EXPECT_EQ(3.92f, zone.m_DecayTime);
    kit.reverbGetProperties(zone.GetKitReverb(), &sent);
    // Preset 8 is sent as environment 7, but preset 27 below as -1, so the environment is not the
    // preset less one throughout.
    EXPECT_EQ(7, sent.environment);
    EXPECT_EQ(3.92f, sent.decayTime);

    zone.m_ReverbPreset = 27;
    // The minimum is raised to 0 first. The maximum may not be below the minimum, so -6 becomes 0
    // as well.
    zone.m_MinDistance = -5.0f;
    zone.m_MaxDistance = -6.0f;
    zone.m_DecayTime = 0.0f;
    zone.m_Reverb = 5000;
    zone.m_RoomRolloffFactor = 3.0f;
    zone.CheckConsistency();
    EXPECT_EQ(0.0f, zone.m_MinDistance);
    EXPECT_EQ(0.0f, zone.m_MaxDistance);
    EXPECT_EQ(0.1f, zone.m_DecayTime);
    EXPECT_EQ(2000, zone.m_Reverb);
    // CheckConsistency() left the zone with no extent; this gives it a reach of 20 before it is
    // sent.
    zone.m_MaxDistance = 20.0f;
    zone.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(0.0f, zone.m_RoomRolloffFactor) << "loading a preset always clears the room roll-off";
    kit.reverbGetProperties(zone.GetKitReverb(), &sent);
    EXPECT_EQ(-1, sent.environment);
    EXPECT_EQ(2000, sent.reverb);
    EXPECT_EQ(0.1f, sent.decayTime);
    EXPECT_EQ(0x33Fu, sent.flags);

    // An impulse on a 2D source leaves a tail while the zone is enabled, none once it is disabled.
    std::vector<float> click(4800, 0.0f);
    click[0] = 0.5f;
    AudioClip& clip = Clip(click);
    m_Source->SetClip(&clip);
    const auto tail = [&] {
        m_Source->Play();
        const std::vector<float> out = Pump(9600);
        double energy = 0.0;
        for (size_t i = 1; i < out.size(); ++i)
            energy += double(out[i]) * out[i];
        return energy;
    };
    EXPECT_GT(tail(), 1e-6);
    zone.SetEnabled(false);
    EXPECT_EQ(0.0, tail());
    zone.SetEnabled(true);
    EXPECT_GT(tail(), 1e-6);
    // Closed while the zone is still alive: the zone's handle has to become 0, so that its later
    // destruction does not use a reverb of a kit that is gone.
    m_Manager->CloseAudioSystem();
    EXPECT_EQ(0u, zone.GetKitReverb());
    DestroyGameObjectHierarchy(room);
}

TEST_F(AudioSourceKitTest, AFilterAddedWhilePlayingJoinsAtOnceAndClosingTheSystemGivesBackUnitsAndGroups)
{
    std::vector<float> sine(kRate);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = float(0.5 * std::sin(2.0 * M_PI * 10000.0 * double(i) / kRate));
    m_Source->SetClip(&Clip(sine));
    m_Source->Play();
    // The channel is already running when the filter is added, so the filter has to join an
    // existing chain and not one built by Play().
    Pump(1024);
    auto& lowPass = static_cast<AudioLowPassFilter&>(*AddComponent(*m_Object, kAudioLowPassFilterClassID, nullptr, nullptr));
    lowPass.m_CutoffFrequency = 1000.0f;
    lowPass.Apply();
    const std::vector<float> out = Pump(4800);
    // Only frames 2,400 to 4,799 count, leaving the filter time to settle after it was put in.
    double sum = 0.0;
    for (size_t i = 2400; i < out.size(); ++i)
        sum += double(out[i]) * out[i];
    EXPECT_LT(20.0 * std::log10(std::sqrt(sum / 2400.0) / (0.5 / std::sqrt(2.0))), -20.0)
        << "the source's handler of the added component put the filter on its chain";

    GameObject& ear = CreateGameObjectWithComponents("Ear", {"Transform", "AudioListener"});
    auto& echo = static_cast<AudioEchoFilter&>(*AddComponent(ear, kAudioEchoFilterClassID, nullptr, nullptr));
    ASSERT_NE(0u, echo.GetUnitIfMade()) << "the listener's handler made and placed the unit";
    // Source, filters and listener all outlive the system here. Each must drop its handles now, as
    // they mean nothing to a kit made later.
    m_Manager->CloseAudioSystem();
    EXPECT_EQ(0u, lowPass.GetUnitIfMade());
    EXPECT_EQ(0u, echo.GetUnitIfMade());
    EXPECT_FALSE(m_Source->IsPlaying());
    DestroyGameObjectHierarchy(ear);
}

namespace audiosourcekittests
{
// A body's velocity as the physics module would give it.
class VelocityPhysics final : public IPhysics
{
public:
    Vector3f velocity;
    // Apart from GetVelocity(), the interface is filled with members that do nothing or return
    // empty values, which is enough for the body in the test below.
    void SetBodyState(Rigidbody&, const RigidbodyState&) override {}
    void GetBodyState(Rigidbody&, RigidbodyState&) override {}
    Vector3f GetVelocity(Rigidbody&) override { return velocity; }
    Vector3f GetGravity() override { return Vector3f(); }
    physics3d::CollisionMesh* CreateKitMeshFromStream(bool, MemoryStream&) override { return nullptr; }
    void ReleaseTriangleMesh(physics3d::CollisionMesh*) override {}
    void ReleaseConvexMesh(physics3d::CollisionMesh*) override {}
    void SetCapsuleHeight(CapsuleCollider&, float) override {}
    managed::Ref<managed::Object> CreateScriptCollision(const CollisionRecord&) override { return {}; }
    PPtr<PhysicMaterial> GetColliderMaterial(Collider&) override { return {}; }
    PPtr<Mesh> GetMeshColliderMesh(MeshCollider&) override { return {}; }
    bool CookMesh(const Mesh&, bool, const Matrix4x4f&, int, MemoryStream&) override { return false; }
    physics3d::CollisionMesh* CreateKitMesh(const Mesh&, bool, const Matrix4x4f&, int) override { return nullptr; }
    MemoryStream* CookToNewStream(const Mesh&, bool) override { return nullptr; }
    void DeleteStream(MemoryStream*) override {}
    physics3d::HeightField* CreateHeightField(const physics3d::HeightFieldDesc&) override { return nullptr; }
    void ReleaseHeightField(physics3d::HeightField&) override {}
    bool HeightFieldLoadFromDesc(physics3d::HeightField&, const physics3d::HeightFieldDesc&) override { return false; }
};
}  // namespace audiosourcekittests

TEST_F(AudioSourceKitTest, ASourceOnARigidBodyUpdatesInTheFixedStepWithTheBodysVelocity)
{
    VelocityPhysics physics;
    IPhysics* previous = GetIPhysics();
    SetIPhysics(&physics);
    GameObject& carrier = CreateGameObjectWithComponents("Carrier", {"Transform", "AudioSource"});
    ASSERT_NE(nullptr, AddComponent(carrier, kRigidbodyClassID, nullptr, nullptr));
    static_cast<Transform*>(carrier.QueryComponentDerivedFrom(kTransformClassID))->SetPosition(Vector3f(0, 0, 10));
    // An object with a body gets mode 1, updated in the fixed step, and one without gets mode 2,
    // updated each frame.
    EXPECT_EQ(1, AudioManager::GetUpdateMode(carrier));
    EXPECT_EQ(2, AudioManager::GetUpdateMode(*m_Object));

    // Rises by 1/16384 per sample, exact in 16 bits. The three pumps of 1,024 frames stay well
    // below sample 16,384, where the ramp would drop back to 0 and spoil the slope.
    std::vector<float> ramp(kRate);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i % 16384) / 16384.0f;
    auto& source = *static_cast<AudioSource*>(carrier.QueryComponentDerivedFrom(kAudioSourceClassID));
    source.SetClip(&Clip(ramp, kRate, true));
    source.Play();
    // The slope of the output is the playback rate: 1 at rest, 340 / (340 - 34) when the body moves
    // towards the listener at 34 m/s, which only the fixed step hands to the kit.
    const auto slope = [&] {
        const std::vector<float> out = Pump(1024);
        // The source's position does not change, so its roll-off scales each measurement alike and
        // cancels in the ratio of two slopes. Only the playback rate is left.
        return double(out[900]) - double(out[100]);
    };
    m_Manager->FixedUpdate();
    const double atRest = slope();
    // The carrier is at z = 10 and the listening point at the origin, so a negative z velocity
    // means approaching: 340 / 306 is about 1.11, a raised pitch.
    physics.velocity = Vector3f(0, 0, -34);
    m_Manager->Update();
    EXPECT_NEAR(atRest, slope(), std::fabs(atRest) * 1e-3) << "the frame update leaves a body's source alone";
    m_Manager->FixedUpdate();
    EXPECT_NEAR(340.0 / 306.0, slope() / atRest, 2e-3);
    DestroyGameObjectHierarchy(carrier);
    SetIPhysics(previous);
}

TEST_F(AudioSourceKitTest, TheGlobalPauseHoldsPlayingSourcesAndTheirOneShotsAndMovesClockStartsOnByThePause)
{
    const std::vector<float> ramp = Ramp(40000);
    m_Source->SetClip(&Clip(ramp));
    m_Source->Play();
    AudioClip& shot = Clip(std::vector<float>(40000, 0.125f));
    m_Source->PlayOneShot(&shot, 1.0f);
    GameObject& later = CreateGameObjectWithComponents("Later", {"Transform", "AudioSource"});
    auto& delayed = *static_cast<AudioSource*>(later.QueryComponentDerivedFrom(kAudioSourceClassID));
    delayed.SetClip(&Clip(std::vector<float>(kRate, 0.5f)));
    delayed.SetVolume(0.5f);
    delayed.Play(-0.1);  // 4,800 frames after the update at clock 0
    // Sets the delayed source's start while the clock is still 0, so it is due at 4,800.
    m_Manager->Update();
    std::vector<float> out = Pump(1000);
    EXPECT_NEAR(ramp[999] + 0.125f, out[999], 1e-6);

    m_Manager->SetPause(true);
    EXPECT_TRUE(m_Manager->IsInPausedRegistry(*m_Source));
    EXPECT_TRUE(m_Source->IsUserPaused());
    EXPECT_TRUE(m_Manager->IsInPausedRegistry(delayed)) << "a start still ahead counts as playing";
    // The pause covers clock 1,000 to 7,000 and with it the original start at 4,800. A start that
    // was not held would be heard in this stretch.
    EXPECT_EQ(std::vector<float>(6000, 0.0f), Pump(6000)) << "sources and one-shots are held";

    m_Manager->SetPause(false);
    EXPECT_TRUE(m_Manager->IsInSourceRegistry(*m_Source));
    EXPECT_TRUE(m_Manager->IsInSourceRegistry(delayed));
    EXPECT_FALSE(m_Source->IsUserPaused());
    // The main clip and the one-shot both go on from frame 1,000. From clock 7,000 the moved start
    // at 10,800 is 3,800 frames away, and by then the ramp has reached 1,000 + 3,800 = 4,800. The
    // delayed source adds 0.5 * 0.5 = 0.25.
    out = Pump(5000);
    EXPECT_NEAR(ramp[1000] + 0.125f, out[0], 1e-6) << "everything goes on from where it was held";
    // The delayed start (4,800) moved on by the 6,000 paused frames: at 10,800, here 3,800.
    EXPECT_NEAR(ramp[4799] + 0.125f, out[3799], 1e-6);
    EXPECT_NEAR(ramp[4800] + 0.125f + 0.25f, out[3800], 1e-6);
    DestroyGameObjectHierarchy(later);
}

TEST_F(AudioSourceKitTest, ARebuiltAudioSystemReawakensSourcesWhoseClipsPlayAgain)
{
    // Kept compressed in memory, the clip still holds its data when the system is rebuilt.
    const std::vector<float> samples(4000, 0.25f);
    // Clip() has no parameter for the load type, so the clip is built by hand here and handed to
    // the fixture for cleanup.
    const std::vector<uint8_t> wav =
        audiokit::EncodeWav(audiokit::kFormatPCM16, 1, kRate, samples.data(), samples.size());
    auto* clip = static_cast<AudioClip*>(
        Object::CreateByClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Clips.push_back(clip);
    ASSERT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), false, false, AudioClip::kCompressedInMemory, false, 0, 0));
    m_Source->SetClip(clip);
    m_Source->Play();
    EXPECT_NEAR(0.25f, Pump(10)[5], 1e-6);

    m_Manager->m_DefaultSpeakerMode = audiokit::kSpeakerModeMono;
    m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);  // another speaker mode: a full rebuild
    ASSERT_TRUE(m_Manager->IsAudioRunning());
    // The old channel went with the old kit, so the source must not keep its number.
    EXPECT_EQ(0u, m_Source->GetChannel());
    // Taken only after the rebuild; a reference from before would refer to the kit that was
    // replaced.
    audiokit::System& kit = *m_Manager->GetSystem();
    audiokit::ChannelGroup parent = 0;
    ASSERT_EQ(audiokit::kOk, kit.groupGetParentGroup(m_Source->GetWetGroup(), &parent))
        << "the source made its groups again";
    EXPECT_EQ(m_Manager->GetFXUseVolumeGroup(), parent);
    EXPECT_TRUE(clip->HasSound());
    // Playing does not resume by itself after a rebuild. The source has to be started again, and
    // it does so with the same clip object.
    m_Source->Play();
    EXPECT_NEAR(0.25f, Pump(10)[5], 1e-6);
}
