#pragma once
// How animation continues outside its time range; the engine interprets the numbers and script
// code passes them through.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

enum class WrapMode : int32_t {
    Default = 0,
    Once = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};
MANAGED_ENUM_DECL(WrapMode)

}  // namespace ZelvoEngine
