// The source's stored form, and its playback of clips without a kit sound, which keeps game time:
// playing for the clip's length, pausing, resuming, looping and stopping.
#include <gtest/gtest.h>

#include "Runtime/Audio/Tests/AudioClassesForTests.h"

#include "Runtime/Audio/AudioPlayback.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace audiosourcetests
{
// Time moves only when a test adds to this value, so the results do not depend on how fast the
// test runs.
double g_Now = 0.0;
double ReadClock() { return g_Now; }

class AudioSourceTest : public ::testing::Test
{
protected:
    AudioSourceTest()
    {
        // The object below is built from class names and the clip from a class ID, so the classes
        // are registered first.
        RegisterAudioClassesForTests();
        g_Now = 10.0;
        SetAudioPlaybackClock(&ReadClock);
        m_Object = &CreateGameObjectWithComponents("Speaker", {"Transform", "AudioSource"});
        m_Source = static_cast<AudioSource*>(m_Object->QueryComponentDerivedFrom(kAudioSourceClassID));
        m_Clip = static_cast<AudioClip*>(Object::CreateByClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Clip->SetLength(2.0f);
    }
    ~AudioSourceTest() override
    {
        // The source goes before the clip, because a test may end with the clip still set on it.
        DestroyGameObjectHierarchy(*m_Object);
        DestroySingleObject(m_Clip);
        SetAudioPlaybackClock(nullptr);
        ResetAudioPlayback();
    }

    LogMessageCapture m_Log;
    GameObject* m_Object = nullptr;
    AudioSource* m_Source = nullptr;
    AudioClip* m_Clip = nullptr;
};
}  // namespace audiosourcetests

using namespace audiosourcetests;

TEST_F(AudioSourceTest, APlayedClipLastsItsLengthAndPausesAndResumesWhereItWas)
{
    m_Source->Play();
    EXPECT_FALSE(m_Source->IsPlaying()) << "without a clip there is nothing to play";

    m_Source->SetClip(m_Clip);
    m_Source->Play();
    EXPECT_TRUE(m_Source->IsPlaying());
    g_Now += 1.5;
    EXPECT_TRUE(m_Source->IsPlaying());
    EXPECT_FLOAT_EQ(m_Source->GetTime(), 1.5f);

    m_Source->Pause();
    EXPECT_FALSE(m_Source->IsPlaying());
    // Paused time must not count: 100 s pass here, yet the position stays at 1.5 s.
    g_Now += 100.0;
    m_Source->Play();
    EXPECT_TRUE(m_Source->IsPlaying()) << "resumed at 1.5 s";
    // 1.5 + 0.4 = 1.9 s, still inside the 2 s clip; the next step of 0.2 s brings it to 2.1 s,
    // past the end.
    g_Now += 0.4;
    EXPECT_TRUE(m_Source->IsPlaying());
    g_Now += 0.2;
    EXPECT_FALSE(m_Source->IsPlaying()) << "2 s of the clip have passed";

    m_Source->Play();
    // 1.9 s fits in the clip only if playback restarted at 0; carried on from the old position, it
    // would be over.
    g_Now += 1.9;
    EXPECT_TRUE(m_Source->IsPlaying()) << "a finished clip starts again from the beginning";
    m_Source->Stop();
    EXPECT_FALSE(m_Source->IsPlaying());

    m_Source->SetLoop(true);
    m_Source->Play();
    // 5.5 s is two full rounds of 2 s plus 1.5 s, so the position wraps to 1.5 s.
    g_Now += 5.5;
    EXPECT_TRUE(m_Source->IsPlaying()) << "a loop plays on";
    EXPECT_FLOAT_EQ(m_Source->GetTime(), 1.5f);
    // A looping source has no end of its own to reach, so the stop seen here comes from the change
    // of clip.
    m_Source->SetClip(nullptr);
    EXPECT_FALSE(m_Source->IsPlaying()) << "another clip stops the source";
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlayAndDisablingStops)
{
    m_Source->SetClip(m_Clip);
    m_Source->Play();
    m_Source->SetEnabled(false);
    EXPECT_FALSE(m_Source->IsPlaying());
    // Disabling has already stopped the source; this second call checks that a new start is
    // refused too, and logged.
    m_Source->Play();
    EXPECT_FALSE(m_Source->IsPlaying());
    EXPECT_TRUE(m_Log.Contains("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, TheStoredFormNamesTheFieldsOfTheSource)
{
    TypeTree tree;
    GenerateTypeTree(*m_Source, tree, kNoTransferInstructionFlags, sizeof(AudioSource));
    std::vector<std::string> names;
    for (const TypeTree* child : tree.m_Children)
        names.push_back(child->m_Name);
    // Comparing whole vectors checks order and count as well as spelling, so a field that is
    // added, dropped, renamed or moved fails the test.
    EXPECT_EQ(names, (std::vector<std::string>{"m_GameObject", "m_Enabled", "m_audioClip", "m_PlayOnAwake", "m_Volume",
                                               "m_Pitch", "Loop", "Mute", "Priority", "DopplerLevel", "MinDistance",
                                               "MaxDistance", "Pan2D", "rolloffMode", "BypassEffects",
                                               "BypassListenerEffects", "BypassReverbZones", "rolloffCustomCurve",
                                               "panLevelCustomCurve", "spreadCustomCurve"}));
    EXPECT_EQ(tree.m_Type, "AudioSource");
    EXPECT_EQ(tree.m_Version, 3);
    // The fixture sets neither value, so these are the defaults of a newly created source.
    EXPECT_TRUE(m_Source->GetPlayOnAwake());
    EXPECT_EQ(m_Source->GetVolume(), 1.0f);
}
