#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"

#include <algorithm>
#include <climits>

namespace Tintforge
{
namespace
{
struct RuntimeState
{
    int fogMode = 0;
    bool passStencil = true;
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

int GetGlobalFogMode()
{
    return State().fogMode;
}

void SetGlobalFogMode(int mode)
{
    State().fogMode = mode;
}

bool GetPassStencilSwitch()
{
    return State().passStencil;
}

void SetPassStencilSwitch(bool enabled)
{
    State().passStencil = enabled;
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
    if (std::find(list.begin(), list.end(), instanceID) == list.end())
        list.push_back(instanceID);
}

std::vector<int32_t> TakeShadersDrawnWithErrorShader()
{
    std::vector<int32_t> result;
    result.swap(State().drewWithErrorShader);
    return result;
}

void ResetShaderRuntimeState()
{
    State() = RuntimeState();
}
}
