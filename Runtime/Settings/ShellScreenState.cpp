/*
 * Holds the one screen state that shell and screen manager share, built on first use, and the
 * installed services pointer.
 */
#include "Runtime/Settings/ShellScreenState.h"

namespace shellscreenstate_detail
{
ShellScreenServices* g_Services = nullptr;
}

ShellScreenState& GetShellScreenState()
{
    static ShellScreenState state;
    return state;
}

void SetShellScreenServices(ShellScreenServices* services) { shellscreenstate_detail::g_Services = services; }

ShellScreenServices* GetShellScreenServices() { return shellscreenstate_detail::g_Services; }
