/*
 * Decodes H.264 samples with libavcodec and gives out at most one picture a call. Open hands over
 * the parameter sets; Decode sends a sample, TakeReady queues the frames the library lets out, and
 * ShowNext gives out the first of them. At the end of the stream Flush is called again and again
 * until it shows nothing. Frames move between the queue, m_Shown and the spares, so they are
 * reused rather than allocated for each picture.
 */
#include "Platform/Media/AvCodecH264Decoder.h"

#include <cstring>

#include "Platform/Media/AvcParameters.h"
#include "Platform/Media/MovieFile.h"

namespace media
{
namespace
{
// The matrix coefficients' code of pictures in green, blue and red planes.
constexpr int kIdentityMatrix = 0;

// The library can return a frame with success although parts of it were lost or concealed; these
// flags tell.
bool Damaged(const AVFrame& frame) { return frame.decode_error_flags != 0 || (frame.flags & AV_FRAME_FLAG_CORRUPT) != 0; }
}  // namespace

// A frame is in just one of the queue, the spares and m_Shown, so none is freed twice. Freeing the
// context frees its extradata too.
AvCodecH264Decoder::~AvCodecH264Decoder()
{
    for (AVFrame* frame : m_Ready)
        m_Calls.av_frame_free(&frame);
    for (AVFrame* frame : m_Spare)
        m_Calls.av_frame_free(&frame);
    if (m_Shown != nullptr)
        m_Calls.av_frame_free(&m_Shown);
    if (m_Packet != nullptr)
        m_Calls.av_packet_free(&m_Packet);
    if (m_Context != nullptr)
        m_Calls.avcodec_free_context(&m_Context);
}

bool AvCodecH264Decoder::Takes(const AvcStreamFormat& format, std::string& reason)
{
    const std::string profile = "its H.264 profile " + ProfileName(format);
    if (format.lumaBits != format.chromaBits)
    {
        reason = profile + " gives luma and colour samples of different sizes, which libavcodec does not decode";
        return false;
    }
    // From 8 bits up, this lets 8, 9, 10, 12 and 14 through.
    if (format.lumaBits == 11 || format.lumaBits == 13 || format.lumaBits > 14)
    {
        reason = profile + " with " + std::to_string(format.lumaBits) + "-bit samples is not one libavcodec decodes";
        return false;
    }
    // Matrix code 0 counts only when the usability information was read; without that the field
    // says nothing about the stream.
    if (format.chromaFormat == 3 && format.colourRead && format.matrix == kIdentityMatrix)
    {
        reason = profile + " codes green, blue and red planes, which are not shown here";
        return false;
    }
    return true;
}

std::string AvCodecH264Decoder::LibraryName(const AvCodecCalls& calls)
{
    // The version is packed as major, minor and micro: 3876196 is 59 << 16 | 37 << 8 | 100, so
    // 59.37.100.
    const unsigned version = calls.avcodec_version();
    return "libavcodec " + std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 255) + "." +
           std::to_string(version & 255);
}

bool AvCodecH264Decoder::Open(const VideoTrack& track, std::string& error)
{
    const AVCodec* codec = m_Calls.avcodec_find_decoder(AV_CODEC_ID_H264);
    // The steps run left to right and stop at the first failure; what was made by then is freed by
    // the destructor. A second Open on the same object fails, as the context is already there.
    if (m_Context != nullptr || codec == nullptr || (m_Context = m_Calls.avcodec_alloc_context3(codec)) == nullptr ||
        (m_Packet = m_Calls.av_packet_alloc()) == nullptr || track.sequenceParameters.empty())
    {
        error = "the H.264 decoder cannot be made";
        return false;
    }
    // The configuration tells the decoder that the samples' NAL units come after size fields.
    const std::vector<uint8_t> record = WriteAvcConfiguration(track);
    // It must come from the library's allocator, since the library frees it with the context. The
    // zeroed padding is needed because its bit readers may read past the end.
    m_Context->extradata = static_cast<uint8_t*>(m_Calls.av_mallocz(record.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (m_Context->extradata == nullptr)
    {
        error = "the H.264 decoder cannot be made";
        return false;
    }
    std::memcpy(m_Context->extradata, record.data(), record.size());
    m_Context->extradata_size = int(record.size());
    // One thread: the same samples always give the same pictures, at once.
    m_Context->thread_count = 1;
    if (m_Calls.avcodec_open2(m_Context, codec, nullptr) < 0)
    {
        error = "the H.264 decoder refuses the video's parameter sets";
        return false;
    }
    return true;
}

bool AvCodecH264Decoder::Decode(const uint8_t* sample, size_t size, uint32_t index, bool& shown, DecodedPicture& picture)
{
    shown = false;
    if (m_Context == nullptr)
        return false;
    // A decoder that was sent the end of the stream takes no more samples until it is flushed.
    // This happens when Decode follows a Flush that was not carried through to its end.
    if (m_Draining)
    {
        m_Calls.avcodec_flush_buffers(m_Context);
        m_Draining = false;
    }
    // Not the packet's own bytes: the library copies them into a buffer of its own.
    m_Packet->data = const_cast<uint8_t*>(sample);
    m_Packet->size = int(size);
    // Pictures come out in display order, not in the order of the samples; the time carried along
    // tells which sample a picture belongs to.
    m_Packet->pts = index;
    const int sent = m_Calls.avcodec_send_packet(m_Context, m_Packet);
    // The packet only borrowed the caller's bytes, so no pointer to them stays behind.
    m_Packet->data = nullptr;
    m_Packet->size = 0;
    if (sent < 0 || !TakeReady())
        return false;
    // A sample may let out no picture while the decoder waits to reorder; the result is then true
    // with shown false.
    return ShowNext(shown, picture);
}

// Queued pictures go first, then the end is sent once and what it releases is queued. With three
// pictures held back, three calls show one each and the fourth shows none, resets the decoder and
// returns true.
bool AvCodecH264Decoder::Flush(bool& shown, DecodedPicture& picture)
{
    shown = false;
    if (m_Context == nullptr)
        return false;
    if (m_Ready.empty() && !m_Draining)
    {
        m_Draining = true;
        if (m_Calls.avcodec_send_packet(m_Context, nullptr) < 0 || !TakeReady())
            return false;
    }
    if (!m_Ready.empty())
        return ShowNext(shown, picture);
    m_Calls.avcodec_flush_buffers(m_Context);
    m_Draining = false;
    return true;
}

bool AvCodecH264Decoder::TakeReady()
{
    for (;;)
    {
        AVFrame* frame = nullptr;
        if (!m_Spare.empty())
        {
            frame = m_Spare.back();
            m_Spare.pop_back();
        }
        else if ((frame = m_Calls.av_frame_alloc()) == nullptr)
        {
            return false;
        }
        const int received = m_Calls.avcodec_receive_frame(m_Context, frame);
        if (received < 0)
        {
            m_Spare.push_back(frame);
            // Needing more input and having reached the end are the two normal ways out of the
            // loop; other codes are decoding errors.
            return received == AVERROR(EAGAIN) || received == AVERROR_EOF;
        }
        m_Ready.push_back(frame);
    }
}

bool AvCodecH264Decoder::ShowNext(bool& shown, DecodedPicture& picture)
{
    if (m_Ready.empty())
        return true;
    if (m_Shown != nullptr)
    {
        // Unref gives up the picture's buffers but keeps the frame itself for TakeReady to use
        // again. Planes handed out earlier are no longer valid from here on.
        m_Calls.av_frame_unref(m_Shown);
        m_Spare.push_back(m_Shown);
    }
    m_Shown = m_Ready.front();
    m_Ready.pop_front();
    // A frame refused here is already in m_Shown, so the next picture recycles it as usual.
    if (Damaged(*m_Shown) || !PictureOf(*m_Shown, picture))
        return false;
    shown = true;
    return true;
}

bool AvCodecH264Decoder::PictureOf(const AVFrame& frame, DecodedPicture& picture)
{
    const AVPixFmtDescriptor* format = m_Calls.av_pix_fmt_desc_get(AVPixelFormat(frame.format));
    // The bounds on the time make the cast to 32 bits below exact. Packed, RGB, big-endian and
    // hardware formats are refused before any plane is touched.
    if (format == nullptr || frame.width < 1 || frame.height < 1 || frame.width > kLargestPictureSide ||
        frame.height > kLargestPictureSide || frame.pts < 0 || frame.pts > INT64_C(0xFFFFFFFF) ||
        (format->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_BE | AV_PIX_FMT_FLAG_HWACCEL)) != 0 ||
        (format->flags & AV_PIX_FMT_FLAG_PLANAR) == 0)
        return false;
    picture.sample = uint32_t(frame.pts);
    const PlaneLayout layout{format->comp[0].depth, format->nb_components, format->log2_chroma_w, format->log2_chroma_h};
    // The picture has one stride for both chroma planes, so 8-bit 4:2:0 with unequal ones goes
    // through the converter as well, as does 10-bit 4:2:0.
    const bool i420 = layout.bits == 8 && layout.planeCount == 3 && layout.chromaShiftX == 1 && layout.chromaShiftY == 1 &&
                      frame.linesize[1] == frame.linesize[2];
    if (!i420)
        return m_Converted.Convert(frame.data, frame.linesize, frame.width, frame.height, layout, picture);
    picture.width = frame.width;
    picture.height = frame.height;
    // Nothing is copied: the planes point into the frame, which is why m_Shown keeps it until the
    // next picture.
    for (int plane = 0; plane < 3; ++plane)
        picture.planes[plane] = frame.data[plane];
    picture.strides[0] = frame.linesize[0];
    picture.strides[1] = frame.linesize[1];
    return true;
}
}  // namespace media
