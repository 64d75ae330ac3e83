// The audio manager over the recording kit: the bring-up order with its error prefixes, failures at
// each step, the speaker-mode choices, the buffer size, the group tree, volume and pause.
#include <gtest/gtest.h>

#include "Runtime/Audio/Tests/AudioClassesForTests.h"

#include <functional>

#include "Platform/Audio/Recording/RecordingSystem.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "TestSupport/Log/LogMessageCapture.h"

using audiokit::RecordingSystem;

namespace audiomanagertests
{
// The kit the manager made last; valid while the manager holds it. Its calls, and those of every
// kit made before, are also in g_Log, which outlives them.
RecordingSystem* g_Kit = nullptr;
// It is emptied whenever a new kit is made, so after a rebuild it starts with the newest kit's
// first call. Once a kit is gone, this is where its last calls can still be read.
std::vector<std::string> g_Log;
// Runs on through the whole process and is never reset, so tests compare it before and after a
// step, not with a fixed number.
int g_KitsMade = 0;
std::unique_ptr<audiokit::System> MakeRecordingKit()
{
    g_Log.clear();
    ++g_KitsMade;
    auto kit = std::make_unique<RecordingSystem>(&g_Log);
    // A plain observer: ownership goes to the caller with the returned pointer.
    g_Kit = kit.get();
    return kit;
}

class AudioManagerTest : public ::testing::Test
{
protected:
    // The manager is created and put in the context but not awakened, so a test can still set its
    // fields before Awake() brings the system up.
    AudioManagerTest()
    {
        RegisterAudioClassesForTests();
        SetAudioKitFactory(MakeRecordingKit);
        g_Kit = nullptr;
        m_Manager = static_cast<AudioManager*>(
            Object::CreateByClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kAudioManager, m_Manager);
    }
    ~AudioManagerTest() override
    {
        // The context lets go first, so that it does not point at a destroyed manager. The factory
        // is taken away last.
        SetManagerInContext(ManagerContext::kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        SetAudioKitFactory(nullptr);
    }

    // Bring-up with a script applied to the kit as soon as it exists.
    void Awake(const std::function<void(RecordingSystem&)>& script = {})
    {
        // The factory lambda captures nothing and reaches the script through s_Current. Both must
        // therefore be set before AwakeFromLoad(), during which the factory runs. The lambda stays
        // installed afterwards, so a rebuild later in the same test applies the same script to its
        // new kit.
        m_Script = script;
        SetAudioKitFactory([]() -> std::unique_ptr<audiokit::System> {
            auto kit = MakeRecordingKit();
            // Runs before the manager has received the kit, so answers and failures are in place
            // even for its first call.
            if (s_Current->m_Script)
                s_Current->m_Script(*g_Kit);
            return kit;
        });
        s_Current = this;
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    // A fresh manager in the context, as at start-up.
    void TearDownManager()
    {
        // The replacement has default fields and is not awake. Settings made on the old manager
        // are gone, and g_Kit must not be used until Awake() has made the next kit.
        SetManagerInContext(ManagerContext::kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        m_Manager = static_cast<AudioManager*>(
            Object::CreateByClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kAudioManager, m_Manager);
    }

    // Reduces each logged call to the text before its bracket: "init(100, 0, {1, 0, 1})" becomes
    // "init". An entry without a bracket is kept whole.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const std::string& call : g_Log)
            names.push_back(call.substr(0, call.find('(')));
        return names;
    }

    static inline AudioManagerTest* s_Current = nullptr;
    std::function<void(RecordingSystem&)> m_Script;
    // As a member it exists before the constructor body and outlasts the destructor body, so it
    // covers the manager's whole life.
    LogMessageCapture m_Log;
    AudioManager* m_Manager = nullptr;
};
}  // namespace audiomanagertests

using namespace audiomanagertests;

TEST_F(AudioManagerTest, BringUpCallsTheKitInOrderAndBuildsTheGroupTree)
{
    Awake([](RecordingSystem& kit) { kit.SetAnswer("getNumDrivers.count", 1); kit.SetAnswer("getDriverCaps.speakerMode", 2); });
    ASSERT_TRUE(m_Manager->IsAudioRunning());
    // Neither setOutput nor setDSPBufferSize is in the list, because a driver was found and the
    // buffer size keeps its default of 0.
    const std::vector<std::string> expected = {
        "getNumDrivers", "getDriver", "getDriverCaps", "setSpeakerMode", "init", "setStreamBufferSize",
        "setCallback", "set3DRolloffCallback", "getMasterChannelGroup", "createChannelGroup", "createChannelGroup",
        "createChannelGroup", "createChannelGroup", "groupAddGroup", "groupAddGroup", "groupAddGroup",
        "groupAddGroup", "groupSetVolume", "groupSetVolume", "set3DSettings"};
    EXPECT_EQ(expected, Names());
    auto id = [](audiokit::ChannelGroup g) { return std::to_string(g); };
    // The parent comes first in each call. The master group gets two branches, each an
    // ignore-volume group with a use-volume group below it, so setting the lower group's volume
    // leaves alone whatever plays directly in the upper one.
    const std::vector<std::string> tree = {
        "groupAddGroup(" + id(m_Manager->GetMasterGroup()) + ", " + id(m_Manager->GetFXIgnoreVolumeGroup()) + ")",
        "groupAddGroup(" + id(m_Manager->GetFXIgnoreVolumeGroup()) + ", " + id(m_Manager->GetFXUseVolumeGroup()) + ")",
        "groupAddGroup(" + id(m_Manager->GetMasterGroup()) + ", " + id(m_Manager->GetNoFXIgnoreVolumeGroup()) + ")",
        "groupAddGroup(" + id(m_Manager->GetNoFXIgnoreVolumeGroup()) + ", " + id(m_Manager->GetNoFXUseVolumeGroup()) + ")"};
    EXPECT_EQ(tree, g_Kit->CallsTo("groupAddGroup"));
    EXPECT_EQ("init(100, 0, {1, 0, 1})", g_Kit->CallsTo("init")[0]);
    EXPECT_TRUE(m_Log.Messages().empty());

    g_Kit->ClearCalls();
    m_Manager->SetVolume(2.5f);  // unclamped
    // Comparing the full call list also shows that the master and the two ignore-volume groups are
    // not touched.
    EXPECT_EQ((std::vector<std::string>{"groupSetVolume(" + id(m_Manager->GetFXUseVolumeGroup()) + ", 2.5)",
                                        "groupSetVolume(" + id(m_Manager->GetNoFXUseVolumeGroup()) + ", 2.5)"}),
              g_Kit->Calls());
    EXPECT_EQ(2.5f, m_Manager->GetVolume());
}

TEST_F(AudioManagerTest, EachFailingStepStopsTheBringUpWithItsMessageAndLeavesNoSystem)
{
    // A refused setSpeakerMode has no row, since it falls back to stereo and the bring-up goes on;
    // SpeakerModeChoices covers it. Several calls share one message, so the message alone does not
    // tell which of them failed.
    const struct
    {
        const char* call;
        const char* message;
    } cases[] = {
        {"getNumDrivers", "FMOD failed to get number of drivers ... "},
        {"getDriverCaps", "FMOD failed to get driver capabilities ... "},
        {"init", "FMOD failed to initialize ... "},
        {"setStreamBufferSize", "FMOD failed to initialize ... "},
        {"setCallback", "FMOD failed to setup system callbacks ... "},
        {"set3DRolloffCallback", "FMOD failed to setup channel callbacks ... "},
        {"getMasterChannelGroup", "FMOD failed to setup channel groups ... "},
        {"createChannelGroup", "FMOD failed to setup channel groups ... "},
        {"groupAddGroup", "FMOD failed to setup channel groups ... "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Each row needs a new manager, because one whose bring-up failed does not try again.
        // Clearing the messages afterwards also drops any logged by the old manager's destruction.
        TearDownManager();
        m_Log.Clear();
        Awake([&](RecordingSystem& kit) {
            kit.SetAnswer("getNumDrivers.count", 1);
            kit.FailNext(c.call, audiokit::kErrInvalidParam);
        });
        EXPECT_FALSE(m_Manager->IsAudioRunning());
        EXPECT_EQ(nullptr, m_Manager->GetSystem());
        // Read from g_Log, because the kit itself has been released. For the first row the log is
        // just getNumDrivers and release, so the failing call is at index 2 - 2 = 0.
        const std::vector<std::string> names = Names();
        EXPECT_EQ(c.call, names[names.size() - 2]);  // the failing call, then the release
        EXPECT_EQ("release", names.back());
        ASSERT_FALSE(m_Log.Messages().empty());
        EXPECT_NE(std::string::npos,
                  m_Log.Messages().back().find(std::string(c.message) + "An invalid parameter was passed to this function. "));
        // Silent afterwards: nothing touches the missing groups, and a later awake does not retry.
        const size_t before = g_Log.size();
        m_Manager->SetVolume(0.5f);
        m_Manager->SetPause(true);
        m_Manager->Update();
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(before, g_Log.size());
    }
}

TEST_F(AudioManagerTest, SpeakerModeChoices)
{
    // Mode 7 is asked for whatever the device reports; the kit refuses it and stereo follows.
    m_Manager->m_DefaultSpeakerMode = 7;
    Awake([](RecordingSystem& kit) {
        kit.SetAnswer("getNumDrivers.count", 1);
        kit.SetAnswer("getDriverCaps.speakerMode", 2);
        kit.FailNext("setSpeakerMode", audiokit::kErrUnsupported);
    });
    EXPECT_EQ((std::vector<std::string>{"setSpeakerMode(7)", "setSpeakerMode(2)"}), g_Kit->CallsTo("setSpeakerMode"));
    ASSERT_EQ(1u, m_Log.Messages().size());
    EXPECT_NE(std::string::npos, m_Log.Messages()[0].find("FMOD could not set speaker mode to the one specified in the "
                                                          "project settings. Falling back to stereo."));
    // The mode remembered is the configured 7, not the 2 the kit accepted. The next awake
    // therefore sees no change and keeps the running system; remembering 2 would look like a
    // change each time.
    EXPECT_EQ(7, m_Manager->GetInitialisedSpeakerMode());
    const int made = g_KitsMade;
    m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);  // no rebuild
    EXPECT_EQ(made, g_KitsMade);
    EXPECT_EQ(2u, g_Kit->CallsTo("setSpeakerMode").size());

    // 5.1 configured, a stereo device: stereo, without a message.
    TearDownManager();
    m_Log.Clear();
    // Unlike mode 7, mode 5 is lowered to what the device reports before the kit is asked, so
    // there is one request, nothing is refused and nothing is logged.
    m_Manager->m_DefaultSpeakerMode = 5;
    Awake([](RecordingSystem& kit) {
        kit.SetAnswer("getNumDrivers.count", 1);
        kit.SetAnswer("getDriverCaps.speakerMode", 2);
    });
    EXPECT_EQ((std::vector<std::string>{"setSpeakerMode(2)"}), g_Kit->CallsTo("setSpeakerMode"));
    EXPECT_TRUE(m_Log.Messages().empty());

    // A changed project mode rebuilds the system at the next awake.
    m_Manager->m_DefaultSpeakerMode = 2;
    // The kit already runs in mode 2, yet going from 5 to 2 still counts as a change: the
    // configured modes are compared, not the one the kit was given.
    const int before = g_KitsMade;
    m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(before + 1, g_KitsMade);
    EXPECT_TRUE(m_Manager->IsAudioRunning());
}

TEST_F(AudioManagerTest, NoDriverOrDisabledAudioSelectsNoSoundAndTheRestStillRuns)
{
    // The first pass has audio enabled but 0 drivers, the second has 2 drivers but audio disabled.
    // Either condition alone is enough, and the four groups are still made.
    for (const bool disable : {false, true})
    {
        TearDownManager();
        m_Manager->m_DisableAudio = disable;
        Awake([&](RecordingSystem& kit) { kit.SetAnswer("getNumDrivers.count", disable ? 2 : 0); });
        EXPECT_EQ((std::vector<std::string>{"setOutput(2)"}), g_Kit->CallsTo("setOutput"));
        EXPECT_TRUE(m_Manager->IsAudioRunning());
        EXPECT_EQ(4u, g_Kit->CallsTo("createChannelGroup").size());
    }
}

TEST_F(AudioManagerTest, BufferSizeZeroLeavesTheKitsSettingAndOtherwiseGivesFourBuffers)
{
    Awake([](RecordingSystem& kit) { kit.SetAnswer("getNumDrivers.count", 1); });
    EXPECT_TRUE(g_Kit->CallsTo("setDSPBufferSize").empty());
    TearDownManager();
    // Has to be set on the new manager and before Awake(), as the size is handed over during
    // bring-up.
    m_Manager->m_DSPBufferSize = 1024;
    Awake([](RecordingSystem& kit) { kit.SetAnswer("getNumDrivers.count", 1); });
    EXPECT_EQ((std::vector<std::string>{"setDSPBufferSize(1024, 4)"}), g_Kit->CallsTo("setDSPBufferSize"));
}

TEST_F(AudioManagerTest, PauseTwicePausesOnceAndResumingCountsThePausedMixerTime)
{
    Awake([](RecordingSystem& kit) { kit.SetAnswer("getNumDrivers.count", 1); });
    g_Kit->ClearCalls();
    g_Kit->SetAnswer("getDSPClock.low", 1000);
    m_Manager->SetPause(true);
    m_Manager->SetPause(true);
    // The second pause returns without reading the clock; reading it again would replace the
    // pause's start with a later one and shorten the counted time.
    EXPECT_EQ(1u, g_Kit->CallsTo("getDSPClock").size());
    EXPECT_TRUE(g_Kit->CallsTo("groupSetPaused").empty()) << "the pause holds the sources, not the mix";
    g_Kit->SetAnswer("getDSPClock.low", 25000);
    m_Manager->SetPause(false);
    // The clock went from 1,000 at the pause to 25,000 at the resume, so 24,000 frames were spent
    // paused.
    EXPECT_EQ(24000u, m_Manager->GetAccumulatedPauseTime());
    EXPECT_FALSE(m_Manager->GetPause());
}

TEST_F(AudioManagerTest, TheListenerEnabledLastIsHeard)
{
    Awake([](RecordingSystem& kit) { kit.SetAnswer("getNumDrivers.count", 1); });
    GameObject& a = CreateGameObjectWithComponents("Ears A", {"Transform", "AudioListener"});
    GameObject& b = CreateGameObjectWithComponents("Ears B", {"Transform", "AudioListener"});
    auto* listenerA = static_cast<AudioListener*>(a.QueryComponentDerivedFrom(kAudioListenerClassID));
    auto* listenerB = static_cast<AudioListener*>(b.QueryComponentDerivedFrom(kAudioListenerClassID));
    EXPECT_EQ(listenerB, m_Manager->GetAudioListener());
    // Switching A off and on makes it the most recently enabled listener, ahead of B, although B
    // was created later.
    listenerA->SetEnabled(false);
    listenerA->SetEnabled(true);
    EXPECT_EQ(listenerA, m_Manager->GetAudioListener());
    g_Kit->ClearCalls();
    m_Manager->Update();
    EXPECT_EQ(2u, g_Kit->CallsTo("set3DListenerAttributes").size());
    EXPECT_EQ(1u, g_Kit->CallsTo("update").size());
    // Destroying the listener in use passes hearing to the one still enabled. Once that is
    // destroyed too, the manager holds null and not a pointer to a dead component.
    DestroyGameObjectHierarchy(a);
    EXPECT_EQ(listenerB, m_Manager->GetAudioListener());
    DestroyGameObjectHierarchy(b);
    EXPECT_EQ(nullptr, m_Manager->GetAudioListener());
}
