#pragma once
// H.264 through the system's libavcodec (AvCodecLibrary.h), on one thread so that the same samples
// always give the same pictures: every profile and level it decodes, to the standard. Pictures of
// another chroma layout or bit depth than 8-bit 4:2:0 are converted to it (I420Picture.h). The
// sample's index goes in as its packet's time and comes out with its picture.

#include <deque>
#include <string>
#include <vector>

#include "Platform/Media/AvCodecLibrary.h"
#include "Platform/Media/H264Backend.h"
#include "Platform/Media/I420Picture.h"

namespace media
{
struct AvcStreamFormat;

class AvCodecH264Decoder : public H264Backend
{
public:
    explicit AvCodecH264Decoder(const AvCodecCalls& calls) : m_Calls(calls) {}
    ~AvCodecH264Decoder() override;
    AvCodecH264Decoder(const AvCodecH264Decoder&) = delete;
    AvCodecH264Decoder& operator=(const AvCodecH264Decoder&) = delete;

    // False with the reason, naming the profile, for a stream it cannot decode or whose pictures
    // cannot be shown here.
    static bool Takes(const AvcStreamFormat& format, std::string& reason);
    // "libavcodec 59.37.100".
    static std::string LibraryName(const AvCodecCalls& calls);

    bool Open(const VideoTrack& track, std::string& error) override;
    bool Decode(const uint8_t* sample, size_t size, uint32_t index, bool& shown, DecodedPicture& picture) override;
    bool Flush(bool& shown, DecodedPicture& picture) override;

private:
    // Every picture the decoder lets out now, queued; false on a decoding error.
    bool TakeReady();
    // The first queued picture, if any.
    bool ShowNext(bool& shown, DecodedPicture& picture);
    bool PictureOf(const AVFrame& frame, DecodedPicture& picture);

    const AvCodecCalls& m_Calls;
    AVCodecContext* m_Context = nullptr;
    AVPacket* m_Packet = nullptr;
    // Decoded pictures not yet shown, the one shown last, and frames to use again.
    std::deque<AVFrame*> m_Ready;
    AVFrame* m_Shown = nullptr;
    std::vector<AVFrame*> m_Spare;
    // The end of the stream was sent: the decoder lets go of what it holds, then starts afresh.
    bool m_Draining = false;
    I420Picture m_Converted;
};
}  // namespace media
