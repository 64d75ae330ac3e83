#pragma once
// Names of the video layer's notifications on the default notification centre.

namespace video
{
// A player item played to its end; the object is the item.
extern const char* const kPlayerItemDidPlayToEndTimeNotification;
// The audio route changed (a headset came or went); the object is the audio session.
extern const char* const kAudioSessionRouteChangeNotification;
}  // namespace video
