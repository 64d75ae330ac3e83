#pragma once
// The time keeping of clips without a kit sound: the listener's volume, the global pause, and the
// clock that playing sources keep time by (the engine's game time, so sounds last their length of
// scaled time, as the coroutines that wait for them do).

// Game time in seconds; 0 before the time manager exists.
double GetAudioPlaybackTime();
// Replaces the clock (tests); null returns to the time manager's game time.
void SetAudioPlaybackClock(double (*clock)());

float GetAudioListenerVolume();
void SetAudioListenerVolume(float volume);
bool GetAudioListenerPause();
void SetAudioListenerPause(bool paused);

// Back to full volume, not paused (tests).
void ResetAudioPlayback();
