/*
 * Converts the managed name to UTF-8, looks up its tag value and raises a managed exception when
 * the lookup answers -1.
 */
#include "Runtime/Mono/TagFromString.h"

#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/LayerAndTagNames.h"

int TagFromString(managed::String* name)
{
    std::string utf8 = ScriptingStringToCpp(name);
    int tag = StringToTagValue(utf8);
    if (tag == -1)
        RaiseZelvoException("Tag: %s is not defined!", utf8.c_str());
    return tag;
}
