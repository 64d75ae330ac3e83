/*
 * Checks the settings, sets up one OpenH264 encoder and turns pictures into NAL units one at a
 * time. Start must succeed before Encode; it also sizes the plane buffer that each frame is
 * converted into. Encode takes a picture through ConvertToI420, the encoder and SplitUnits, which
 * moves parameter sets into the object's own buffers and the other units into the caller's frame.
 * The frame counter drives both the time stamps and the forced sync frames.
 * AppendLengthPrefixedUnits needs no encoder: it lays a finished frame's units out as bytes.
 */
#include "Platform/VideoWriter/H264Encoder.h"

#include <wels/codec_api.h>

#include <cmath>
#include <cstring>

namespace videowriter
{
namespace
{
constexpr int kMinSide = 16;
constexpr int kMaxSide = 4096;

// The NAL units of a frame's layers: each starts with a start code of 3 or 4 bytes.
void SplitUnits(const SFrameBSInfo& info, EncodedFrame& frame, std::vector<uint8_t>& sequence,
                std::vector<uint8_t>& picture)
{
    for (int layer = 0; layer < info.iLayerNum; ++layer)
    {
        const SLayerBSInfo& bits = info.sLayerInfo[layer];
        const uint8_t* at = bits.pBsBuf;
        // The step sits in the loop header so that a unit passed over by continue still moves the
        // pointer on; the length must be added before n changes.
        for (int n = 0; n < bits.iNalCount; at += bits.pNalLengthInByte[n], ++n)
        {
            const int length = bits.pNalLengthInByte[n];
            // The third byte tells the start codes apart: 00 00 01 has a 1 there, 00 00 00 01 a 0.
            // A unit with nothing after its start code is dropped, so unit[0] below exists.
            const int prefix = length >= 4 && at[2] == 0 ? 4 : 3;
            if (length <= prefix)
                continue;
            std::vector<uint8_t> unit(at + prefix, at + length);
            // The low five bits of the first byte are the unit's type: 0x67 gives 7, a sequence
            // parameter set, 0x68 gives 8, a picture parameter set, and 0x65 gives 5, a sync
            // picture's slice.
            const int type = unit[0] & 0x1F;
            if (type == 7)
                sequence = std::move(unit);
            else if (type == 8)
                picture = std::move(unit);
            else
                frame.units.push_back(std::move(unit));
        }
    }
}
}  // namespace

void AppendLengthPrefixedUnits(const EncodedFrame& frame, std::vector<uint8_t>& out)
{
    for (const std::vector<uint8_t>& unit : frame.units)
    {
        // Highest byte first: a unit of 300 bytes is preceded by 00 00 01 2C.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(unit.size() >> shift));
        out.insert(out.end(), unit.begin(), unit.end());
    }
}

H264Encoder::H264Encoder() = default;

H264Encoder::~H264Encoder()
{
    if (m_Encoder == nullptr)
        return;
    m_Encoder->Uninitialize();
    WelsDestroySVCEncoder(m_Encoder);
}

bool H264Encoder::Start(const EncoderSettings& settings, std::string& error)
{
    if (settings.width < kMinSide || settings.height < kMinSide || settings.width > kMaxSide ||
        settings.height > kMaxSide || settings.width % 2 != 0 || settings.height % 2 != 0)
    {
        error = "a video's frames are even sizes from 16 to 4096 a side, not " + std::to_string(settings.width) +
                " x " + std::to_string(settings.height);
        return false;
    }
    // Written as a negated range so that a NaN rate, which fails every comparison, is refused too.
    if (!(settings.framesPerSecond >= 1.0 && settings.framesPerSecond <= 240.0) || settings.keyFrameInterval < 1)
    {
        error = "a video needs 1 to 240 frames a second and a sync frame interval of at least 1";
        return false;
    }
    // An encoder that already exists is refused before another is created, so a second Start
    // cannot replace the pointer the destructor must release.
    if (m_Encoder != nullptr || WelsCreateSVCEncoder(&m_Encoder) != 0 || m_Encoder == nullptr)
    {
        error = "the H.264 encoder cannot be made";
        return false;
    }
    int quiet = WELS_LOG_QUIET;
    m_Encoder->SetOption(ENCODER_OPTION_TRACE_LEVEL, &quiet);
    SEncParamExt param;
    m_Encoder->GetDefaultParams(&param);
    param.iUsageType = CAMERA_VIDEO_REAL_TIME;
    param.iPicWidth = settings.width;
    param.iPicHeight = settings.height;
    // Without a wanted bitrate the target is 4 bits a pixel, 320 x 180 x 4 = 230400, and the mode
    // below is quality, not bitrate.
    param.iTargetBitrate = settings.bitrate > 0 ? settings.bitrate : settings.width * settings.height * 4;
    param.iRCMode = settings.bitrate > 0 ? RC_BITRATE_MODE : RC_QUALITY_MODE;
    param.fMaxFrameRate = float(settings.framesPerSecond);
    param.iTemporalLayerNum = 1;
    param.iSpatialLayerNum = 1;
    param.uiIntraPeriod = unsigned(settings.keyFrameInterval);
    // One parameter set for the whole stream: the file's sample description holds it.
    param.eSpsPpsIdStrategy = CONSTANT_ID;
    param.iMultipleThreadIdc = 1;
    param.iEntropyCodingModeFlag = 0;
    param.bEnableFrameSkip = false;
    param.bEnableSceneChangeDetect = false;
    SSpatialLayerConfig& layer = param.sSpatialLayers[0];
    layer.iVideoWidth = settings.width;
    layer.iVideoHeight = settings.height;
    layer.fFrameRate = float(settings.framesPerSecond);
    layer.iSpatialBitrate = param.iTargetBitrate;
    // Without a profile the encoder prints a warning picking one.
    layer.uiProfileIdc = PRO_BASELINE;
    layer.sSliceArgument.uiSliceMode = SM_SINGLE_SLICE;
    layer.bVideoSignalTypePresent = settings.fullRange;
    layer.bFullRange = settings.fullRange;
    layer.uiVideoFormat = 5;
    if (m_Encoder->InitializeExt(&param) != 0)
    {
        error = "the H.264 encoder refuses " + std::to_string(settings.width) + " x " + std::to_string(settings.height);
        return false;
    }
    m_Encoder->SetOption(ENCODER_OPTION_TRACE_LEVEL, &quiet);
    int format = videoFormatI420;
    m_Encoder->SetOption(ENCODER_OPTION_DATAFORMAT, &format);
    m_Settings = settings;
    // Sized only once the encoder has accepted the settings, so an empty buffer tells Encode that
    // Start did not finish.
    m_Planes.resize(I420Bytes(settings.width, settings.height));
    return true;
}

bool H264Encoder::Encode(const uint8_t* bgra, size_t byteCount, EncodedFrame& frame, std::string& error)
{
    if (m_Encoder == nullptr)
    {
        error = "the H.264 encoder was not started";
        return false;
    }
    // The size must match exactly, since the conversion reads height rows of width x 4 bytes:
    // 230400 for 320 x 180.
    if (bgra == nullptr || byteCount != size_t(m_Settings.width) * size_t(m_Settings.height) * 4)
    {
        error = "a frame of " + std::to_string(m_Settings.width) + " x " + std::to_string(m_Settings.height) +
                " needs " + std::to_string(size_t(m_Settings.width) * m_Settings.height * 4) + " bytes, not " +
                std::to_string(byteCount);
        return false;
    }
    return Encode(SourcePicture{bgra, ptrdiff_t(m_Settings.width) * 4, false}, frame, error);
}

bool H264Encoder::Encode(const SourcePicture& picture, EncodedFrame& frame, std::string& error)
{
    // Cleared first, so a reused frame holds no units from an earlier call, even when this one
    // fails.
    frame = EncodedFrame();
    if (m_Encoder == nullptr || m_Planes.empty() || picture.topRow == nullptr)
    {
        error = m_Encoder == nullptr ? "the H.264 encoder was not started" : "a frame without pixels";
        return false;
    }
    ConvertToI420(picture, m_Settings.width, m_Settings.height, m_Settings.fullRange, m_Planes.data());
    SSourcePicture source;
    std::memset(&source, 0, sizeof(source));
    source.iColorFormat = videoFormatI420;
    source.iPicWidth = m_Settings.width;
    source.iPicHeight = m_Settings.height;
    source.iStride[0] = m_Settings.width;
    // Half the width equals ConvertToI420's rounded-up chroma width because Start accepts even
    // sizes only; the plane offsets below rely on the same.
    source.iStride[1] = source.iStride[2] = m_Settings.width / 2;
    source.pData[0] = m_Planes.data();
    source.pData[1] = source.pData[0] + size_t(m_Settings.width) * m_Settings.height;
    source.pData[2] = source.pData[1] + size_t(m_Settings.width / 2) * (m_Settings.height / 2);
    // Milliseconds computed from the frame's index, so rounding does not add up: at 30 frames a
    // second, frames 1, 2 and 3 get 33, 67 and 100.
    source.uiTimeStamp = std::llround(double(m_Frames) * 1000.0 / m_Settings.framesPerSecond);
    // Must come before EncodeFrame to act on this picture; with an interval of 25 it forces frames
    // 0, 25 and 50.
    if (m_Frames % m_Settings.keyFrameInterval == 0)
        m_Encoder->ForceIntraFrame(true);
    SFrameBSInfo info;
    std::memset(&info, 0, sizeof(info));
    if (m_Encoder->EncodeFrame(&source, &info) != cmResultSuccess || info.eFrameType == videoFrameTypeSkip ||
        info.eFrameType == videoFrameTypeInvalid)
    {
        error = "the H.264 encoder gave nothing for frame " + std::to_string(m_Frames);
        return false;
    }
    frame.sync = info.eFrameType == videoFrameTypeIDR;
    SplitUnits(info, frame, m_Sequence, m_Picture);
    // Counted before the check below, hence the minus one in its message. The failure above
    // returns earlier, so there the next picture takes the same number.
    ++m_Frames;
    // The parameter sets stay from earlier frames, so a later frame without its own still passes.
    if (frame.units.empty() || m_Sequence.empty() || m_Picture.empty())
    {
        error = "the H.264 encoder's frame " + std::to_string(m_Frames - 1) + " has no picture or no parameter sets";
        return false;
    }
    return true;
}
}  // namespace videowriter
