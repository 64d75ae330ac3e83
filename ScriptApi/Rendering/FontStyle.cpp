/*
 * Ties FontStyle to its managed enum and gives the names of its values; BoldAndItalic is 3, Bold
 * (1) and Italic (2) combined.
 */
#include "ScriptApi/Rendering/FontStyle.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
MANAGED_ENUM(FontStyle, kEngineImage, "ZelvoEngine", "FontStyle")
MANAGED_ENUM_NAMES(FontStyle, {"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic},
                   {"BoldAndItalic", FontStyle::BoldAndItalic})
}  // namespace ZelvoEngine
