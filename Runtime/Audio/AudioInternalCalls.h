#pragma once
// The engine side of the script-level audio classes' internal calls: AudioClip, AudioListener and
// AudioSource. The audio module registers them at scripting start-up.

void RegisterAudioInternalCalls();
