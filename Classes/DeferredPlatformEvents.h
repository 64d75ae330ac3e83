#pragma once
// Four notifications of the shell (the display list changed, an ad banner was
// clicked, an ad banner loaded, an interstitial ad loaded) held as flags until
// the next frame, where each set flag calls its static script method once, in
// that fixed order, before the fixed steps. Main thread.

namespace managed
{
class Image;
}

void PostDisplaysUpdatedEvent();
void PostBannerClickedEvent();
void PostBannerLoadedEvent();
void PostInterstitialLoadedEvent();

// Once per frame, from the player loop.
void ProcessDeferredPlatformEvents();

// Calls a static method without arguments of a class of namespace "ZelvoEngine";
// nothing when either is missing. An exception is logged and goes no further.
typedef void (*StaticScriptMethodCall)(const char* className, const char* methodName);
// The call that looks the method up in the engine's script image; null restores it.
void SetStaticScriptMethodCall(StaticScriptMethodCall call);
// The lookup and call in a given image.
void CallStaticScriptMethod(managed::Image* image, const char* className, const char* methodName);
// All flags clear (tests).
void ResetDeferredPlatformEvents();
