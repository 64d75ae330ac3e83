/*
 * Owns the kit system from bring-up to shut-down, along with the volume and pause state and the
 * registries of sources, listeners and reverb zones. AwakeFromLoad starts the system and rebuilds
 * it when the speaker mode changes. After that, Update begins the scheduled starts, updates
 * listeners, sources and zones, and ends with the kit's own update. m_Running is the gate for work
 * on the kit: it is set only once the device and groups are complete. Shut-down first lets other
 * objects give up their kit handles, then releases the groups and sounds, and closes the kit last.
 */
#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <cstdlib>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/GCHandle.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioOneShot.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioPlayback.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/ProcessState/CommandLine.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace audiomanager_detail
{
constexpr int kMaxChannels = 100;
constexpr unsigned kStreamBufferBytes = 64000;
constexpr int kDeviceListChanged = 0;
constexpr const char* kSetupGroupsPrefix = "FMOD failed to setup channel groups ... ";

// These settings outlive any manager. MakeKit reads them when a system is made, so a change of
// factory or output reaches the next system, not one already running.
AudioKitFactory g_Factory = nullptr;
int g_Output = audiokit::kOutputNoSound;
std::string g_OutputFile;
bool g_OutputFailed = false;

// The file output's failures are the run's: the caller learns of them after the clean-up.
void NoteFileOutputResult(audiokit::Result result)
{
    // Counts only for a file output that MakeKit set up itself; with a factory in place g_Output
    // is never applied to the kit.
    if (g_Output != audiokit::kOutputWavWriter || g_Factory != nullptr || result == audiokit::kOk)
        return;
    g_OutputFailed = true;
    ErrorString("The sound mix could not be written to " + g_OutputFile + ": " + audiokit::ResultText(result));
}

std::unique_ptr<audiokit::System> MakeKit()
{
    // A factory's kit is used as it comes: neither the output choice nor the command-line step
    // below is applied to it.
    if (g_Factory != nullptr)
        return g_Factory();
    std::unique_ptr<audiokit::System> kit = audiokit::CreateSoftwareSystem();
    kit->setOutput(g_Output);
    if (g_Output == audiokit::kOutputWavWriter)
        kit->setOutputFile(g_OutputFile.c_str());
    const std::string step = GetFirstCommandLineValue("fixedDeltaTime");
    if (!step.empty())
        kit->setFixedUpdateStep(std::atof(step.c_str()));
    return kit;
}

// The kit's own list changed: move to the new default device.
audiokit::Result OnSystemEvent(int type, void*, void*)
{
    AudioManager* manager = GetAudioManagerPtr();
    // Other events, and events that arrive while there is no manager or system, are answered with
    // success and otherwise ignored.
    if (type != kDeviceListChanged || manager == nullptr || manager->GetSystem() == nullptr)
        return audiokit::kOk;
    int drivers = 0;
    const audiokit::Result counted = manager->GetSystem()->getNumDrivers(&drivers);
    // With no device left there is nothing to switch to, so the current driver stays and the
    // result of the count is returned.
    if (counted != audiokit::kOk || drivers == 0)
        return counted;
    const audiokit::Result result = manager->GetSystem()->setDriver(0);
    if (result != audiokit::kOk)
        ErrorString(std::string("Default audio device was changed, but the audio system failed to initialize it (") +
                    audiokit::ResultText(result) +
                    "). This may be because the audio device that Zelvo was started on and the device switched to "
                    "have different sampling rates or speaker configurations. To get sound back you can either "
                    "adjust the sampling rate on the new device (on Windows using the control panel, on Mac via the "
                    "Audio MIDI Setup application), switch back to the old device or restart Zelvo.");
    return result;
}

// Runs on the mixer, under the kit's lock: an owner cannot go away meanwhile, since clearing a
// channel's user data and stopping it take that lock too. A channel without an owner is silent.
float RolloffOfChannel(audiokit::Channel, void* owner, float distance)
{
    return owner == nullptr ? 0.0f : OwnerOfChannelUserData(owner)->GetRolloffVolume(distance);
}

void RegisterManagerClassID()
{
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kAudioManagerClassID, kGlobalGameManagerClassID, "AudioManager", sizeof(AudioManager),
                          ProduceObject<AudioManager>, false);
}
}  // namespace audiomanager_detail

using namespace audiomanager_detail;

AudioManager* GetAudioManagerPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kAudioManager);
    // The context slot holds a plain Object, so the class is checked before the cast and callers
    // get null for anything else.
    if (manager == nullptr || !manager->IsDerivedFrom(kAudioManagerClassID))
        return nullptr;
    return static_cast<AudioManager*>(manager);
}

void SetAudioKitFactory(AudioKitFactory factory) { g_Factory = factory; }

void SetAudioKitOutput(int output, const std::string& file)
{
    g_Output = output;
    g_OutputFile = file;
    // A new choice of output starts with a clean result, so a failure noted for the previous one
    // is not reported again.
    g_OutputFailed = false;
}

bool DidAudioKitOutputFail()
{
    return g_OutputFailed;
}

AudioManager::~AudioManager()
{
    // Closing comes first because it still needs the system to release groups and sounds. The list
    // nodes belong to the sources, so the lists are emptied before the manager goes away.
    CloseAudioSystem();
    if (m_System)
        m_System->release();
    m_System.reset();
    m_Listeners.clear();
    m_Sources.Clear();
    m_PausedSources.Clear();
    m_StartTimes.Clear();
    m_ReverbZones.clear();
}

// ---- stored form ----

template <class TransferFunction>
void AudioManager::TransferFields(TransferFunction& transfer)
{
    // Reading, writing and the type tree all pass through this one list, which keeps the three in
    // step. The names and their order are the stored layout.
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

void AudioManager::TransferWrite(BinaryWriteTransfer& transfer) { TransferFields(transfer); }
void AudioManager::TransferRead(BinaryReadTransfer& transfer) { TransferFields(transfer); }

void AudioManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AudioManager", this, kNoFieldFlags);
    TransferFields(transfer);
    transfer.EndTransfer();
}

// ---- bring-up ----

bool AudioManager::CheckError(audiokit::Result result, const char* prefix)
{
    // Returns a bool so that set-up steps can be chained with && and stop at the first failure.
    // Success leaves the last error untouched, so the stored text and code may belong to a much
    // earlier call.
    if (result == audiokit::kOk)
        return true;
    m_LastErrorText = audiokit::ResultText(result);
    m_LastErrorCode = result;
    ErrorString(std::string(prefix) + m_LastErrorText);
    return false;
}

bool AudioManager::SetUpDevice()
{
    audiokit::System& kit = *m_System;
    int drivers = 0;
    if (!CheckError(kit.getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // Without a device, or with audio disabled, set-up carries on with the silent output, so the
    // rest of the manager still has a running system to work with.
    if ((drivers == 0 || m_DisableAudio) &&
        !CheckError(kit.setOutput(audiokit::kOutputNoSound), "FMOD failed to initialize nosound device ... "))
        return false;
    int driver = 0;
    kit.getDriver(&driver);
    int caps = 0, speakerMode = audiokit::kSpeakerModeStereo;
    if (!CheckError(kit.getDriverCaps(driver, &caps, nullptr, nullptr, &speakerMode),
                    "FMOD failed to get driver capabilities ... "))
        return false;
    m_DriverCaps = caps;
    m_DriverSpeakerMode = speakerMode;

    const int kMatrixStereo = 7;
    int mode = m_DefaultSpeakerMode;
    // Takes the lower of the project's and the driver's mode numbers, except that matrix stereo is
    // kept whatever the driver reports. A project mode of 5 on a driver reporting 3 gives 3, while
    // a project mode of 7 stays 7.
    if (m_DriverSpeakerMode < mode && mode != kMatrixStereo)
        mode = m_DriverSpeakerMode;
    audiokit::Result result = kit.setSpeakerMode(mode);
    // A refused mode is not fatal: stereo is tried next, and only a failure of that ends the
    // bring-up.
    if (result != audiokit::kOk)
    {
        ErrorString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.");
        result = kit.setSpeakerMode(audiokit::kSpeakerModeStereo);
    }
    if (!CheckError(result, "FMOD failed to set speaker mode ... "))
        return false;

    const bool profiler = HasCommandLineOption("fmodprofiler");
    audiokit::PlatformDriverData driverData;
    const PlayerSettings* settings = GetPlayerSettings();
    const bool recording = settings != nullptr && settings->prepareIOSForRecording;
    const bool overrideMusic = settings != nullptr && settings->overrideIPodMusic;
    // Recording outranks the music override: with both set the category is 4, with the override
    // alone 2, with neither 1. Mixing depends on the override only, so it is off in the first two
    // cases. Missing player settings count as neither.
    driverData.category = recording ? 4 : overrideMusic ? 2 : 1;
    driverData.speaker = 0;
    driverData.mixing = overrideMusic ? 0 : 1;

    // A size of 0 leaves the kit's own buffer size alone. Any other value has to be set before
    // init below.
    if (m_DSPBufferSize != 0 &&
        !CheckError(kit.setDSPBufferSize(unsigned(m_DSPBufferSize), 4), "FMOD failed to set DSP Buffer size ... "))
        return false;
    const audiokit::Result started =
        kit.init(kMaxChannels, profiler ? audiokit::kInitEnableProfile : audiokit::kInitNormal, &driverData);
    // Noted before the check, so a file output that fails to open marks the run as failed as well
    // as logging the error.
    NoteFileOutputResult(started);
    return CheckError(started, "FMOD failed to initialize ... ");
}

bool AudioManager::SetUpGroups()
{
    audiokit::System& kit = *m_System;
    // Builds two branches under the master: FX_IgnoreVol holding FX_UseVol, and NoFX_IgnoreVol
    // holding NoFX_UseVol. The listener volume is set on the two inner groups only, so sound
    // placed directly in an outer group escapes it. Listener filters sit on FX_IgnoreVol and so
    // also cover the FX_UseVol group nested inside it.
    return CheckError(kit.getMasterChannelGroup(&m_MasterGroup), kSetupGroupsPrefix) &&
           CheckError(kit.createChannelGroup("FX_IgnoreVol", &m_FXIgnoreVolume), kSetupGroupsPrefix) &&
           CheckError(kit.createChannelGroup("FX_UseVol", &m_FXUseVolume), kSetupGroupsPrefix) &&
           CheckError(kit.createChannelGroup("NoFX_IgnoreVol", &m_NoFXIgnoreVolume), kSetupGroupsPrefix) &&
           CheckError(kit.createChannelGroup("NoFX_UseVol", &m_NoFXUseVolume), kSetupGroupsPrefix) &&
           CheckError(kit.groupAddGroup(m_MasterGroup, m_FXIgnoreVolume), kSetupGroupsPrefix) &&
           CheckError(kit.groupAddGroup(m_FXIgnoreVolume, m_FXUseVolume), kSetupGroupsPrefix) &&
           CheckError(kit.groupAddGroup(m_MasterGroup, m_NoFXIgnoreVolume), kSetupGroupsPrefix) &&
           CheckError(kit.groupAddGroup(m_NoFXIgnoreVolume, m_NoFXUseVolume), kSetupGroupsPrefix);
}

bool AudioManager::InitAudioSystem()
{
    // The kit has no debug levels: the option is read and has no effect.
    (void)std::atoi(GetFirstCommandLineValue("fmoddebuglevel").c_str());
    if (!m_System)
    {
        m_System = MakeKit();
        if (!m_System)
        {
            CheckError(audiokit::kErrInitialization, "FMOD failed to initialize ... ");
            return false;
        }
    }
    // The order matters: the device step runs init, and the groups are made last on a started
    // system. The && chain skips everything after the first failure and drops into the clean-up
    // below.
    const bool ready = SetUpDevice() &&
                       CheckError(m_System->setStreamBufferSize(kStreamBufferBytes, audiokit::kTimeUnitRawBytes),
                                  "FMOD failed to initialize ... ") &&
                       CheckError(m_System->setCallback(OnSystemEvent), "FMOD failed to setup system callbacks ... ") &&
                       CheckError(m_System->set3DRolloffCallback(RolloffOfChannel),
                                  "FMOD failed to setup channel callbacks ... ") &&
                       SetUpGroups();
    if (!ready)
    {
        // Half a system is no system: release what was made so nothing uses a missing group.
        m_MasterGroup = m_FXIgnoreVolume = m_FXUseVolume = m_NoFXIgnoreVolume = m_NoFXUseVolume = 0;
        m_System->release();
        m_System.reset();
        m_Running = false;
        // Tells AwakeFromLoad not to try again, so a machine without working audio logs the
        // failure once instead of on every awake.
        m_InitFailed = true;
        return false;
    }
    m_Running = true;
    // Remembers the mode asked for, not the one the device accepted. If the project asks for 5 and
    // the driver only allows 3, storing 3 would make AwakeFromLoad see a difference and reload the
    // system every time.
    m_InitialisedSpeakerMode = m_DefaultSpeakerMode;
    return true;
}

void AudioManager::ReleaseGroups()
{
    // Empty handles are skipped and released ones cleared, so a second call does no harm. The
    // master group was fetched from the kit and not created here, so its handle is only forgotten.
    for (audiokit::ChannelGroup* group : {&m_FXIgnoreVolume, &m_NoFXIgnoreVolume, &m_FXUseVolume, &m_NoFXUseVolume})
    {
        if (*group != 0)
            m_System->groupRelease(*group);
        *group = 0;
    }
    m_MasterGroup = 0;
}

void AudioManager::CloseAudioSystem()
{
    if (!m_System)
        return;
    // Searches all objects instead of the registries, because a source that is disabled or not
    // playing is in neither source list but may still hold kit objects. Only a running system has
    // handed any out.
    if (m_Running)
    {
        std::vector<Object*> objects;
        Object::FindObjectsOfType(kAudioSourceClassID, &objects, false);
        for (Object* source : objects)
            static_cast<AudioSource*>(source)->ReleaseAll();
        objects.clear();
        Object::FindObjectsOfType(kAudioListenerClassID, &objects, false);
        for (Object* listener : objects)
            ReleaseFilterUnits(static_cast<AudioListener*>(listener)->GetGameObjectPtr(), false);
        objects.clear();
        Object::FindObjectsOfType(kAudioReverbZoneClassID, &objects, false);
        for (Object* zone : objects)
            static_cast<AudioReverbZone*>(zone)->ReleaseReverb();
    }
    ReleaseGroups();
    if (m_Running)
    {
        // Sounds go after the sources have released everything, so no source is still playing a
        // sound when it is freed.
        std::vector<Object*> clips;
        Object::FindObjectsOfType(kAudioClipClassID, &clips, false);
        for (Object* clip : clips)
            static_cast<AudioClip*>(clip)->ReleaseSounds();
    }
    // The system object is closed here but not destroyed. The destructor and ReloadAudioSystem
    // release it themselves afterwards.
    NoteFileOutputResult(m_System->close());
    m_Running = false;
    // The handles keep the managed arrays alive, so they are freed with the system. Zero means no
    // array is kept, and the next request makes a new one.
    for (uint32_t* handle : {&m_ScriptSampleArray, &m_FilterSampleArray})
    {
        if (*handle != 0)
            managed::GCHandles::Free(*handle);
        *handle = 0;
    }
    m_FilterSampleCount = 0;
}

managed::Ref<managed::Array<float>> AudioManager::GetFilterSampleArray(int32_t count)
{
    if (count < 0)
        return {};
    // The first size asked for is the one kept until the system closes. If the first call wants
    // 2048 floats, later calls for 2048 share that array, while a call for 1024 gets a new one
    // each time. Since the array is shared, its contents last only until the next user writes to
    // it.
    if (m_FilterSampleArray == 0)
    {
        m_FilterSampleArray = managed::GCHandles::New(managed::Array<float>::New(count).Get());
        m_FilterSampleCount = count;
    }
    if (count != m_FilterSampleCount)
        return managed::Array<float>::New(count);
    return managed::Ref<managed::Array<float>>(
        static_cast<managed::Array<float>*>(managed::GCHandles::GetTarget(m_FilterSampleArray).Get()));
}

managed::Ref<managed::Array<float>> AudioManager::GetScriptSampleArray(int32_t count)
{
    constexpr int32_t kKeptElements = 4096;
    if (count < 0)
        return {};
    // Only requests for exactly 4096 elements share the kept array; other sizes are allocated
    // afresh and need no lock.
    if (count != kKeptElements)
        return managed::Array<float>::New(count);
    // Without the lock, two threads making the first request together could each create a handle,
    // and one would never be freed. It protects the handle, not the samples, which callers share.
    std::lock_guard<std::mutex> lock(m_ScriptSampleArrayMutex);
    if (m_ScriptSampleArray == 0)
        m_ScriptSampleArray = managed::GCHandles::New(managed::Array<float>::New(kKeptElements).Get());
    return managed::Ref<managed::Array<float>>(
        static_cast<managed::Array<float>*>(managed::GCHandles::GetTarget(m_ScriptSampleArray).Get()));
}

void AudioManager::ReloadAudioSystem()
{
    CloseAudioSystem();
    // CloseAudioSystem leaves m_System set, and InitAudioSystem makes a new kit only when it is
    // null, so it must be reset here.
    if (m_System)
    {
        // A closed kit takes its set-up again from a fresh system.
        m_System->release();
        m_System.reset();
    }
    if (!InitAudioSystem())
        return;
    RebuildObjects();
}

// After a rebuild every audio object makes its kit objects again: clips their sounds (from the
// data they hold, or read again from their file), script filters their units, sources their groups
// and settings, listeners their filters and zones their reverbs.
void AudioManager::RebuildObjects()
{
    std::vector<Object*> objects;
    // Clips come first so that their sounds are back before the sources wake further down.
    Object::FindObjectsOfType(kAudioClipClassID, &objects, false);
    for (Object* object : objects)
    {
        auto* clip = static_cast<AudioClip*>(object);
        PersistentManager* files = GetPersistentManager();
        // The file is read again only when the clip could not rebuild from what it holds, and only
        // for a clip that has a file behind it.
        if (!clip->Reload() && clip->IsPersistent() && files != nullptr)
            files->ReloadFromDisk(clip);
    }
    const BehaviourAudioHooks& hooks = GetBehaviourAudioHooks();
    // The hooks are used as a set: if one is missing, script filters are left out of the rebuild
    // altogether.
    if (hooks.createFilter != nullptr && hooks.getFilterDSP != nullptr && hooks.setBypass != nullptr)
    {
        objects.clear();
        Object::FindObjectsOfType(kMonoBehaviourClassID, &objects, false);
        for (Object* object : objects)
        {
            auto& behaviour = *static_cast<MonoBehaviour*>(object);
            // Either hook may return null, for instance when a behaviour has no filter. A unit
            // found here is bypassed when its behaviour is disabled, so the rebuild does not
            // switch disabled scripts' filters on.
            if (void* filter = hooks.createFilter(behaviour); filter != nullptr)
                if (void* unit = hooks.getFilterDSP(filter); unit != nullptr)
                    hooks.setBypass(unit, !behaviour.GetEnabled());
        }
    }
    objects.clear();
    Object::FindObjectsOfType(kAudioSourceClassID, &objects, false);
    for (Object* object : objects)
        static_cast<AudioSource*>(object)->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Walks the registered listeners only. A disabled one needs nothing now, because AddToManager
    // applies its filters when it is enabled.
    for (AudioListener* listener : m_Listeners)
        listener->ApplyFilters();
    for (AudioReverbZone* zone : m_ReverbZones)
        zone->Init();
}

void AudioManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    if (!m_Running)
    {
        if (m_InitFailed)
            return;  // start-up already said why; no retry
        InitAudioSystem();
        m_Paused = false;
        if (!m_Running)
            return;
    }
    // The speaker mode is chosen before init, so a change needs a whole new system, not just a
    // setting. The groups are new after the reload, which is why volume and 3D settings follow
    // this block.
    if (m_DefaultSpeakerMode != m_InitialisedSpeakerMode)
    {
        ReloadAudioSystem();
        if (!m_Running)
            return;
    }
    // Each awake goes back to the stored volume, replacing whatever SetVolume had put in place.
    m_CurrentVolume = m_Volume;
    m_System->groupSetVolume(m_FXUseVolume, m_CurrentVolume);
    m_System->groupSetVolume(m_NoFXUseVolume, m_CurrentVolume);
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

// ---- volume, pause, updates ----

void AudioManager::SetVolume(float volume)
{
    // Changes the current volume only; the stored m_Volume is not touched. While audio is not
    // running the call has no effect, and the value is not remembered for later.
    if (!m_Running)
        return;
    m_System->groupSetVolume(m_FXUseVolume, volume);
    m_System->groupSetVolume(m_NoFXUseVolume, volume);
    m_CurrentVolume = volume;
}

uint64_t AudioManager::ReadMixerClock()
{
    unsigned high = 0, low = 0;
    m_System->getDSPClock(&high, &low);
    // The widening cast must come before the shift, since shifting a 32-bit value by 32 is
    // undefined. High 1 and low 5 give 4294967301.
    return uint64_t(high) << 32 | low;
}

void AudioManager::SetPause(bool paused)
{
    // A repeated pause would overwrite m_PauseStart and lose part of the paused time, and a
    // repeated resume would add the same time twice.
    if (paused == m_Paused)
        return;
    // Set before the sources are touched, because ResumeSources passes this flag on to the
    // one-shots.
    m_Paused = paused;
    SetAudioListenerPause(paused);
    if (!m_Running)
        return;
    const uint64_t clock = ReadMixerClock();
    if (paused)
    {
        m_PauseStart = clock;
        PauseSources();
        return;
    }
    const uint64_t pausedFrames = clock - m_PauseStart;
    // Paused at frame 48000 and resumed at 72000 adds 24000 frames. The running total is what
    // ProcessStartTimes adds to later absolute start times.
    m_AccumulatedPauseTime += pausedFrames;
    ResumeSources(pausedFrames);
}

// Every playing source is paused as if by Pause and held in the paused-source registry; every
// source's one-shots pause too.
void AudioManager::PauseSources()
{
    m_Sources.ForEach([this](AudioSource* source) {
        if (source->IsPlaying())
        {
            source->Pause();
            // A source has a single registry node, so this moves it out of the list being walked;
            // ForEach has to allow the current node to leave. The same holds for the walks in
            // ResumeSources and Update.
            AddSource(source, true);
        }
        source->SetOneShotsPaused(true);
    });
}

// The held sources play on from where they were (Play resumes a paused channel and moves the
// source back); a start still ahead on the mixer clock moves on by the paused time.
void AudioManager::ResumeSources(uint64_t pausedFrames)
{
    m_PausedSources.ForEach([this, pausedFrames](AudioSource* source) {
        source->Play(0.0);
        // Only channels given a start on the mixer clock need moving; the others simply play on.
        if (!source->GetStartOnMixerClock() || source->GetChannel() == 0)
            return;
        unsigned high = 0, low = 0;
        if (m_System->channelGetDelay(source->GetChannel(), &high, &low) != audiokit::kOk)
            return;
        // A start at 96000 with 24000 paused frames becomes 120000. A start that had passed before
        // the pause is still in the past afterwards, because the clock advanced by the same
        // amount.
        const uint64_t start = (uint64_t(high) << 32 | low) + pausedFrames;
        m_System->channelSetDelay(source->GetChannel(), unsigned(start >> 32), unsigned(start));
    });
    m_Sources.ForEach([this](AudioSource* source) { source->SetOneShotsPaused(m_Paused); });
}

// Starts that Play asked for: a negative delay counts from now, a positive one is a time on the
// mixer clock that the global pauses so far have moved on. Then the channel plays unless its
// source or the global pause holds it.
void AudioManager::ProcessStartTimes()
{
    if (m_StartTimes.IsEmpty())
        return;
    const uint64_t clock = ReadMixerClock();
    m_StartTimes.ForEach([this, clock](AudioSource* source) {
        const audiokit::Channel channel = source->GetChannel();
        // The source lost its channel between asking and now, so there is nothing to start. Its
        // entry goes when the list is cleared below.
        if (channel == 0)
            return;
        const double delay = source->GetStartDelay();
        if (delay != 0.0)
        {
            const int rate = GetOutputRate();
            // At 48000 Hz with 24000 paused frames so far, a delay of 2.0 gives 96000 + 24000 =
            // 120000. A delay of -0.5 with the clock at 100000 gives 24000 + 100000 = 124000. Zero
            // sets no delay, and the channel starts as soon as it is unpaused.
            const uint64_t start = delay > 0.0 ? uint64_t(delay * rate) + m_AccumulatedPauseTime
                                               : uint64_t(-delay * rate) + clock;
            m_System->channelSetDelay(channel, unsigned(start >> 32), unsigned(start));
            // Lets ResumeSources know that this start has to move if a global pause comes before
            // it.
            source->SetStartOnMixerClock(true);
        }
        const bool paused = source->IsUserPaused() || m_Paused;
        // Done after the delay is set; a channel unpaused earlier could sound before its start
        // time. The same flag then picks the registry, so a source started during a global pause
        // waits among the paused ones.
        m_System->channelSetPaused(channel, paused);
        AddSource(source, paused);
    });
    m_StartTimes.Clear();
}

void AudioManager::Update()
{
    if (!m_Running)
        return;
    // Runs first so that a source started in this frame is already registered when the sources are
    // updated below.
    ProcessStartTimes();
    // With several listeners each one writes the same kit listener, so the last in the list
    // decides, which is also the one GetAudioListener returns.
    for (AudioListener* listener : m_Listeners)
        listener->Update();
    m_Sources.ForEach([](AudioSource* source) { source->Update(); });  // one whose channel ended leaves
    for (AudioReverbZone* zone : m_ReverbZones)
        zone->Update();
    // Comes last so that the kit works with this frame's positions and settings.
    m_System->update();
}

void AudioManager::FixedUpdate()
{
    if (!m_Running)
        return;
    for (AudioListener* listener : m_Listeners)
        listener->FixedUpdate();
    m_Sources.ForEach([](AudioSource* source) { source->FixedUpdate(); });
}

// ---- sounds ----

audiokit::Sound AudioManager::CreateSound(const char* nameOrData, audiokit::CreateSoundInfo info, uint32_t mode)
{
    if (!m_Running)
        return 0;
    // Compressed MPEG streams are offered to the hardware codec first. If that answers with a
    // format error, the call is repeated with the MPEG type. The info is a copy, so the caller's
    // structure keeps its own type.
    if ((mode & audiokit::kModeCreateStream) && info.suggestedSoundType == audiokit::kSoundTypeMPEG)
        info.suggestedSoundType = audiokit::kSoundTypeHardwareCodec;
    audiokit::Sound sound = 0;
    audiokit::Result result = m_System->createSound(nameOrData, mode, &info, &sound);
    if (result == audiokit::kErrFormat && info.suggestedSoundType == audiokit::kSoundTypeHardwareCodec)
    {
        info.suggestedSoundType = audiokit::kSoundTypeMPEG;
        result = m_System->createSound(nameOrData, mode, &info, &sound);
    }
    if (result != audiokit::kOk)
    {
        // Unlike CheckError this logs nothing: the caller gets 0 and finds the reason in the last
        // error.
        m_LastErrorText = audiokit::ResultText(result);
        m_LastErrorCode = result;
        return 0;
    }
    m_System->soundSetMode(sound, audiokit::kModeLoopOff);
    return sound;
}

audiokit::Channel AudioManager::PlaySoundPaused(audiokit::Sound sound)
{
    if (!m_Running)
        return 0;
    audiokit::Channel channel = 0;
    // Started paused so that the caller can set up the channel, and ProcessStartTimes its delay,
    // before anything is heard. As in CreateSound, 0 means failure, with the reason in the last
    // error.
    const audiokit::Result result = m_System->playSound(sound, true, &channel);
    if (result != audiokit::kOk)
    {
        m_LastErrorText = audiokit::ResultText(result);
        m_LastErrorCode = result;
        return 0;
    }
    return channel;
}

uint64_t AudioManager::GetMixerClock() { return m_Running ? ReadMixerClock() : 0; }

int AudioManager::GetOutputRate()
{
    int rate = 0;
    // Without a running system the rate stays 0, so a caller that divides by it has to check
    // first.
    if (m_Running)
        m_System->getSoftwareFormat(&rate, nullptr, nullptr);
    return rate;
}

void AudioManager::AddSource(AudioSource* source, bool paused)
{
    (paused ? m_PausedSources : m_Sources).PushBack(source->GetRegistryNode());
}

void AudioManager::RemoveSource(AudioSource* source)
{
    // Both nodes must go: one left in the start list would have ProcessStartTimes call a source
    // that is no longer there.
    source->GetRegistryNode().RemoveFromList();
    source->GetStartTimeNode().RemoveFromList();
}

void AudioManager::ScheduleStart(AudioSource* source, double delay)
{
    // The delay is kept on the source, which has one start node, so a second call before the next
    // Update replaces the first.
    source->SetStartDelay(delay);
    m_StartTimes.PushBack(source->GetStartTimeNode());
}

bool AudioManager::IsInSourceRegistry(AudioSource& source) const { return m_Sources.Contains(source.GetRegistryNode()); }

bool AudioManager::IsInPausedRegistry(AudioSource& source) const
{
    return m_PausedSources.Contains(source.GetRegistryNode());
}

// ---- listeners ----

void AudioManager::AddListener(AudioListener* listener)
{
    // Prevents duplicates and moves a listener that is already present to the end, making it the
    // current one.
    RemoveListener(listener);
    m_Listeners.push_back(listener);
}

void AudioManager::RemoveListener(AudioListener* listener)
{
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), listener), m_Listeners.end());
}

int AudioManager::GetUpdateMode(GameObject& object)
{
    // Climbs from the object to the root and answers 1 as soon as a rigid body is found, since the
    // object then moves in the fixed step. The answer is never 0, which lets AudioListener use 0
    // for not yet known.
    for (GameObject* at = &object; at != nullptr;)
    {
        if (at->QueryComponentDerivedFrom(kRigidbodyClassID) != nullptr)
            return 1;
        const auto* transform = static_cast<const Transform*>(at->QueryComponentDerivedFrom(kTransformClassID));
        const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        // An object without a transform or parent ends the climb.
        at = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return 2;
}

void AudioManager::AddReverbZone(AudioReverbZone* zone)
{
    // As with listeners, an added zone is first taken out, so it is never updated twice per frame.
    RemoveReverbZone(zone);
    m_ReverbZones.push_back(zone);
}

void AudioManager::RemoveReverbZone(AudioReverbZone* zone)
{
    m_ReverbZones.erase(std::remove(m_ReverbZones.begin(), m_ReverbZones.end(), zone), m_ReverbZones.end());
}

AudioListener* AudioManager::GetAudioListener() const { return m_Listeners.empty() ? nullptr : m_Listeners.back(); }

void AudioManager::SetListenerAttributes(const audiokit::Vector& position, const audiokit::Vector& velocity,
                                         const audiokit::Vector& up, const audiokit::Vector& forward)
{
    // The kit takes forward before up, the reverse of this method's parameters. Both have the same
    // type, so a mix-up would compile without warning and tilt the listener.
    if (m_Running)
        m_System->set3DListenerAttributes(0, &position, &velocity, &forward, &up);
}

void RegisterAudioManagerClass()
{
    RegisterClassCallbacks(kAudioManagerClassID, audiomanager_detail::RegisterManagerClassID, nullptr, nullptr, nullptr);
}
