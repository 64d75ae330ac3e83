#pragma once
// RendererMaterials: the material calls of the game's flat graphics (sprites, sprite text, labels,
// the terrain fill) behind one small interface, so that those components do not depend on how the
// engine's script-level materials look. The engine's materials serve unless a test installs
// another implementation.
#include "ScriptApi/Core/ComponentClasses.h"
#include "ScriptApi/Math/Color.h"

namespace Game
{
class RendererMaterials
{
public:
    virtual ~RendererMaterials() = default;

    // The renderer's first shared material, or null.
    virtual managed::Ref<ZelvoEngine::Object> GetSharedMaterial(const managed::Ref<ZelvoEngine::Renderer>& renderer) = 0;
    virtual void SetSharedMaterial(const managed::Ref<ZelvoEngine::Renderer>& renderer,
                                   const managed::Ref<ZelvoEngine::Object>& material) = 0;
    // Destroys every shared material of the renderer at once (assets too) and leaves it none.
    virtual void DestroySharedMaterials(const managed::Ref<ZelvoEngine::Renderer>& renderer) = 0;
    // A new material on the shader found by name, showing the texture.
    virtual managed::Ref<ZelvoEngine::Object> CreateMaterial(const managed::Ref<managed::String>& shaderName,
                                                             const managed::Ref<ZelvoEngine::Object>& mainTexture) = 0;
    virtual managed::Ref<ZelvoEngine::Object> GetMainTexture(const managed::Ref<ZelvoEngine::Object>& material) = 0;
    // The colour of the renderer's own material instance.
    virtual ZelvoEngine::Color GetColor(const managed::Ref<ZelvoEngine::Renderer>& renderer) = 0;
    virtual void SetColor(const managed::Ref<ZelvoEngine::Renderer>& renderer, ZelvoEngine::Color color) = 0;
    // The size of a texture in texels; (0, 0) for none.
    virtual void GetTextureSize(const managed::Ref<ZelvoEngine::Object>& texture, int32_t& width, int32_t& height) = 0;

    // The installed implementation; never null.
    static RendererMaterials& Get();
    // Installs one (null: back to the engine's materials); returns the one it replaces.
    static RendererMaterials* Install(RendererMaterials* materials);
};
}  // namespace Game
