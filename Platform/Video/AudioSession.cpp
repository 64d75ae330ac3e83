/*
 * Holds the process's one audio session and posts its route changes through the default
 * notification center, with the session itself as the object.
 */
#include "Platform/Video/AudioSession.h"

#include "Platform/UIKit/NotificationCenter.h"

namespace video
{
const char* const kAudioSessionRouteChangeNotification = "VideoAudioSessionRouteChangeNotification";

AudioSession& AudioSession::Shared()
{
    static AudioSession s_Session;
    return s_Session;
}

void AudioSession::PostRouteChange()
{
    uikit::NotificationCenter::Default().Post(kAudioSessionRouteChangeNotification, this);
}
}  // namespace video
