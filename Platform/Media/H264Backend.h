#pragma once
// A library that decodes H.264 for H264Decoder, which checks each sample's NAL units fit it before
// handing it on. Samples come in decode order from a sync sample, each with its index; pictures go
// out in the order they are shown, each with its sample's index. A picture stays valid until the
// next call.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/Media/DecodedPicture.h"

namespace media
{
struct VideoTrack;

class H264Backend
{
public:
    virtual ~H264Backend() = default;

    virtual bool Open(const VideoTrack& track, std::string& error) = 0;
    // False when the sample does not decode; `shown` tells whether a picture came out.
    virtual bool Decode(const uint8_t* sample, size_t size, uint32_t index, bool& shown, DecodedPicture& picture) = 0;
    // The next picture the decoder holds back, as at the end of the stream; `shown` false when it
    // holds none. Decoding may then start again at a sync sample.
    virtual bool Flush(bool& shown, DecodedPicture& picture) = 0;
};
}  // namespace media
