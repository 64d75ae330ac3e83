/*
 * Decodes AAC samples to interleaved float audio through libavcodec, whose functions are reached
 * through a table that may be unavailable. Open creates a decoder with one reusable packet and
 * frame and a codec context built from the stream's configuration. Decode sends one compressed
 * sample, then takes out every frame the library has ready and lets Append convert it. Restart
 * replaces the context but keeps the rest.
 */
#include "Platform/Media/AacDecoder.h"

#include <cstring>

#include "Platform/Media/AvCodecLibrary.h"

namespace media
{
namespace
{
// AAC has no more channels than this (its 7.1 layout) and no rates outside these.
constexpr int kMostChannels = 8;
constexpr int kLowestRate = 7350;
constexpr int kHighestRate = 96000;
}  // namespace

std::unique_ptr<AacDecoder> AacDecoder::Open(const std::vector<uint8_t>& config, std::string& reason)
{
    const AvCodecCalls* calls = AvCodec();
    if (calls == nullptr)
    {
        reason = "libavcodec, which decodes it, is not used";
        return nullptr;
    }
    std::unique_ptr<AacDecoder> decoder(new AacDecoder(*calls, config));
    // Stops at the first failure; the decoder is then destroyed with some pointers still null,
    // which is why the destructor tests each one.
    if ((decoder->m_Packet = calls->av_packet_alloc()) == nullptr || (decoder->m_Frame = calls->av_frame_alloc()) == nullptr ||
        !decoder->OpenContext())
    {
        reason = "libavcodec's AAC decoder refuses its configuration";
        return nullptr;
    }
    return decoder;
}

bool AacDecoder::OpenContext()
{
    if (m_Context != nullptr)
        m_Calls.avcodec_free_context(&m_Context);
    const AVCodec* codec = m_Calls.avcodec_find_decoder(AV_CODEC_ID_AAC);
    if (codec == nullptr || (m_Context = m_Calls.avcodec_alloc_context3(codec)) == nullptr)
        return false;
    // The context takes ownership and frees this block itself, so it must come from the library's
    // allocator. The zeroed padding is required because the library's bit readers may read past
    // the end of the data.
    m_Context->extradata = static_cast<uint8_t*>(m_Calls.av_mallocz(m_Config.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (m_Context->extradata == nullptr)
        return false;
    std::memcpy(m_Context->extradata, m_Config.data(), m_Config.size());
    m_Context->extradata_size = int(m_Config.size());
    // One thread: the same samples always give the same sound.
    m_Context->thread_count = 1;
    if (m_Calls.avcodec_open2(m_Context, codec, nullptr) >= 0)
        return true;
    // Freeing also sets m_Context to null, so Decode returns false after a refused configuration.
    m_Calls.avcodec_free_context(&m_Context);
    return false;
}

AacDecoder::~AacDecoder()
{
    if (m_Frame != nullptr)
        m_Calls.av_frame_free(&m_Frame);
    if (m_Packet != nullptr)
        m_Calls.av_packet_free(&m_Packet);
    if (m_Context != nullptr)
        m_Calls.avcodec_free_context(&m_Context);
}

bool AacDecoder::Decode(const uint8_t* sample, size_t size, std::vector<float>& frames)
{
    // An empty packet would tell the library that the stream has ended, and the packet's size
    // field is an int.
    if (m_Context == nullptr || size == 0 || size > size_t(INT32_MAX))
        return false;
    // Not the packet's own bytes: the library copies them into a buffer of its own.
    m_Packet->data = const_cast<uint8_t*>(sample);
    m_Packet->size = int(size);
    const int sent = m_Calls.avcodec_send_packet(m_Context, m_Packet);
    // The packet is reused and outlives this call, so it must not keep the caller's pointer.
    m_Packet->data = nullptr;
    m_Packet->size = 0;
    if (sent < 0)
        return false;
    const size_t before = frames.size();
    for (;;)
    {
        const int received = m_Calls.avcodec_receive_frame(m_Context, m_Frame);
        // The normal way out: the library wants more input. No frame may have come out yet, so
        // true can mean that nothing was appended.
        if (received == AVERROR(EAGAIN))
            return true;
        const bool appended = received >= 0 && Append(*m_Frame, frames);
        m_Calls.av_frame_unref(m_Frame);
        if (!appended)
        {
            // Drops frames already appended from this sample, leaving the caller's earlier audio
            // untouched.
            frames.resize(before);
            return false;
        }
    }
}

bool AacDecoder::Append(const AVFrame& frame, std::vector<float>& frames)
{
    const int channels = frame.ch_layout.nb_channels;
    const bool planar = frame.format == AV_SAMPLE_FMT_FLTP;
    if ((!planar && frame.format != AV_SAMPLE_FMT_FLT) || channels < 1 || channels > kMostChannels ||
        frame.sample_rate < kLowestRate || frame.sample_rate > kHighestRate || frame.nb_samples < 0)
        return false;
    // The first accepted frame fixes the rate and channel count, and later frames must match, so
    // the output never mixes layouts. Zero can stand for "not known yet" because such a rate is
    // refused above.
    if (m_SampleRate == 0)
    {
        m_SampleRate = frame.sample_rate;
        m_Channels = channels;
    }
    if (frame.sample_rate != m_SampleRate || channels != m_Channels)
        return false;
    const size_t count = size_t(frame.nb_samples);
    const size_t at = frames.size();
    frames.resize(at + count * size_t(channels));
    // Taken after the resize, which may move the storage.
    float* out = frames.data() + at;
    for (int c = 0; c < channels; ++c)
    {
        // Planar audio has one plane per channel, packed audio has a single plane with the
        // channels in turn. For stereo, i = 3 and c = 1, out[7] comes from index 3 of plane 1, or
        // from index 1 + 3 * 2 = 7 of plane 0.
        const float* in = reinterpret_cast<const float*>(frame.extended_data[planar ? c : 0]);
        const size_t step = planar ? 1 : size_t(channels);
        const size_t first = planar ? 0 : size_t(c);
        for (size_t i = 0; i < count; ++i)
            out[i * size_t(channels) + size_t(c)] = in[first + i * step];
    }
    return true;
}

// A new context holds nothing from earlier samples; the rate and channel count already learned
// still apply.
bool AacDecoder::Restart() { return OpenContext(); }
}  // namespace media
