#pragma once
// A movie's AAC sound track as its boxes give it: the decoder's configuration (the AudioSpecificConfig
// in the sample description's "esds"), every sample's place, size and decode time, and where the edit
// list puts the track on the movie's timeline (empty edits, then one edit of the media at its own
// rate, as the video's reader follows it). Counts are checked against their boxes and the file's size
// before anything is allocated, as for the video.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/IsoBoxes.h"

namespace media
{
struct VideoSample;

struct SoundTrack
{
    uint32_t trackID = 0;
    // The media header's: the samples' times count in these.
    uint32_t timescale = 0;
    // Which of the movie's sound tracks it is, 0 first (an audio mix names them by it).
    int index = 0;
    // The decoder's configuration.
    std::vector<uint8_t> decoderConfig;
    // In decode order; only the places, sizes and decode times count.
    std::vector<VideoSample> samples;
    // The movie's time, in seconds, before the track is heard (its leading empty edits); the track's
    // own time heard first (the encoder's priming before it is not); how long it is heard, in seconds
    // (0: to its end).
    double leadSeconds = 0.0;
    int64_t mediaStart = 0;
    double shownSeconds = 0.0;
    // The first sample that is not all in the file; samples.size() when every one is.
    size_t firstMissingSample = 0;
};

enum class SoundTrackResult
{
    kRead,
    // Another codec's track: passed over for a later one.
    kNotAac,
    // An AAC track the reader cannot follow: the reason says why.
    kUnreadable,
};

// The sound track of a "trak" box whose media is "soun", from its sample table ("stbl"), with the
// track's ID and its media's time scale as the track's headers give them, in a file of `fileSize`
// bytes. The samples of a fragmented movie's fragments are the caller's to add.
struct SoundTrackBoxes
{
    const IsoBox& table;
    uint32_t trackID = 0;
    uint32_t timescale = 0;
    uint64_t fileSize = 0;
};
SoundTrackResult ReadSoundTrack(const std::vector<uint8_t>& bytes, const SoundTrackBoxes& boxes, SoundTrack& sound,
                                std::string& reason);

// Where the track's edit list (in `track`, the "trak" box) puts it on the movie's timeline, once its
// samples are all there; without one its first sample starts the timeline. False for an edit list
// the reader cannot follow.
bool PlaceSoundTrack(const std::vector<uint8_t>& bytes, const IsoBox& track, uint32_t movieTimescale, SoundTrack& sound);
}  // namespace media
