#pragma once
// The audio module's entry in the engine's module list: its classes (AudioBehaviour, AudioSource,
// AudioClip, AudioListener, AudioManager, the filters, the reverb zone, WebCamTexture), its face to
// the player (published as IAudio unless one is there already) and the internal calls of the
// script-level audio classes.
#include "Runtime/Modules/EngineModules.h"

const EngineModule& GetAudioEngineModule();
