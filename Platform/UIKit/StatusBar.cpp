/*
 * Keeps the wanted state in one process-wide flag; the animation argument is ignored.
 */
#include "Platform/UIKit/StatusBar.h"

namespace uikit
{
namespace
{
bool g_Hidden = true;
}

void SetStatusBarHidden(bool hidden, bool)
{
    g_Hidden = hidden;
}

bool IsStatusBarHidden()
{
    return g_Hidden;
}
}  // namespace uikit
