/*
 * Hands the pause flag straight to SetAudioListenerPause and keeps no state.
 */
#include "Runtime/Audio/NullAudio.h"

#include "Runtime/Audio/AudioPlayback.h"

void NullAudio::SetPause(bool paused) { SetAudioListenerPause(paused); }
