#pragma once
// Which frame of a movie's video shows at a playback time, and its picture: the last frame whose
// presentation time is not after the time (the first before any). Only what is asked for is
// decoded: onward from the frame decoded last when the way there holds no sync sample, else from
// the sync sample at or before the frame (so a seek backwards decodes from the one before it).
// Frames from the first sample missing from the file on are not there. A sample that cannot be
// read or decoded fails the call (logged once for the file); the next call starts again at a sync
// sample. The calling thread alone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/H264Decoder.h"
#include "Platform/Media/MovieFile.h"

namespace media
{
class VideoFrameDecoder
{
public:
    static constexpr size_t kNone = size_t(-1);

    // The movie must have a video track.
    explicit VideoFrameDecoder(std::shared_ptr<const MovieFile> movie);
    ~VideoFrameDecoder();
    VideoFrameDecoder(const VideoFrameDecoder&) = delete;
    VideoFrameDecoder& operator=(const VideoFrameDecoder&) = delete;

    const VideoTrack& Track() const { return *m_Movie->video; }
    size_t FrameCount() const { return Track().firstMissingSample; }
    // kNone when no frame is there.
    size_t FrameAt(double seconds) const;
    double FrameSeconds(size_t frame) const;
    bool Decode(size_t frame);
    // The picture of the frame decoded last, valid until the next Decode; kNone before any.
    size_t DecodedFrame() const { return m_Decoded; }
    const DecodedPicture& Picture() const { return m_Picture; }
    // Samples given to the decoder so far.
    size_t DecodedSamples() const { return m_DecodedSamples; }
    const std::string& GetFailure() const { return m_Failure; }

private:
    bool Start();
    bool DecodeSample(size_t index, bool& shown);
    void Fail(size_t index, const std::string& why);

    std::shared_ptr<const MovieFile> m_Movie;
    std::unique_ptr<H264Decoder> m_Decoder;
    std::vector<uint8_t> m_Sample;
    DecodedPicture m_Picture;
    size_t m_Decoded = kNone;
    size_t m_DecodedSamples = 0;
    std::string m_Failure;
};
}  // namespace media
