#pragma once
// One H.264 stream, on the calling thread alone (so the same samples always give the same
// pictures), through the system's libavcodec where it is there (AvCodecLibrary.h), else through
// OpenH264: a track's parameter sets, then its samples (NAL units, each after its size) in decode
// order from a sync sample, each with its index in the track. Pictures come out in the order they
// are shown, each with its sample's index, as late as the stream's reordering needs (a picture or two
// after its sample with B-frames): once the samples end, or before decoding starts again elsewhere,
// Flush hands out what the decoder still holds. A picture stays valid until the next call. The
// first decoder opened in the program, and each time the library changes, says in a line which
// library decodes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Media/DecodedPicture.h"

namespace media
{
class H264Backend;
struct VideoTrack;

class H264Decoder
{
public:
    H264Decoder();
    ~H264Decoder();
    H264Decoder(const H264Decoder&) = delete;
    H264Decoder& operator=(const H264Decoder&) = delete;

    // Whether the library that would decode the track takes its stream; false with the reason,
    // naming its profile or level, when it does not (the file is then refused when opened).
    static bool Takes(const VideoTrack& track, std::string& reason);

    bool Open(const VideoTrack& track, std::string& error);
    // False when the sample's units do not fit it or do not decode; `shown` tells whether a
    // picture came out (this sample's or an earlier one's).
    bool Decode(const uint8_t* sample, size_t size, uint32_t index, bool& shown, DecodedPicture& picture);
    // The next picture the decoder holds back, as at the end of the stream; `shown` false when it
    // holds none. Decoding may then start again at a sync sample.
    bool Flush(bool& shown, DecodedPicture& picture);
    // The library that decodes, once open: "libavcodec 59.37.100" or "OpenH264 2.3.1".
    const std::string& LibraryName() const { return m_LibraryName; }

private:
    std::unique_ptr<H264Backend> m_Backend;
    int m_LengthSize = 4;
    std::string m_LibraryName;
};
}  // namespace media
