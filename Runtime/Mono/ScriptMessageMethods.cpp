/*
 * Expands the message macro list into one table of name strings, built on first call.
 */
#include "Runtime/Mono/ScriptMessageMethods.h"

const std::vector<const char*>& GetScriptMessageMethodNames()
{
#define SCRIPT_MESSAGE_NAME(name) #name,
    static const std::vector<const char*> s_Names = {SCRIPT_MESSAGE_METHODS(SCRIPT_MESSAGE_NAME)};
#undef SCRIPT_MESSAGE_NAME
    return s_Names;
}
