#pragma once
// The tag value of a script-level tag name, for the script API's tag setter,
// comparisons and searches.
#include "Runtime/Mono/ScriptingTypes.h"

// Raises "ZelvoException" ("Tag: <name> is not defined!") when the name is not a defined tag.
int TagFromString(managed::String* name);
