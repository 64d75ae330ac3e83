#pragma once
// ZelvoEngine.AudioClip: the proxy of a sound asset. It lives beside AudioSource, whose clip it is.
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class AudioClip : public Object
{
    MANAGED_CLASS(AudioClip, Object)
public:
    // Seconds.
    float get_length();
};
}  // namespace ZelvoEngine
