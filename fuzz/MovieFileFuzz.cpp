// The MP4 reader and the H.264 decoding path over arbitrary bytes: the bytes are read as a movie
// file (its tables, fragments, edit list and track header, its timeline), and the frames of its video track that it has are decoded as a
// player would ask for them: onward a frame at a time, then a seek backwards, then one far ahead.
// A fault is logged once and the decoding goes on from the next sync frame. Its AAC sound, when it
// has one, is decoded onto the timeline the same way: onward, back to the start, then far ahead.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Media/ContainerTimeline.h"
#include "Platform/Media/MediaLog.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/SoundTrackDecoder.h"
#include "Platform/Media/VideoPictures.h"

namespace
{
// Enough frames to pass a sync frame or two, few enough to keep an input quick.
constexpr size_t kMaxFramesDecoded = 40;

// Sound read in each place: a few of the decoder's frames.
constexpr size_t kSoundFramesRead = 4096;

void Quiet(const char*) {}

void DecodeSound(const std::shared_ptr<const media::MovieFile>& movie)
{
    std::unique_ptr<media::SoundTrackDecoder> sound = media::SoundTrackDecoder::Open(movie);
    if (sound == nullptr)
        return;
    std::vector<float> frames(kSoundFramesRead * size_t(sound->Channels()));
    for (const uint64_t at : {uint64_t(0), sound->LengthFrames() / 2, uint64_t(0), sound->LengthFrames()})
    {
        sound->Seek(at);
        sound->Read(frames.data(), kSoundFramesRead);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    media::SetMediaLogSink(&Quiet);
    media::ForgetMediaFaults();
    std::shared_ptr<const media::MovieFile> movie =
        media::ReadMovieFile(media::MakeMemorySource("fuzz.mp4", std::vector<uint8_t>(data, data + size)));
    if (movie == nullptr)
        return 0;
    DecodeSound(movie);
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
