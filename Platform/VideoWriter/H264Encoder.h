#pragma once
// One H.264 stream through OpenH264's encoder: frames of BGRA pixels (rows top first) in, the
// stream's parameter sets once and each frame's NAL units out. Constrained baseline, one slice, one
// thread and no skipped frames, so the same frames always give the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/VideoWriter/BgraToI420.h"

class ISVCEncoder;

namespace videowriter
{
struct EncoderSettings
{
    // Even, from 16 to 4096.
    int width = 320;
    int height = 180;
    double framesPerSecond = 25.0;
    // A sync frame every this many frames (the first frame is always one).
    int keyFrameInterval = 25;
    // Bits a second; 0 lets the encoder keep a steady quality instead.
    int bitrate = 0;
    // The samples use all of 0 to 255 and the stream says so; otherwise the video range 16 to 235.
    bool fullRange = false;
};

struct EncodedFrame
{
    bool sync = false;
    // NAL units without start codes.
    std::vector<std::vector<uint8_t>> units;
};

// The frame's NAL units, each after its length in 4 bytes (big-endian), as an MP4 sample holds them.
void AppendLengthPrefixedUnits(const EncodedFrame& frame, std::vector<uint8_t>& out);

class H264Encoder
{
public:
    H264Encoder();
    ~H264Encoder();
    H264Encoder(const H264Encoder&) = delete;
    H264Encoder& operator=(const H264Encoder&) = delete;

    bool Start(const EncoderSettings& settings, std::string& error);
    // width x height x 4 bytes of BGRA, rows top first. The parameter sets of a sync frame are
    // kept, not put in the frame.
    bool Encode(const uint8_t* bgra, size_t byteCount, EncodedFrame& frame, std::string& error);
    // A picture of the encoder's size.
    bool Encode(const SourcePicture& picture, EncodedFrame& frame, std::string& error);
    // Known after the first frame.
    const std::vector<uint8_t>& GetSequenceParameters() const { return m_Sequence; }
    const std::vector<uint8_t>& GetPictureParameters() const { return m_Picture; }

private:
    ISVCEncoder* m_Encoder = nullptr;
    EncoderSettings m_Settings;
    int64_t m_Frames = 0;
    std::vector<uint8_t> m_Planes;
    std::vector<uint8_t> m_Sequence;
    std::vector<uint8_t> m_Picture;
};
}  // namespace videowriter
