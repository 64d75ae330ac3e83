#include "Game/Framework/RendererMaterials.h"

namespace Game
{
namespace
{
class NoMaterials final : public RendererMaterials
{
public:
    managed::Ref<ZelvoEngine::Object> GetSharedMaterial(const managed::Ref<ZelvoEngine::Renderer>&) override { return {}; }
    void SetSharedMaterial(const managed::Ref<ZelvoEngine::Renderer>&, const managed::Ref<ZelvoEngine::Object>&) override {}
    void DestroySharedMaterials(const managed::Ref<ZelvoEngine::Renderer>&) override {}
    managed::Ref<ZelvoEngine::Object> CreateMaterial(const managed::Ref<managed::String>&,
                                                     const managed::Ref<ZelvoEngine::Object>&) override
    {
        return {};
    }
    managed::Ref<ZelvoEngine::Object> GetMainTexture(const managed::Ref<ZelvoEngine::Object>&) override { return {}; }
    ZelvoEngine::Color GetColor(const managed::Ref<ZelvoEngine::Renderer>&) override { return ZelvoEngine::Color(1, 1, 1, 1); }
    void SetColor(const managed::Ref<ZelvoEngine::Renderer>&, ZelvoEngine::Color) override {}
    void GetTextureSize(const managed::Ref<ZelvoEngine::Object>&, int32_t& width, int32_t& height) override
    {
        width = 0;
        height = 0;
    }
};

NoMaterials s_NoMaterials;
RendererMaterials* s_Installed = &s_NoMaterials;
}  // namespace

RendererMaterials& RendererMaterials::Get() { return *s_Installed; }

RendererMaterials* RendererMaterials::Install(RendererMaterials* materials)
{
    RendererMaterials* previous = s_Installed == &s_NoMaterials ? nullptr : s_Installed;
    s_Installed = materials != nullptr ? materials : &s_NoMaterials;
    return previous;
}
}  // namespace Game
