/*
 * Turns sound data of several formats into interleaved float samples. OpenStreamDecoder chooses a
 * decoder, trusting what the data looks like over the suggested type in most cases, and
 * DecodeAudio drains that decoder into one buffer under a size cap. WAV and raw data both end in
 * OpenPcmDecoder, whose decoder reads straight from the caller's bytes, so those must outlive it.
 * Lengths and positions count frames, one frame being a sample for each channel.
 */
#include "Platform/Audio/Codec.h"

#include "Platform/Audio/CompressedDecoders.h"
#include "Platform/Audio/StreamDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace audiokit
{
namespace
{
// Put together byte by byte, so the result is little-endian on any host and the pointer needs no
// alignment.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr int kMaxChannels = 16;
constexpr int kMaxFrequency = 384000;

bool IsTracker(int type)
{
    return type == kSoundTypeIT || type == kSoundTypeMOD || type == kSoundTypeS3M || type == kSoundTypeXM;
}

// RIFF/WAVE: the "fmt " chunk, then the "data" chunk; other chunks are skipped.
std::unique_ptr<StreamDecoder> OpenWav(const uint8_t* data, size_t size)
{
    // The size field at bytes 4 to 7 is not consulted; the real size of the data bounds the walk.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return nullptr;
    int format = kFormatNone, channels = 0, frequency = 0;
    bool haveFormat = false;
    size_t at = 12;
    // The subtraction cannot wrap: the position starts at 12, within the size checked above, and
    // the end of the loop refuses to pass the size.
    while (size - at >= 8)
    {
        const uint8_t* chunk = data + at;
        const size_t chunkSize = ReadU32(chunk + 4);
        const size_t available = size - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (chunkSize < 16 || chunkSize > available)
                return nullptr;
            int tag = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            // Dropping the top bit keeps the int from going negative; OpenPcmDecoder checks the
            // range.
            frequency = int(ReadU32(chunk + 12) & 0x7fffffff);
            const int bits = ReadU16(chunk + 22);
            // The extensible form keeps its sub-format 24 bytes into the chunk body, hence offset
            // 32, and needs a 40-byte body.
            if (tag == 0xFFFE && chunkSize >= 40)
                tag = ReadU16(chunk + 32);  // the sub-format's first two bytes hold the tag
            if (tag == 1)
                format = bits == 8 ? kFormatPCM8 : bits == 16 ? kFormatPCM16 : bits == 24 ? kFormatPCM24 : bits == 32 ? kFormatPCM32 : kFormatNone;
            else if (tag == 3 && bits == 32)
                format = kFormatPCMFloat;
            // Compressed tags end here, as does 64-bit float.
            if (format == kFormatNone)
                return nullptr;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return nullptr;
            // A data chunk cut short plays what is there.
            const size_t bytes = chunkSize < available ? chunkSize : available;
            return OpenPcmDecoder(kSoundTypeWAV, format, channels, frequency, chunk + 8, bytes);
        }
        if (chunkSize > available)
            return nullptr;
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + chunkSize + (chunkSize & 1);
        // Only the pad byte can lead here, when an odd chunk ends exactly at the end of the data.
        if (at > size)
            return nullptr;
    }
    return nullptr;
}

// Serves PCM from borrowed memory, converting on each read; a position is turned into a byte
// offset by the frame size.
class PcmDecoder final : public StreamDecoder
{
public:
    PcmDecoder(int type, int format, int channels, int frequency, const uint8_t* data, size_t frames)
        : m_Data(data), m_FrameBytes(size_t(BitsOfFormat(format) / 8) * size_t(channels))
    {
        m_Layout.type = type;
        m_Layout.format = format;
        m_Layout.bits = BitsOfFormat(format);
        m_Layout.channels = channels;
        m_Layout.frequency = frequency;
        m_Length = frames;
    }

    size_t Read(float* out, size_t frames) override
    {
        // Cut to what remains, so a read at the end gives 0, which the callers take as the end of
        // the sound.
        const size_t n = size_t(std::min<uint64_t>(frames, m_Length - m_Position));
        ConvertPCMToFloat(m_Layout.format, m_Data + m_Position * m_FrameBytes, n * size_t(m_Layout.channels), out);
        m_Position += n;
        return n;
    }

    bool Seek(uint64_t frame) override
    {
        // Seeking to the length itself is allowed; the next read then gives 0.
        if (frame > m_Length)
            return false;
        m_Position = frame;
        return true;
    }

private:
    const uint8_t* m_Data;
    size_t m_FrameBytes;
    uint64_t m_Position = 0;
};

// Takes its samples from the sound's callback; the length comes from the caller and decides where
// the sound ends.
class UserDecoder final : public StreamDecoder
{
public:
    UserDecoder(Sound sound, const CreateSoundInfo& info, uint64_t lengthFrames)
        : m_Sound(sound), m_Read(info.pcmReadCallback), m_SetPosition(info.pcmSetPositionCallback)
    {
        m_Layout.type = kSoundTypeUser;
        m_Layout.format = kFormatPCMFloat;
        m_Layout.bits = 32;
        m_Layout.channels = info.numChannels;
        m_Layout.frequency = info.defaultFrequency;
        m_Length = lengthFrames;
    }

    size_t Read(float* out, size_t frames) override
    {
        const size_t n = size_t(std::min<uint64_t>(frames, m_Length - m_Position));
        const size_t samples = n * size_t(m_Layout.channels);
        // Silence first, so whatever the callback leaves unwritten, or a missing callback, is
        // heard as silence.
        std::fill(out, out + samples, 0.0f);
        // The callback is told bytes, not frames: 1024 stereo frames are 8192 bytes.
        if (m_Read != nullptr && n > 0)
            m_Read(m_Sound, out, unsigned(samples * sizeof(float)));
        m_Position += n;
        return n;
    }

    bool Seek(uint64_t frame) override
    {
        if (frame > m_Length)
            return false;
        if (m_SetPosition != nullptr)
            m_SetPosition(m_Sound, 0, unsigned(frame), kTimeUnitPCM);
        m_Position = frame;
        return true;
    }

private:
    Sound m_Sound;
    PCMReadCallback m_Read;
    PCMSetPositionCallback m_SetPosition;
    uint64_t m_Position = 0;
};

// The types for which DecodeAudio takes an empty result as an error; a WAV or raw sound without
// samples still succeeds.
bool IsCompressedType(int type) { return type == kSoundTypeMPEG || type == kSoundTypeOggVorbis || IsTracker(type); }
}  // namespace

std::unique_ptr<StreamDecoder> OpenPcmDecoder(int type, int format, int channels, int frequency, const uint8_t* data,
                                              size_t bytes)
{
    const int bits = BitsOfFormat(format);
    if (bits == 0 || channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > kMaxFrequency ||
        (data == nullptr && bytes > 0))
        return nullptr;
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames of 4 bytes, and
    // 2 bytes are left out.
    const size_t frames = bytes / (size_t(bits / 8) * size_t(channels));
    return std::make_unique<PcmDecoder>(type, format, channels, frequency, data, frames);
}

std::unique_ptr<StreamDecoder> OpenUserDecoder(Sound sound, const CreateSoundInfo& info, uint64_t lengthFrames)
{
    return std::make_unique<UserDecoder>(sound, info, lengthFrames);
}

// Moves forward by decoding and throwing the samples away. False means the decoder ran out first,
// and it then stays where it stopped.
bool SkipFrames(StreamDecoder& decoder, uint64_t frames)
{
    float block[4096];
    // The block is shared by the channels: stereo gets 2048 frames a read. The lower bound of 1
    // avoids dividing by zero.
    const size_t perRead = sizeof(block) / sizeof(float) / size_t(std::max(1, decoder.Layout().channels));
    while (frames > 0)
    {
        const size_t got = decoder.Read(block, size_t(std::min<uint64_t>(frames, perRead)));
        if (got == 0)
            return false;
        frames -= got;
    }
    return true;
}

int BitsOfFormat(int format)
{
    switch (format)
    {
    case kFormatPCM8: return 8;
    case kFormatPCM16: return 16;
    case kFormatPCM24: return 24;
    case kFormatPCM32: return 32;
    case kFormatPCMFloat: return 32;
    default: return 0;
    }
}

bool ConvertPCMToFloat(int format, const uint8_t* p, size_t count, float* out)
{
    switch (format)
    {
    case kFormatPCM8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        for (size_t i = 0; i < count; ++i)
            out[i] = (float(p[i]) - 128.0f) / 128.0f;
        return true;
    case kFormatPCM16:
        for (size_t i = 0; i < count; ++i)
            out[i] = float(int16_t(ReadU16(p + 2 * i))) / 32768.0f;
        return true;
    case kFormatPCM24:
        for (size_t i = 0; i < count; ++i)
        {
            const uint8_t* s = p + 3 * i;
            // The three bytes go to the top of the word so that the shift back down carries the
            // sign: FF FF FF becomes -1, not 16777215.
            const int32_t v = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
            out[i] = float(v) / 8388608.0f;
        }
        return true;
    case kFormatPCM32:
        for (size_t i = 0; i < count; ++i)
            out[i] = float(double(int32_t(ReadU32(p + 4 * i))) / 2147483648.0);
        return true;
    case kFormatPCMFloat:
        for (size_t i = 0; i < count; ++i)
        {
            // Read as an integer to fix the byte order, then copied bit for bit into the float.
            const uint32_t bitsValue = ReadU32(p + 4 * i);
            std::memcpy(&out[i], &bitsValue, 4);
        }
        return true;
    default:
        return false;
    }
}

Result OpenStreamDecoder(int suggestedType, const uint8_t* data, size_t size, const CreateSoundInfo* info,
                         std::unique_ptr<StreamDecoder>& out)
{
    out.reset();
    if (data == nullptr && size > 0)
        return kErrInvalidParam;
    if (suggestedType == kSoundTypeHardwareCodec)
        return kErrFormat;
    // Raw data has no header, so the layout must come from the caller. This comes before
    // detection, so raw bytes that happen to look like another type stay raw.
    if (suggestedType == kSoundTypeRaw)
    {
        if (info == nullptr)
            return kErrInvalidParam;
        out = OpenPcmDecoder(kSoundTypeRaw, info->format, info->numChannels, info->defaultFrequency, data, size);
        return out ? kOk : kErrFormat;
    }
    // Data that plainly starts as another type opens as what it is.
    const int detected = DetectSoundType(data, size);
    int type = suggestedType;
    // WAV data suggested as MPEG opens as WAV. Between two tracker types the suggestion stands:
    // data detected as S3M but suggested as MOD goes to the tracker decoder as MOD.
    if (detected != kSoundTypeUnknown && !(IsTracker(detected) && IsTracker(suggestedType)))
        type = detected;
    switch (type)
    {
    case kSoundTypeWAV: out = OpenWav(data, size); break;
    case kSoundTypeMPEG: out = OpenMpegDecoder(data, size); break;
    case kSoundTypeOggVorbis: out = OpenOggVorbisDecoder(data, size); break;
    case kSoundTypeIT:
    case kSoundTypeMOD:
    case kSoundTypeS3M:
    case kSoundTypeXM: out = OpenTrackerDecoder(type, data, size); break;
    default: break;
    }
    return out ? kOk : kErrFormat;
}

Result DecodeAudio(int suggestedType, const uint8_t* data, size_t size, const CreateSoundInfo* info, DecodedAudio& out)
{
    // Emptied first and filled only at the very end, so a failure leaves no partial sound behind.
    out = DecodedAudio();
    std::unique_ptr<StreamDecoder> decoder;
    const Result opened = OpenStreamDecoder(suggestedType, data, size, info, decoder);
    if (opened != kOk)
        return opened;
    DecodedAudio audio = decoder->Layout();
    const size_t channels = size_t(audio.channels);
    // Refuses by the announced length before any large allocation; the loop checks again against
    // what really arrives.
    if (decoder->LengthFrames() * channels > kMaxDecodedSamples)
        return kErrFormat;
    constexpr size_t kChunkFrames = 4096;
    for (;;)
    {
        const size_t at = audio.samples.size();
        if (at > kMaxDecodedSamples)
            return kErrFormat;  // past the cap: nothing is kept
        // Grows by a full chunk, then trims to what was read: in stereo 8192 floats are added, and
        // a read of 1000 frames keeps 2000.
        audio.samples.resize(at + kChunkFrames * channels);
        const size_t got = decoder->Read(audio.samples.data() + at, kChunkFrames);
        audio.samples.resize(at + got * channels);
        if (got == 0)
            break;
    }
    // Compressed data that gives no samples, or fails midway, is not a sound.
    if (audio.samples.size() > kMaxDecodedSamples || decoder->Failed() ||
        (IsCompressedType(audio.type) && audio.samples.empty()))
        return kErrFormat;
    audio.samples.shrink_to_fit();
    out = std::move(audio);
    return kOk;
}
}  // namespace audiokit
