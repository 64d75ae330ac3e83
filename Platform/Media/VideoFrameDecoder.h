#pragma once
// Which frame of a movie's video shows at a playback time, and its picture: frames are counted in
// the order they are shown (the edit list's), and the one shown at a time is the last whose
// presentation time is not after it (the first before any). Samples go to the decoder in decode
// order, each with its index, and the picture of the frame's sample is its picture, however late
// the stream's reordering lets it out (two samples may share a time); past the last sample the
// decoder is flushed.
// Only what is asked for is decoded: onward from the samples given so far when the frame's picture
// is still to come and the way there holds no sync sample, else (a seek, or a frame whose picture
// came out already) the decoder is flushed and starts again at the sync sample at or before the
// frame's sample.
// Frames from the first sample missing from the file on are not there. Of a file still arriving,
// a frame whose picture needs a sample that has not arrived yet is waited for: the call answers
// false and Waiting() is set, nothing fails, and the decoder goes on from there once more has come.
// A sample that cannot be read or decoded fails the call (logged once for the file); the next call
// starts again at a sync sample. The calling thread alone.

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
    size_t FrameCount() const { return m_Frames.size(); }
    // kNone when no frame is there.
    size_t FrameAt(double seconds) const;
    // When the frame is shown, in the track's time units and in seconds.
    int64_t FrameTime(size_t frame) const;
    double FrameSeconds(size_t frame) const;
    bool Decode(size_t frame);
    // Samples, in decode order, that have arrived (all of them unless told).
    void SetArrivedSamples(size_t count) { m_ArrivedSamples = count; }
    // The last Decode waits for a sample to arrive.
    bool Waiting() const { return m_Waiting; }
    // The picture of the frame decoded last, valid until the next Decode; kNone before any.
    size_t DecodedFrame() const { return m_Decoded; }
    const DecodedPicture& Picture() const { return m_Picture; }
    // Samples given to the decoder so far.
    size_t DecodedSamples() const { return m_DecodedSamples; }
    const std::string& GetFailure() const { return m_Failure; }

private:
    bool Start();
    void StartAt(size_t sample);
    bool DecodeSample(size_t frame, size_t index, bool& shown);
    void Fail(size_t frame, const std::string& why);

    std::shared_ptr<const MovieFile> m_Movie;
    // Each frame's sample, in the order shown.
    std::vector<uint32_t> m_Frames;
    std::unique_ptr<H264Decoder> m_Decoder;
    // The next sample for the decoder; the sync sample it started from last, counted as a run; and
    // for each sample the run in which its picture came out (0 for none).
    size_t m_NextSample = 0;
    size_t m_RunStart = 0;
    uint32_t m_Run = 0;
    std::vector<uint32_t> m_ShownInRun;
    size_t m_ArrivedSamples = size_t(-1);
    bool m_Waiting = false;
    std::vector<uint8_t> m_Sample;
    DecodedPicture m_Picture;
    size_t m_Decoded = kNone;
    size_t m_DecodedSamples = 0;
    std::string m_Failure;
};
}  // namespace media
