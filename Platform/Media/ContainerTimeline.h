#pragma once
// The timeline of a local media file that no test scripted, read from its container's header: an
// ISO base media file (.mp4, .m4v, .mov) gives its duration from the movie header and, per track,
// a video track's frame size (from its track header) or an audio track. Frames are still not
// decoded; the file plays as a timeline of its own length. A file that is missing, not of that
// form or of no length gives none.

#include <optional>
#include <string>

#include "Platform/Media/Timeline.h"

namespace media
{
// The file's path for a "file://" URL or an absolute path; empty for any other URL.
std::string LocalMediaPath(const std::string& url);
std::optional<Timeline> ReadContainerTimeline(const std::string& path);
}  // namespace media
