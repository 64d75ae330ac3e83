/*
 * Keeps the one shared set of hooks, created with empty slots on the first call.
 */
#include "Classes/ShellPartHooks.h"

ShellPartHooks& GetShellPartHooks()
{
    static ShellPartHooks hooks;
    return hooks;
}
