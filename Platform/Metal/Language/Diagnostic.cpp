/*
 * Builds the text of an error from its position and message.
 */
#include "Platform/Metal/Language/Diagnostic.h"

namespace msl
{
std::string Diagnostic::Format() const
{
    return "program_source:" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + message;
}
}  // namespace msl
