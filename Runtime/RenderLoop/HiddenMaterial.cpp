#include "Runtime/RenderLoop/HiddenMaterial.h"

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"

Material* FindOrCreateHiddenMaterial(int32_t& materialID, const char* shaderName, const char* resourceName)
{
    // A material whose shader is gone is made again from the shader found now.
    if (Material* material = CastResolvedObject<Material>(ResolveInstanceID(materialID)))
        if (material->GetShader() != nullptr)
            return material;
    materialID = 0;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    // A player whose mapper does not list it still has the built-in resource.
    if (shader == nullptr)
        shader = GetBuiltinResource<Shader>(resourceName);
    if (shader == nullptr)
        return nullptr;
    // Hidden, not saved and kept when unused assets are unloaded.
    constexpr int kHiddenMaterialFlags = 13;
    Material* material = Material::CreateMaterial(*shader, kHiddenMaterialFlags);
    materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
