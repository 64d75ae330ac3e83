#pragma once
// The samples of a fragmented movie: the defaults each track's extends box ("mvex", "trex") gives,
// and each movie fragment ("moof") of the video track, its track fragments ("traf": "tfhd", "tfdt")
// and their runs ("trun"), each field present or taken from the defaults. A run's count is checked
// against its box, and every sample's bytes against the file, before the samples grow.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/IsoBoxes.h"

namespace media
{
struct VideoTrack;

struct FragmentDefaults
{
    uint32_t duration = 0;
    uint32_t size = 0;
    uint32_t flags = 0;
};

// The defaults the movie box's extends box gives the track; false when it has none (the movie is
// not fragmented).
bool ReadFragmentDefaults(const std::vector<uint8_t>& movie, const IsoBox& extends, uint32_t trackID,
                          FragmentDefaults& defaults);

// Appends the samples a movie fragment holds for the track. `bytes` hold the fragment's box, whose
// header starts in the file at `fileOffset`; the samples continue from the track's end. False with
// the reason when the fragment cannot be read.
bool ReadMovieFragment(const std::vector<uint8_t>& bytes, uint64_t fileOffset, uint64_t fileSize,
                       const FragmentDefaults& defaults, VideoTrack& track, std::string& reason);
}  // namespace media
