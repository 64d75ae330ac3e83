#pragma once
// Whether a sent message needs a receiver. The engine accepts the value and ignores it: a message
// that no behaviour receives is silent either way.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

enum class SendMessageOptions : int32_t {
    RequireReceiver = 0,  // the default of every optional options parameter
    DontRequireReceiver = 1,
};
MANAGED_ENUM_DECL(SendMessageOptions)

}  // namespace ZelvoEngine
