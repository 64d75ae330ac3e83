/*
 * Turns encoded bytes, a streamed side file, a web download or script callbacks into sounds of the
 * audio kit. Loading and the Init functions fill in the source fields, then Reload lets
 * CalculateLoadMode choose the mode flags, MakeSound open the source and ReadBackFormat copy back
 * what the kit found. CreateChannel then gives a paused channel for one play, from a shared sound
 * or from one sound per concurrent stream. The script callbacks find their clip through the
 * sound's user data, so sounds must be released before the clip's fields go.
 */
#include "Runtime/Audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/GCHandle.h"
#include "Platform/Managed/SafePoint.h"
#include "Runtime/Audio/AudioClipWebFile.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioOneShot.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/WebRequest/WWW.h"

namespace audioclip_detail
{
constexpr int32_t kClipStoredVersion = 4;
constexpr size_t kWebReceiveReserve = 65536;

void RegisterClass()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kAudioClipClassID, kNamedObjectClassID, "AudioClip", sizeof(AudioClip),
                          ProduceObject<AudioClip>, false);
}

bool IsTrackerType(int type)
{
    return type == audiokit::kSoundTypeIT || type == audiokit::kSoundTypeMOD || type == audiokit::kSoundTypeS3M ||
           type == audiokit::kSoundTypeXM;
}

// Types the kit can keep compressed in memory and decode as it plays.
bool IsCompressibleType(int type)
{
    return type == 2 || type == 22 || type == audiokit::kSoundTypeMPEG || type == audiokit::kSoundTypeWAV ||
           IsTrackerType(type);
}

// CheckConsistency resets a type not listed here to unknown, and ReadBackFormat then takes the
// type from the kit. A new kit type has to be added here or its stored value is lost on load.
bool IsKnownType(int type)
{
    switch (type)
    {
    case audiokit::kSoundTypeUnknown:
    case audiokit::kSoundTypeIT:
    case audiokit::kSoundTypeMOD:
    case audiokit::kSoundTypeMPEG:
    case audiokit::kSoundTypeOggVorbis:
    case audiokit::kSoundTypeRaw:
    case audiokit::kSoundTypeS3M:
    case audiokit::kSoundTypeUser:
    case audiokit::kSoundTypeWAV:
    case audiokit::kSoundTypeXM:
    case audiokit::kSoundTypeHardwareCodec:
        return true;
    default:
        return false;
    }
}

// Changes only A to Z, whatever the locale; other bytes, such as those of UTF-8 text, pass through
// unchanged.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// The text after the last '.' that follows the URL's last '/'.
std::string ExtensionOfUrl(const std::string& url)
{
    const size_t slash = url.rfind('/');
    const size_t dot = url.rfind('.');
    // A dot before the last slash belongs to a folder or host name: "a.b/clip" gives an empty
    // string, while "music/Theme.WAV" gives "wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return LowerAscii(url.substr(dot + 1));
}

// Null when there is no manager or audio is not running. Callers take null to mean that no kit
// sound can be made or touched.
audiokit::System* ClipKit()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsAudioRunning() ? manager->GetSystem() : nullptr;
}

// The way back from a kit sound to its clip: MakeSound stores the clip's address as the sound's
// user data. The pointer is valid only while the clip lives.
AudioClip* ClipOfSound(audiokit::Sound sound)
{
    audiokit::System* kit = ClipKit();
    void* userData = nullptr;
    if (kit == nullptr || kit->soundGetUserData(sound, &userData) != audiokit::kOk)
        return nullptr;
    return static_cast<AudioClip*>(userData);
}
// The stream thread reads a script-fed clip's fields while it calls the script: the clip lets its
// sounds go (which waits for that thread to be done with them) as its destruction begins, before
// the clean-up takes its ID away.
void ReleaseSoundsBeforeDestroy(void* userData, Object*, int eventIndex)
{
    if (eventIndex == kWillDestroyEvent)
        static_cast<AudioClip*>(userData)->ReleaseSounds();
}

// The kit reads script-fed clips on its stream thread: there the call runs attached to the script
// runtime, inside an object read that holds collections back while it touches script objects.
class ScriptCallbackThreadScope
{
public:
    ScriptCallbackThreadScope()
    {
        // The main thread needs no attaching, so m_Attached stays false and the destructor
        // detaches nothing.
        if (CurrentThreadIsMainThread())
        {
            m_Ready = true;
            return;
        }
        m_Attached = AttachCurrentThreadToScripting() != nullptr;
        // The read scope is opened only once the thread is attached, and is held in an optional
        // because the other paths must not open one.
        if (m_Attached)
            m_Read.emplace();
        m_Ready = m_Attached;
    }
    ~ScriptCallbackThreadScope()
    {
        // The read scope has to end while the thread is still attached. Left to the member's own
        // destructor, it would end after the detach.
        m_Read.reset();
        if (m_Attached)
            DetachCurrentThreadFromScripting();
    }
    ScriptCallbackThreadScope(const ScriptCallbackThreadScope&) = delete;
    ScriptCallbackThreadScope& operator=(const ScriptCallbackThreadScope&) = delete;

    // False when no attach slot was free: the call is skipped.
    bool Ready() const { return m_Ready; }

private:
    bool m_Ready = false;
    bool m_Attached = false;
    std::optional<managed::ObjectReadScope> m_Read;
};
}  // namespace audioclip_detail

namespace
{
using audioclip_detail::ClipKit;
using audioclip_detail::ClipOfSound;
using audioclip_detail::ScriptCallbackThreadScope;
using audioclip_detail::ExtensionOfUrl;
using audioclip_detail::IsCompressibleType;
using audioclip_detail::IsKnownType;
using audioclip_detail::IsTrackerType;
using audioclip_detail::kClipStoredVersion;
using audioclip_detail::kWebReceiveReserve;
using audioclip_detail::LowerAscii;
}  // namespace

// ---- stored form ----

template <class TransferFunction>
void AudioClip::TransferHeader(TransferFunction& transfer)
{
    // This order is the stored layout, shared by reading, writing and the type tree. The two bools
    // take two bytes, so Align pads before the 32-bit load mode.
    TransferName(transfer);
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_3D, "m_3D");
    transfer.Transfer(m_UseHardware, "m_UseHardware");
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream");
}

// Writes the inline layout, a count followed by the bytes, which TransferRead expects when no
// resource image is active.
void AudioClip::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferHeader(transfer);
    transfer.WriteArraySize(int32_t(m_AudioData.size()));
    transfer.TransferTypelessData(int32_t(m_AudioData.size()), m_AudioData.data());
}

void AudioClip::TransferRead(BinaryReadTransfer& transfer)
{
    // Sounds go before any field changes, since a memory stream may still be playing out of
    // m_AudioData and the stream thread may be using the clip.
    ReleaseSounds();
    TransferHeader(transfer);
    m_AudioData.clear();
    m_StreamInfo = StreamingInfo();
    CacheBlockReader& reader = transfer.GetCachedReader();
    if (m_Stream == kStreamFromDisc)
    {
        reader.SetActiveResourceImage(kStreamingResourceImage);
        // A clip marked for streaming whose file has no side image falls through and reads its
        // bytes like any other clip.
        if (reader.HasActiveResourceImage())
        {
            // The bytes stay in the streamed side file: only their size and offset are stored.
            int32_t size = 0, offset = 0;
            transfer.Transfer(size);
            transfer.Transfer(offset);
            // A size of 0 or a negative offset leaves m_StreamInfo empty. MakeSound then finds
            // neither a path nor bytes and makes no sound.
            if (size > 0 && offset >= 0)
                reader.GetStreamingInfo(uint64_t(offset), uint64_t(size), m_StreamInfo);
            // The image was selected for this clip alone; left active, it would make later reads
            // from this reader take the resource image path.
            reader.ClearActiveResourceImage();
            return;
        }
    }
    int32_t count = 0;
    if (reader.HasActiveResourceImage())
    {
        // The bytes lie in the file's resource image: the clip keeps a copy.
        const uint8_t* bytes = transfer.ReadResourceImageArray(1, count);
        if (bytes != nullptr && count > 0)
            m_AudioData.assign(bytes, bytes + count);
        return;
    }
    if (!transfer.ReadArraySize(count, 1))
        return;
    m_AudioData.resize(size_t(count));
    // A failed read drops the partly filled buffer, so that MakeSound sees no data instead of
    // handing broken bytes to the kit.
    if (!transfer.TransferTypelessData(count, m_AudioData.data(), m_AudioData.size()))
        m_AudioData.clear();
}

void AudioClip::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AudioClip", this, kNoFieldFlags);
    transfer.SetVersion(kClipStoredVersion);
    TransferHeader(transfer);
    transfer.TransferVectorOfValues(m_AudioData, "m_AudioData");
    transfer.Align();
    transfer.EndTransfer();
}

void AudioClip::CheckConsistency()
{
    // NaN compares false with everything, so the test for a negative length would miss it without
    // the isfinite check.
    if (!std::isfinite(m_Length) || m_Length < 0.0f)
        m_Length = 0.0f;
    if (!IsKnownType(m_Type))
        m_Type = audiokit::kSoundTypeUnknown;
    if (m_Format < audiokit::kFormatNone || m_Format > audiokit::kFormatPCMFloat)
        m_Format = audiokit::kFormatNone;
    if (m_Stream < kDecompressOnLoad || m_Stream > kStreamFromDisc)
        m_Stream = kDecompressOnLoad;
}

void AudioClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    // The result is not used: without a running kit the clip still loads, and HasSound stays
    // false.
    Reload();
}

// ---- life ----

AudioClip::~AudioClip()
{
    // Sounds go first because the kit may still be reading through the web request or calling the
    // script targets that the next two calls let go.
    ReleaseSounds();
    ForgetWebRequest();
    ReleaseScriptTargets();
}

// Gives back the reference that InitFromWebRequest took with Retain. The pointer is cleared, so a
// second call does nothing.
void AudioClip::ForgetWebRequest()
{
    if (m_WebRequest != nullptr)
        m_WebRequest->Release();
    m_WebRequest = nullptr;
}

// The handles are strong and keep the script objects alive until freed here. Zeroing them stops a
// later call from freeing the same handle twice.
void AudioClip::ReleaseScriptTargets()
{
    if (m_ScriptReaderTarget != 0)
        managed::GCHandles::Free(m_ScriptReaderTarget);
    if (m_ScriptSetterTarget != 0)
        managed::GCHandles::Free(m_ScriptSetterTarget);
    m_ScriptReaderTarget = m_ScriptSetterTarget = 0;
}

float AudioClip::GetLength() const
{
    unsigned milliseconds = 0;
    audiokit::System* kit = ClipKit();
    // Kit lengths are in milliseconds: 2500 gives 2.5 seconds. A hardware stream has no sound
    // between Reload and its first play, so m_Length is returned then.
    if (m_Sound != 0 && kit != nullptr &&
        kit->soundGetLength(m_Sound, &milliseconds, audiokit::kTimeUnitMS) == audiokit::kOk)
        return float(milliseconds) / 1000.0f;
    return m_Length;
}

// Works out the kit flags from the clip's current fields. The first matching source wins: web
// request, script, side file, then bytes in memory. Reload and CreateChannel both call it and
// branch on the stream flag, so a change here also changes how plays are made.
uint32_t AudioClip::CalculateLoadMode() const
{
    using namespace audiokit;
    const uint32_t base = kModeLoopNormal | (m_3D ? kMode3D : kMode2D) | kModeSoftware | kModeMpegSearch |
                          kModeCustomRolloff;
    uint32_t mode = base;
    // Web clips get the stream flag even when they wait for the whole download; MakeSound removes
    // it for those when it opens the sound.
    if (m_FromWebRequest)
        mode = base | kModeCreateStream;
    else if (m_ScriptFed)
        mode = base | kModeOpenUser | (m_ScriptStream ? kModeCreateStream : 0);
    else if (!m_StreamInfo.path.empty())
        mode = base | kModeCreateStream;
    else if (m_Stream != kCompressedInMemory && m_Stream != kStreamFromDisc)
        mode = base | kModeOpenMemory;
    else if (IsCompressibleType(m_Type))
        mode = base | kModeOpenMemory | kModeCreateCompressedSample;
    else
        mode = base | kModeOpenMemory | kModeCreateStream;
    if (IsTrackerType(m_Type) || m_Type == kSoundTypeMPEG)
        mode |= kModeAccurateTime;
    return mode;
}

// ---- making sounds ----

audiokit::Sound AudioClip::MakeSound(uint32_t mode, bool allowHardware)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !manager->IsAudioRunning())
        return 0;
    audiokit::CreateSoundInfo info;
    info.suggestedSoundType = m_Type;
    info.format = m_Format;
    info.defaultFrequency = m_Frequency;
    info.numChannels = m_Channels;
    // ClipOfSound reads this back, which is how the static script callbacks reach the clip.
    info.userData = this;
    info.decoderPolicy = allowHardware ? 0 : 1;
    if (m_FromWebRequest)
    {
        // A clip that does not stream from the web gets no sound until its download is done;
        // EnsureReady tries again later.
        if (m_WebRequest == nullptr || (!m_StreamFromWeb && !m_WebRequest->IsDone()))
            return 0;
        audioclipwebfile::Install(info);
        // Only the local copy of the mode changes. Reload and CreateChannel still see the stream
        // flag, so a downloaded clip also gets one sound per concurrent play.
        if (!m_StreamFromWeb)
            mode &= ~audiokit::kModeCreateStream;
        // The name argument carries the address of the request here, not a path or audio bytes.
        return manager->CreateSound(reinterpret_cast<const char*>(m_WebRequest), info, mode);
    }
    if (m_ScriptFed)
    {
        // Four bytes per float sample: 2 channels of 44100 samples give 352800 bytes.
        // InitScriptFed has already refused lengths above 32 bits.
        info.length = unsigned(uint64_t(m_Channels) * uint64_t(m_ScriptSampleCount) * 4u);
        info.format = audiokit::kFormatPCMFloat;
        info.pcmReadCallback = ScriptPCMRead;
        info.pcmSetPositionCallback = ScriptPCMSetPosition;
        return manager->CreateSound(GetName(), info, mode);
    }
    if (!m_StreamInfo.path.empty())
    {
        info.length = unsigned(m_StreamInfo.size);
        info.fileOffset = unsigned(m_StreamInfo.offset);
        return manager->CreateSound(m_StreamInfo.path.c_str(), info, mode);
    }
    // The kit's length field has 32 bits, so a larger buffer is refused, not cut short.
    if (m_AudioData.empty() || m_AudioData.size() > 0xFFFFFFFFu)
        return 0;
    info.length = unsigned(m_AudioData.size());
    return manager->CreateSound(reinterpret_cast<const char*>(m_AudioData.data()), info, mode);
}

// Lets every kit sound of the clip go and marks it unloaded. It can be called repeatedly. Without
// a running kit the handles are only forgotten.
void AudioClip::ReleaseSounds()
{
    audiokit::System* kit = ClipKit();
    if (kit != nullptr)
    {
        for (const StreamInstance& instance : m_StreamInstances)
        {
            if (instance.channel != 0)
                kit->channelStop(instance.channel);
            kit->soundRelease(instance.sound);
        }
        // With stream instances, m_Sound is the sound of the first one and was released in the
        // loop; releasing it here as well would free it twice.
        if (m_StreamInstances.empty() && m_Sound != 0)
            kit->soundRelease(m_Sound);  // stops its channels
    }
    m_StreamInstances.clear();
    m_Sound = 0;
    m_LoadState = kUnloaded;
}

// Needs a running kit and a valid m_Sound, neither of which it checks. A stored type or format is
// kept and only unknown ones are filled in, while channels, bits and frequency take the kit's
// values.
void AudioClip::ReadBackFormat()
{
    audiokit::System& kit = *ClipKit();
    int type = 0, format = 0;
    kit.soundGetFormat(m_Sound, &type, &format, &m_Channels, &m_Bits);
    if (m_Type == audiokit::kSoundTypeUnknown)
        m_Type = type;
    if (m_Format == audiokit::kFormatNone)
        m_Format = format;
    float frequency = 0.0f;
    kit.soundGetDefaults(m_Sound, &frequency, nullptr);
    m_Frequency = int(frequency);
    uint32_t mode = 0;
    if (kit.soundGetMode(m_Sound, &mode) == audiokit::kOk)
        m_3D = (mode & audiokit::kMode3D) != 0;
}

bool AudioClip::Reload()
{
    // The old sounds go before the fields are read again, so on failure the clip is left unloaded
    // and without a sound.
    ReleaseSounds();
    if (ClipKit() == nullptr)
        return false;
    const uint32_t mode = CalculateLoadMode();
    m_Sound = MakeSound(mode, m_UseHardware);
    if (m_Sound == 0)
        return false;
    m_LoadState = kLoaded;
    const bool stream = (mode & audiokit::kModeCreateStream) != 0;
    // The kit has its own copy of decoded and compressed data.
    if (!stream && !m_FromWebRequest && !m_ScriptFed)
        std::vector<uint8_t>().swap(m_AudioData);
    // A software stream plays once at a time, so the first sound becomes the first reusable
    // instance. Direct web streams are left out because CreateChannel makes their sound anew for
    // each play.
    if (stream && !m_UseHardware && !(m_FromWebRequest && m_StreamFromWeb))
        m_StreamInstances.push_back(StreamInstance{m_Sound, 0});
    // This has to come before the hardware stream's sound is released below, as the format is read
    // from m_Sound.
    ReadBackFormat();
    if (m_UseHardware && stream)
    {
        // Each play makes its own hardware stream.
        ClipKit()->soundRelease(m_Sound);
        // The load state stays kLoaded although no sound is held, so CreateChannel still accepts
        // the clip.
        m_Sound = 0;
    }
    return true;
}

// Retries Reload on each call until a web clip has its sound. Other clips return true even if
// their own loading failed, so callers that need a sound should ask HasSound too.
bool AudioClip::EnsureReady()
{
    if (!m_FromWebRequest || m_LoadState == kLoaded)
        return true;
    if (!Reload())
    {
        m_LoadState = kUnloaded;
        return false;
    }
    return true;
}

void AudioClip::Set3D(bool is3D)
{
    m_3D = is3D;
    const uint32_t mode = is3D ? audiokit::kMode3D : audiokit::kMode2D;
    audiokit::System* kit = ClipKit();
    if (kit == nullptr)
        return;
    // The sound's mode is changed along with the channels already handed out by stream instances.
    // Other channels get their mode in CreateChannel when they are made.
    if (m_Sound != 0)
        kit->soundSetMode(m_Sound, mode);
    for (const StreamInstance& instance : m_StreamInstances)
        if (instance.channel != 0)
            kit->channelSetMode(instance.channel, mode);
}

// Reuses the first idle stream instance or adds a new one, so three overlapping plays end up with
// three sounds and a later play takes one of them again. Needs a running kit, which CreateChannel
// has checked.
audiokit::Channel AudioClip::CreateStreamChannel()
{
    audiokit::System& kit = *ClipKit();
    for (StreamInstance& instance : m_StreamInstances)
    {
        bool playing = false, paused = false;
        // A paused channel counts as busy, because a channel just returned starts paused and its
        // owner has yet to start it. A handle the kit no longer accepts counts as idle.
        const bool busy = instance.channel != 0 &&
                          ((kit.channelIsPlaying(instance.channel, &playing) == audiokit::kOk && playing) ||
                           (kit.channelGetPaused(instance.channel, &paused) == audiokit::kOk && paused));
        if (busy)
            continue;
        // The previous owner is told before the handle is replaced, as the instance's sound is
        // about to play for someone else.
        void* owner = nullptr;
        if (instance.channel != 0 && kit.channelGetUserData(instance.channel, &owner) == audiokit::kOk &&
            owner != nullptr)
            OwnerOfChannelUserData(owner)->ChannelEnded(instance.channel);
        instance.channel = 0;
        if (kit.playSound(instance.sound, true, &instance.channel) != audiokit::kOk)
            instance.channel = 0;
        return instance.channel;
    }
    const audiokit::Sound sound = MakeSound(CalculateLoadMode(), false);
    if (sound == 0)
        return 0;
    StreamInstance instance{sound, 0};
    if (kit.playSound(sound, true, &instance.channel) != audiokit::kOk)
        instance.channel = 0;
    // The instance is kept even if playing failed: its channel is 0, so the next play can use it
    // and ReleaseSounds will free the sound.
    m_StreamInstances.push_back(instance);
    return instance.channel;
}

// Web clips need a successful EnsureReady first, since an unloaded clip gets 0 here. Sounds
// without the stream flag share m_Sound between plays; the other branches choose how a stream gets
// its own sound.
audiokit::Channel AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_LoadState != kLoaded || ClipKit() == nullptr)
        return 0;
    const uint32_t mode = CalculateLoadMode();
    audiokit::Channel channel = 0;
    if (!(mode & audiokit::kModeCreateStream))
        channel = manager->PlaySoundPaused(m_Sound);
    else if (m_FromWebRequest && m_StreamFromWeb)
    {
        // A direct web stream is opened again for each play, and releasing the old sound ends the
        // play before it.
        if (m_Sound != 0)
            ClipKit()->soundRelease(m_Sound);
        m_Sound = MakeSound(mode, m_UseHardware);
        channel = m_Sound != 0 ? manager->PlaySoundPaused(m_Sound) : 0;
    }
    else if (!m_UseHardware)
        channel = CreateStreamChannel();
    else
    {
        // Only the newest hardware stream of a clip exists at a time.
        if (m_Sound != 0)
            ClipKit()->soundRelease(m_Sound);
        m_Sound = MakeSound(mode, true);
        channel = m_Sound != 0 ? manager->PlaySoundPaused(m_Sound) : 0;
    }
    // Set on each new channel because Set3D may have changed the flag since the sound was made.
    if (channel != 0)
        ClipKit()->channelSetMode(channel, m_3D ? audiokit::kMode3D : audiokit::kMode2D);
    return channel;
}

// ---- ways to make a clip ----

bool AudioClip::InitFromMemory(const uint8_t* data, size_t size, bool is3D, int type, int format)
{
    return InitFromMemory(data, size, is3D, false, kDecompressOnLoad, false, type, format);
}

bool AudioClip::InitFromMemory(const uint8_t* data, size_t size, bool is3D, bool useHardware, int loadMode,
                               bool fromWebRequest, int type, int format)
{
    m_3D = is3D;
    m_UseHardware = useHardware;
    m_Stream = loadMode;
    m_FromWebRequest = fromWebRequest;
    m_Type = type;
    m_Format = format;
    // A leftover side file path would win over the new bytes in both CalculateLoadMode and
    // MakeSound.
    m_StreamInfo = StreamingInfo();
    // The bytes are copied, so the caller may free its buffer after the call.
    m_AudioData.assign(data, data + size);
    return Reload();
}

bool AudioClip::InitFromWebRequest(WWW& request, bool is3D, bool stream, bool compressed, int type)
{
    m_3D = is3D;
    const std::string url = request.GetUrl();
    const std::string extension = ExtensionOfUrl(url);
    // An explicit type wins over the extension, which allows URLs without a usable one.
    m_Type = type != 0 ? type : GetTypeFromExtension(extension);
    if (m_Type == audiokit::kSoundTypeUnknown)
    {
        ErrorStringObject(FormatString("Unable to determine the audio type from the URL (%s) . Please specify the type.",
                                       url.c_str()),
                          GetInstanceID());
        return false;
    }
    if (stream && m_Type <= 21 && IsTrackerType(m_Type))
    {
        ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                          "downloaded before they can play.",
                          GetInstanceID());
        return false;
    }
    if (m_Type == audiokit::kSoundTypeOggVorbis)
    {
        ErrorStringObject(FormatString("Streaming of '%s' on this platform is not supported", extension.c_str()),
                          GetInstanceID());
        return false;
    }
    ForgetWebRequest();
    request.Retain();
    m_WebRequest = &request;
    m_FromWebRequest = true;
    m_StreamFromWeb = stream;
    m_Compressed = compressed;
    m_AudioData.reserve(kWebReceiveReserve);
    // The result is ignored because a fresh request usually has too little data. True means the
    // request was accepted; EnsureReady makes the sound later.
    Reload();
    return true;
}

bool AudioClip::InitScriptFed(int samplesPerChannel, int channels, int frequency, bool is3D, bool stream,
                              ScriptingMethodRef reader, managed::Object* readerTarget,
                              ScriptingMethodRef positionSetter, managed::Object* setterTarget)
{
    // The byte length is worked out in 64 bits: a length the kit's 32-bit field cannot hold is refused.
    const uint64_t bytes = uint64_t(channels > 0 ? channels : 0) * uint64_t(samplesPerChannel > 0 ? samplesPerChannel : 0) * 4u;
    if (samplesPerChannel < 1 || channels < 1 || frequency < 1 || bytes > 0xFFFFFFFFu)
    {
        ErrorStringObject(FormatString("AudioClip '%s': %d samples of %d channels do not fit in one clip", GetName(),
                                       samplesPerChannel, channels),
                          GetInstanceID());
        return false;
    }
    ReleaseScriptTargets();
    // A clip can be set up more than once; the check keeps the callback from being added twice.
    if (!HasEvent(audioclip_detail::ReleaseSoundsBeforeDestroy, this))
        AddEvent(audioclip_detail::ReleaseSoundsBeforeDestroy, this);
    m_ScriptFed = true;
    m_ScriptSampleCount = samplesPerChannel;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = is3D;
    m_ScriptStream = stream;
    // The samples are raw floats from the script, so type and format are fixed here and
    // ReadBackFormat leaves them alone.
    m_Type = audiokit::kSoundTypeUser;
    m_Format = audiokit::kFormatPCMFloat;
    m_ScriptReader = reader;
    m_ScriptPositionSetter = positionSetter;
    // Strong handles keep the targets alive while the kit can still call them. A null target is
    // stored as 0.
    m_ScriptReaderTarget = readerTarget != nullptr ? managed::GCHandles::New(readerTarget) : 0;
    m_ScriptSetterTarget = setterTarget != nullptr ? managed::GCHandles::New(setterTarget) : 0;
    return Reload();
}

int AudioClip::GetTypeFromExtension(const std::string& extension)
{
    const std::string lower = LowerAscii(extension);
    if (lower == "ogg")
        return audiokit::kSoundTypeOggVorbis;
    if (lower == "mp2" || lower == "mp3")
        return audiokit::kSoundTypeMPEG;
    if (lower == "wav")
        return audiokit::kSoundTypeWAV;
    if (lower == "it")
        return audiokit::kSoundTypeIT;
    if (lower == "xm")
        return audiokit::kSoundTypeXM;
    if (lower == "s3m")
        return audiokit::kSoundTypeS3M;
    if (lower == "mod")
        return audiokit::kSoundTypeMOD;
    return audiokit::kSoundTypeUnknown;
}

// Recognised types except Ogg Vorbis, in line with InitFromWebRequest: "mp3" gives true, "ogg" and
// "flac" give false.
bool AudioClip::IsFormatSupported(const std::string& extension)
{
    const int type = GetTypeFromExtension(extension);
    return type != audiokit::kSoundTypeUnknown && type != audiokit::kSoundTypeOggVorbis;
}

// ---- script sample callbacks ----

audiokit::Result AudioClip::ScriptPCMRead(audiokit::Sound sound, void* data, unsigned dataBytes)
{
    AudioClip* clip = ClipOfSound(sound);
    AudioManager* manager = GetAudioManagerPtr();
    if (clip == nullptr || manager == nullptr || data == nullptr || !clip->m_ScriptReader)
        return audiokit::kOk;
    // Opened before any script object is touched and declared first, so it is destroyed last,
    // after the references below are gone.
    ScriptCallbackThreadScope thread;
    if (!thread.Ready())
        return audiokit::kOk;
    // Whole floats only: a byte count that is not a multiple of 4 leaves its tail zeroed.
    const unsigned floats = dataBytes / 4;
    managed::Ref<managed::Array<float>> samples = manager->GetScriptSampleArray(int32_t(floats));
    if (samples.IsNull())
        return audiokit::kOk;
    ScriptingInvocation invocation(clip->m_ScriptReader);
    managed::Ref<managed::Object> target = managed::GCHandles::GetTarget(clip->m_ScriptReaderTarget);
    invocation.SetObject(target.Get());
    // Ties the call to this clip by its instance ID.
    invocation.SetContextInstanceID(clip->GetInstanceID());
    invocation.AddArray(samples.Get());
    managed::Ref<managed::Exception> exception;
    invocation.InvokeChecked(&exception);
    if (!exception.IsNull())
        return audiokit::kOk;  // logged; the buffer stays as it was
    // Reached only when the reader did not throw, so a failed call never copies a half-filled
    // array.
    std::memcpy(data, samples->GetData(), size_t(floats) * 4);
    std::memset(static_cast<uint8_t*>(data) + size_t(floats) * 4, 0, dataBytes - floats * 4);
    return audiokit::kOk;
}

// Passes the new position to the script with the same thread handling as the reader. The subsound
// and time unit are not passed on, and a script exception still returns kOk to the kit.
audiokit::Result AudioClip::ScriptPCMSetPosition(audiokit::Sound sound, int, unsigned position, uint32_t)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr || !clip->m_ScriptPositionSetter)
        return audiokit::kOk;
    ScriptCallbackThreadScope thread;
    if (!thread.Ready())
        return audiokit::kOk;
    ScriptingInvocation invocation(clip->m_ScriptPositionSetter);
    managed::Ref<managed::Object> target = managed::GCHandles::GetTarget(clip->m_ScriptSetterTarget);
    invocation.SetObject(target.Get());
    invocation.SetContextInstanceID(clip->GetInstanceID());
    invocation.AddInt(int32_t(position));
    managed::Ref<managed::Exception> exception;
    invocation.InvokeChecked(&exception);
    return audiokit::kOk;
}

void RegisterAudioClipClass()
{
    // Only hands over the callback; the class itself is registered when that callback runs.
    RegisterClassCallbacks(kAudioClipClassID, audioclip_detail::RegisterClass, nullptr, nullptr, nullptr);
}
