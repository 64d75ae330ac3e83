#pragma once
// What the project's own reader takes from an ISO base media file (.mp4, .m4v, .mov): the movie's
// duration, its first enabled H.264 video track (the sample description's frame size, colour and
// parameter sets, the track header's turn, and every sample's place, size, times and whether it is
// a sync sample, from the sample table and from the movie's fragments), the number of audio tracks,
// the first AAC one (SoundTrack.h; one the reader cannot follow is logged and not heard, the video
// plays all the same), and the key/value texts of the movie's user data and its title and comment tags. Every count in
// the file is checked against the bytes that hold it and against the file's size before anything is
// allocated.
//
// Presentation times are the decode times plus the composition offsets, placed on the movie's
// timeline by the track's edit list (its media start and leading empty edits); without an edit
// list the first frame shown starts the timeline. An edit list the reader cannot follow is logged
// and the track plays from its start.
//
// A file that is no movie at all gives none. A movie whose tracks cannot be read (a frame size of 0
// or over 8192, a sample table that does not fit its box or the file, no decoder's format) is read
// with the reason in `unplayable`. Faults a movie can play around are logged once (MediaLog.h) and
// mended: samples past the file's end are kept out of playback from the first of them on
// (`firstMissingSample`); a duration that disagrees with the samples gives way to theirs.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Media/MediaSource.h"
#include "Platform/Media/MetadataItems.h"
#include "Platform/Media/SoundTrack.h"
#include "Platform/Media/VideoColour.h"

namespace media
{
// A sample of a track: a video's, or a sound's (whose presentation times and sync flags are not read).
struct VideoSample
{
    uint64_t offset = 0;
    uint32_t size = 0;
    // In the track's time units: when it is decoded, how long it lasts, and when it is shown on
    // the movie's timeline.
    int64_t decodeTime = 0;
    uint32_t duration = 0;
    int64_t presentationTime = 0;
    bool sync = false;
};

struct VideoTrack
{
    uint32_t trackID = 0;
    int width = 0;
    int height = 0;
    uint32_t timescale = 0;
    // The decoder's configuration: the length of each NAL unit's size field and the parameter sets.
    int nalLengthSize = 4;
    std::vector<std::vector<uint8_t>> sequenceParameters;
    std::vector<std::vector<uint8_t>> pictureParameters;
    // As the stream's first sequence parameters say.
    VideoColour colour;
    // Degrees clockwise the decoded picture is turned to be shown (the track header's matrix):
    // 0, 90, 180 or 270.
    int rotation = 0;
    // In decode order.
    std::vector<VideoSample> samples;
    // The samples the edit list shows, by index into samples, in the order they are shown.
    std::vector<uint32_t> shown;
    // The end of the last frame shown, in the track's time units on the movie's timeline.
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
    // Whether a video track is there, and the frame size its track header gives, turned as it
    // is shown.
    bool hasVideoTrack = false;
    int trackWidth = 0;
    int trackHeight = 0;
    // The first enabled video track, when its samples can be decoded here (H.264).
    std::unique_ptr<VideoTrack> video;
    int audioTrackCount = 0;
    // The first AAC sound track, when it can be followed.
    std::unique_ptr<SoundTrack> sound;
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
