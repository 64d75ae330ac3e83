#pragma once
// Where a track's frames are shown on the movie's timeline: the track's edit list ("edts", "elst")
// as the reader follows it (empty edits before one edit of the media at its own rate, from its
// media start for its length), applied to the samples' composition times. Without an edit list,
// the first frame shown starts the timeline.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Media/IsoBoxes.h"

namespace media
{
struct VideoTrack;

struct EditList
{
    // Of the movie's time units: the empty edits before the media, and how long it is shown
    // (0: to its end).
    uint64_t emptyTime = 0;
    uint64_t shownTime = 0;
    // Of the track's: the composition time shown first.
    int64_t mediaStart = 0;
};

enum class EditListResult
{
    kNone,
    kRead,
    // Another form (several media edits, another rate, a table that does not read).
    kUnfollowable,
};

EditListResult ReadEditList(const std::vector<uint8_t>& bytes, const IsoBox* edits, EditList& list);

// Each sample's presentation time (its composition time until then) becomes its time on the
// movie's timeline; the samples shown (those the edit covers, in the order shown) and the end of
// the last go into the track. `list` null: no edit list, or one not followed. False when the edit
// shows none of the samples.
bool PlaceOnTimeline(const EditList* list, uint32_t movieTimescale, VideoTrack& track);
}  // namespace media
