#pragma once
// A channel started by PlayOneShot, and how the kit's channel user data names the owner of a
// channel: a main channel's user data is its source, a one-shot's is its record with the lowest bit
// set.

#include <cstdint>

#include "Platform/Audio/AudioKitTypes.h"

class AudioClip;
class AudioRolloffOwner;

struct AudioOneShot
{
    audiokit::Channel channel = 0;
    AudioClip* clip = nullptr;
    float volumeScale = 1.0f;
    AudioRolloffOwner* owner = nullptr;
};

inline void* OneShotUserData(AudioOneShot* shot) { return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(shot) | 1u); }

// The owner a channel's user data names, whether it is a main channel or a one-shot.
inline AudioRolloffOwner* OwnerOfChannelUserData(void* userData)
{
    const uintptr_t bits = reinterpret_cast<uintptr_t>(userData);
    if (bits & 1u)
        return reinterpret_cast<AudioOneShot*>(bits & ~uintptr_t(1))->owner;
    return static_cast<AudioRolloffOwner*>(userData);
}
