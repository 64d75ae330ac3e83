/*
 * Holds one shared map from each canvas to the set of graphics registered for it. The registry and
 * the empty set are created on first use. Registration creates a canvas's set when needed, while
 * removal and lookup leave the map's keys as they are.
 */
#include "ScriptApi/UI/GraphicRegistry.h"

#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/UI/Graphic.h"

MANAGED_REGISTER(ZelvoEngine::UI::GraphicRegistry, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "GraphicRegistry")
{
    builder.Sealed();
    MANAGED_FIELD(m_Graphics).Private().NotSerialized();
    MANAGED_STATIC_FIELD(s_Instance).Private();
    MANAGED_STATIC_FIELD(s_EmptyList).Private();
    MANAGED_METHOD(get_instance);
    MANAGED_METHOD(RegisterGraphicForCanvas);
    MANAGED_METHOD(UnregisterGraphicForCanvas);
    MANAGED_METHOD(GetGraphicsForCanvas);
}

namespace ZelvoEngine::UI
{
managed::Ref<GraphicRegistry> GraphicRegistry::s_Instance;
managed::Ref<GraphicRegistry::GraphicSet> GraphicRegistry::s_EmptyList;

GraphicRegistry::GraphicRegistry() : m_Graphics(managed::New<managed::Dictionary<managed::Ref<Canvas>, managed::Ref<GraphicSet>>>()) {}

managed::Ref<GraphicRegistry> GraphicRegistry::get_instance()
{
    if (s_Instance.IsNull())
        s_Instance = managed::New<GraphicRegistry>();
    return s_Instance;
}

void GraphicRegistry::RegisterGraphicForCanvas(managed::Ref<Canvas> canvas, managed::Ref<Graphic> graphic)
{
    // A null or destroyed canvas is ignored, so it cannot become a key.
    if (!canvas.IsAlive())
        return;
    auto& graphics = get_instance()->m_Graphics;
    managed::Ref<GraphicSet> set;
    // Only the first graphic of a canvas creates a set; later ones join it.
    if (!graphics->TryGetValue(canvas, set))
    {
        set = managed::New<GraphicSet>();
        graphics->Add(canvas, set);
    }
    set->Add(std::move(graphic));
}

void GraphicRegistry::UnregisterGraphicForCanvas(managed::Ref<Canvas> canvas, managed::Ref<Graphic> graphic)
{
    if (!canvas.IsAlive())
        return;
    managed::Ref<GraphicSet> set;
    if (get_instance()->m_Graphics->TryGetValue(canvas, set))
        set->Remove(std::move(graphic));
}

managed::Ref<GraphicRegistry::GraphicSet> GraphicRegistry::GetGraphicsForCanvas(managed::Ref<Canvas> canvas)
{
    managed::Ref<GraphicSet> set;
    // Hands out the stored set itself, not a copy, so later registrations show up in it.
    if (!canvas.IsNull() && get_instance()->m_Graphics->TryGetValue(canvas, set))
        return set;
    // Callers can loop over the result without a null check. All canvases without an entry share
    // this set, so a change to it would show up for each of them.
    if (s_EmptyList.IsNull())
        s_EmptyList = managed::New<GraphicSet>();
    return s_EmptyList;
}
}  // namespace ZelvoEngine::UI
