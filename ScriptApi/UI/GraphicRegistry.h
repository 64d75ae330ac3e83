#pragma once
// ZelvoEngine.UI.GraphicRegistry: for each canvas, the graphics that are registered for it (each
// once). Graphics keep their own entries; the raycaster reads them. A canvas without an entry
// gives one shared empty set.
#include "Platform/Managed/Collections/Dictionary.h"
#include "ScriptApi/UI/IndexedCollection.h"

namespace ZelvoEngine
{
class Canvas;
}

namespace ZelvoEngine::UI
{
class Graphic;

class GraphicRegistry final : public managed::Object
{
    MANAGED_CLASS(GraphicRegistry, managed::Object)
public:
    using GraphicSet = IndexedCollection<managed::Ref<Graphic>>;

    GraphicRegistry();
    static managed::Ref<GraphicRegistry> get_instance();
    static void RegisterGraphicForCanvas(managed::Ref<Canvas> canvas, managed::Ref<Graphic> graphic);
    static void UnregisterGraphicForCanvas(managed::Ref<Canvas> canvas, managed::Ref<Graphic> graphic);
    // Read only: callers must not change the set.
    static managed::Ref<GraphicSet> GetGraphicsForCanvas(managed::Ref<Canvas> canvas);

    static managed::Ref<GraphicRegistry> s_Instance;
    static managed::Ref<GraphicSet> s_EmptyList;

private:
    managed::Ref<managed::Dictionary<managed::Ref<Canvas>, managed::Ref<GraphicSet>>> m_Graphics;
};
}  // namespace ZelvoEngine::UI
