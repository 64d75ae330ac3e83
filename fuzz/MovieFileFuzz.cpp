// The MP4 reader and the H.264 decoding path over arbitrary bytes: the bytes are read as a movie
// file (its tables, fragments, edit list and track header, its timeline), and the frames of its video track that it has are decoded as a
// player would ask for them: onward a frame at a time, then a seek backwards, then one far ahead.
// A fault is logged once and the decoding goes on from the next sync frame.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Media/ContainerTimeline.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/VideoPictures.h"

namespace
{
// Enough frames to pass a sync frame or two, few enough to keep an input quick.
constexpr size_t kMaxFramesDecoded = 40;

void Quiet(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    media::SetMediaLogSink(&Quiet);
    media::ForgetMediaFaults();
    std::shared_ptr<const media::MovieFile> movie =
        media::ReadMovieFile(media::MakeMemorySource("fuzz.mp4", std::vector<uint8_t>(data, data + size)));
    if (movie == nullptr)
        return 0;
    const media::Timeline timeline = media::TimelineOfMovie(*movie);
    if (!timeline.tracksLoad || movie->video == nullptr || movie->video->firstMissingSample == 0)
        return 0;
    media::VideoPictures pictures(movie);
    const size_t frames = std::min(pictures.Decoder().FrameCount(), kMaxFramesDecoded);
    bool failed = false;
    for (size_t frame = 0; frame < frames; ++frame)
        pictures.PictureAt(pictures.Decoder().FrameSeconds(frame), failed);
    pictures.PictureAt(0.0, failed);
    pictures.PictureAt(timeline.duration, failed);
    return 0;
}
