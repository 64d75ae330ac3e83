#pragma once
// ZelvoEngine.Material: the proxy of an engine material. Each property can be named by its text or
// by its property ID (Shader.PropertyToID); the text forms look the ID up on every call, except
// the texture offset and scale, which carry the text to the engine. Vectors and integers are
// stored as colours and floats.
#include <cstdint>

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector4.h"

namespace ZelvoEngine
{
class Shader;
class Texture;

class Material : public Object
{
    MANAGED_CLASS(Material, Object)
public:
    using Name = managed::Ref<managed::String>;

    // A new material using the shader.
    static managed::Ref<Material> Create(managed::Ref<Shader> shader);
    // A copy of the source's shader and property values, independent of it afterwards.
    static managed::Ref<Material> CreateCopy(managed::Ref<Material> source);
    static void Internal_CreateWithShader(managed::Object* self, Shader* shader);
    static void Internal_CreateWithMaterial(managed::Object* self, Material* source);

    void set_shader(managed::Ref<Shader> value);

    Color get_color();
    void set_color(Color value);
    managed::Ref<Texture> get_mainTexture();
    void set_mainTexture(managed::Ref<Texture> value);
    Vector2 get_mainTextureOffset();
    void set_mainTextureOffset(Vector2 value);
    void set_mainTextureScale(Vector2 value);

    void SetColor(Name name, Color color);
    void SetColor(int32_t nameID, Color color);
    Color GetColor(Name name);
    Color GetColor(int32_t nameID);
    void SetVector(Name name, Vector4 vector);
    void SetTexture(Name name, managed::Ref<Texture> texture);
    void SetTexture(int32_t nameID, managed::Ref<Texture> texture);
    managed::Ref<Texture> GetTexture(Name name);
    managed::Ref<Texture> GetTexture(int32_t nameID);
    // A property the material lacks: offset (0, 0) and scale (1, 1).
    void SetTextureOffset(Name name, Vector2 offset);
    Vector2 GetTextureOffset(Name name);
    void SetTextureScale(Name name, Vector2 scale);
    Vector2 GetTextureScale(Name name);
    void SetFloat(Name name, float value);
    void SetFloat(int32_t nameID, float value);
    void SetInt(Name name, int32_t value);
    bool HasProperty(Name name);
    bool HasProperty(int32_t nameID);

    // Activates the pass for immediate drawing; false (with the engine's message) for a pass the
    // shader lacks or cannot run.
    bool SetPass(int32_t pass);
    int32_t get_renderQueue();
    void set_renderQueue(int32_t value);
};
}  // namespace ZelvoEngine
