#pragma once
// How a stored call passes its argument, and whether it makes a call at all.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

enum class StoredCallMode : int32_t {
    EventArguments = 0,  // the event's own arguments
    NoArguments = 1,
    ObjectArgument = 2,  // the stored engine object, to a parameter of the stored type
    IntArgument = 3,
    FloatArgument = 4,
    StringArgument = 5,
    BoolArgument = 6,
};
MANAGED_ENUM_DECL(StoredCallMode)

// Any value but 0 enables the call; new stored calls start Enabled.
enum class StoredCallState : int32_t {
    Disabled = 0,
    Enabled = 2,
};
MANAGED_ENUM_DECL(StoredCallState)

}  // namespace ZelvoEngine
