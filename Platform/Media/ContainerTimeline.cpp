/*
 * Turns a URL into a local path, and a movie that has been read into the plain values of a
 * timeline.
 */
#include "Platform/Media/ContainerTimeline.h"

namespace media
{
std::string LocalMediaPath(const std::string& url)
{
    const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) == 0)
        return url.substr(scheme.size());
    return !url.empty() && url[0] == '/' ? url : std::string();
}

Timeline TimelineOfMovie(const MovieFile& movie)
{
    Timeline timeline;
    timeline.duration = movie.duration;
    timeline.tracksLoad = movie.unplayable.empty();
    timeline.hasVideoTrack = movie.hasVideoTrack;
    timeline.audioTrackCount = movie.audioTrackCount;
    const VideoTrack* video = movie.video.get();
    // As shown: a picture turned a quarter swaps its sides.
    const bool across = video != nullptr && video->rotation % 180 != 0;
    // Coded 640 by 360 and turned by 90, a picture reports 360 by 640.
    timeline.naturalWidth = video == nullptr ? movie.trackWidth : across ? video->height : video->width;
    timeline.naturalHeight = video == nullptr ? movie.trackHeight : across ? video->width : video->height;
    // An index at or past the sample count means no frame is missing, and failAt keeps its
    // default.
    if (video != nullptr && video->firstMissingSample < video->samples.size())
        timeline.failAt = video->Seconds(video->samples[video->firstMissingSample].presentationTime);
    return timeline;
}
}  // namespace media
