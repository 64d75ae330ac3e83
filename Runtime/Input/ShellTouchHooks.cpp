#include "Runtime/Input/ShellTouchHooks.h"

namespace shelltouchhooks_detail
{
ShellTouchHooks g_Hooks;
}

using shelltouchhooks_detail::g_Hooks;

void SetShellTouchHooks(const ShellTouchHooks& hooks) { g_Hooks = hooks; }

unsigned GetTouchCount() { return g_Hooks.getTouchCount != nullptr ? g_Hooks.getTouchCount() : 0; }

bool GetTouchRecord(unsigned index, Touch& output)
{
    return g_Hooks.getTouchRecord != nullptr && g_Hooks.getTouchRecord(index, output);
}

bool IsMouseTouch(unsigned index) { return g_Hooks.isMouseTouch != nullptr && g_Hooks.isMouseTouch(index); }
