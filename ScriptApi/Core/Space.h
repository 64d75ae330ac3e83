#pragma once
// The space of a transform's Translate and Rotate; Self is the default.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

enum class Space : int32_t {
    World = 0,
    Self = 1,
};
MANAGED_ENUM_DECL(Space)

}  // namespace ZelvoEngine
