/*
 * Connects shaders and materials to lower layers through function pointers, so those layers can
 * reload shaders and clear with a quad without depending on Shader. Installing and uninstalling
 * are a pair, and uninstalling leaves the other reload hooks in place. The clear hook takes its
 * shader from GetClearShader and sets the pass on a shared scratch material.
 */
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"

#include "Runtime/GfxDevice/ReloadGraphicsResources.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/Textures/GraphicsHelper.h"

namespace
{
// One pass for each value of the clear flags from 0 to 7.
constexpr int kClearShaderPassCount = 8;
}

void RegisterShaderAndMaterialClasses()
{
    RegisterShaderClass();
    RegisterMaterialClass();
    RegisterScriptMapperClass();
}

void InstallShaderRuntimeHooks()
{
    // The whole set is read, changed and written back, so the other hooks survive.
    GraphicsResourceReloadHooks hooks = GetGraphicsResourceReloadHooks();
    hooks.reloadAllShaders = &Shader::ReloadAll;
    SetGraphicsResourceReloadHooks(hooks);
    SetClearShaderPassSetter(&SetClearShaderPass);
}

void UninstallShaderRuntimeHooks()
{
    GraphicsResourceReloadHooks hooks = GetGraphicsResourceReloadHooks();
    // Removed only if it is still ours; a hook installed by someone else since then stays.
    if (hooks.reloadAllShaders == &Shader::ReloadAll)
        hooks.reloadAllShaders = nullptr;
    SetGraphicsResourceReloadHooks(hooks);
    SetClearShaderPassSetter(nullptr);
}

bool SetClearShaderPass(int pass)
{
    Shader* clear = GetClearShader();
    // The order matters: IsSupported can be true for a null runtime shader, and the subshader
    // count must be known to be above 0 before the active subshader is fetched.
    if (clear == nullptr || !clear->IsSupported() || clear->GetRuntimeShader() == nullptr
        || clear->GetRuntimeShader()->GetSubShaderCount() == 0
        || clear->GetRuntimeShader()->GetActiveSubShader().countedPasses != kClearShaderPassCount)
        return false;
    Material* scratch = GetSharedScratchMaterial();
    return scratch != nullptr && scratch->SetPassWithShader(pass, clear, clear->GetActiveSubShaderIndex()) != nullptr;
}
