/*
 * Holds one process-wide pointer to the installed hooks; setting it replaces the previous one
 * without deleting it.
 */
#include "Runtime/Assets/ScriptUnloadHooks.h"

namespace scriptunloadhooks_detail
{
ScriptUnloadHooks* g_Hooks = nullptr;
}

void SetScriptUnloadHooks(ScriptUnloadHooks* hooks) { scriptunloadhooks_detail::g_Hooks = hooks; }

ScriptUnloadHooks* GetScriptUnloadHooks() { return scriptunloadhooks_detail::g_Hooks; }
