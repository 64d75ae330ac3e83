/*
 * Looks up two child renderers by name, hides them in Start and brings them back in Show with
 * their materials. Show works on the renderers that Start stored, so Start has to run first.
 */
#include "Game/Utility/RendererSwap.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::RendererSwap, Game::kGameImage, "", "RendererSwap")
{
    MANAGED_FIELD(materialA);
    MANAGED_FIELD(materialB);
    MANAGED_FIELD(rendererA);
    MANAGED_FIELD(rendererB);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Show);
}

namespace Game
{
namespace
{
managed::Ref<ZelvoEngine::Renderer> ChildRenderer(ZelvoEngine::Transform& parent, const char* name)
{
    // A missing child gives null, which Start and ShowWith both skip.
    managed::Ref<ZelvoEngine::Transform> child = parent.Find(managed::String::FromUtf8(name));
    return child ? child->get_renderer() : nullptr;
}

void ShowWith(const managed::Ref<ZelvoEngine::Renderer>& renderer, const managed::Ref<ZelvoEngine::Material>& material)
{
    // A renderer without a material stays hidden, and the other pair is still shown.
    if (!renderer || !material)
        return;
    // The material is set while the renderer is still off, so the old one is not drawn.
    renderer->set_sharedMaterial(material);
    renderer->set_enabled(true);
}
}  // namespace

void RendererSwap::Start()
{
    managed::Ref<ZelvoEngine::Transform> self = get_transform();
    rendererA = ChildRenderer(*self, "RendererA");
    rendererB = ChildRenderer(*self, "RendererB");
    for (const managed::Ref<ZelvoEngine::Renderer>& renderer : {rendererA, rendererB})
        if (renderer)
            renderer->set_enabled(false);
}

void RendererSwap::Show()
{
    ShowWith(rendererA, materialA);
    ShowWith(rendererB, materialB);
}
}  // namespace Game
