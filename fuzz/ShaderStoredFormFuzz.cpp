// Reads a shader, a material or a script mapper from arbitrary stored bytes
// (they can come from downloaded bundles), awakes it and uses it: a shader is
// parsed (text, fallbacks and dependencies against a script mapper of a few
// shaders) and drawn with through a material, a material builds its sheet and
// sets up its passes, a script mapper is asked for shaders by name; each is
// written back. Any crash, leak or sanitizer report is a finding.
//
// Input: byte 0 chooses the class (modulo 3: Shader, Material, ScriptMapper);
// the rest is the object's stored bytes.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/CombinerRecordingDevice.h"

namespace
{
const int kClassIDs[3] = { kShaderClassID, kMaterialClassID, kScriptMapperClassID };

int Quiet(int, const char*, va_list)
{
    return 0;
}

Shader* MakeShader(const std::string& text)
{
    Shader* shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(text);
    return shader;
}

CombinerRecordingDevice* Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterTextAssetClass();
    RegisterTextureClasses();
    RegisterShaderAndMaterialClasses();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    static CombinerRecordingDevice device;
    device.SetRenderer(kGfxRendererOpenGLES20);
    SetGfxDevice(&device);
    GetDeviceCaps().hasFixedFunction = true;
    InitializeShaderRuntime();
    AdoptErrorShader(MakeShader("Shader \"Hidden/Error\" { SubShader { Pass { Color (1,0,1,1) } } }"));

    // A few shaders to be found by name, one of them falling back to another.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(CreateManagerFromCode(kScriptMapperClassID));
    SetManagerInContext(ManagerContext::kScriptMapper, mapper);
    mapper->AddShader(MakeShader("Shader \"Diffuse\" { Properties { _Color (\"c\", Color) = (1,1,1,1) } "
                                 "SubShader { Pass { Color [_Color] } } }"),
                      "Diffuse");
    mapper->AddShader(MakeShader("Shader \"Specular\" { SubShader { Pass { Color (1,1,1,1) } } Fallback \"Diffuse\" }"),
                      "Specular");
    return &device;
}

void Exercise(Shader& shader)
{
    shader.AwakeFromLoad(kDefaultAwakeFromLoad);
    shader.GetShadowCasterPass(0);
    shader.GetShadowCollectorPass(1);
    shader.GetDependency("BaseShader");
    if (Material* material = Material::CreateMaterial(shader, 0))
    {
        for (int pass = -1; pass < 3; ++pass)
            material->SetPass(pass, 0);
        material->SetShadowCasterPass(0);
        DestroySingleObject(material);
    }
}

void Exercise(Material& material)
{
    material.AwakeFromLoad(kDefaultAwakeFromLoad);
    for (int pass = -1; pass < 3; ++pass)
        material.SetPass(pass, 0);
    const ZelvoPropertySheet saved = material.GetSavedProperties();
    for (const auto& entry : saved.GetColors())
        material.GetColor(entry.first);
    for (const auto& entry : saved.GetTexEnvs())
    {
        material.GetTexture(entry.first);
        material.GetTextureScale(entry.first);
    }
    material.GetRenderQueue();
    material.GetTag("RenderType", false, "");
}

void Exercise(ScriptMapper& mapper)
{
    mapper.FindShader("Diffuse");
    mapper.FindShader(" Glossy");
    mapper.FindShader("");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CombinerRecordingDevice* device = Start();
    if (size < 1)
        return 0;
    Object* object = Object::CreateByClassID(kClassIDs[data[0] % 3], 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return 0;
    object->Reset();
    const std::vector<uint8_t> bytes(data + 1, data + size);
    ReadObjectFromVector(*object, bytes, 0);
    if (object->IsDerivedFrom(kShaderClassID))
        Exercise(*static_cast<Shader*>(object));
    else if (object->IsDerivedFrom(kMaterialClassID))
        Exercise(*static_cast<Material*>(object));
    else
        Exercise(*static_cast<ScriptMapper*>(object));
    std::vector<uint8_t> written;
    WriteObjectToVector(*object, written, 0);
    DestroySingleObject(object);
    Shader::ApplyFallbacks();
    device->calls.clear();
    return 0;
}
