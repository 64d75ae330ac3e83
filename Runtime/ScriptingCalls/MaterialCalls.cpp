// Shaders and materials: finding shaders and property IDs, creating materials from a shader or a
// source material, their properties by ID (texture placements by name), render queues, and
// activating a pass for immediate drawing.
#include <cstdint>
#include <string>

#include "Runtime/Assets/ScriptingStringToPropertyID.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptingCalls/ImmediatePass.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Core/StringUtility.h"

namespace materialcalls_detail
{
// The shader is kept by ID so that its destruction can be noticed by a failed lookup. The channels
// pointer is borrowed from Material::SetPass, not owned.
struct ImmediatePass
{
    int shaderID = 0;
    const VertexChannelBinding* channels = nullptr;
};

// The single record shared by Material_SetPass, which writes it, and the two accessors near the
// end, which the immediate mesh draw reads.
ImmediatePass& RememberedPass()
{
    static ImmediatePass s_Pass;
    return s_Pass;
}

// For required materials: the result is a reference, and the downcast relies on ResolveObject
// having matched the class ID.
Material& SelfMaterial(managed::Object* self) { return static_cast<Material&>(ResolveObject(self, kMaterialClassID)); }

// An optional argument: null, destroyed or of another class gives null.
template <class T>
T* ResolveOptional(managed::Object* wrapper)
{
    // The class is tested again before the cast, as the static_cast itself checks nothing.
    // IsDerivedFrom also lets classes derived from T through.
    Object* object = ScriptingWrapperToObject(wrapper, T::kClassID);
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

// Without a script mapper the result is an empty reference, and no error is raised.
managed::Ref<managed::Object> Shader_Find(managed::String* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    if (mapper == nullptr)
        return {};
    return WrapObject(mapper->FindShader(ScriptingStringToCpp(name)));
}

// The ID returned here is what the nameID parameters below expect, so a script can look a name up
// once and reuse the number.
int32_t Shader_PropertyToID(managed::String* name) { return ScriptingStringToPropertyID(name); }

// A shader that does not resolve is passed on as null instead of raising, unlike in
// Material_CreateWithShader.
void Material_SetShader(managed::Object* self, managed::Object* shader)
{
    SelfMaterial(self).SetShader(ResolveOptional<Shader>(shader));
}

// The nameID is wrapped as it comes, without a check that it was ever handed out by PropertyToID.
void Material_SetColor(managed::Object* self, int32_t nameID, ColorRGBA* color)
{
    SelfMaterial(self).SetColor(FastPropertyName(nameID), *color);
}

ColorRGBA Material_GetColor(managed::Object* self, int32_t nameID)
{
    return SelfMaterial(self).GetColor(FastPropertyName(nameID));
}

// A null texture is a valid argument and goes to the material as null.
void Material_SetTexture(managed::Object* self, int32_t nameID, managed::Object* texture)
{
    SelfMaterial(self).SetTexture(FastPropertyName(nameID), ResolveOptional<Texture>(texture));
}

managed::Ref<managed::Object> Material_GetTexture(managed::Object* self, int32_t nameID)
{
    return WrapObject(SelfMaterial(self).GetTexture(FastPropertyName(nameID)));
}

// The placement calls take the property's name, so each call converts the string to an ID first,
// where the calls by nameID skip that step.
void Material_GetTextureOffset(managed::Object* self, managed::String* name, Vector2f* offset)
{
    *offset = SelfMaterial(self).GetTextureOffset(FastPropertyName(ScriptingStringToPropertyID(name)));
}

void Material_GetTextureScale(managed::Object* self, managed::String* name, Vector2f* scale)
{
    *scale = SelfMaterial(self).GetTextureScale(FastPropertyName(ScriptingStringToPropertyID(name)));
}

void Material_SetTextureOffset(managed::Object* self, managed::String* name, Vector2f* offset)
{
    SelfMaterial(self).SetTextureOffset(FastPropertyName(ScriptingStringToPropertyID(name)), *offset);
}

void Material_SetTextureScale(managed::Object* self, managed::String* name, Vector2f* scale)
{
    SelfMaterial(self).SetTextureScale(FastPropertyName(ScriptingStringToPropertyID(name)), *scale);
}

void Material_SetFloat(managed::Object* self, int32_t nameID, float value)
{
    SelfMaterial(self).SetFloat(FastPropertyName(nameID), value);
}

// Lets a script ask first, since the getters and setters here do not check that the property
// exists.
bool Material_HasProperty(managed::Object* self, int32_t nameID)
{
    return SelfMaterial(self).HasProperty(FastPropertyName(nameID));
}

// The pass of the first subshader, or null.
Tintforge::Pass* FirstSubShaderPass(const Material& material, int passIndex)
{
    // Every link may be missing: no shader, no runtime shader or no subshaders each give null.
    Shader* shader = material.GetShader();
    Tintforge::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return nullptr;
    Tintforge::SubShader& subShader = runtime->GetSubShader(0);
    // Only the upper bound is tested, so the caller must have ruled out negative indices, as
    // Material_SetPass does.
    return passIndex < subShader.GetPassCount() ? subShader.GetPass(passIndex) : nullptr;
}

// The only render option a quality level turns on is soft vegetation; a pass needing any other
// never runs.
bool PassOptionsEnabled(const Tintforge::Pass& pass)
{
    // Looked up once, on the first call, and reused for every later pass.
    static const int kRequireOptionsTag = GetShaderTagID("REQUIREOPTIONS");
    const int options = pass.GetTag(kRequireOptionsTag);
    // -1 means the pass does not carry the tag, so it has no requirement to meet.
    if (options == -1)
        return true;
    // Upper-casing the tag value makes the comparison ignore case: "SoftVegetation" matches as
    // well.
    if (Tintforge::ToUpper(GetShaderTagName(options)) != "SOFTVEGETATION")
        return false;
    // Missing quality settings count as the option being off.
    QualitySettings* quality = GetQualitySettings();
    return quality != nullptr && quality->GetCurrent().softVegetation;
}

// Checks the index, then the pass's options, and only then applies the pass and remembers it. Both
// early exits leave the remembered pass as it was, so a following immediate draw still uses the
// one applied before.
bool Material_SetPass(managed::Object* self, int32_t pass)
{
    Material& material = SelfMaterial(self);
    const int passCount = material.GetPassCount();
    // With two passes, 0 and 1 are valid, while -1 and 2 are logged against the material and
    // refused.
    if (pass < 0 || pass >= passCount)
    {
        ErrorStringObject(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid "
                                       "passes.",
                                       pass, material.GetName(), passCount),
                          material.GetInstanceID());
        return false;
    }
    // A pass not found in the first subshader skips the option test and is left to
    // Material::SetPass.
    if (Tintforge::Pass* found = FirstSubShaderPass(material, pass); found != nullptr && !PassOptionsEnabled(*found))
        return false;
    Shader* shader = material.GetShader();
    ImmediatePass& remembered = RememberedPass();
    // From here the old record is replaced even if applying fails. The channels are then null,
    // which makes Graphics.DrawMeshNow refuse to draw.
    remembered.shaderID = shader != nullptr ? shader->GetInstanceID() : 0;
    remembered.channels = material.SetPass(pass);
    return remembered.channels != nullptr;
}

// Returns GetRenderQueue, which is a different query from the custom queue the setter compares
// with.
int32_t Material_GetRenderQueue(managed::Object* self) { return SelfMaterial(self).GetRenderQueue(); }

void Material_SetRenderQueue(managed::Object* self, int32_t queue)
{
    Material& material = SelfMaterial(self);
    // Setting the value already in place is skipped. The test uses the custom queue, so a queue
    // equal to what GetRenderQueue reports is still stored if the custom one differs.
    if (material.GetCustomRenderQueue() != queue)
        material.SetCustomRenderQueue(queue);
}

void Material_CreateWithShader(managed::Object* self, managed::Object* shaderWrapper)
{
    Shader* shader = ResolveOptional<Shader>(shaderWrapper);
    // Must come before the creation, which dereferences the shader: no material is made for a
    // missing one.
    if (shader == nullptr)
        RaiseNullReferenceException();
    // self is the managed object under construction. This ties it to the new native material.
    CreateScriptingWrapper(self, Material::CreateMaterial(*shader, 0));
}

// The source is required and resolved like a self argument. The copy takes over its hide flags,
// whereas a material made from a shader gets 0.
void Material_CreateWithMaterial(managed::Object* self, managed::Object* sourceWrapper)
{
    Material& source = SelfMaterial(sourceWrapper);
    CreateScriptingWrapper(self, Material::CreateCopy(source, source.GetHideFlags()));
}
}  // namespace materialcalls_detail

using namespace materialcalls_detail;

// These two are defined outside the detail namespace because ImmediatePass.h declares them for
// other code.
int GetImmediatePassShaderID() { return RememberedPass().shaderID; }
const VertexChannelBinding* GetImmediatePassChannels() { return RememberedPass().channels; }

void RegisterMaterialCalls()
{
    // Names with set_ or get_ belong to managed properties, the others to methods.
    RegisterInternalCall("ZelvoEngine.Shader::Find", &Shader_Find);
    RegisterInternalCall("ZelvoEngine.Shader::PropertyToID", &Shader_PropertyToID);
    RegisterInternalCall("ZelvoEngine.Material::set_shader", &Material_SetShader);
    RegisterInternalCall("ZelvoEngine.Material::INTERNAL_CALL_SetColor", &Material_SetColor);
    RegisterInternalCall("ZelvoEngine.Material::GetColor", &Material_GetColor);
    RegisterInternalCall("ZelvoEngine.Material::SetTexture", &Material_SetTexture);
    RegisterInternalCall("ZelvoEngine.Material::GetTexture", &Material_GetTexture);
    RegisterInternalCall("ZelvoEngine.Material::Internal_GetTextureOffset", &Material_GetTextureOffset);
    RegisterInternalCall("ZelvoEngine.Material::Internal_GetTextureScale", &Material_GetTextureScale);
    RegisterInternalCall("ZelvoEngine.Material::INTERNAL_CALL_SetTextureOffset", &Material_SetTextureOffset);
    RegisterInternalCall("ZelvoEngine.Material::INTERNAL_CALL_SetTextureScale", &Material_SetTextureScale);
    RegisterInternalCall("ZelvoEngine.Material::SetFloat", &Material_SetFloat);
    RegisterInternalCall("ZelvoEngine.Material::HasProperty", &Material_HasProperty);
    RegisterInternalCall("ZelvoEngine.Material::SetPass", &Material_SetPass);
    RegisterInternalCall("ZelvoEngine.Material::get_renderQueue", &Material_GetRenderQueue);
    RegisterInternalCall("ZelvoEngine.Material::set_renderQueue", &Material_SetRenderQueue);
    RegisterInternalCall("ZelvoEngine.Material::Internal_CreateWithShader", &Material_CreateWithShader);
    RegisterInternalCall("ZelvoEngine.Material::Internal_CreateWithMaterial", &Material_CreateWithMaterial);
}
