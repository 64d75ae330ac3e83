#pragma once
// Runtime-wide values the passes read while they are applied, and the error
// shader that stands in for shaders without a usable variant.

#include <cstdint>
#include <vector>

namespace Tintforge
{
class IntShader;

namespace shaderruntimestate_detail
{
// Plain values, so constant-initialised: every pass set-up reads them without a guard or a call.
struct PassSwitches
{
    int fogMode = 0;
    bool passStencil = true;
};
extern PassSwitches g_PassSwitches;
}

// The fog mode in force (0 none, 1 linear, 2 exponential, 3 exponential
// squared); the render settings write it, passes with fog mode -1 read it.
inline int GetGlobalFogMode()
{
    return shaderruntimestate_detail::g_PassSwitches.fogMode;
}
void SetGlobalFogMode(int mode);

// While off, applying a pass leaves the device's stencil state alone. On by default.
inline bool GetPassStencilSwitch()
{
    return shaderruntimestate_detail::g_PassSwitches.passStencil;
}
void SetPassStencilSwitch(bool enabled);

// The largest LOD a subshader may have unless the shader sets its own;
// 2147483647 at start and after ResetShaderRuntimeState.
int GetGlobalMaximumLOD();
void SetGlobalMaximumLOD(int lod);

// The runtime shader of "Internal-ErrorShader.shader"; set by the shader assets.
IntShader* GetErrorShaderRuntime();
void SetErrorShaderRuntime(IntShader* shader);

// Instance IDs of shaders that drew with the error shader's programs because a
// slot had no matching variant; each ID is listed once until taken.
void NoteShaderDrewWithErrorShader(int32_t instanceID);
std::vector<int32_t> TakeShadersDrawnWithErrorShader();

// Back to the start values (fog 0, stencil switch on, LOD 2147483647, no error
// shader, empty list).
void ResetShaderRuntimeState();
}
