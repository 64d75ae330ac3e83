/*
 * Gives managed code access to an engine material: creation, shader, properties, passes and render
 * queue. Most property methods come in pairs, where the name overload turns the name into an ID
 * through Shader::PropertyToID and the ID overload makes the native call. Texture offset and scale
 * are the exception and send the name string itself. The main colour and main texture accessors
 * are shorthands over these general methods, and no property value is stored on the managed side.
 */
#include "ScriptApi/Rendering/Material.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

namespace
{
using MaterialTexturePlacementCall = InternalCall<void(managed::Object*, managed::String*, Vector2f*)>;

// The new material comes first and what it is made from second. Both are plain object pointers, so
// a swap would still compile.
const InternalCall<void(managed::Object*, managed::Object*)> s_MaterialCreateWithShader(
    "ZelvoEngine.Material::Internal_CreateWithShader(ZelvoEngine.Material,ZelvoEngine.Shader)");
const InternalCall<void(managed::Object*, managed::Object*)> s_MaterialCreateWithMaterial(
    "ZelvoEngine.Material::Internal_CreateWithMaterial(ZelvoEngine.Material,ZelvoEngine.Material)");
const InternalCall<void(managed::Object*, managed::Object*)> s_MaterialSetShader(
    "ZelvoEngine.Material::set_shader(ZelvoEngine.Shader)");
const InternalCall<void(managed::Object*, int32_t, ColorRGBA*)> s_MaterialSetColor(
    "ZelvoEngine.Material::INTERNAL_CALL_SetColor(ZelvoEngine.Material,System.Int32,ZelvoEngine.Color&)");
// The getter returns the colour by value, while the setter above takes a pointer to it.
const InternalCall<ColorRGBA(managed::Object*, int32_t)> s_MaterialGetColor("ZelvoEngine.Material::GetColor(System.Int32)");
const InternalCall<void(managed::Object*, int32_t, managed::Object*)> s_MaterialSetTexture(
    "ZelvoEngine.Material::SetTexture(System.Int32,ZelvoEngine.Texture)");
const InternalCall<managed::Ref<managed::Object>(managed::Object*, int32_t)> s_MaterialGetTexture(
    "ZelvoEngine.Material::GetTexture(System.Int32)");
// These four calls share one type: the vector pointer is output for the two getters and input for
// the two setters.
const MaterialTexturePlacementCall s_MaterialGetTextureOffset(
    "ZelvoEngine.Material::Internal_GetTextureOffset(ZelvoEngine.Material,System.String,ZelvoEngine.Vector2&)");
const MaterialTexturePlacementCall s_MaterialGetTextureScale(
    "ZelvoEngine.Material::Internal_GetTextureScale(ZelvoEngine.Material,System.String,ZelvoEngine.Vector2&)");
const MaterialTexturePlacementCall s_MaterialSetTextureOffset(
    "ZelvoEngine.Material::INTERNAL_CALL_SetTextureOffset(ZelvoEngine.Material,System.String,ZelvoEngine.Vector2&)");
const MaterialTexturePlacementCall s_MaterialSetTextureScale(
    "ZelvoEngine.Material::INTERNAL_CALL_SetTextureScale(ZelvoEngine.Material,System.String,ZelvoEngine.Vector2&)");
const InternalCall<void(managed::Object*, int32_t, float)> s_MaterialSetFloat(
    "ZelvoEngine.Material::SetFloat(System.Int32,System.Single)");
const InternalCall<bool(managed::Object*, int32_t)> s_MaterialHasProperty("ZelvoEngine.Material::HasProperty(System.Int32)");
const InternalCall<bool(managed::Object*, int32_t)> s_MaterialSetPass("ZelvoEngine.Material::SetPass(System.Int32)");
const InternalCall<int32_t(managed::Object*)> s_MaterialGetRenderQueue("ZelvoEngine.Material::get_renderQueue()");
const InternalCall<void(managed::Object*, int32_t)> s_MaterialSetRenderQueue(
    "ZelvoEngine.Material::set_renderQueue(System.Int32)");

// The names under which the built-in shaders declare their main colour and main texture.
managed::String* MaterialMainColorName()
{
    // Created on the first call and then kept; the static reference holds the string, which is
    // what keeps the returned raw pointer usable.
    static const managed::Ref<managed::String> s_MaterialName = managed::String::FromUtf8("_Color");
    return s_MaterialName.Get();
}
managed::String* MaterialMainTextureName()
{
    // Held in the same way as the colour name.
    static const managed::Ref<managed::String> s_MaterialName = managed::String::FromUtf8("_MainTex");
    return s_MaterialName.Get();
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Material, ZelvoEngine::kEngineImage, "ZelvoEngine", "Material")
{
    // Create and CreateCopy are registered as constructors, so they are static functions that
    // return the finished object.
    MANAGED_CONSTRUCTOR(Create);
    MANAGED_CONSTRUCTOR(CreateCopy);
    MANAGED_METHOD(Internal_CreateWithShader);
    MANAGED_METHOD(Internal_CreateWithMaterial);
    MANAGED_METHOD(set_shader);
    MANAGED_METHOD(get_color);
    MANAGED_METHOD(set_color);
    MANAGED_METHOD(get_mainTexture);
    MANAGED_METHOD(set_mainTexture);
    MANAGED_METHOD(get_mainTextureOffset);
    MANAGED_METHOD(set_mainTextureOffset);
    MANAGED_METHOD(set_mainTextureScale);
    // Overloaded methods are picked by their member function pointer type; the name and the ID
    // version are registered side by side.
    MANAGED_METHOD_OVERLOAD(SetColor, void (Self::*)(Name, Color));
    MANAGED_METHOD_OVERLOAD(SetColor, void (Self::*)(int32_t, Color));
    MANAGED_METHOD_OVERLOAD(GetColor, Color (Self::*)(Name));
    MANAGED_METHOD_OVERLOAD(GetColor, Color (Self::*)(int32_t));
    MANAGED_METHOD(SetVector);
    MANAGED_METHOD_OVERLOAD(SetTexture, void (Self::*)(Name, managed::Ref<Texture>));
    MANAGED_METHOD_OVERLOAD(SetTexture, void (Self::*)(int32_t, managed::Ref<Texture>));
    MANAGED_METHOD_OVERLOAD(GetTexture, managed::Ref<Texture> (Self::*)(Name));
    MANAGED_METHOD_OVERLOAD(GetTexture, managed::Ref<Texture> (Self::*)(int32_t));
    MANAGED_METHOD(SetTextureOffset);
    MANAGED_METHOD(GetTextureOffset);
    MANAGED_METHOD(SetTextureScale);
    MANAGED_METHOD(GetTextureScale);
    MANAGED_METHOD_OVERLOAD(SetFloat, void (Self::*)(Name, float));
    MANAGED_METHOD_OVERLOAD(SetFloat, void (Self::*)(int32_t, float));
    MANAGED_METHOD(SetInt);
    MANAGED_METHOD_OVERLOAD(HasProperty, bool (Self::*)(Name));
    MANAGED_METHOD_OVERLOAD(HasProperty, bool (Self::*)(int32_t));
    MANAGED_METHOD(SetPass);
    MANAGED_METHOD(get_renderQueue);
    MANAGED_METHOD(set_renderQueue);
}

namespace ZelvoEngine
{
// Two steps: the managed object is allocated first, because the engine call needs it in order to
// attach the new material to it. Until that call returns, the object has no engine material behind
// it.
managed::Ref<Material> Material::Create(managed::Ref<Shader> shader)
{
    managed::Ref<Material> material = managed::New<Material>();
    Internal_CreateWithShader(material.Get(), shader.Get());
    return material;
}

// Same two steps as Create, with an existing material in place of the shader.
managed::Ref<Material> Material::CreateCopy(managed::Ref<Material> source)
{
    managed::Ref<Material> material = managed::New<Material>();
    Internal_CreateWithMaterial(material.Get(), source.Get());
    return material;
}

// Takes the new object as a plain managed::Object pointer, as the native call does.
void Material::Internal_CreateWithShader(managed::Object* self, Shader* shader) { s_MaterialCreateWithShader(self, shader); }
void Material::Internal_CreateWithMaterial(managed::Object* self, Material* source)
{
    s_MaterialCreateWithMaterial(self, source);
}

void Material::set_shader(managed::Ref<Shader> value) { s_MaterialSetShader(this, value.Get()); }

// The ID is looked up again on each access. A material whose shader names its main colour
// differently is not reached through this pair and needs GetColor or SetColor with its own name.
Color Material::get_color() { return GetColor(Shader::PropertyToID(managed::Ref<managed::String>(MaterialMainColorName()))); }
void Material::set_color(Color value) { SetColor(Shader::PropertyToID(managed::Ref<managed::String>(MaterialMainColorName())), value); }
managed::Ref<Texture> Material::get_mainTexture()
{
    return GetTexture(Shader::PropertyToID(managed::Ref<managed::String>(MaterialMainTextureName())));
}
void Material::set_mainTexture(managed::Ref<Texture> value)
{
    // The lookup yields an ID, so this lands directly in the ID overload of SetTexture.
    SetTexture(Shader::PropertyToID(managed::Ref<managed::String>(MaterialMainTextureName())), std::move(value));
}
// Offset and scale are addressed by name, so unlike get_mainTexture this makes no ID lookup.
Vector2 Material::get_mainTextureOffset() { return GetTextureOffset(managed::Ref<managed::String>(MaterialMainTextureName())); }
void Material::set_mainTextureOffset(Vector2 value) { SetTextureOffset(managed::Ref<managed::String>(MaterialMainTextureName()), value); }
void Material::set_mainTextureScale(Vector2 value) { SetTextureScale(managed::Ref<managed::String>(MaterialMainTextureName()), value); }

// PropertyToID returns an integer, which selects the ID overload below; the same step is used by
// the other name overloads. Code that sets a property often can look the ID up once and call the
// ID overload itself.
void Material::SetColor(Name name, Color color) { SetColor(Shader::PropertyToID(std::move(name)), color); }
void Material::SetColor(int32_t nameID, Color color)
{
    // The engine takes a pointer to its own colour type, so the converted value needs a local to
    // live in during the call.
    ColorRGBA value = ToEngine(color);
    s_MaterialSetColor(this, nameID, &value);
}
Color Material::GetColor(Name name) { return GetColor(Shader::PropertyToID(std::move(name))); }
Color Material::GetColor(int32_t nameID) { return FromEngine(s_MaterialGetColor(this, nameID)); }
// Vectors travel as colours: x, y, z and w become the four components in that order. A vector (1,
// 2, 3, 4) goes in as Color(1, 2, 3, 4), so any change to SetColor's conversion affects vectors
// too.
void Material::SetVector(Name name, Vector4 vector)
{
    SetColor(std::move(name), Color(vector.x, vector.y, vector.z, vector.w));
}

void Material::SetTexture(Name name, managed::Ref<Texture> texture)
{
    SetTexture(Shader::PropertyToID(std::move(name)), std::move(texture));
}
// The reference stays held by the parameter while the engine works with the bare pointer.
void Material::SetTexture(int32_t nameID, managed::Ref<Texture> texture) { s_MaterialSetTexture(this, nameID, texture.Get()); }
managed::Ref<Texture> Material::GetTexture(Name name) { return GetTexture(Shader::PropertyToID(std::move(name))); }
// The engine returns a plain object reference, which the cast turns into a Texture.
managed::Ref<Texture> Material::GetTexture(int32_t nameID) { return managed::Cast<Texture>(s_MaterialGetTexture(this, nameID)); }

// There is no ID overload for offset or scale; the string goes to the engine as it is.
void Material::SetTextureOffset(Name name, Vector2 offset)
{
    Vector2f value = ToEngine(offset);
    s_MaterialSetTextureOffset(this, name.Get(), &value);
}
Vector2 Material::GetTextureOffset(Name name)
{
    // Filled by the engine through the pointer, then converted for the script side.
    Vector2f value;
    s_MaterialGetTextureOffset(this, name.Get(), &value);
    return FromEngine(value);
}
void Material::SetTextureScale(Name name, Vector2 scale)
{
    Vector2f value = ToEngine(scale);
    s_MaterialSetTextureScale(this, name.Get(), &value);
}
// Works like GetTextureOffset, with the scale call in its place.
Vector2 Material::GetTextureScale(Name name)
{
    Vector2f value;
    s_MaterialGetTextureScale(this, name.Get(), &value);
    return FromEngine(value);
}

void Material::SetFloat(Name name, float value) { SetFloat(Shader::PropertyToID(std::move(name)), value); }
void Material::SetFloat(int32_t nameID, float value) { s_MaterialSetFloat(this, nameID, value); }
// Integers are stored as floats, which hold whole numbers exactly up to 16777216; 16777217 would
// arrive as 16777216.
void Material::SetInt(Name name, int32_t value) { SetFloat(std::move(name), float(value)); }
// Asks by ID, so the name is looked up even when the material turns out not to have the property.
bool Material::HasProperty(Name name) { return HasProperty(Shader::PropertyToID(std::move(name))); }
bool Material::HasProperty(int32_t nameID) { return s_MaterialHasProperty(this, nameID); }

// Makes this pass current for the mesh draws that follow, so call it before Graphics::DrawMeshNow.
// The engine's bool is passed back unchanged.
bool Material::SetPass(int32_t pass) { return s_MaterialSetPass(this, pass); }
int32_t Material::get_renderQueue() { return s_MaterialGetRenderQueue(this); }
// The number is handed on without a range check.
void Material::set_renderQueue(int32_t value) { s_MaterialSetRenderQueue(this, value); }
}  // namespace ZelvoEngine
