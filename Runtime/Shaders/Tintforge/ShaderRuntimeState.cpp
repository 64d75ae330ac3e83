/*
 * Keeps the runtime values in two places: the fog mode and stencil switch in a namespace-scope
 * object that the header's inline getters read directly, the rest in a function-local static built
 * on first use. The list of shaders that fell back grows by notes and is emptied by a take.
 */
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"

#include <algorithm>
#include <climits>

namespace Tintforge
{
namespace shaderruntimestate_detail
{
PassSwitches g_PassSwitches;
}

using shaderruntimestate_detail::g_PassSwitches;

namespace
{
struct RuntimeState
{
    int maximumLOD = INT_MAX;
    IntShader* errorShader = nullptr;
    std::vector<int32_t> drewWithErrorShader;
};

RuntimeState& State()
{
    static RuntimeState state;
    return state;
}
}

void SetGlobalFogMode(int mode)
{
    g_PassSwitches.fogMode = mode;
}

void SetPassStencilSwitch(bool enabled)
{
    g_PassSwitches.passStencil = enabled;
}

int GetGlobalMaximumLOD()
{
    return State().maximumLOD;
}

void SetGlobalMaximumLOD(int lod)
{
    State().maximumLOD = lod;
}

IntShader* GetErrorShaderRuntime()
{
    return State().errorShader;
}

void SetErrorShaderRuntime(IntShader* shader)
{
    State().errorShader = shader;
}

void NoteShaderDrewWithErrorShader(int32_t instanceID)
{
    std::vector<int32_t>& list = State().drewWithErrorShader;
    // The IDs stay in the order of their first note: 7, 9, 7 leaves 7, 9.
    if (std::find(list.begin(), list.end(), instanceID) == list.end())
        list.push_back(instanceID);
}

std::vector<int32_t> TakeShadersDrawnWithErrorShader()
{
    std::vector<int32_t> result;
    // The swap empties the stored list, so a second take returns nothing until a new note arrives.
    result.swap(State().drewWithErrorShader);
    return result;
}

void ResetShaderRuntimeState()
{
    g_PassSwitches = shaderruntimestate_detail::PassSwitches();
    State() = RuntimeState();
}
}
