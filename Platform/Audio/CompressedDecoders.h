#pragma once
// Helpers the decoders share.

#include <cstddef>
#include <cstdint>

#include "Platform/Audio/Codec.h"

namespace audiokit
{
// The sound type the data starts like, or 0: WAV, Ogg, the tracker formats, then an MPEG frame or tag.
int DetectSoundType(const uint8_t* data, size_t size);
}  // namespace audiokit
