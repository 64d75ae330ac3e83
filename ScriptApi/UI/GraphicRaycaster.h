#pragma once
// ZelvoEngine.UI.GraphicRaycaster: the raycaster of one canvas's graphics. It keeps the graphics
// that the canvas has placed, that contain the pointer and accept the hit, front-most first;
// optionally drops those facing away and those behind 3D or 2D physics objects.
#include <climits>

#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Physics/RaycastHit2D.h"
#include "ScriptApi/UI/BaseRaycaster.h"

namespace ZelvoEngine
{
class Canvas;
}

namespace ZelvoEngine::UI
{
class Graphic;

enum class BlockingObjects : int32_t
{
    None = 0,
    TwoD = 1,
    ThreeD = 2,
    All = 3,
};
MANAGED_ENUM_DECL(BlockingObjects)

class GraphicRaycaster : public BaseRaycaster
{
    MANAGED_CLASS(GraphicRaycaster, BaseRaycaster)
public:
    using GraphicList = managed::List<managed::Ref<Graphic>>;

    GraphicRaycaster();

    int32_t get_sortOrderPriority() override;
    int32_t get_renderOrderPriority() override;
    managed::Ref<Camera> get_eventCamera() override;
    void Raycast(managed::Ref<PointerEventData> eventData, managed::Ref<managed::List<RaycastResult>> resultAppendList) override;

    bool get_ignoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
    void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    BlockingObjects get_blockingObjects() const { return m_BlockingObjects; }
    void set_blockingObjects(BlockingObjects value) { m_BlockingObjects = value; }
    managed::Ref<Canvas> get_canvas();

    // The canvas's graphics under the point, deepest first, into results. Not reentrant: the
    // sorted list is shared.
    static void Raycast(managed::Ref<Canvas> canvas, managed::Ref<Camera> eventCamera, Vector2 pointerPosition,
                        managed::Ref<GraphicList> results);

    bool m_IgnoreReversedGraphics = true;
    BlockingObjects m_BlockingObjects = BlockingObjects::None;
    int32_t m_BlockingMask = -1;

    static managed::Ref<GraphicList> s_SortedGraphics;

private:
    // How far along the ray the nearest blocking object lies (the largest float when none does).
    float BlockingDistance(const Ray& ray, float length);

    managed::Ref<Canvas> m_Canvas;
    managed::Ref<GraphicList> m_RaycastResults;
    managed::Ref<managed::Array<RaycastHit2D>> m_BlockingHits2D;
};
}  // namespace ZelvoEngine::UI
