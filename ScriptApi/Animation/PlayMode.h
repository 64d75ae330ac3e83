#pragma once
// Which states a play affects: those of the played state's layer, or all; or a play queued behind
// the states that are playing. Script code passes the numbers through; the engine interprets them.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

enum class PlayMode : int32_t {
    PlaySameLayer = 0,
    PlayQueuedBehind = 1,
    PlayAllLayers = 4,
};
MANAGED_ENUM_DECL(PlayMode)

}  // namespace ZelvoEngine
