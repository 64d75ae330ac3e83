#pragma once
// The shader property ID of a script-level name, for "ZelvoEngine.Shader::PropertyToID"
// and the texture offset and scale accessors of script-level materials.

#include <cstdint>

namespace managed
{
class String;
}

// -1 for a null string (the registry is not touched); otherwise the name's ID,
// registering the name when it is new.
int32_t ScriptingStringToPropertyID(managed::String* name);
