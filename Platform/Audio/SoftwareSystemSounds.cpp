/*
 * Keeps the listener and 3D settings that the mixer reads, and creates, queries and releases
 * sounds. createSound picks a free slot, then either decodes the whole source into the record or
 * builds a stream that the stream thread feeds; both routes get their bytes from LoadSoundBytes,
 * except user sounds. A record becomes live only when its creation has succeeded. Calls work under
 * the system's lock, but soundRelease lets go of it before it shuts a stream down.
 */
#include "Platform/Audio/SoftwareSystemRecords.h"

// The listener in 3D space, and sounds: loaded whole, or streamed.
namespace audiokit
{
using namespace softwaresystem_detail;

// ---- 3D ----

Result SoftwareSystem::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    LOCK;
    // Checked before anything is stored, so a refused call changes nothing. The distance factor is
    // a divisor in the mixer and must be positive; writing the test as a negated comparison also
    // refuses NaN.
    if (!std::isfinite(dopplerScale) || !std::isfinite(rolloffScale) || !(distanceFactor > 0.0f) ||
        !std::isfinite(distanceFactor))
        return kErrInvalidParam;
    m_DopplerScale = dopplerScale;
    m_DistanceFactor = distanceFactor;
    m_RolloffScale = rolloffScale;
    return kOk;
}

// The callback is used for 3D channels whose mode has kModeCustomRolloff; null brings the built-in
// curve back for them.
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
    // One listener exists, index 0. A null pointer leaves that attribute as it is, and the given
    // ones are checked together first, so a bad vector cannot leave the listener half updated.
    // Forward and up need not have unit length: the mixer divides by the length of their cross
    // product.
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
    // Memory sources are not copied: data points at the caller's memory and bytes stays empty. The
    // other two sources fill bytes, and data points into it, so it holds only as long as bytes is
    // neither changed nor destroyed.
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
        // A failed seek skips the read loop but still reaches the close below, and its error is
        // then returned.
        if (info->fileSeek != nullptr && info->fileOffset > 0)
            result = info->fileSeek(handle, info->fileOffset, userData);
        uint8_t chunk[16384];
        // End of file is the loop's normal way out; a different error is passed on after the
        // close. Bytes that arrive together with the end-of-file result are still appended.
        while (result == kOk)
        {
            unsigned got = 0;
            result = info->fileRead(handle, chunk, sizeof(chunk), &got, userData);
            // Limits the count a callback reports to the chunk's size, so the insert cannot read
            // beyond it.
            got = std::min<unsigned>(got, sizeof(chunk));
            if (bytes.size() + got > kMaxSoundBytes)
            {
                result = kErrFormat;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
            // A callback that reports success with no data would otherwise keep the loop running
            // for ever.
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
        // Without a length the limit is kMaxSoundBytes, 512 MiB, and reading stops there without
        // an error. A file shorter than the requested length also succeeds, with the bytes it had.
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
    // The slot is not live yet, so a failure below leaves it free for the next call. The handle is
    // made early because a user sound's decoder needs it; slot 2 with generation 7 gives 7 in the
    // high half and 3 in the low, so 0 can mean no sound.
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
        // The encoded bytes last only for this block; the record keeps the decoded audio.
        std::vector<uint8_t> bytes;
        const uint8_t* data = nullptr;
        size_t size = 0;
        const Result loaded = LoadSoundBytes(nameOrData, mode, info, bytes, &data, &size);
        if (loaded != kOk)
            return loaded;
        // The raw flag overrides the suggested type.
        const int type = (mode & kModeOpenRaw) ? kSoundTypeRaw : info ? info->suggestedSoundType : kSoundTypeUnknown;
        const Result decoded = DecodeAudio(type, data, size, info, record.audio);
        if (decoded != kOk)
            return decoded;
    }
    record.live = true;
    record.mode = mode;
    record.priority = kDefaultPriority;
    record.userData = info ? info->userData : nullptr;
    // Set only by CreateStreamSound, as soundRelease moves the pointer out before a slot is
    // reused.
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
        // The length is in bytes at 4 per sample: 352800 bytes in 2 channels are 88200 samples, or
        // 44100 frames. The channel count is checked first because it divides.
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
        // The pointers differ for a memory source, which is copied here so that bytes owns the
        // data in both cases.
        if (data != bytes.data())
            bytes.assign(data, data + size);  // the caller's memory need not outlive the sound
        const int type = (mode & kModeOpenRaw) ? kSoundTypeRaw : info ? info->suggestedSoundType : kSoundTypeUnknown;
        const Result opened = OpenStreamDecoder(type, bytes.data(), bytes.size(), info, decoder);
        if (opened != kOk)
            return opened;
    }
    // Read before the decoder is moved into the stream. The layout gives soundGetFormat and the
    // mixer their channel count without asking the stream.
    record.audio = decoder->Layout();
    const size_t frameBytes = size_t(record.audio.channels) * sizeof(float);
    // The ring: the stream buffer size counted in 16-bit frames, and at least sixteen blocks.
    const size_t capacity = std::max<size_t>(m_StreamBufferSize / (size_t(record.audio.channels) * 2),
                                             size_t(m_BlockLength) * 16);
    // Moving the vector keeps its storage in place, so pointers into it that the decoder may hold
    // stay valid. The last argument is the decode step in frames: 16384 bytes of stereo floats are
    // 2048, and a tiny buffer still gives 1.
    record.stream = std::make_shared<Stream>(std::move(bytes), std::move(decoder), capacity,
                                             std::max<size_t>(1, chunkBytes / frameBytes));
    return kOk;
}

Result SoftwareSystem::soundRelease(Sound sound)
{
    // Declared outside the locked block so that the stream outlives the lock.
    std::shared_ptr<Stream> stream;
    {
        SOUND(sound);
        const size_t index = HandleIndex(sound);
        // The mixer indexes the sound by slot without checking that it is live, so its channels
        // must go before the record is emptied or the slot reused.
        for (ChannelRecord& channel : m_Channels)
            if (channel.live && channel.sound == index)
                FreeChannel(channel);
        record->live = false;
        // The new generation makes old handles fail the look-up even when the slot holds another
        // sound.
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

// A stream's record has no samples to count, so its length comes from the stream.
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
    // 66150 frames at 44100 Hz are 1500 ms. The byte count uses the bits of the sound's format,
    // not the mixer's floats: 44100 stereo frames at 16 bits are 176400 bytes.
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
    // Here and in soundGetDefaults a null pointer skips that value, while the getters with a
    // single result refuse null.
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
    // A call naming neither kind changes nothing and still succeeds. Only the sound's record
    // changes: the mixer reads the mode kept in the channel, so channels already playing carry on
    // as they were.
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
    // The stored value is null when the sound was created without an info structure.
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = record->userData;
    return kOk;
}
}  // namespace audiokit
