/*
 * Maps a script string to its index in the shader property registry, null to -1.
 */
#include "Runtime/Assets/ScriptingStringToPropertyID.h"

#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Shaders/FastPropertyName.h"

int32_t ScriptingStringToPropertyID(managed::String* name)
{
    if (name == nullptr)
        return -1;
    return Tintforge::GetPropertyID(ScriptingStringToCpp(name).c_str()).index;
}
