#include "Platform/Media/H264Decoder.h"

#include <wels/codec_api.h>

#include <climits>
#include <cstring>

#include "Platform/Media/MovieFile.h"

namespace media
{
namespace
{
constexpr uint8_t kStartCode[4] = {0, 0, 0, 1};
constexpr int kMaxPictureSide = 8192;

void AppendUnit(std::vector<uint8_t>& stream, const uint8_t* unit, size_t size)
{
    stream.insert(stream.end(), kStartCode, kStartCode + 4);
    stream.insert(stream.end(), unit, unit + size);
}

// The picture the decoder handed out, checked.
bool TakePicture(const SBufferInfo& info, unsigned char* const planes[3], bool& shown, DecodedPicture& picture)
{
    const SSysMEMBuffer& buffer = info.UsrData.sSystemBuffer;
    if (buffer.iWidth < 1 || buffer.iHeight < 1 || buffer.iWidth > kMaxPictureSide || buffer.iHeight > kMaxPictureSide ||
        planes[0] == nullptr || planes[1] == nullptr || planes[2] == nullptr)
        return false;
    picture.width = buffer.iWidth;
    picture.height = buffer.iHeight;
    for (int i = 0; i < 3; ++i)
        picture.planes[i] = planes[i];
    picture.strides[0] = buffer.iStride[0];
    picture.strides[1] = buffer.iStride[1];
    picture.time = static_cast<int64_t>(info.uiOutYuvTimeStamp);
    shown = true;
    return true;
}
}  // namespace

H264Decoder::H264Decoder() = default;

H264Decoder::~H264Decoder()
{
    if (m_Decoder == nullptr)
        return;
    m_Decoder->Uninitialize();
    WelsDestroyDecoder(m_Decoder);
}

bool H264Decoder::Open(const VideoTrack& track, std::string& error)
{
    if (m_Decoder != nullptr || WelsCreateDecoder(&m_Decoder) != 0 || m_Decoder == nullptr)
    {
        error = "the H.264 decoder cannot be made";
        return false;
    }
    int quiet = WELS_LOG_QUIET;
    m_Decoder->SetOption(DECODER_OPTION_TRACE_LEVEL, &quiet);
    SDecodingParam param;
    std::memset(&param, 0, sizeof(param));
    param.uiTargetDqLayer = UCHAR_MAX;
    // A damaged frame is an error, not a picture patched up from the one before.
    param.eEcActiveIdc = ERROR_CON_DISABLE;
    param.sVideoProperty.size = sizeof(param.sVideoProperty);
    param.sVideoProperty.eVideoBsType = VIDEO_BITSTREAM_AVC;
    if (m_Decoder->Initialize(&param) != 0)
    {
        error = "the H.264 decoder does not start";
        return false;
    }
    m_Decoder->SetOption(DECODER_OPTION_TRACE_LEVEL, &quiet);
    m_LengthSize = track.nalLengthSize;
    m_Stream.clear();
    for (const std::vector<uint8_t>& set : track.sequenceParameters)
        AppendUnit(m_Stream, set.data(), set.size());
    for (const std::vector<uint8_t>& set : track.pictureParameters)
        AppendUnit(m_Stream, set.data(), set.size());
    bool shown = false;
    DecodedPicture picture;
    if (!DecodeUnits(m_Stream, 0, shown, picture))
    {
        error = "the H.264 decoder refuses the video's parameter sets";
        return false;
    }
    return true;
}

bool H264Decoder::Decode(const uint8_t* sample, size_t size, int64_t time, bool& shown, DecodedPicture& picture)
{
    shown = false;
    if (m_Decoder == nullptr)
        return false;
    m_Stream.clear();
    size_t at = 0;
    while (at < size)
    {
        if (size - at < size_t(m_LengthSize))
            return false;
        size_t length = 0;
        for (int i = 0; i < m_LengthSize; ++i)
            length = length << 8 | sample[at + i];
        at += size_t(m_LengthSize);
        if (length == 0 || length > size - at)
            return false;
        AppendUnit(m_Stream, sample + at, length);
        at += length;
    }
    return !m_Stream.empty() && DecodeUnits(m_Stream, time, shown, picture);
}

bool H264Decoder::Flush(bool& shown, DecodedPicture& picture)
{
    shown = false;
    if (m_Decoder == nullptr)
        return false;
    unsigned char* planes[3] = {nullptr, nullptr, nullptr};
    SBufferInfo info;
    std::memset(&info, 0, sizeof(info));
    // No input marks the end of the stream; the decoder then lets go of what it holds.
    if (m_Decoder->DecodeFrame2(nullptr, 0, planes, &info) != dsErrorFree)
        return false;
    if (info.iBufferStatus == 1)
        return TakePicture(info, planes, shown, picture);
    int held = 0;
    m_Decoder->GetOption(DECODER_OPTION_NUM_OF_FRAMES_REMAINING_IN_BUFFER, &held);
    if (held <= 0)
        return true;
    std::memset(&info, 0, sizeof(info));
    if (m_Decoder->FlushFrame(planes, &info) != dsErrorFree)
        return false;
    return info.iBufferStatus != 1 || TakePicture(info, planes, shown, picture);
}

bool H264Decoder::DecodeUnits(const std::vector<uint8_t>& units, int64_t time, bool& shown, DecodedPicture& picture)
{
    unsigned char* planes[3] = {nullptr, nullptr, nullptr};
    SBufferInfo info;
    std::memset(&info, 0, sizeof(info));
    info.uiInBsTimeStamp = static_cast<unsigned long long>(time);
    const DECODING_STATE state = m_Decoder->DecodeFrameNoDelay(units.data(), int(units.size()), planes, &info);
    if (state != dsErrorFree)
        return false;
    return info.iBufferStatus != 1 || TakePicture(info, planes, shown, picture);
}

}  // namespace media
