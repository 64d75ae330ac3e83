#pragma once
// H.264 through OpenH264, where libavcodec is not there: 8-bit 4:2:0 (or colourless) frames, no
// fields, of the Baseline, Main and High profiles, up to level 5.2. A stream labelled with a level
// it does not know (6.0 to 6.2) is handed to it as level 5.2 when its picture size and reordering
// fit that level. Its B-slices are not decoded exactly: their pictures differ from the standard's
// by a few levels, which every picture predicted from them carries on until the next sync sample.

#include <string>
#include <vector>

#include "Platform/Media/H264Backend.h"

class ISVCDecoder;

namespace media
{
struct AvcStreamFormat;

class OpenH264Decoder : public H264Backend
{
public:
    OpenH264Decoder() = default;
    ~OpenH264Decoder() override;
    OpenH264Decoder(const OpenH264Decoder&) = delete;
    OpenH264Decoder& operator=(const OpenH264Decoder&) = delete;

    // False with the reason, naming the profile or level, for a stream it cannot decode.
    static bool Takes(const AvcStreamFormat& format, std::string& reason);
    // "OpenH264 2.3.1".
    static std::string LibraryName();

    bool Open(const VideoTrack& track, std::string& error) override;
    bool Decode(const uint8_t* sample, size_t size, uint32_t index, bool& shown, DecodedPicture& picture) override;
    bool Flush(bool& shown, DecodedPicture& picture) override;

private:
    bool DecodeUnits(uint32_t index, bool& shown, DecodedPicture& picture);

    ISVCDecoder* m_Decoder = nullptr;
    int m_LengthSize = 4;
    // The sample's units with start codes, as the decoder takes them.
    std::vector<uint8_t> m_Stream;
};
}  // namespace media
