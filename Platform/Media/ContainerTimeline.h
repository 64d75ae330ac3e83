#pragma once
// What a local media file plays when no test scripted its URL: the timeline of the movie that the
// project's reader takes from it (MovieFile.h): its duration, its video track's frame size or its
// audio tracks, whether its tracks can be read, and where playback fails (at the first frame
// missing from the file).

#include <memory>
#include <string>

#include "Platform/Media/MovieFile.h"
#include "Platform/Media/Timeline.h"

namespace media
{
// The file's path for a "file://" URL or an absolute path; empty for any other URL.
std::string LocalMediaPath(const std::string& url);
Timeline TimelineOfMovie(const MovieFile& movie);
}  // namespace media
