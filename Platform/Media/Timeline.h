#pragma once
// What playing a URL does here, where no video is decoded: tests script a
// timeline per URL (or one for every URL they did not name); a local media
// file without one plays the timeline of its container header
// (ContainerTimeline.h). A URL with neither cannot be played: its asset's
// tracks fail to load. Times are seconds; playback times count only while the
// player plays. Main thread.

#include <optional>
#include <string>

namespace media
{
struct Timeline
{
    double duration = 30.0;
    // Until the asset's values have loaded.
    double loadSeconds = 0.0;
    // False: the "tracks" value fails to load.
    bool tracksLoad = true;
    // From the item's creation until its status settles; below 0 it never does.
    double readySeconds = 0.0;
    // The item's status settles as failed instead of ready to play.
    bool itemFails = false;
    // The playback time of a stall (below 0: none), and how long it lasts
    // (0: until the player is told to play again).
    double stallAt = -1.0;
    double stallSeconds = 0.0;
    // The playback time at which the item fails to play to its end (below 0: never).
    double failAt = -1.0;
    // The asset's "playable" value: false for media that loads but cannot be played.
    bool playable = true;
    // Its tracks: one video track of the natural size (or none), then the audio tracks.
    bool hasVideoTrack = true;
    int naturalWidth = 0;
    int naturalHeight = 0;
    int audioTrackCount = 0;
};

void SetTimeline(const std::string& url, const Timeline& timeline);
// The timeline of every URL without one of its own (none: they cannot be played).
void SetDefaultTimeline(const std::optional<Timeline>& timeline);
// Forgets every timeline, the default's too.
void ClearTimelines();
std::optional<Timeline> TimelineFor(const std::string& url);
}  // namespace media
