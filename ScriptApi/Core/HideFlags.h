#pragma once
// How an engine object is hidden from the tools and saving; the engine keeps 4 bits (0 to 15).
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine {

enum class HideFlags : int32_t {
    None = 0,
    HiddenInHierarchy = 1,
    HiddenInInspector = 2,
    NotSaved = 4,
    NotEditable = 8,
};
MANAGED_ENUM_DECL(HideFlags)

}  // namespace ZelvoEngine
