#pragma once
// What the project's own reader takes from an ISO base media file (.mp4, .m4v, .mov): the movie's
// duration, its first H.264 video track (the sample description's frame size and parameter sets,
// and every sample's place, size, times and whether it is a sync sample), the number of audio
// tracks, the key/value texts of the movie's user data and its title and comment tags. Every
// count in the file is checked against the bytes that hold it and against the file's size before
// anything is allocated.
//
// A file that is no movie at all gives none. A movie whose tracks cannot be read (a frame size of 0
// or over 8192, a sample table that does not fit its box or the file, no decoder's format) is read
// with the reason in `unplayable`. Faults a movie can play around are logged once (MediaLog.h) and
// mended: samples past the file's end are kept out of playback from the first of them on
// (`firstMissingSample`); presentation times that go backwards give way to the decode times; a
// duration that disagrees with the samples gives way to theirs.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Media/MediaSource.h"
#include "Platform/Media/MetadataItems.h"

namespace media
{
struct VideoSample
{
    uint64_t offset = 0;
    uint32_t size = 0;
    // In the track's time units.
    int64_t decodeTime = 0;
    int64_t presentationTime = 0;
    bool sync = false;
};

struct VideoTrack
{
    int width = 0;
    int height = 0;
    uint32_t timescale = 0;
    // The decoder's configuration: the length of each NAL unit's size field and the parameter sets.
    int nalLengthSize = 4;
    std::vector<std::vector<uint8_t>> sequenceParameters;
    std::vector<std::vector<uint8_t>> pictureParameters;
    // The samples use all of 0 to 255 (the stream's first sequence parameters say so), not the
    // video range of 16 to 235.
    bool fullRange = false;
    // In decode order, with presentation times that never go backwards.
    std::vector<VideoSample> samples;
    // The end of the last sample, in the track's time units.
    int64_t endTime = 0;
    // The first sample that is not all in the file; samples.size() when every one is.
    size_t firstMissingSample = 0;

    double Seconds(int64_t time) const { return timescale > 0 ? double(time) / timescale : 0.0; }
};

struct MovieFile
{
    std::shared_ptr<MediaSource> source;
    // Seconds.
    double duration = 0.0;
    // Whether a video track is there, and its frame size from its track header.
    bool hasVideoTrack = false;
    int trackWidth = 0;
    int trackHeight = 0;
    // The first video track, when its samples can be decoded here (H.264).
    std::unique_ptr<VideoTrack> video;
    int audioTrackCount = 0;
    std::vector<std::pair<std::string, std::string>> metadata;
    // The title and comment tags of its metadata item list.
    MovieTags tags;
    // Why its tracks cannot be read; empty when they can.
    std::string unplayable;
};

// Null (logged) for a source that holds no movie: empty, not an ISO base media file, or cut before
// its movie header is whole.
std::shared_ptr<const MovieFile> ReadMovieFile(std::shared_ptr<MediaSource> source);
std::shared_ptr<const MovieFile> ReadMovieFile(const std::string& path);
}  // namespace media
