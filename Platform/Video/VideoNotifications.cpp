#include "Platform/Video/VideoNotifications.h"

namespace video
{
const char* const kPlayerItemDidPlayToEndTimeNotification = "VideoPlayerItemDidPlayToEndTimeNotification";
const char* const kAudioSessionRouteChangeNotification = "VideoAudioSessionRouteChangeNotification";
const char* const kMoviePlayerPlaybackDidFinishNotification = "VideoMoviePlayerPlaybackDidFinishNotification";
const char* const kMoviePlayerDidExitFullscreenNotification = "VideoMoviePlayerDidExitFullscreenNotification";
}  // namespace video
