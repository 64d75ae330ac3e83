#pragma once
// ZelvoEngine.AudioListener: the global listener. Its members here are static and act on the
// listener state of the whole program.
#include "ScriptApi/Core/Behaviour.h"

namespace ZelvoEngine
{
class AudioListener : public Behaviour
{
    MANAGED_CLASS(AudioListener, Behaviour)
public:
    // The master volume scaling everything heard.
    static void set_volume(float value);
    // Pauses or resumes all audio.
    static void set_pause(bool value);
};
}  // namespace ZelvoEngine
