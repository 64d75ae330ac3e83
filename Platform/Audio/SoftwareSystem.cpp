#include "Platform/Audio/SoftwareSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Platform/Audio/ReverbUnit.h"
#include "Platform/Audio/Stream.h"
#include "Platform/Audio/WavWriter.h"

namespace audiokit
{
namespace
{
constexpr int kOutputChannels = 2;
constexpr int kMaxChannelsLimit = 4096;
constexpr unsigned kMaxBlockLength = 16384;
constexpr size_t kMaxSoundBytes = size_t(512) << 20;
constexpr float kSpeedOfSound = 340.0f;
constexpr int kDefaultPriority = 128;

// Generations are unique in the process, so a handle never names an object of another system, or
// one made after a close, even at the same slot.
uint32_t NextGeneration()
{
    static std::atomic<uint32_t> s_Next{1};
    return s_Next.fetch_add(1, std::memory_order_relaxed);
}

constexpr uint64_t MakeHandle(size_t index, uint32_t generation)
{
    return (uint64_t(generation) << 32) | uint64_t(index + 1);
}
constexpr size_t HandleIndex(uint64_t handle) { return size_t(uint32_t(handle)) - 1; }
constexpr uint32_t HandleGeneration(uint64_t handle) { return uint32_t(handle >> 32); }

float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector Sub(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const Vector& v) { return std::sqrt(Dot(v, v)); }
bool Finite(const Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// UTF-16 (native order, zero-terminated) to UTF-8, for file names given wide.
std::string WideToUtf8(const char* wide)
{
    std::string out;
    const auto* p = reinterpret_cast<const uint16_t*>(wide);
    for (size_t i = 0; p[i] != 0; ++i)
    {
        uint32_t c = p[i];
        if (c >= 0xD800 && c < 0xDC00 && p[i + 1] >= 0xDC00 && p[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (p[++i] - 0xDC00);
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
            out += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {char(0xE0 | c >> 12), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            out += {char(0xF0 | c >> 18), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
                    char(0x80 | (c & 0x3F))};
    }
    return out;
}

// Adds the frame between s0 and s1 (at `frac`) to a stereo output frame, and its send. Mono feeds
// both sides; with more channels the even ones sum to the left and the odd ones to the right.
void AddFrame(const float* s0, const float* s1, float frac, int channels, float left, float right, float send,
              float* target, float* sendTarget)
{
    float l = 0.0f, r = 0.0f;
    if (channels == 1)
    {
        l = r = s0[0] + (s1[0] - s0[0]) * frac;
    }
    else
    {
        for (int ch = 0; ch < channels; ++ch)
            (ch % 2 == 0 ? l : r) += s0[ch] + (s1[ch] - s0[ch]) * frac;
        const float share = 2.0f / float(channels + (channels & 1));
        l *= share;
        r *= share;
    }
    target[0] += l * left;
    target[1] += r * right;
    if (send > 0.0f)
    {
        sendTarget[0] += l * left * send;
        sendTarget[1] += r * right * send;
    }
}

void SDLCALL SDLPull(void* userData, Uint8* stream, int bytes)
{
    static_cast<SoftwareSystem*>(userData)->PullBlock(reinterpret_cast<float*>(stream),
                                                      unsigned(bytes) / (sizeof(float) * kOutputChannels));
}
}  // namespace

struct SoftwareSystem::SoundRecord
{
    uint32_t generation = NextGeneration();
    bool live = false;
    DecodedAudio audio;  // a stream's layout only: its frames are in the stream's ring
    std::shared_ptr<Stream> stream;
    uint32_t mode = 0;
    int priority = kDefaultPriority;
    void* userData = nullptr;
};

struct SoftwareSystem::ChannelRecord
{
    uint32_t generation = NextGeneration();
    bool live = false;
    bool started = false;
    size_t sound = SIZE_MAX;
    size_t unit = SIZE_MAX;  // a custom unit played as the sound
    double position = 0.0;   // in source frames; a stream's: the fraction of a frame past the ring's first
    float frequency = 0.0f;
    float volume = 1.0f;
    float pan = 0.0f;
    bool mute = false;
    bool paused = false;
    uint64_t startClock = 0;
    int priority = kDefaultPriority;
    uint32_t mode = 0;
    size_t group = 0;
    void* userData = nullptr;
    Vector position3D, velocity, coneOrientation{0, 0, 1};
    float panLevel = 1.0f;
    float spread = 0.0f;
    float dopplerLevel = 1.0f;
    float coneInside = 360.0f, coneOutside = 360.0f, coneOutsideVolume = 1.0f;
    ChannelReverbProperties reverb;
};

struct SoftwareSystem::GroupRecord
{
    uint32_t generation = NextGeneration();
    bool live = false;
    std::string name;
    size_t parent = SIZE_MAX;
    std::vector<size_t> children;
    float volume = 1.0f;
    bool paused = false;
    std::vector<size_t> chain;  // index 0 is the head: the last unit the signal passes
    std::vector<float> buffer;
};

struct SoftwareSystem::UnitRecord
{
    uint32_t generation = NextGeneration();
    bool live = false;
    std::unique_ptr<EffectUnit> effect;
    DSPDescription custom;
    bool bypass = false;
    bool active = true;
    size_t group = SIZE_MAX;
};

std::unique_ptr<System> CreateSoftwareSystem() { return std::make_unique<SoftwareSystem>(); }

SoftwareSystem::SoftwareSystem() = default;

struct SoftwareSystem::ReverbRecord
{
    uint32_t generation = NextGeneration();
    bool live = false;
    bool active = false;
    Vector position;
    float minDistance = 0.0f, maxDistance = 0.0f;
    float weight = 0.0f;  // of the listener's distance, for the block being mixed
    ReverbProperties properties;
    std::unique_ptr<ReverbUnit> unit;
};

SoftwareSystem::~SoftwareSystem() { release(); }

// ---- look-ups ----

template <class Record>
static Record* FindIn(std::vector<std::unique_ptr<Record>>& records, uint64_t handle)
{
    if (handle == 0)
        return nullptr;
    const size_t index = HandleIndex(handle);
    if (index >= records.size() || !records[index]->live || records[index]->generation != HandleGeneration(handle))
        return nullptr;
    return records[index].get();
}

template <class Record>
static size_t AllocateIn(std::vector<std::unique_ptr<Record>>& records)
{
    for (size_t i = 0; i < records.size(); ++i)
        if (!records[i]->live)
            return i;
    records.push_back(std::make_unique<Record>());
    return records.size() - 1;
}

SoftwareSystem::SoundRecord* SoftwareSystem::FindSound(Sound handle) { return FindIn(m_Sounds, handle); }
SoftwareSystem::GroupRecord* SoftwareSystem::FindGroup(ChannelGroup handle) { return FindIn(m_Groups, handle); }
SoftwareSystem::UnitRecord* SoftwareSystem::FindUnit(DSP handle) { return FindIn(m_Units, handle); }
SoftwareSystem::ReverbRecord* SoftwareSystem::FindReverb(Reverb handle) { return FindIn(m_Reverbs, handle); }

SoftwareSystem::ChannelRecord* SoftwareSystem::FindChannel(Channel handle)
{
    if (handle == 0)
        return nullptr;
    const size_t index = HandleIndex(handle);
    if (index >= m_Channels.size() || !m_Channels[index].live || m_Channels[index].generation != HandleGeneration(handle))
        return nullptr;
    return &m_Channels[index];
}

Channel SoftwareSystem::ChannelHandle(size_t index) const { return MakeHandle(index, m_Channels[index].generation); }

#define LOCK std::lock_guard<std::recursive_mutex> lock(m_Lock)
// Each call below finds its object under the lock or answers invalid handle.
#define FIND(Type, var, finder, handle) \
    LOCK;                               \
    Type* var = finder(handle);         \
    if (var == nullptr)                 \
    return kErrInvalidHandle
#define CHANNEL(handle) FIND(ChannelRecord, c, FindChannel, handle)
#define UNIT(handle) FIND(UnitRecord, u, FindUnit, handle)
#define GROUP(handle) FIND(GroupRecord, g, FindGroup, handle)
#define REVERB(handle) FIND(ReverbRecord, r, FindReverb, handle)
#define SOUND(handle) FIND(SoundRecord, record, FindSound, handle)

// ---- set-up ----

Result SoftwareSystem::setOutput(int output)
{
    LOCK;
    if (m_Initialised)
        return kErrInitialization;
    if (output != kOutputAutoDetect && output != kOutputNoSound && output != kOutputWavWriter &&
        output != kOutputManual && output != kOutputSDL)
        return kErrInvalidParam;
    m_Output = output;
    return kOk;
}

Result SoftwareSystem::getOutput(int* output)
{
    LOCK;
    if (output == nullptr)
        return kErrInvalidParam;
    *output = m_Initialised ? m_ActiveOutput : m_Output;
    return kOk;
}

Result SoftwareSystem::setOutputFile(const char* path)
{
    LOCK;
    if (path == nullptr || m_Initialised)
        return kErrInvalidParam;
    m_OutputFile = path;
    return kOk;
}

Result SoftwareSystem::getNumDrivers(int* count)
{
    LOCK;
    if (count == nullptr)
        return kErrInvalidParam;
    if (m_Output == kOutputAutoDetect || m_Output == kOutputSDL)
    {
        if (!m_SDLAudioStarted && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            m_SDLAudioStarted = true;
        *count = m_SDLAudioStarted ? std::max(0, SDL_GetNumAudioDevices(0)) : 0;
        return kOk;
    }
    *count = 1;  // the output itself
    return kOk;
}

Result SoftwareSystem::setDriver(int driver)
{
    LOCK;
    return driver >= 0 ? kOk : kErrInvalidParam;
}

Result SoftwareSystem::getDriver(int* driver)
{
    LOCK;
    if (driver == nullptr)
        return kErrInvalidParam;
    *driver = 0;  // the default device
    return kOk;
}

// The size of each stream's ring of decoded frames (counted as 16-bit frames of the sound's layout).
Result SoftwareSystem::setStreamBufferSize(unsigned size, uint32_t timeUnit)
{
    LOCK;
    if (size == 0 || (timeUnit != kTimeUnitMS && timeUnit != kTimeUnitPCM && timeUnit != kTimeUnitPCMBytes &&
                      timeUnit != kTimeUnitRawBytes))
        return kErrInvalidParam;
    m_StreamBufferSize = size;
    return kOk;
}

Result SoftwareSystem::getDriverCaps(int driver, int* caps, int* minFrequency, int* maxFrequency, int* speakerMode)
{
    LOCK;
    if (driver < 0)
        return kErrInvalidParam;
    if (caps)
        *caps = 0;
    if (minFrequency)
        *minFrequency = 8000;
    if (maxFrequency)
        *maxFrequency = 192000;
    if (speakerMode)
        *speakerMode = kSpeakerModeStereo;
    return kOk;
}

Result SoftwareSystem::setSpeakerMode(int speakerMode)
{
    LOCK;
    if (m_Initialised || speakerMode < kSpeakerModeRaw || speakerMode >= kSpeakerModeMax)
        return kErrInvalidParam;
    m_SpeakerMode = speakerMode;
    return kOk;
}

Result SoftwareSystem::getSpeakerMode(int* speakerMode)
{
    LOCK;
    if (speakerMode == nullptr)
        return kErrInvalidParam;
    *speakerMode = m_SpeakerMode;
    return kOk;
}

Result SoftwareSystem::setDSPBufferSize(unsigned length, int count)
{
    LOCK;
    if (m_Initialised || length == 0 || length > kMaxBlockLength || count < 2 || count > 64)
        return kErrInvalidParam;
    m_BlockLength = length;
    m_BlockCount = count;
    return kOk;
}

Result SoftwareSystem::getDSPBufferSize(unsigned* length, int* count)
{
    LOCK;
    if (length)
        *length = m_BlockLength;
    if (count)
        *count = m_BlockCount;
    return kOk;
}

Result SoftwareSystem::setSoftwareFormat(int sampleRate, int format, int outputChannels)
{
    LOCK;
    if (m_Initialised || sampleRate < 8000 || sampleRate > 192000)
        return kErrInvalidParam;
    if ((format != kFormatNone && format != kFormatPCMFloat) || (outputChannels != 0 && outputChannels != kOutputChannels))
        return kErrUnsupported;
    m_SampleRate = sampleRate;
    return kOk;
}

Result SoftwareSystem::getSoftwareFormat(int* sampleRate, int* format, int* outputChannels)
{
    LOCK;
    if (sampleRate)
        *sampleRate = m_SampleRate;
    if (format)
        *format = kFormatPCMFloat;
    if (outputChannels)
        *outputChannels = kOutputChannels;
    return kOk;
}

Result SoftwareSystem::setCallback(SystemCallback callback)
{
    LOCK;
    m_Callback = callback;
    return kOk;
}

Result SoftwareSystem::init(int maxChannels, uint32_t flags, const PlatformDriverData* driverData)
{
    (void)flags;  // profiling is accepted and ignored
    int output = kOutputNoSound;
    {
        LOCK;
        if (m_Initialised)
            return kErrInitialization;
        if (maxChannels < 1 || maxChannels > kMaxChannelsLimit)
            return kErrInvalidParam;
        if (driverData)
            m_DriverData = *driverData;
        m_Channels.assign(size_t(maxChannels), ChannelRecord());
        m_Scratch.assign(size_t(m_BlockLength) * kOutputChannels, 0.0f);
        m_ChannelBuffer.assign(size_t(m_BlockLength) * kOutputChannels, 0.0f);
        m_DiscardBuffer.assign(size_t(m_BlockLength) * kOutputChannels, 0.0f);
        m_ReverbSend.assign(size_t(m_BlockLength) * kOutputChannels, 0.0f);
        m_Groups.clear();
        m_Groups.push_back(std::make_unique<GroupRecord>());
        GroupRecord& master = *m_Groups[0];
        master.live = true;
        master.name = "Master";
        master.buffer.assign(size_t(m_BlockLength) * kOutputChannels, 0.0f);
        m_Clock = 0;
        m_FixedSteps = 0;
        m_FramesAdvanced = 0;
        m_LastUpdate = std::chrono::steady_clock::now();
        output = m_Output;
    }
    // The device's thread holds the device's lock when it takes ours to pull a block: the device is
    // opened and started without holding ours (as close closes it), so the two are never taken in
    // the other order.
    uint32_t device = 0;
    int devices = 0;
    if (output == kOutputAutoDetect || output == kOutputSDL)
        OpenDevice(output, device, devices);
    {
        LOCK;
        m_ActiveOutput = output;
        const Result opened = output == kOutputSDL && device == 0 ? kErrOutputInit
                              : output == kOutputWavWriter        ? OpenWavFile()
                                                                  : kOk;
        if (opened != kOk)
        {
            m_Channels.clear();
            m_Groups.clear();
            return opened;
        }
        m_SDLDevice = device;
        if (device != 0)
            m_KnownDeviceCount = devices;
        m_Initialised = true;
    }
    if (device != 0)
        SDL_PauseAudioDevice(device, 0);
    return kOk;
}

// An automatic output without a device plays nothing; the SDL output without one fails (device 0).
void SoftwareSystem::OpenDevice(int& output, uint32_t& device, int& devices)
{
    getNumDrivers(&devices);
    if (devices > 0)
    {
        SDL_AudioSpec want{}, have{};
        want.freq = m_SampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = kOutputChannels;
        want.samples = Uint16(std::min<unsigned>(m_BlockLength, 8192));
        want.callback = SDLPull;
        want.userdata = this;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device != 0)
        output = kOutputSDL;
    else if (output == kOutputAutoDetect)
        output = kOutputNoSound;
}

Result SoftwareSystem::OpenWavFile()
{
    m_WavFile = std::fopen(m_OutputFile.c_str(), "wb");
    if (m_WavFile == nullptr)
        return kErrFileNotFound;
    const std::vector<uint8_t> header = WavHeader(kFormatPCMFloat, kOutputChannels, m_SampleRate, 0);
    m_WavBytes = 0;
    m_WavWriteFailed = false;
    if (std::fwrite(header.data(), 1, header.size(), m_WavFile) != header.size())
    {
        std::fclose(m_WavFile);
        m_WavFile = nullptr;
        return kErrFileWrite;
    }
    return kOk;
}

Result SoftwareSystem::CloseOutput()
{
    if (m_WavFile == nullptr)
        return kOk;
    // The header's sizes are written once the length is known.
    const uint32_t bytes = uint32_t(std::min<uint64_t>(m_WavBytes, 0xFFFFFFFFu - 36));
    const std::vector<uint8_t> header = WavHeader(kFormatPCMFloat, kOutputChannels, m_SampleRate, bytes);
    bool written = !m_WavWriteFailed && std::fseek(m_WavFile, 0, SEEK_SET) == 0 &&
                   std::fwrite(header.data(), 1, header.size(), m_WavFile) == header.size();
    written = std::fclose(m_WavFile) == 0 && written;
    m_WavFile = nullptr;
    return written ? kOk : kErrFileWrite;
}

Result SoftwareSystem::close()
{
    // Closing the device waits for its thread, which takes the lock: close it without holding the lock.
    uint32_t device = 0;
    {
        LOCK;
        device = m_SDLDevice;
        m_SDLDevice = 0;
    }
    if (device != 0)
        SDL_CloseAudioDevice(device);
    // The stream thread may be in a user sound's callback that calls the kit: end it unlocked too.
    m_StreamThread.Stop();
    LOCK;
    if (!m_Initialised)
        return kOk;
    const Result closed = CloseOutput();
    m_Initialised = false;
    m_Channels.clear();
    m_Groups.clear();
    m_Units.clear();
    m_Reverbs.clear();
    m_Sounds.clear();
    return closed;
}

Result SoftwareSystem::lockMixer()
{
    m_Lock.lock();
    return kOk;
}

Result SoftwareSystem::unlockMixer()
{
    m_Lock.unlock();
    return kOk;
}

Result SoftwareSystem::release()
{
    const Result closed = close();
    LOCK;
    if (m_SDLAudioStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SDLAudioStarted = false;
    }
    return closed;
}

Result SoftwareSystem::setFixedUpdateStep(double seconds)
{
    LOCK;
    if (!(seconds >= 0.0) || !std::isfinite(seconds))
        return kErrInvalidParam;
    m_FixedStep = seconds;
    m_FixedSteps = 0;
    m_FramesAdvanced = 0;
    return kOk;
}

Result SoftwareSystem::update()
{
    LOCK;
    if (!m_Initialised)
        return kErrInitialization;
    if (m_ActiveOutput == kOutputSDL && m_Callback != nullptr)
    {
        const int devices = SDL_GetNumAudioDevices(0);
        if (devices != m_KnownDeviceCount)
        {
            m_KnownDeviceCount = devices;
            m_Callback(0, nullptr, nullptr);
        }
    }
    if (m_ActiveOutput != kOutputNoSound && m_ActiveOutput != kOutputWavWriter)
        return kOk;
    // Null and file outputs advance the mixer themselves: by the fixed step (whole frames, never
    // drifting over many steps) or by the wall clock.
    uint64_t frames = 0;
    if (m_FixedStep > 0.0)
    {
        ++m_FixedSteps;
        const auto target = uint64_t(std::llround(double(m_FixedSteps) * m_FixedStep * m_SampleRate));
        frames = target - m_FramesAdvanced;
    }
    else
    {
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - m_LastUpdate).count();
        const auto target = m_FramesAdvanced + uint64_t(std::max(0.0, elapsed) * m_SampleRate);
        frames = std::min<uint64_t>(target - m_FramesAdvanced, uint64_t(m_SampleRate));  // at most a second
        m_LastUpdate += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(double(frames) / m_SampleRate));
    }
    m_FramesAdvanced += frames;
    while (frames > 0)
    {
        const unsigned block = unsigned(std::min<uint64_t>(frames, m_BlockLength));
        if (WaitsForStreams())
            WaitForStreams(block);
        MixBlock(m_DiscardBuffer.data(), block);
        if (m_WavFile != nullptr && !m_WavWriteFailed)
        {
            const size_t count = size_t(block) * kOutputChannels;
            if (std::fwrite(m_DiscardBuffer.data(), sizeof(float), count, m_WavFile) != count)
                m_WavWriteFailed = true;
            m_WavBytes += uint64_t(block) * kOutputChannels * sizeof(float);
        }
        frames -= block;
    }
    return kOk;
}

Result SoftwareSystem::mix(float* out, unsigned frames)
{
    LOCK;
    if (!m_Initialised)
        return kErrInitialization;
    if (m_ActiveOutput != kOutputManual || (out == nullptr && frames > 0))
        return kErrInvalidParam;
    while (frames > 0)
    {
        const unsigned block = std::min(frames, m_BlockLength);
        WaitForStreams(block);
        MixBlock(out, block);
        out += size_t(block) * kOutputChannels;
        frames -= block;
    }
    return kOk;
}

// Outputs that are not real time (the manual pump, and the null and file outputs in fixed steps)
// wait for the streams to have a block's frames, so their runs repeat exactly; a real-time output
// plays silence for a stream that starves.
bool SoftwareSystem::WaitsForStreams() const
{
    return m_ActiveOutput == kOutputManual ||
           (m_FixedStep > 0.0 && (m_ActiveOutput == kOutputNoSound || m_ActiveOutput == kOutputWavWriter));
}

// Called with the lock held once; it is let go while waiting, since the stream thread may be in a
// user sound's callback that calls the kit.
void SoftwareSystem::WaitForStreams(unsigned frames)
{
    m_WaitList.clear();
    m_WaitFrames.clear();
    for (const ChannelRecord& c : m_Channels)
    {
        if (!c.live || c.sound == SIZE_MAX || c.paused || GroupChainPaused(c.group) || c.startClock >= m_Clock + frames)
            continue;
        const std::shared_ptr<Stream>& stream = m_Sounds[c.sound]->stream;
        if (!stream)
            continue;
        // Doppler can raise the step up to ten times.
        const double step = std::fabs(double(c.frequency)) * 10.0 / m_SampleRate;
        m_WaitList.push_back(stream);
        m_WaitFrames.push_back(size_t(std::ceil(c.position + step * frames)) + 2);
    }
    if (m_WaitList.empty())
        return;
    const size_t count = m_WaitList.size();
    m_Lock.unlock();
    for (size_t i = 0; i < count; ++i)
        m_WaitList[i]->WaitForFrames(m_WaitFrames[i], 5000);
    m_Lock.lock();
}

void SoftwareSystem::PullBlock(float* out, unsigned frames)
{
    LOCK;
    if (!m_Initialised)
    {
        std::memset(out, 0, size_t(frames) * kOutputChannels * sizeof(float));
        return;
    }
    MixFrames(out, frames);
}

void SoftwareSystem::MixFrames(float* out, unsigned frames)
{
    while (frames > 0)
    {
        const unsigned block = std::min(frames, m_BlockLength);
        MixBlock(out, block);
        out += size_t(block) * kOutputChannels;
        frames -= block;
    }
}

Result SoftwareSystem::getDSPClock(unsigned* high, unsigned* low)
{
    LOCK;
    if (high == nullptr || low == nullptr)
        return kErrInvalidParam;
    *high = unsigned(m_Clock >> 32);
    *low = unsigned(m_Clock);
    return kOk;
}

// ---- 3D ----

Result SoftwareSystem::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    LOCK;
    if (!std::isfinite(dopplerScale) || !std::isfinite(rolloffScale) || !(distanceFactor > 0.0f) ||
        !std::isfinite(distanceFactor))
        return kErrInvalidParam;
    m_DopplerScale = dopplerScale;
    m_DistanceFactor = distanceFactor;
    m_RolloffScale = rolloffScale;
    return kOk;
}

Result SoftwareSystem::set3DRolloffCallback(RolloffCallback callback)
{
    LOCK;
    m_Rolloff = callback;
    return kOk;
}

Result SoftwareSystem::set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                               const Vector* forward, const Vector* up)
{
    LOCK;
    if (listener != 0)
        return kErrInvalidParam;
    if ((position && !Finite(*position)) || (velocity && !Finite(*velocity)) || (forward && !Finite(*forward)) ||
        (up && !Finite(*up)))
        return kErrInvalidParam;
    if (position)
        m_ListenerPosition = *position;
    if (velocity)
        m_ListenerVelocity = *velocity;
    if (forward)
        m_ListenerForward = *forward;
    if (up)
        m_ListenerUp = *up;
    return kOk;
}

// ---- sounds ----

Result SoftwareSystem::LoadSoundBytes(const char* nameOrData, uint32_t mode, const CreateSoundInfo* info,
                                      std::vector<uint8_t>& bytes, const uint8_t** data, size_t* size)
{
    if (mode & (kModeOpenMemory | kModeOpenMemoryPoint))
    {
        if (info == nullptr || (nameOrData == nullptr && info->length > 0))
            return kErrInvalidParam;
        *data = reinterpret_cast<const uint8_t*>(nameOrData);
        *size = info->length;
        return kOk;
    }
    if (info != nullptr && info->fileOpen != nullptr && info->fileRead != nullptr)
    {
        unsigned fileSize = 0;
        void* handle = nullptr;
        void* userData = nullptr;
        Result result = info->fileOpen(nameOrData, &fileSize, &handle, &userData);
        if (result != kOk)
            return result;
        if (info->fileSeek != nullptr && info->fileOffset > 0)
            result = info->fileSeek(handle, info->fileOffset, userData);
        uint8_t chunk[16384];
        while (result == kOk)
        {
            unsigned got = 0;
            result = info->fileRead(handle, chunk, sizeof(chunk), &got, userData);
            got = std::min<unsigned>(got, sizeof(chunk));
            if (bytes.size() + got > kMaxSoundBytes)
            {
                result = kErrFormat;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
            if (got == 0 && result == kOk)
                result = kErrFileEof;
        }
        if (info->fileClose != nullptr)
            info->fileClose(handle, userData);
        if (result != kErrFileEof)
            return result;
    }
    else
    {
        if (nameOrData == nullptr)
            return kErrInvalidParam;
        const std::string path = (mode & kModeWideName) ? WideToUtf8(nameOrData) : std::string(nameOrData);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return kErrFileNotFound;
        const long offset = info ? long(info->fileOffset) : 0;
        size_t want = info && info->length > 0 ? size_t(info->length) : kMaxSoundBytes;
        if (std::fseek(file, offset, SEEK_SET) != 0)
        {
            std::fclose(file);
            return kErrCouldNotSeek;
        }
        uint8_t chunk[16384];
        while (want > 0)
        {
            const size_t got = std::fread(chunk, 1, std::min(want, sizeof(chunk)), file);
            if (got == 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + got);
            want -= got;
        }
        std::fclose(file);
    }
    *data = bytes.data();
    *size = bytes.size();
    return kOk;
}

Result SoftwareSystem::createSound(const char* nameOrData, uint32_t mode, const CreateSoundInfo* info, Sound* sound)
{
    LOCK;
    if (sound == nullptr)
        return kErrInvalidParam;
    *sound = 0;
    if (!m_Initialised)
        return kErrInitialization;
    if (info != nullptr && info->size != int(sizeof(CreateSoundInfo)))
        return kErrInvalidParam;
    const size_t index = AllocateIn(m_Sounds);
    SoundRecord& record = *m_Sounds[index];
    const Sound handle = MakeHandle(index, record.generation);
    if (mode & (kModeCreateStream | kModeOpenUser))
    {
        const Result created = CreateStreamSound(nameOrData, mode, info, record, handle);
        if (created != kOk)
            return created;
    }
    else
    {
        std::vector<uint8_t> bytes;
        const uint8_t* data = nullptr;
        size_t size = 0;
        const Result loaded = LoadSoundBytes(nameOrData, mode, info, bytes, &data, &size);
        if (loaded != kOk)
            return loaded;
        const int type = (mode & kModeOpenRaw) ? kSoundTypeRaw : info ? info->suggestedSoundType : kSoundTypeUnknown;
        const Result decoded = DecodeAudio(type, data, size, info, record.audio);
        if (decoded != kOk)
            return decoded;
    }
    record.live = true;
    record.mode = mode;
    record.priority = kDefaultPriority;
    record.userData = info ? info->userData : nullptr;
    if (record.stream)
        m_StreamThread.Add(record.stream);
    *sound = handle;
    return kOk;
}

// Streams (and user sounds, whose samples come from the PCM callback) open their decoder here and
// decode nothing: the stream thread fills their ring.
Result SoftwareSystem::CreateStreamSound(const char* nameOrData, uint32_t mode, const CreateSoundInfo* info,
                                         SoundRecord& record, Sound handle)
{
    std::unique_ptr<StreamDecoder> decoder;
    std::vector<uint8_t> bytes;
    size_t chunkBytes = info && info->decodeBufferSize ? info->decodeBufferSize : 16384;
    if (mode & kModeOpenUser)
    {
        if (info == nullptr || info->numChannels < 1 || info->numChannels > 16 || info->defaultFrequency < 1 ||
            info->defaultFrequency > 384000 || info->length / 4 > kMaxDecodedSamples)
            return kErrInvalidParam;
        decoder = OpenUserDecoder(handle, *info, info->length / 4 / unsigned(info->numChannels));
    }
    else
    {
        const uint8_t* data = nullptr;
        size_t size = 0;
        const Result loaded = LoadSoundBytes(nameOrData, mode, info, bytes, &data, &size);
        if (loaded != kOk)
            return loaded;
        if (data != bytes.data())
            bytes.assign(data, data + size);  // the caller's memory need not outlive the sound
        const int type = (mode & kModeOpenRaw) ? kSoundTypeRaw : info ? info->suggestedSoundType : kSoundTypeUnknown;
        const Result opened = OpenStreamDecoder(type, bytes.data(), bytes.size(), info, decoder);
        if (opened != kOk)
            return opened;
    }
    record.audio = decoder->Layout();
    const size_t frameBytes = size_t(record.audio.channels) * sizeof(float);
    // The ring: the stream buffer size counted in 16-bit frames, and at least sixteen blocks.
    const size_t capacity = std::max<size_t>(m_StreamBufferSize / (size_t(record.audio.channels) * 2),
                                             size_t(m_BlockLength) * 16);
    record.stream = std::make_shared<Stream>(std::move(bytes), std::move(decoder), capacity,
                                             std::max<size_t>(1, chunkBytes / frameBytes));
    return kOk;
}

Result SoftwareSystem::soundRelease(Sound sound)
{
    std::shared_ptr<Stream> stream;
    {
        SOUND(sound);
        const size_t index = HandleIndex(sound);
        for (ChannelRecord& channel : m_Channels)
            if (channel.live && channel.sound == index)
                FreeChannel(channel);
        record->live = false;
        record->generation = NextGeneration();
        record->audio = DecodedAudio();
        stream = std::move(record->stream);
    }
    // Unlocked: the stream thread may be in this sound's callback, which may call the kit.
    if (stream)
    {
        m_StreamThread.Remove(stream);
        stream->Close();
    }
    return kOk;
}

uint64_t SoftwareSystem::SoundFrames(const SoundRecord& record) const
{
    return record.stream ? record.stream->LengthFrames() : record.audio.Frames();
}

Result SoftwareSystem::soundGetLength(Sound sound, unsigned* length, uint32_t timeUnit)
{
    SOUND(sound);
    if (length == nullptr)
        return kErrInvalidParam;
    const DecodedAudio& a = record->audio;
    const uint64_t frames = SoundFrames(*record);
    switch (timeUnit)
    {
    case kTimeUnitMS: *length = unsigned(double(frames) * 1000.0 / a.frequency); return kOk;
    case kTimeUnitPCM: *length = unsigned(frames); return kOk;
    case kTimeUnitPCMBytes: *length = unsigned(frames * uint64_t(a.channels) * uint64_t(a.bits / 8)); return kOk;
    default: return kErrInvalidParam;
    }
}

Result SoftwareSystem::soundGetFormat(Sound sound, int* type, int* format, int* channels, int* bits)
{
    SOUND(sound);
    if (type)
        *type = record->audio.type;
    if (format)
        *format = record->audio.format;
    if (channels)
        *channels = record->audio.channels;
    if (bits)
        *bits = record->audio.bits;
    return kOk;
}

Result SoftwareSystem::soundGetDefaults(Sound sound, float* frequency, int* priority)
{
    SOUND(sound);
    if (frequency)
        *frequency = float(record->audio.frequency);
    if (priority)
        *priority = record->priority;
    return kOk;
}

Result SoftwareSystem::soundSetMode(Sound sound, uint32_t mode)
{
    SOUND(sound);
    // Loop flags and 2D/3D replace their own kind only.
    if (mode & (kModeLoopOff | kModeLoopNormal))
        record->mode = (record->mode & ~(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
    if (mode & (kMode2D | kMode3D))
        record->mode = (record->mode & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
    return kOk;
}

Result SoftwareSystem::soundGetMode(Sound sound, uint32_t* mode)
{
    SOUND(sound);
    if (mode == nullptr)
        return kErrInvalidParam;
    *mode = record->mode;
    return kOk;
}

Result SoftwareSystem::soundGetUserData(Sound sound, void** userData)
{
    SOUND(sound);
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = record->userData;
    return kOk;
}

// ---- channels ----

Result SoftwareSystem::AllocateChannel(int priority, size_t* index)
{
    size_t victim = SIZE_MAX;
    for (size_t i = 0; i < m_Channels.size(); ++i)
    {
        if (!m_Channels[i].live)
        {
            *index = i;
            return kOk;
        }
        if (victim == SIZE_MAX || m_Channels[i].priority > m_Channels[victim].priority)
            victim = i;
    }
    // Every channel is busy: the least important one gives way to one at least as important.
    if (victim == SIZE_MAX || m_Channels[victim].priority < priority)
        return kErrChannelAlloc;
    FreeChannel(m_Channels[victim]);
    *index = victim;
    return kOk;
}

void SoftwareSystem::FreeChannel(ChannelRecord& channel)
{
    channel = ChannelRecord();  // a fresh generation
}

Result SoftwareSystem::playSound(Sound sound, bool paused, Channel* channel)
{
    LOCK;
    if (channel == nullptr)
        return kErrInvalidParam;
    *channel = 0;
    SoundRecord* record = FindSound(sound);
    if (record == nullptr)
        return kErrInvalidHandle;
    if (record->stream)
    {
        // A stream plays once at a time: a new play takes it from the channel that had it.
        for (ChannelRecord& other : m_Channels)
            if (other.live && other.sound == HandleIndex(sound))
                FreeChannel(other);
    }
    size_t index = 0;
    const Result allocated = AllocateChannel(record->priority, &index);
    if (allocated != kOk)
        return allocated;
    if (record->stream)
    {
        record->stream->Restart(0);
        record->stream->SetLoop((record->mode & kModeLoopNormal) != 0);
        m_StreamThread.Wake();
    }
    ChannelRecord& c = m_Channels[index];
    c.live = true;
    c.sound = HandleIndex(sound);
    c.frequency = float(record->audio.frequency);
    c.mode = record->mode;
    c.paused = paused;
    c.priority = record->priority;
    *channel = ChannelHandle(index);
    return kOk;
}

Result SoftwareSystem::playDSP(DSP unit, bool paused, Channel* channel)
{
    LOCK;
    if (channel == nullptr)
        return kErrInvalidParam;
    *channel = 0;
    UnitRecord* record = FindUnit(unit);
    if (record == nullptr)
        return kErrInvalidHandle;
    if (record->custom.read == nullptr)
        return kErrUnsupported;
    size_t index = 0;
    const Result allocated = AllocateChannel(kDefaultPriority, &index);
    if (allocated != kOk)
        return allocated;
    ChannelRecord& c = m_Channels[index];
    c.live = true;
    c.unit = HandleIndex(unit);
    c.frequency = float(m_SampleRate);
    c.mode = kMode2D;
    c.paused = paused;
    *channel = ChannelHandle(index);
    return kOk;
}

// Synchronous under the lock: once stop returns, no callback sees this channel or its user data.
Result SoftwareSystem::channelStop(Channel channel)
{
    CHANNEL(channel);
    FreeChannel(*c);
    return kOk;
}

Result SoftwareSystem::channelSetPaused(Channel channel, bool paused)
{
    CHANNEL(channel);
    c->paused = paused;
    return kOk;
}

Result SoftwareSystem::channelGetPaused(Channel channel, bool* paused)
{
    CHANNEL(channel);
    if (paused == nullptr)
        return kErrInvalidParam;
    *paused = c->paused;
    return kOk;
}

Result SoftwareSystem::channelIsPlaying(Channel channel, bool* playing)
{
    CHANNEL(channel);
    if (playing == nullptr)
        return kErrInvalidParam;
    *playing = true;  // a live channel plays until it ends, paused or not
    return kOk;
}

Result SoftwareSystem::channelSetDelay(Channel channel, unsigned high, unsigned low)
{
    CHANNEL(channel);
    c->startClock = uint64_t(high) << 32 | low;
    return kOk;
}

Result SoftwareSystem::channelGetDelay(Channel channel, unsigned* high, unsigned* low)
{
    CHANNEL(channel);
    if (high == nullptr || low == nullptr)
        return kErrInvalidParam;
    *high = unsigned(c->startClock >> 32);
    *low = unsigned(c->startClock);
    return kOk;
}

Result SoftwareSystem::channelSetPosition(Channel channel, unsigned position, uint32_t timeUnit)
{
    CHANNEL(channel);
    if (c->sound == SIZE_MAX)
        return kErrUnsupported;
    const SoundRecord& sound = *m_Sounds[c->sound];
    const DecodedAudio& a = sound.audio;
    double frames = 0.0;
    switch (timeUnit)
    {
    case kTimeUnitPCM: frames = position; break;
    case kTimeUnitMS: frames = double(position) * a.frequency / 1000.0; break;
    case kTimeUnitPCMBytes: frames = double(position) / double(std::max(1, a.channels * a.bits / 8)); break;
    default: return kErrInvalidParam;
    }
    const uint64_t length = SoundFrames(sound);
    if (frames > double(length) && (length > 0 || !sound.stream))
        return kErrInvalidParam;
    if (sound.stream)
    {
        sound.stream->Restart(uint64_t(frames));
        m_StreamThread.Wake();
        c->position = 0.0;
        c->started = true;
        return kOk;
    }
    c->position = std::floor(frames);
    c->started = c->position > 0.0;  // a position set by hand is where play starts, whatever the direction
    return kOk;
}

Result SoftwareSystem::channelGetPosition(Channel channel, unsigned* position, uint32_t timeUnit)
{
    CHANNEL(channel);
    if (position == nullptr || c->sound == SIZE_MAX)
        return kErrInvalidParam;
    const SoundRecord& sound = *m_Sounds[c->sound];
    const DecodedAudio& a = sound.audio;
    const double frame = sound.stream ? double(sound.stream->Position()) : c->position;
    switch (timeUnit)
    {
    case kTimeUnitPCM: *position = unsigned(frame); return kOk;
    case kTimeUnitMS: *position = unsigned(frame * 1000.0 / a.frequency); return kOk;
    case kTimeUnitPCMBytes: *position = unsigned(frame) * unsigned(a.channels * a.bits / 8); return kOk;
    default: return kErrInvalidParam;
    }
}

Result SoftwareSystem::channelSetFrequency(Channel channel, float frequency)
{
    CHANNEL(channel);
    if (!std::isfinite(frequency))
        return kErrInvalidParam;
    c->frequency = frequency;
    return kOk;
}

Result SoftwareSystem::channelGetFrequency(Channel channel, float* frequency)
{
    CHANNEL(channel);
    if (frequency == nullptr)
        return kErrInvalidParam;
    *frequency = c->frequency;
    return kOk;
}

Result SoftwareSystem::channelSetVolume(Channel channel, float volume)
{
    CHANNEL(channel);
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    c->volume = volume;
    return kOk;
}

Result SoftwareSystem::channelGetVolume(Channel channel, float* volume)
{
    CHANNEL(channel);
    if (volume == nullptr)
        return kErrInvalidParam;
    *volume = c->volume;
    return kOk;
}

Result SoftwareSystem::channelSetPan(Channel channel, float pan)
{
    CHANNEL(channel);
    if (!std::isfinite(pan))
        return kErrInvalidParam;
    c->pan = std::clamp(pan, -1.0f, 1.0f);
    return kOk;
}

Result SoftwareSystem::channelSetMute(Channel channel, bool mute)
{
    CHANNEL(channel);
    c->mute = mute;
    return kOk;
}

Result SoftwareSystem::channelSetPriority(Channel channel, int priority)
{
    CHANNEL(channel);
    if (priority < 0 || priority > 256)
        return kErrInvalidParam;
    c->priority = priority;
    return kOk;
}

Result SoftwareSystem::channelSetMode(Channel channel, uint32_t mode)
{
    CHANNEL(channel);
    if (mode & (kModeLoopOff | kModeLoopNormal))
    {
        c->mode = (c->mode & ~(kModeLoopOff | kModeLoopNormal)) | (mode & (kModeLoopOff | kModeLoopNormal));
        if (c->sound != SIZE_MAX && m_Sounds[c->sound]->stream)
        {
            m_Sounds[c->sound]->stream->SetLoop((c->mode & kModeLoopNormal) != 0);
            m_StreamThread.Wake();
        }
    }
    if (mode & (kMode2D | kMode3D))
        c->mode = (c->mode & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
    return kOk;
}

Result SoftwareSystem::channelSetChannelGroup(Channel channel, ChannelGroup group)
{
    CHANNEL(channel);
    if (group == 0)
    {
        c->group = 0;
        return kOk;
    }
    if (FindGroup(group) == nullptr)
        return kErrInvalidHandle;
    c->group = HandleIndex(group);
    return kOk;
}

Result SoftwareSystem::channelSetUserData(Channel channel, void* userData)
{
    CHANNEL(channel);
    c->userData = userData;
    return kOk;
}

Result SoftwareSystem::channelGetUserData(Channel channel, void** userData)
{
    CHANNEL(channel);
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = c->userData;
    return kOk;
}

Result SoftwareSystem::channelGetCurrentSound(Channel channel, Sound* sound)
{
    CHANNEL(channel);
    if (sound == nullptr)
        return kErrInvalidParam;
    *sound = c->sound == SIZE_MAX ? 0 : MakeHandle(c->sound, m_Sounds[c->sound]->generation);
    return kOk;
}

Result SoftwareSystem::channelSetReverbProperties(Channel channel, const ChannelReverbProperties& properties)
{
    CHANNEL(channel);
    c->reverb = properties;
    return kOk;
}

Result SoftwareSystem::channelSet3DAttributes(Channel channel, const Vector* position, const Vector* velocity)
{
    CHANNEL(channel);
    if ((position && !Finite(*position)) || (velocity && !Finite(*velocity)))
        return kErrInvalidParam;
    if (position)
        c->position3D = *position;
    if (velocity)
        c->velocity = *velocity;
    return kOk;
}

Result SoftwareSystem::channelSet3DPanLevel(Channel channel, float level)
{
    CHANNEL(channel);
    if (!std::isfinite(level))
        return kErrInvalidParam;
    c->panLevel = std::clamp(level, 0.0f, 1.0f);
    return kOk;
}

Result SoftwareSystem::channelSet3DSpread(Channel channel, float angle)
{
    CHANNEL(channel);
    if (!std::isfinite(angle))
        return kErrInvalidParam;
    c->spread = std::clamp(angle, 0.0f, 360.0f);
    return kOk;
}

Result SoftwareSystem::channelSet3DDopplerLevel(Channel channel, float level)
{
    CHANNEL(channel);
    if (!std::isfinite(level))
        return kErrInvalidParam;
    c->dopplerLevel = std::clamp(level, 0.0f, 5.0f);
    return kOk;
}

Result SoftwareSystem::channelSet3DConeOrientation(Channel channel, const Vector* orientation)
{
    CHANNEL(channel);
    if (orientation == nullptr || !Finite(*orientation))
        return kErrInvalidParam;
    c->coneOrientation = *orientation;
    return kOk;
}

Result SoftwareSystem::channelSet3DConeSettings(Channel channel, float insideAngle, float outsideAngle,
                                                float outsideVolume)
{
    CHANNEL(channel);
    if (!std::isfinite(insideAngle) || !std::isfinite(outsideAngle) || !std::isfinite(outsideVolume) ||
        insideAngle > outsideAngle)
        return kErrInvalidParam;
    c->coneInside = std::clamp(insideAngle, 0.0f, 360.0f);
    c->coneOutside = std::clamp(outsideAngle, 0.0f, 360.0f);
    c->coneOutsideVolume = std::clamp(outsideVolume, 0.0f, 1.0f);
    return kOk;
}

// ---- channel groups ----

Result SoftwareSystem::getMasterChannelGroup(ChannelGroup* group)
{
    LOCK;
    if (group == nullptr)
        return kErrInvalidParam;
    if (!m_Initialised)
        return kErrInitialization;
    *group = MakeHandle(0, m_Groups[0]->generation);
    return kOk;
}

Result SoftwareSystem::createChannelGroup(const char* name, ChannelGroup* group)
{
    LOCK;
    if (group == nullptr)
        return kErrInvalidParam;
    *group = 0;
    if (!m_Initialised)
        return kErrInitialization;
    const size_t index = AllocateIn(m_Groups);
    GroupRecord& g = *m_Groups[index];
    g.live = true;
    g.name = name ? name : "";
    g.volume = 1.0f;
    g.paused = false;
    g.chain.clear();
    g.children.clear();
    g.buffer.assign(size_t(m_BlockLength) * kOutputChannels, 0.0f);
    g.parent = 0;
    m_Groups[0]->children.push_back(index);
    *group = MakeHandle(index, g.generation);
    return kOk;
}

void SoftwareSystem::DetachGroup(size_t index)
{
    GroupRecord& g = *m_Groups[index];
    if (g.parent != SIZE_MAX)
    {
        auto& siblings = m_Groups[g.parent]->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), index), siblings.end());
    }
    g.parent = SIZE_MAX;
}

Result SoftwareSystem::groupRelease(ChannelGroup group)
{
    GROUP(group);
    const size_t index = HandleIndex(group);
    if (index == 0)
        return kErrInvalidParam;
    // Channels and child groups fall back to the parent (or the master).
    const size_t parent = g->parent == SIZE_MAX ? 0 : g->parent;
    for (ChannelRecord& c : m_Channels)
        if (c.live && c.group == index)
            c.group = parent;
    for (size_t child : std::vector<size_t>(g->children))
    {
        m_Groups[child]->parent = parent;
        m_Groups[parent]->children.push_back(child);
    }
    for (size_t unit : g->chain)
        m_Units[unit]->group = SIZE_MAX;
    DetachGroup(index);
    g->live = false;
    g->generation = NextGeneration();
    g->children.clear();
    g->chain.clear();
    return kOk;
}

Result SoftwareSystem::groupAddGroup(ChannelGroup parent, ChannelGroup child)
{
    LOCK;
    if (FindGroup(parent) == nullptr || FindGroup(child) == nullptr)
        return kErrInvalidHandle;
    const size_t p = HandleIndex(parent), c = HandleIndex(child);
    if (c == 0)
        return kErrInvalidParam;
    for (size_t at = p; at != SIZE_MAX; at = m_Groups[at]->parent)
        if (at == c)
            return kErrInvalidParam;  // no cycles
    DetachGroup(c);
    m_Groups[c]->parent = p;
    m_Groups[p]->children.push_back(c);
    return kOk;
}

Result SoftwareSystem::groupGetParentGroup(ChannelGroup group, ChannelGroup* parent)
{
    GROUP(group);
    if (parent == nullptr)
        return kErrInvalidParam;
    *parent = g->parent == SIZE_MAX ? 0 : MakeHandle(g->parent, m_Groups[g->parent]->generation);
    return kOk;
}

Result SoftwareSystem::groupSetVolume(ChannelGroup group, float volume)
{
    GROUP(group);
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    g->volume = volume;  // not clamped: callers may amplify
    return kOk;
}

Result SoftwareSystem::groupGetVolume(ChannelGroup group, float* volume)
{
    GROUP(group);
    if (volume == nullptr)
        return kErrInvalidParam;
    *volume = g->volume;
    return kOk;
}

Result SoftwareSystem::groupSetPaused(ChannelGroup group, bool paused)
{
    GROUP(group);
    g->paused = paused;
    return kOk;
}

Result SoftwareSystem::groupAddDSP(ChannelGroup group, DSP unit)
{
    LOCK;
    GroupRecord* g = FindGroup(group);
    UnitRecord* u = FindUnit(unit);
    if (g == nullptr || u == nullptr)
        return kErrInvalidHandle;
    dspRemove(unit);
    g->chain.insert(g->chain.begin(), HandleIndex(unit));
    u->group = HandleIndex(group);
    return kOk;
}

// ---- effect units ----

Result SoftwareSystem::createDSPByType(int type, DSP* unit)
{
    LOCK;
    if (unit == nullptr)
        return kErrInvalidParam;
    *unit = 0;
    if (!m_Initialised)
        return kErrInitialization;
    if (!EffectUnit::IsKnownType(type))
        return kErrUnsupported;
    const size_t index = AllocateIn(m_Units);
    UnitRecord& u = *m_Units[index];
    u.live = true;
    u.effect = std::make_unique<EffectUnit>(type, m_SampleRate, kOutputChannels);
    u.custom = DSPDescription();
    u.bypass = false;
    u.active = true;
    u.group = SIZE_MAX;
    *unit = MakeHandle(index, u.generation);
    return kOk;
}

Result SoftwareSystem::createDSP(const DSPDescription& description, DSP* unit)
{
    LOCK;
    if (unit == nullptr)
        return kErrInvalidParam;
    *unit = 0;
    if (!m_Initialised)
        return kErrInitialization;
    if (description.read == nullptr)
        return kErrInvalidParam;
    const size_t index = AllocateIn(m_Units);
    UnitRecord& u = *m_Units[index];
    u.live = true;
    u.effect.reset();
    u.custom = description;
    u.bypass = false;
    u.active = true;
    u.group = SIZE_MAX;
    *unit = MakeHandle(index, u.generation);
    return kOk;
}

// Synchronous under the lock: once release returns, the mixer never calls the unit again.
Result SoftwareSystem::dspRelease(DSP unit)
{
    UNIT(unit);
    dspRemove(unit);
    const size_t index = HandleIndex(unit);
    for (ChannelRecord& c : m_Channels)
        if (c.live && c.unit == index)
            FreeChannel(c);
    u->live = false;
    u->generation = NextGeneration();
    u->effect.reset();
    u->custom = DSPDescription();
    return kOk;
}

Result SoftwareSystem::dspRemove(DSP unit)
{
    UNIT(unit);
    if (u->group != SIZE_MAX)
    {
        auto& chain = m_Groups[u->group]->chain;
        chain.erase(std::remove(chain.begin(), chain.end(), HandleIndex(unit)), chain.end());
        u->group = SIZE_MAX;
    }
    return kOk;
}

Result SoftwareSystem::dspSetParameter(DSP unit, int index, float value)
{
    UNIT(unit);
    if (!u->effect)
        return kErrUnsupported;
    return u->effect->SetParameter(index, value);
}

Result SoftwareSystem::dspGetParameter(DSP unit, int index, float* value)
{
    UNIT(unit);
    if (!u->effect)
        return kErrUnsupported;
    return u->effect->GetParameter(index, value);
}

Result SoftwareSystem::dspSetBypass(DSP unit, bool bypass)
{
    UNIT(unit);
    u->bypass = bypass;
    return kOk;
}

Result SoftwareSystem::dspGetBypass(DSP unit, bool* bypass)
{
    UNIT(unit);
    if (bypass == nullptr)
        return kErrInvalidParam;
    *bypass = u->bypass;
    return kOk;
}

Result SoftwareSystem::dspSetActive(DSP unit, bool active)
{
    UNIT(unit);
    u->active = active;
    return kOk;
}

Result SoftwareSystem::dspGetUserData(DSP unit, void** userData)
{
    UNIT(unit);
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = u->custom.userData;
    return kOk;
}

// ---- 3D reverbs ----

namespace
{
// The reverb unit's parameters for a property record: wet only, the channels' dry signal is mixed
// already.
void ToReverbParameters(const ReverbProperties& p, float* out)
{
    out[ReverbUnit::kDryLevel] = -10000.0f;
    out[ReverbUnit::kRoom] = float(p.room);
    out[ReverbUnit::kRoomHF] = float(p.roomHF);
    out[ReverbUnit::kDecayTime] = p.decayTime;
    out[ReverbUnit::kDecayHFRatio] = p.decayHFRatio;
    out[ReverbUnit::kReflectionsLevel] = float(p.reflections);
    out[ReverbUnit::kReflectionsDelay] = p.reflectionsDelay;
    out[ReverbUnit::kReverbLevel] = float(p.reverb);
    out[ReverbUnit::kReverbDelay] = p.reverbDelay;
    out[ReverbUnit::kDiffusion] = p.diffusion;
    out[ReverbUnit::kDensity] = p.density;
    out[ReverbUnit::kHFReference] = p.hfReference;
    out[ReverbUnit::kRoomLF] = float(p.roomLF);
    out[ReverbUnit::kLFReference] = p.lfReference;
}
}  // namespace

Result SoftwareSystem::createReverb(Reverb* reverb)
{
    LOCK;
    if (reverb == nullptr)
        return kErrInvalidParam;
    *reverb = 0;
    if (!m_Initialised)
        return kErrInitialization;
    const size_t index = AllocateIn(m_Reverbs);
    ReverbRecord& r = *m_Reverbs[index];
    r.live = true;
    r.active = false;
    r.position = Vector();
    r.minDistance = r.maxDistance = 0.0f;
    r.weight = 0.0f;
    r.properties = ReverbProperties();
    r.unit = std::make_unique<ReverbUnit>(m_SampleRate, kOutputChannels);
    float parameters[ReverbUnit::kParameterCount];
    ToReverbParameters(r.properties, parameters);
    r.unit->SetParameters(parameters);
    *reverb = MakeHandle(index, r.generation);
    return kOk;
}

Result SoftwareSystem::reverbRelease(Reverb reverb)
{
    REVERB(reverb);
    r->live = false;
    r->generation = NextGeneration();
    r->unit.reset();
    return kOk;
}

Result SoftwareSystem::reverbSet3DAttributes(Reverb reverb, const Vector* position, float minDistance, float maxDistance)
{
    REVERB(reverb);
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance < 0.0f || maxDistance < minDistance)
        return kErrInvalidParam;
    if (position != nullptr)
    {
        if (!std::isfinite(position->x) || !std::isfinite(position->y) || !std::isfinite(position->z))
            return kErrInvalidParam;
        r->position = *position;
    }
    r->minDistance = minDistance;
    r->maxDistance = maxDistance;
    return kOk;
}

Result SoftwareSystem::reverbSetProperties(Reverb reverb, const ReverbProperties& properties)
{
    REVERB(reverb);
    r->properties = properties;
    float parameters[ReverbUnit::kParameterCount];
    ToReverbParameters(properties, parameters);
    r->unit->SetParameters(parameters);
    return kOk;
}

Result SoftwareSystem::reverbGetProperties(Reverb reverb, ReverbProperties* properties)
{
    REVERB(reverb);
    if (properties == nullptr)
        return kErrInvalidParam;
    *properties = r->properties;
    return kOk;
}

Result SoftwareSystem::reverbSetActive(Reverb reverb, bool active)
{
    REVERB(reverb);
    r->active = active;
    return kOk;
}

// Each active reverb's share by the listener's distance: full within the minimum, none beyond the
// maximum, linear between. True when some reverb is heard.
bool SoftwareSystem::WeighReverbs()
{
    bool heard = false;
    for (auto& r : m_Reverbs)
    {
        r->weight = 0.0f;
        if (!r->live || !r->active)
            continue;
        const float d = Length(Sub(m_ListenerPosition, r->position));
        if (d <= r->minDistance)
            r->weight = 1.0f;
        else if (d < r->maxDistance)
            r->weight = (r->maxDistance - d) / (r->maxDistance - r->minDistance);
        heard = heard || r->weight > 0.0f;
    }
    return heard;
}

void SoftwareSystem::AddReverbs(float* master, unsigned frames)
{
    const size_t count = size_t(frames) * kOutputChannels;
    for (auto& r : m_Reverbs)
    {
        if (r->weight <= 0.0f)
            continue;
        r->unit->Process(m_ReverbSend.data(), m_Scratch.data(), frames);
        for (size_t i = 0; i < count; ++i)
            master[i] += r->weight * m_Scratch[i];
    }
}

// ---- mixing ----

bool SoftwareSystem::GroupChainPaused(size_t group) const
{
    for (size_t at = group; at != SIZE_MAX; at = m_Groups[at]->parent)
        if (m_Groups[at]->paused)
            return true;
    return false;
}

void SoftwareSystem::MixBlock(float* out, unsigned frames)
{
    for (auto& g : m_Groups)
        if (g->live)
            std::fill(g->buffer.begin(), g->buffer.begin() + ptrdiff_t(frames) * kOutputChannels, 0.0f);
    m_ReverbSendActive = WeighReverbs();
    if (m_ReverbSendActive)
        std::fill(m_ReverbSend.begin(), m_ReverbSend.begin() + ptrdiff_t(frames) * kOutputChannels, 0.0f);
    for (size_t i = 0; i < m_Channels.size(); ++i)
        if (m_Channels[i].live)
            MixChannel(i, frames);
    MixGroupTree(0, frames);
    GroupRecord& master = *m_Groups[0];
    if (m_ReverbSendActive)
        AddReverbs(master.buffer.data(), frames);
    for (size_t i = 0; i < size_t(frames) * kOutputChannels; ++i)
        out[i] = master.buffer[i] * master.volume;
    m_Clock += frames;
}

void SoftwareSystem::MixGroupTree(size_t index, unsigned frames)
{
    GroupRecord& g = *m_Groups[index];
    for (size_t child : g.children)
    {
        MixGroupTree(child, frames);
        const GroupRecord& c = *m_Groups[child];
        for (size_t i = 0; i < size_t(frames) * kOutputChannels; ++i)
            g.buffer[i] += c.buffer[i] * c.volume;
    }
    RunChain(g, frames);
}

// From the tail of the chain to its head.
void SoftwareSystem::RunChain(GroupRecord& group, unsigned frames)
{
    for (size_t at = group.chain.size(); at-- > 0;)
    {
        UnitRecord& u = *m_Units[group.chain[at]];
        if (u.bypass || !u.active)
            continue;
        if (u.effect)
        {
            u.effect->Process(group.buffer.data(), frames);
            continue;
        }
        DSPState state{MakeHandle(group.chain[at], u.generation), u.custom.userData};
        std::copy(group.buffer.begin(), group.buffer.begin() + ptrdiff_t(frames) * kOutputChannels, m_Scratch.begin());
        u.custom.read(&state, m_Scratch.data(), group.buffer.data(), frames, kOutputChannels, kOutputChannels);
    }
}

void SoftwareSystem::MixChannel(size_t index, unsigned frames)
{
    ChannelRecord& c = m_Channels[index];
    if (c.paused || GroupChainPaused(c.group))
        return;
    unsigned offset = 0;
    if (c.startClock > m_Clock)
    {
        if (c.startClock >= m_Clock + frames)
            return;
        offset = unsigned(c.startClock - m_Clock);
    }

    // Gains and pan: 2D pan blended with the 3D pan by the pan level, 3D attenuation likewise.
    float gain = c.mute ? 0.0f : c.volume;
    float pan = c.pan;
    double doppler = 1.0;
    if ((c.mode & kMode3D) && c.unit == SIZE_MAX)
    {
        const Vector rel = Sub(c.position3D, m_ListenerPosition);
        const float distance = Length(rel) / m_DistanceFactor;
        float attenuation = 1.0f;
        if (m_Rolloff != nullptr && (c.mode & kModeCustomRolloff))
            attenuation = m_Rolloff(ChannelHandle(index), c.userData, distance);
        else
            attenuation = 1.0f / std::max(1.0f, 1.0f + m_RolloffScale * (distance - 1.0f));
        if (!c.live)
            return;  // the callback stopped it
        attenuation = std::isfinite(attenuation) ? std::clamp(attenuation, 0.0f, 1.0f) : 0.0f;
        const float length = Length(rel);
        float pan3D = 0.0f;
        if (length > 1e-6f)
        {
            const Vector right = Cross(m_ListenerUp, m_ListenerForward);
            const float rightLength = Length(right);
            if (rightLength > 1e-6f)
                pan3D = Dot(rel, right) / (length * rightLength);
            pan3D *= 1.0f - c.spread / 360.0f;
            // Cone: full volume inside, the outside volume beyond, linear between.
            const float coneLength = Length(c.coneOrientation);
            if (coneLength > 1e-6f && c.coneInside < 360.0f)
            {
                const float cosAngle = -Dot(rel, c.coneOrientation) / (length * coneLength);
                const float angle = 2.0f * std::acos(std::clamp(cosAngle, -1.0f, 1.0f)) * 57.29578f;
                float cone = 1.0f;
                if (angle > c.coneOutside)
                    cone = c.coneOutsideVolume;
                else if (angle > c.coneInside)
                    cone = 1.0f + (c.coneOutsideVolume - 1.0f) * (angle - c.coneInside) / (c.coneOutside - c.coneInside);
                attenuation *= cone;
            }
            const float scale = m_DopplerScale * c.dopplerLevel;
            if (scale > 0.0f)
            {
                const Vector n{rel.x / length, rel.y / length, rel.z / length};
                const double speed = double(kSpeedOfSound) * m_DistanceFactor;
                const double listener = double(scale) * Dot(m_ListenerVelocity, n);
                const double source = double(scale) * Dot(c.velocity, n);
                doppler = std::clamp((speed + listener) / std::max(1e-3, speed + source), 0.1, 10.0);
            }
        }
        pan = pan * (1.0f - c.panLevel) + pan3D * c.panLevel;
        gain *= (1.0f - c.panLevel) + c.panLevel * attenuation;
    }
    const float left = gain * std::min(1.0f, 1.0f - pan);
    const float right = gain * std::min(1.0f, 1.0f + pan);
    float* target = m_Groups[c.group]->buffer.data();
    // The channel's send to the 3D reverbs (room level in millibels).
    const float send = m_ReverbSendActive && c.reverb.room > -10000
                           ? float(std::pow(10.0, std::min(c.reverb.room, 0) / 2000.0))
                           : 0.0f;
    float* sendTarget = m_ReverbSend.data();

    if (c.unit != SIZE_MAX)
    {
        // A custom unit played as the sound: it writes into silence.
        UnitRecord& u = *m_Units[c.unit];
        const unsigned n = frames - offset;
        std::fill(m_Scratch.begin(), m_Scratch.begin() + ptrdiff_t(n) * kOutputChannels, 0.0f);
        std::fill(m_ChannelBuffer.begin(), m_ChannelBuffer.begin() + ptrdiff_t(n) * kOutputChannels, 0.0f);
        DSPState state{MakeHandle(c.unit, u.generation), u.custom.userData};
        u.custom.read(&state, m_Scratch.data(), m_ChannelBuffer.data(), n, kOutputChannels, kOutputChannels);
        for (unsigned i = 0; i < n; ++i)
        {
            const float l = m_ChannelBuffer[i * kOutputChannels] * left;
            const float r = m_ChannelBuffer[i * kOutputChannels + 1] * right;
            target[(offset + i) * kOutputChannels] += l;
            target[(offset + i) * kOutputChannels + 1] += r;
            if (send > 0.0f)
            {
                sendTarget[(offset + i) * kOutputChannels] += l * send;
                sendTarget[(offset + i) * kOutputChannels + 1] += r * send;
            }
        }
        return;
    }

    if (m_Sounds[c.sound]->stream)
    {
        MixStreamChannel(c, offset, frames, left, right, send, doppler);
        return;
    }
    const DecodedAudio& a = m_Sounds[c.sound]->audio;
    const size_t length = a.Frames();
    if (length == 0)
    {
        FreeChannel(c);
        return;
    }
    const bool loop = (c.mode & kModeLoopNormal) != 0;
    const double step = double(c.frequency) * doppler / m_SampleRate;
    if (!c.started)
    {
        c.started = true;
        if (step < 0.0 && c.position <= 0.0)
            c.position = double(length - 1);  // backwards from the end
    }
    const int channels = a.channels;
    const float* samples = a.samples.data();
    double position = c.position;
    for (unsigned i = offset; i < frames; ++i)
    {
        if (position >= double(length) || position < 0.0)
        {
            if (!loop)
            {
                FreeChannel(c);
                return;
            }
            position = std::fmod(position, double(length));
            if (position < 0.0)
                position += double(length);
        }
        const size_t whole = size_t(position);
        const float frac = float(position - double(whole));
        size_t next = whole + 1;
        if (next >= length)
            next = loop ? 0 : whole;
        const float* s0 = samples + whole * size_t(channels);
        const float* s1 = samples + next * size_t(channels);
        AddFrame(s0, s1, frac, channels, left, right, send, target + i * kOutputChannels,
                 sendTarget + i * kOutputChannels);
        position += step;
    }
    c.position = position;
}

// A stream plays forwards only, from its ring: interpolation needs the frame after the one it is
// at, so a ring that runs dry mid-block (a starving real-time stream) leaves the rest of the block
// silent and the channel where it was. The channel ends once the stream has ended and every frame
// is played.
void SoftwareSystem::MixStreamChannel(ChannelRecord& c, unsigned offset, unsigned frames, float left, float right,
                                      float send, double doppler)
{
    const SoundRecord& sound = *m_Sounds[c.sound];
    const double step = double(c.frequency) * doppler / m_SampleRate;
    if (step < 0.0)
        return;  // streams cannot play backwards: held where they are
    c.started = true;
    const int channels = sound.audio.channels;
    float* target = m_Groups[c.group]->buffer.data();
    float* sendTarget = m_ReverbSend.data();
    bool finished = false;
    {
        Stream::ReadScope ring(*sound.stream);
        const size_t available = ring.Available();
        double position = c.position;
        for (unsigned i = offset; i < frames; ++i)
        {
            const size_t whole = size_t(position);
            if (whole >= available)
            {
                finished = ring.Ended();
                break;
            }
            size_t next = whole + 1;
            if (next >= available)
            {
                if (!ring.Ended())
                    break;  // starving: wait for the next frame
                next = whole;
            }
            AddFrame(ring.Frame(whole), ring.Frame(next), float(position - double(whole)), channels, left, right, send,
                     target + i * kOutputChannels, sendTarget + i * kOutputChannels);
            position += step;
        }
        const size_t consumed = std::min(size_t(position), available);
        ring.Consume(consumed);
        c.position = position - double(consumed);
        finished = finished || (ring.Ended() && ring.Available() == 0);
    }
    m_StreamThread.Wake();
    if (finished)
        FreeChannel(c);
}
}  // namespace audiokit
