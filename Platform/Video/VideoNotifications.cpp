/*
 * Defines the two name strings; the header's extern declarations give these constants external
 * linkage.
 */
#include "Platform/Video/VideoNotifications.h"

namespace video
{
const char* const kPlayerItemDidPlayToEndTimeNotification = "VideoPlayerItemDidPlayToEndTimeNotification";
const char* const kAudioSessionRouteChangeNotification = "VideoAudioSessionRouteChangeNotification";
}  // namespace video
