/*
 * Recognises a sound type from the bytes of a file and renders tracker modules through libxmp as a
 * pull stream of stereo floats. OpenTrackerDecoder checks its input, settles the type and hands
 * back a decoder only when Open has loaded the module and started the player. Read then drains one
 * rendered block at a time and asks for the next when it is empty. Seek can only restart the
 * player and skip forward. The xmp context passes through created, loaded and playing, and is
 * taken down in the reverse order.
 */
#include "Platform/Audio/CompressedDecoders.h"
#include "Platform/Audio/StreamDecoder.h"

#include <xmp.h>

#include <algorithm>
#include <cstring>

namespace audiokit
{
namespace
{
constexpr int kTrackerRate = 44100;

bool StartsWith(const uint8_t* data, size_t size, size_t at, const char* text)
{
    // The size test comes first, so short input is a mismatch, not a read past the end: "SCRM" at
    // 44 needs 48 bytes.
    const size_t length = std::strlen(text);
    return size >= at + length && std::memcmp(data + at, text, length) == 0;
}

// Four-letter tags of 31-instrument modules at byte 1080.
bool HasModTag(const uint8_t* data, size_t size)
{
    if (size < 1084)
        return false;
    const char* tags[] = {"M.K.", "M!K!", "FLT4", "FLT8", "4CHN", "6CHN", "8CHN", "CD81", "OKTA"};
    for (const char* tag : tags)
        if (std::memcmp(data + 1080, tag, 4) == 0)
            return true;
    // Covers tags that are not listed, such as 12CH, whose channel count has two digits.
    return data[1080 + 2] == 'C' && data[1080 + 3] == 'H' && data[1080] >= '0' && data[1080] <= '9';
}

// Reads three bytes, so the caller must have checked the size. FF FB 90 passes; FF FB F0 fails on
// its bit-rate index.
bool IsMpegFrameHeader(const uint8_t* p)
{
    // Frame sync, a layer, a bit-rate index other than 15 and a known sampling rate.
    return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && (p[1] & 0x06) != 0 && (p[2] & 0xF0) != 0xF0 &&
           (p[2] & 0x0C) != 0x0C;
}
}  // namespace

// The first match wins: data with a module tag at byte 1080 is a MOD even if it begins with "ID3".
int DetectSoundType(const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return kSoundTypeUnknown;
    if (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "WAVE"))
        return kSoundTypeWAV;
    if (StartsWith(data, size, 0, "OggS"))
        return kSoundTypeOggVorbis;
    if (StartsWith(data, size, 0, "Extended Module: "))
        return kSoundTypeXM;
    if (StartsWith(data, size, 0, "IMPM"))
        return kSoundTypeIT;
    if (StartsWith(data, size, 44, "SCRM"))
        return kSoundTypeS3M;
    if (HasModTag(data, size))
        return kSoundTypeMOD;
    if (StartsWith(data, size, 0, "ID3") || (size >= 4 && IsMpegFrameHeader(data)))
        return kSoundTypeMPEG;
    return kSoundTypeUnknown;
}

namespace
{
// Renders at 44,100 Hz stereo until the song ends or comes back to a place it played (its first loop).
class TrackerDecoder final : public StreamDecoder
{
public:
    ~TrackerDecoder() override
    {
        // Each stage has its own flag, so a decoder whose Open failed part-way undoes just what it
        // reached.
        if (m_Playing)
            xmp_end_player(m_Context);
        if (m_Loaded)
            xmp_release_module(m_Context);
        if (m_Context != nullptr)
            xmp_free_context(m_Context);
    }

    bool Open(int type, const uint8_t* data, size_t size)
    {
        m_Context = xmp_create_context();
        if (m_Context == nullptr || xmp_load_module_from_memory(m_Context, data, long(size)) != 0)
            return false;
        m_Loaded = true;
        if (!Start())
            return false;
        m_Layout.type = type;
        m_Layout.format = kFormatPCM16;
        m_Layout.bits = 16;
        m_Layout.channels = 2;
        m_Layout.frequency = kTrackerRate;
        xmp_frame_info frame;
        xmp_get_frame_info(m_Context, &frame);
        // Milliseconds to frames: 2500 ms gives 110250. The product is widened first because 32
        // bits would overflow after about 48 seconds. An unknown duration gives 0.
        m_Length = frame.total_time > 0 ? uint64_t(frame.total_time) * kTrackerRate / 1000 : 0;
        return true;
    }

    size_t Read(float* out, size_t frames) override
    {
        size_t written = 0;
        while (written < frames)
        {
            if (m_FrameAt < m_FrameSamples)
            {
                // The positions count 16-bit values and n counts stereo frames: with 1764 values
                // left and 500 frames wanted, n is 500 and m_FrameAt moves by 1000.
                const size_t n = std::min((m_FrameSamples - m_FrameAt) / 2, frames - written);
                for (size_t i = 0; i < n * 2; ++i)
                    out[written * 2 + i] = float(m_Pcm[m_FrameAt + i]) / 32768.0f;
                m_FrameAt += n * 2;
                written += n;
                continue;
            }
            if (m_Ended || xmp_play_frame(m_Context) != 0)
            {
                // Stays set, so later reads return 0 without calling the player again until Start
                // clears it.
                m_Ended = true;
                break;
            }
            xmp_frame_info frame;
            xmp_get_frame_info(m_Context, &frame);
            // Tested before the buffer is taken, so no sound of the repeat is handed out.
            if (frame.loop_count > 0)
            {
                m_Ended = true;
                break;
            }
            // Points into the player's own buffer, which the next xmp_play_frame may overwrite;
            // that call is made only once this block is used up.
            m_Pcm = static_cast<const int16_t*>(frame.buffer);
            m_FrameAt = 0;
            // Rounded down to an even count. One value left over would make n zero in Read and the
            // loop would never advance.
            m_FrameSamples = size_t(frame.buffer_size) / sizeof(int16_t) / 2 * 2;
        }
        return written;
    }

    bool Seek(uint64_t frame) override
    {
        xmp_end_player(m_Context);
        // Cleared before Start so that, if it fails, the destructor does not end the player a
        // second time.
        m_Playing = false;
        if (!Start())
            return false;
        return frame == 0 || SkipFrames(*this, frame);
    }

private:
    bool Start()
    {
        m_Playing = xmp_start_player(m_Context, kTrackerRate, 0) == 0;
        m_Ended = !m_Playing;
        // Drops the old block, which belonged to the player run that has ended.
        m_Pcm = nullptr;
        m_FrameAt = m_FrameSamples = 0;
        return m_Playing;
    }

    xmp_context m_Context = nullptr;
    bool m_Loaded = false, m_Playing = false, m_Ended = false;
    const int16_t* m_Pcm = nullptr;
    size_t m_FrameAt = 0, m_FrameSamples = 0;
};
}  // namespace

std::unique_ptr<StreamDecoder> OpenTrackerDecoder(int type, const uint8_t* data, size_t size)
{
    // The upper limit keeps the size within a 32-bit long, which Open casts it to.
    if (data == nullptr || size == 0 || size > 0x7fffffff)
        return nullptr;
    if (type == kSoundTypeUnknown)
        type = DetectSoundType(data, size);
    if (type != kSoundTypeIT && type != kSoundTypeMOD && type != kSoundTypeS3M && type != kSoundTypeXM)
        return nullptr;
    auto decoder = std::make_unique<TrackerDecoder>();
    if (!decoder->Open(type, data, size))
        return nullptr;
    return decoder;
}
}  // namespace audiokit
