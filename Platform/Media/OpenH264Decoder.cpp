/*
 * Turns length-prefixed H.264 samples into start-code streams and runs them through an OpenH264
 * decoder, one sample at a time. Takes judges a format without a decoder; Open makes the decoder
 * and feeds it the track's parameter sets, Decode then feeds samples, and Flush draws out pictures
 * still held back. A decoder once made is not opened again. A true result with shown left false
 * means that no picture is ready. Pictures point into the decoder's own memory, so they must be
 * used before it is called again or destroyed.
 */
#include "Platform/Media/OpenH264Decoder.h"

#include <wels/codec_api.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "Platform/Media/AvcParameters.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/NalUnits.h"

namespace media
{
namespace
{
constexpr uint8_t kStartCode[4] = {0, 0, 0, 1};
// Level 5.2, the highest the library knows: its largest frame and decoded picture buffer, in
// macroblocks.
constexpr int kHighestLevel = 52;
constexpr int kHighestLevelFrame = 36864;
constexpr int kHighestLevelBuffer = 184320;
constexpr int kMostBufferedFrames = 16;
// Where the level lies in a sequence parameter set: after the unit's header, profile and
// constraint flags.
constexpr size_t kLevelByte = 3;

bool KnownLevel(int level)
{
    for (const int known : {9, 10, 11, 12, 13, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52})
        if (level == known)
            return true;
    return false;
}

// What of the stream's format the library does not decode, or null.
const char* Unsupported(const AvcStreamFormat& format)
{
    // The depth is tested first, so a 10-bit 4:2:2 stream is refused for its depth. Chroma formats
    // 0 and 1, no colour and 4:2:0, go on to the test for fields.
    if (format.lumaBits != 8 || format.chromaBits != 8)
        return "samples of more than 8 bits";
    switch (format.chromaFormat)
    {
    case 2:
        return "4:2:2 colour";
    case 3:
        return "4:4:4 colour";
    default:
        break;
    }
    return format.framesOnly ? nullptr : "interlaced fields";
}

void AppendUnit(std::vector<uint8_t>& stream, const uint8_t* unit, size_t size)
{
    stream.insert(stream.end(), kStartCode, kStartCode + 4);
    stream.insert(stream.end(), unit, unit + size);
}

// The set as the library takes it: a level it does not know becomes its highest, which Takes made
// sure holds the stream.
void AppendSequenceParameters(std::vector<uint8_t>& stream, const std::vector<uint8_t>& set)
{
    // Where the unit will begin after its four-byte start code, taken before the append changes
    // the size: 4 in an empty stream, which puts the level byte at 7. Only this copy is rewritten,
    // not the set passed in.
    const size_t at = stream.size() + 4;
    AppendUnit(stream, set.data(), set.size());
    if (set.size() > kLevelByte && !KnownLevel(set[kLevelByte]))
        stream[at + kLevelByte] = kHighestLevel;
}

// The picture the decoder handed out, checked.
bool TakePicture(const SBufferInfo& info, unsigned char* const planes[3], bool& shown, DecodedPicture& picture)
{
    const SSysMEMBuffer& buffer = info.UsrData.sSystemBuffer;
    if (buffer.iWidth < 1 || buffer.iHeight < 1 || buffer.iWidth > kLargestPictureSide || buffer.iHeight > kLargestPictureSide ||
        planes[0] == nullptr || planes[1] == nullptr || planes[2] == nullptr)
        return false;
    picture.width = buffer.iWidth;
    picture.height = buffer.iHeight;
    for (int i = 0; i < 3; ++i)
        picture.planes[i] = planes[i];
    picture.strides[0] = buffer.iStride[0];
    picture.strides[1] = buffer.iStride[1];
    // The index DecodeUnits put in as the input timestamp comes back here, so a picture shown
    // later than its sample was fed still names that sample.
    picture.sample = static_cast<uint32_t>(info.uiOutYuvTimeStamp);
    shown = true;
    return true;
}
}  // namespace

OpenH264Decoder::~OpenH264Decoder()
{
    if (m_Decoder == nullptr)
        return;
    m_Decoder->Uninitialize();
    WelsDestroyDecoder(m_Decoder);
}

bool OpenH264Decoder::Takes(const AvcStreamFormat& format, std::string& reason)
{
    if (const char* unsupported = Unsupported(format))
    {
        reason = "its H.264 profile " + ProfileName(format) + " (" + unsupported + ") is not one OpenH264 decodes";
        return false;
    }
    // Only a level the library does not know needs its sizes weighed; a format that was not read
    // has none to weigh and is let through.
    if (KnownLevel(format.level) || !format.read)
        return true;
    const int frame = format.widthInMacroblocks * format.heightInMacroblocks;
    const int held = std::max({format.referenceFrames, format.bufferedFrames, format.reorderFrames});
    // The buffer limit shrinks with the picture: 1920 x 1088 is 120 x 68 = 8160 macroblocks, and
    // 184320 / 8160 gives 22, cut to 16 frames; 4096 x 2304 is 36864, which leaves 5.
    if (frame <= kHighestLevelFrame && held <= std::min(kMostBufferedFrames, kHighestLevelBuffer / frame))
        return true;
    reason = "its H.264 level " + LevelName(format) + " holds more than level 5.2, the highest OpenH264 decodes: " +
             std::to_string(format.widthInMacroblocks * 16) + " x " + std::to_string(format.heightInMacroblocks * 16) +
             " pictures, " + std::to_string(held) + " of them held";
    return false;
}

std::string OpenH264Decoder::LibraryName()
{
    const OpenH264Version version = WelsGetCodecVersion();
    return "OpenH264 " + std::to_string(version.uMajor) + "." + std::to_string(version.uMinor) + "." +
           std::to_string(version.uRevision);
}

bool OpenH264Decoder::Open(const VideoTrack& track, std::string& error)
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
        AppendSequenceParameters(m_Stream, set);
    for (const std::vector<uint8_t>& set : track.pictureParameters)
        AppendUnit(m_Stream, set.data(), set.size());
    // The sets go in as sample 0 and bring no picture of their own, so shown and picture are
    // dropped.
    bool shown = false;
    DecodedPicture picture;
    if (!DecodeUnits(0, shown, picture))
    {
        error = "the H.264 decoder refuses the video's parameter sets";
        return false;
    }
    return true;
}

bool OpenH264Decoder::Decode(const uint8_t* sample, size_t size, uint32_t index, bool& shown, DecodedPicture& picture)
{
    shown = false;
    if (m_Decoder == nullptr)
        return false;
    m_Stream.clear();
    ForEachNalUnit(sample, size, m_LengthSize, [&](const uint8_t* unit, size_t length) {
        // The low five bits are the unit's type, 7 for a sequence parameter set: 0x67 & 0x1F is 7.
        // A set repeated inside a sample needs the same level rewrite as the track's own, or the
        // decoder would meet the unknown level after all.
        if (length > kLevelByte && (unit[0] & 0x1F) == 7)
            AppendSequenceParameters(m_Stream, std::vector<uint8_t>(unit, unit + length));
        else
            AppendUnit(m_Stream, unit, length);
    });
    // A sample without units stops here; no input at all is how Flush tells the decoder that the
    // stream has ended.
    return !m_Stream.empty() && DecodeUnits(index, shown, picture);
}

// Gives at most one picture a call, so a caller repeats it until shown stays false.
bool OpenH264Decoder::Flush(bool& shown, DecodedPicture& picture)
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

bool OpenH264Decoder::DecodeUnits(uint32_t index, bool& shown, DecodedPicture& picture)
{
    unsigned char* planes[3] = {nullptr, nullptr, nullptr};
    SBufferInfo info;
    std::memset(&info, 0, sizeof(info));
    info.uiInBsTimeStamp = index;
    const DECODING_STATE state = m_Decoder->DecodeFrameNoDelay(m_Stream.data(), int(m_Stream.size()), planes, &info);
    if (state != dsErrorFree)
        return false;
    return info.iBufferStatus != 1 || TakePicture(info, planes, shown, picture);
}
}  // namespace media
