#include "Runtime/ScriptingCalls/ShellPluginHooks.h"

namespace
{
ShellPluginHooks g_ShellPlugins;
}  // namespace

void SetShellPluginHooks(const ShellPluginHooks& hooks) { g_ShellPlugins = hooks; }

const ShellPluginHooks& GetShellPluginHooks() { return g_ShellPlugins; }
