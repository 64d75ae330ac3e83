#pragma once
// One H.264 stream through OpenH264's decoder, on the calling thread alone (so the same samples
// always give the same pictures): a track's parameter sets, then its samples (NAL units, each
// after its size) in decode order from a sync sample, each with its presentation time. Pictures
// come out in the order they are shown, each with its sample's time, as late as the stream's
// reordering needs (a picture or two after its sample with B-frames): once the samples end, or
// before decoding starts again elsewhere, Flush hands out what the decoder still holds. A picture
// stays valid until the next call.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ISVCDecoder;

namespace media
{
struct VideoTrack;

// The planes of a decoded I420 picture.
struct DecodedPicture
{
    int width = 0;
    int height = 0;
    const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    // Of the luma plane, then of both chroma planes.
    int strides[2] = {0, 0};
    // The time its sample was given with.
    int64_t time = 0;
};

class H264Decoder
{
public:
    H264Decoder();
    ~H264Decoder();
    H264Decoder(const H264Decoder&) = delete;
    H264Decoder& operator=(const H264Decoder&) = delete;

    bool Open(const VideoTrack& track, std::string& error);
    // False when the sample's units do not fit it or do not decode; `shown` tells whether a
    // picture came out (this sample's or an earlier one's).
    bool Decode(const uint8_t* sample, size_t size, int64_t time, bool& shown, DecodedPicture& picture);
    // The next picture the decoder holds back, as at the end of the stream; `shown` false when it
    // holds none. Decoding may then start again at a sync sample.
    bool Flush(bool& shown, DecodedPicture& picture);

private:
    bool DecodeUnits(const std::vector<uint8_t>& units, int64_t time, bool& shown, DecodedPicture& picture);

    ISVCDecoder* m_Decoder = nullptr;
    int m_LengthSize = 4;
    // The sample's units with start codes, as the decoder takes them.
    std::vector<uint8_t> m_Stream;
};
}  // namespace media
