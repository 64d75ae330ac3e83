/*
 * Routes material calls through one replaceable object: callers ask Get for the current
 * implementation and use its virtual methods. By default that is EngineMaterials, which casts the
 * untyped objects of the interface to the engine's Material and Texture. Install swaps the pointer
 * that Get reads, so a reference kept from an earlier Get still leads to the former
 * implementation.
 */
#include "Game/Framework/RendererMaterials.h"

#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Texture.h"

namespace Game
{
namespace
{
using managed::Ref;
using ZelvoEngine::Material;

// The engine's script-level materials. A shader that cannot be found makes no material, and a
// renderer without a material reads as white.
class EngineMaterials final : public RendererMaterials
{
public:
    Ref<ZelvoEngine::Object> GetSharedMaterial(const Ref<ZelvoEngine::Renderer>& renderer) override
    {
        return renderer->get_sharedMaterial();
    }
    void SetSharedMaterial(const Ref<ZelvoEngine::Renderer>& renderer, const Ref<ZelvoEngine::Object>& material) override
    {
        renderer->set_sharedMaterial(material);
    }
    void DestroySharedMaterials(const Ref<ZelvoEngine::Renderer>& renderer) override
    {
        // The list is taken before the renderer is cleared, since afterwards it could not be
        // reached through the renderer. Clearing comes before destroying so that the renderer does
        // not hold materials that are already gone.
        Ref<managed::Array<Ref<ZelvoEngine::Object>>> materials = renderer->get_sharedMaterials();
        renderer->set_sharedMaterials({});
        if (materials.IsNull())
            return;
        for (const Ref<ZelvoEngine::Object>& material : *materials)
            if (material)
                ZelvoEngine::Object::DestroyImmediate(material.Get(), true);
    }
    Ref<ZelvoEngine::Object> CreateMaterial(const Ref<managed::String>& shaderName,
                                            const Ref<ZelvoEngine::Object>& mainTexture) override
    {
        // Callers must expect an empty result when the name finds no shader.
        Ref<ZelvoEngine::Shader> shader = ZelvoEngine::Shader::Find(shaderName);
        if (!shader)
            return {};
        Ref<Material> material = Material::Create(shader);
        material->set_mainTexture(managed::As<ZelvoEngine::Texture>(mainTexture));
        return material;
    }
    Ref<ZelvoEngine::Object> GetMainTexture(const Ref<ZelvoEngine::Object>& material) override
    {
        Ref<Material> typed = managed::As<Material>(material);
        return typed ? Ref<ZelvoEngine::Object>(typed->get_mainTexture()) : Ref<ZelvoEngine::Object>();
    }
    ZelvoEngine::Color GetColor(const Ref<ZelvoEngine::Renderer>& renderer) override
    {
        // Uses get_material, not get_sharedMaterial, so that the colour is that of this renderer's
        // own instance and SetColor does not tint others that share the material.
        Ref<Material> material = managed::As<Material>(renderer->get_material());
        return material ? material->get_color() : ZelvoEngine::Color(1, 1, 1, 1);
    }
    void SetColor(const Ref<ZelvoEngine::Renderer>& renderer, ZelvoEngine::Color color) override
    {
        if (Ref<Material> material = managed::As<Material>(renderer->get_material()))
            material->set_color(color);
    }
    void GetTextureSize(const Ref<ZelvoEngine::Object>& texture, int32_t& width, int32_t& height) override
    {
        // Both outputs are written in either case, so callers need not preset them.
        Ref<ZelvoEngine::Texture> typed = managed::As<ZelvoEngine::Texture>(texture);
        width = typed ? typed->get_width() : 0;
        height = typed ? typed->get_height() : 0;
    }
};

EngineMaterials s_EngineMaterials;
// Holds the address of a static object from the start, so Get has a target before any Install. The
// pointer does not own what it points to: an installed object must live until it is replaced.
RendererMaterials* s_Installed = &s_EngineMaterials;
}  // namespace

RendererMaterials& RendererMaterials::Get() { return *s_Installed; }

// Null stands for the engine's materials in both directions, so passing the result back to Install
// restores the former state. From the default, Install(&a) returns null, Install(&b) then returns
// &a, and Install(nullptr) returns &b and brings the engine's materials back.
RendererMaterials* RendererMaterials::Install(RendererMaterials* materials)
{
    RendererMaterials* previous = s_Installed == &s_EngineMaterials ? nullptr : s_Installed;
    s_Installed = materials != nullptr ? materials : &s_EngineMaterials;
    return previous;
}
}  // namespace Game
