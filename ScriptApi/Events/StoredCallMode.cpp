/*
 * Registers both enums with the managed type system under the engine image, tying each enumerator
 * to the name it has there.
 */
#include "ScriptApi/Events/StoredCallMode.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine {

// The names are listed by hand, so a mode added to the enum needs an entry here too.
MANAGED_ENUM(StoredCallMode, kEngineImage, "ZelvoEngine", "StoredCallMode")
MANAGED_ENUM_NAMES(StoredCallMode, {"EventArguments", StoredCallMode::EventArguments},
                   {"NoArguments", StoredCallMode::NoArguments}, {"ObjectArgument", StoredCallMode::ObjectArgument},
                   {"IntArgument", StoredCallMode::IntArgument}, {"FloatArgument", StoredCallMode::FloatArgument},
                   {"StringArgument", StoredCallMode::StringArgument}, {"BoolArgument", StoredCallMode::BoolArgument})

MANAGED_ENUM(StoredCallState, kEngineImage, "ZelvoEngine", "StoredCallState")
MANAGED_ENUM_NAMES(StoredCallState, {"Disabled", StoredCallState::Disabled}, {"Enabled", StoredCallState::Enabled})

}  // namespace ZelvoEngine
