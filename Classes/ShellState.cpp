/*
 * Owns the process's single ShellState, which callers read and change through the reference from
 * GetShellState. ResetShellState also clears the flags that ComputeSystemVersionFlags sets, so
 * these must be computed again after a reset.
 */
#include "Classes/ShellState.h"

#include "Classes/VersionCompare.h"
#include "Platform/UIKit/Device.h"

namespace
{
ShellState g_State;
}

ShellState& GetShellState() { return g_State; }

void ResetShellState() { g_State = ShellState(); }

void ComputeSystemVersionFlags()
{
    // This machine has no video texture cache: frames are uploaded into GL textures instead.
    g_State.videoTextureCacheAvailable = false;
    g_State.directInteractionAvailable = true;
    g_State.thirdCapabilityAvailable = true;
    const std::string& version = uikit::GetDeviceProfile().systemVersion;
    // Each flag is tested separately, so they add up: version 8.1 sets those for 6.0, 7.0, 8.0 and
    // 8.1 and leaves 8.2 and 9.0 false.
    g_State.systemVersionAtLeast60 = IsVersionAtLeast(version, "6.0");
    g_State.systemVersionAtLeast70 = IsVersionAtLeast(version, "7.0");
    g_State.systemVersionAtLeast80 = IsVersionAtLeast(version, "8.0");
    g_State.systemVersionAtLeast81 = IsVersionAtLeast(version, "8.1");
    g_State.systemVersionAtLeast82 = IsVersionAtLeast(version, "8.2");
    g_State.systemVersionAtLeast90 = IsVersionAtLeast(version, "9.0");
}
