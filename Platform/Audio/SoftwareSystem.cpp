/*
 * Holds the settings, start-up, shutdown and clocking of a software mixer. Settings are made
 * first; init then sizes the buffers from them, opens a device or a WAV file and marks the mixer
 * ready. From there blocks are mixed through one of three paths: the SDL thread calls PullBlock,
 * update drives the null and file outputs, and the caller pumps the manual output through mix. The
 * paths share the channel, group and sound records under one lock, which is let go wherever
 * another thread must be able to finish first.
 */
#include "Platform/Audio/SoftwareSystemRecords.h"

#include "Platform/Audio/WavWriter.h"

// The mixer's life: set-up, the output device or file, the update and the block clock.
namespace audiokit
{
using namespace softwaresystem_detail;

namespace
{
// SDL counts in bytes and the mixer in frames, one frame being a float for each output channel.
void SDLCALL SDLPull(void* userData, Uint8* stream, int bytes)
{
    static_cast<SoftwareSystem*>(userData)->PullBlock(reinterpret_cast<float*>(stream),
                                                      unsigned(bytes) / (sizeof(float) * kOutputChannels));
}
}  // namespace

std::unique_ptr<System> CreateSoftwareSystem() { return std::make_unique<SoftwareSystem>(); }

SoftwareSystem::SoftwareSystem() = default;

// The device thread holds a raw pointer to this object, so the device has to be closed before the
// members go.
SoftwareSystem::~SoftwareSystem() { release(); }

// ---- look-ups ----
Channel SoftwareSystem::ChannelHandle(size_t index) const { return MakeHandle(index, m_Channels[index].generation); }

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

// Before init this is the requested output; afterwards it is the one in use, so an automatic
// choice reads back as SDL or no sound.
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
    // The path is only stored here; init opens the file, so a bad path shows up there.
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
        // SDL audio is started on first need, even before init, and the flag makes release shut it
        // down once. If it can't start, the count is 0 and the call still succeeds.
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
    // The index is checked but not kept: OpenDevice asks SDL for the default device.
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

// The answer is the same for every non-negative driver, and any of the output pointers may be
// null.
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
    // init sizes the mixing buffers from the block length, so it can't change while they are in
    // use.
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
    // kFormatNone and 0 channels leave the choice to the mixer, which works in float with
    // kOutputChannels either way. A bad rate or a late call is an invalid parameter, another
    // layout is unsupported.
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
    // update calls this with the lock held, so a slow callback also holds up the device thread.
    m_Callback = callback;
    return kOk;
}

// Runs in three steps: prepare the records under the lock, open the device without it, then take
// the lock again to commit or undo. m_Initialised is set last, so until then PullBlock gives
// silence and update and mix refuse to run.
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
        // Group 0 is the master group. Records are held by pointer, so they keep their address
        // when the list grows.
        m_Groups.push_back(std::make_unique<GroupRecord>());
        GroupRecord& master = *m_Groups[0];
        master.live = true;
        master.name = "Master";
        master.buffer.assign(size_t(m_BlockLength) * kOutputChannels, 0.0f);
        m_Clock = 0;
        m_FixedSteps = 0;
        m_FramesAdvanced = 0;
        m_LastUpdate = std::chrono::steady_clock::now();
        // A local copy, since OpenDevice may turn an automatic choice into a definite one;
        // m_Output keeps the request.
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
        // In both failing cases device is 0, so there is no device to close here.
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
    // SDL opens a device paused; starting it only now means its first pull finds the mixer ready.
    if (device != 0)
        SDL_PauseAudioDevice(device, 0);
    return kOk;
}

// An automatic output without a device plays nothing; the SDL output without one fails (device 0).
void SoftwareSystem::OpenDevice(int& output, uint32_t& device, int& devices)
{
    // Besides counting, this starts SDL audio, which must be running before a device is opened.
    getNumDrivers(&devices);
    if (devices > 0)
    {
        SDL_AudioSpec want{}, have{};
        want.freq = m_SampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = kOutputChannels;
        // SDL's field has 16 bits, hence the cap before the cast. The callback size need not match
        // the block length, because MixFrames splits what it is asked for.
        want.samples = Uint16(std::min<unsigned>(m_BlockLength, 8192));
        want.callback = SDLPull;
        want.userdata = this;
        // The final 0 allows no format changes, so SDL converts where needed and the callback can
        // rely on the wanted format.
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
    // A header for zero bytes of audio holds the place until CloseOutput writes the real one.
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
    // WAV sizes are 32-bit, so the byte count is capped, with 36 bytes left over for the header's
    // part of the total.
    const std::vector<uint8_t> header = WavHeader(kFormatPCMFloat, kOutputChannels, m_SampleRate, bytes);
    bool written = !m_WavWriteFailed && std::fseek(m_WavFile, 0, SEEK_SET) == 0 &&
                   std::fwrite(header.data(), 1, header.size(), m_WavFile) == header.size();
    // fclose stands first so that the file is closed even after a failed write; it also flushes,
    // so its own failure counts.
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
        // Taking the id and clearing it under one lock keeps a second close from closing the same
        // device again.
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
    // A failed header write is reported, but the records below are cleared all the same.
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
    // Pair each call with unlockMixer on the same thread. Don't call close or release in between:
    // they wait for the device thread, which may be waiting for this lock.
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
    // Checked apart from m_Initialised, as getNumDrivers can start SDL audio without any init.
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
    // Written as a negated comparison so that NaN is refused too. Zero is valid and puts update
    // back on the wall clock.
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
    // The SDL and manual outputs get their frames through PullBlock and mix, so mixing here as
    // well would run them too fast.
    if (m_ActiveOutput != kOutputNoSound && m_ActiveOutput != kOutputWavWriter)
        return kOk;
    // Null and file outputs advance the mixer themselves: by the fixed step (whole frames, never
    // drifting over many steps) or by the wall clock.
    uint64_t frames = 0;
    if (m_FixedStep > 0.0)
    {
        ++m_FixedSteps;
        // The target is worked out from the step count, so rounding never adds up: steps of 0.0166
        // s at 48000 Hz give 797, 797 and 796 frames.
        const auto target = uint64_t(std::llround(double(m_FixedSteps) * m_FixedStep * m_SampleRate));
        frames = target - m_FramesAdvanced;
    }
    else
    {
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - m_LastUpdate).count();
        const auto target = m_FramesAdvanced + uint64_t(std::max(0.0, elapsed) * m_SampleRate);
        frames = std::min<uint64_t>(target - m_FramesAdvanced, uint64_t(m_SampleRate));  // at most a second
        // Moves on only by the time actually mixed. Fractions of a frame carry over, and after a
        // three-second stall each update catches up by at most one second.
        m_LastUpdate += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(double(frames) / m_SampleRate));
    }
    m_FramesAdvanced += frames;
    while (frames > 0)
    {
        const unsigned block = unsigned(std::min<uint64_t>(frames, m_BlockLength));
        if (WaitsForStreams())
            WaitForStreams(block);
        // The null output drops this block, but mixing it keeps the sounds moving.
        MixBlock(m_DiscardBuffer.data(), block);
        if (m_WavFile != nullptr && !m_WavWriteFailed)
        {
            const size_t count = size_t(block) * kOutputChannels;
            // After a short write no more is written, mixing goes on, and CloseOutput reports the
            // error.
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
    // A null buffer is accepted only for zero frames, which does nothing.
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
        // Passes over channels that read nothing in this block. With the clock at 1000 and 256
        // frames, a start at 1256 is skipped and one at 1255 is waited for.
        if (!c.live || c.sound == SIZE_MAX || c.paused || GroupChainPaused(c.group) || c.startClock >= m_Clock + frames)
            continue;
        const std::shared_ptr<Stream>& stream = m_Sounds[c.sound]->stream;
        if (!stream)
            continue;
        // Doppler can raise the step up to ten times.
        const double step = std::fabs(double(c.frequency)) * 10.0 / m_SampleRate;
        // The list shares ownership, so a stream outlives its sound if that is released while the
        // lock is open.
        m_WaitList.push_back(stream);
        // At equal rates, position 0.5 and 256 frames, this asks for 2563 frames.
        m_WaitFrames.push_back(size_t(std::ceil(c.position + step * frames)) + 2);
    }
    if (m_WaitList.empty())
        return;
    const size_t count = m_WaitList.size();
    m_Lock.unlock();
    for (size_t i = 0; i < count; ++i)
        m_WaitList[i]->WaitForFrames(m_WaitFrames[i], 5000);
    // The caller's LOCK still expects to own the mutex when it ends. Records may have changed
    // meanwhile, so don't keep references to them across this call.
    m_Lock.lock();
}

// Runs on the device thread, which can call before init has finished or after close has begun; the
// buffer must be filled even then.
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
        // The work buffers hold one block, so 1000 frames with a block length of 256 are mixed as
        // three full blocks and one of 232.
        const unsigned block = std::min(frames, m_BlockLength);
        MixBlock(out, block);
        out += size_t(block) * kOutputChannels;
        frames -= block;
    }
}

Result SoftwareSystem::getDSPClock(unsigned* high, unsigned* low)
{
    // Both halves are read under one lock so that they belong together. The clock counts frames;
    // at 48000 Hz the low half wraps after about 24.9 hours.
    LOCK;
    if (high == nullptr || low == nullptr)
        return kErrInvalidParam;
    *high = unsigned(m_Clock >> 32);
    *low = unsigned(m_Clock);
    return kOk;
}
}  // namespace audiokit
