/*
 * Ties the two wrap mode enumerations to their script types in the engine image and pairs their
 * values with names, Overflow being 1 in both.
 */
#include "ScriptApi/Rendering/TextWrapMode.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
MANAGED_ENUM(HorizontalWrapMode, kEngineImage, "ZelvoEngine", "HorizontalWrapMode")
MANAGED_ENUM_NAMES(HorizontalWrapMode, {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow})
MANAGED_ENUM(VerticalWrapMode, kEngineImage, "ZelvoEngine", "VerticalWrapMode")
MANAGED_ENUM_NAMES(VerticalWrapMode, {"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow})
}  // namespace ZelvoEngine
