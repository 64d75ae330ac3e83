// The slots through which the player reaches the subsystems it drives but
// does not link: the shell above it, and the parts of the engine that install
// themselves when they are present. Main thread.

#include "Runtime/Player/GUIServices.h"
#include "Runtime/Player/RenderingServices.h"
#include "Runtime/Player/ShellServices.h"

namespace playerserviceslots_detail
{
RenderingServices* g_Rendering = nullptr;
GUIServices* g_GUI = nullptr;
ShellServices* g_Shell = nullptr;
}  // namespace playerserviceslots_detail

using namespace playerserviceslots_detail;

void SetRenderingServices(RenderingServices* services) { g_Rendering = services; }
RenderingServices* GetRenderingServices() { return g_Rendering; }
void SetGUIServices(GUIServices* services) { g_GUI = services; }
GUIServices* GetGUIServices() { return g_GUI; }
void SetShellServices(ShellServices* services) { g_Shell = services; }
ShellServices* GetShellServices() { return g_Shell; }
