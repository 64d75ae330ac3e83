#pragma once
// Four notifications of the shell (the display list changed, an ad banner was
// clicked, an ad banner loaded, an interstitial ad loaded) held as flags until
// the next frame, where each set flag calls its static script method once, in
// that fixed order, before the fixed steps. Main thread.

struct CommonScriptingClasses;

void PostDisplaysUpdatedEvent();
void PostBannerClickedEvent();
void PostBannerLoadedEvent();
void PostInterstitialLoadedEvent();

// Once per frame, from the player loop: with the loaded script manager's common methods.
void ProcessDeferredPlatformEvents();
// With these methods; a missing one (or null) is not called. Every flag is cleared
// after its turn, and an exception is logged and goes no further.
void ProcessDeferredPlatformEvents(const CommonScriptingClasses* common);
// All flags clear (tests).
void ResetDeferredPlatformEvents();
