#pragma once
// ZelvoEngine.UI.CanvasUpdateRegistry: UI elements queue themselves here instead of rebuilding at
// once; once a frame, just before the canvases draw, the registry rebuilds the layout queue
// (parents before children) in stages 0 to 2, then the graphic queue in registration order in
// stages 3 and 4. A graphic cannot queue another graphic while graphics rebuild; layout may grow
// during the layout stages. An exception in one element is logged and the pass goes on.
#include <vector>

#include "Platform/Managed/Delegate.h"
#include "ScriptApi/UI/ICanvasElement.h"
#include "ScriptApi/UI/IndexedCollection.h"

namespace ZelvoEngine::UI
{
class CanvasUpdateRegistry final : public managed::Object
{
    MANAGED_CLASS(CanvasUpdateRegistry, managed::Object)
public:
    using ElementQueue = IndexedCollection<managed::Ref<ICanvasElement>>;

    CanvasUpdateRegistry();

    // Created on first use; subscribes to the canvases' will-render event for good.
    static managed::Ref<CanvasUpdateRegistry> get_instance();
    static void RegisterCanvasElementForLayoutRebuild(managed::Ref<ICanvasElement> element);
    static void RegisterCanvasElementForGraphicRebuild(managed::Ref<ICanvasElement> element);
    static void UnRegisterCanvasElementForRebuild(managed::Ref<ICanvasElement> element);
    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();

    void PerformUpdate();
    // Fewer ancestors first.
    static int32_t SortLayoutList(managed::Ref<ICanvasElement> x, managed::Ref<ICanvasElement> y);

    int32_t GetLayoutQueueCount() const { return m_LayoutRebuildQueue->get_Count(); }
    int32_t GetGraphicQueueCount() const { return m_GraphicRebuildQueue->get_Count(); }

    static managed::Ref<CanvasUpdateRegistry> s_Instance;
    static managed::Ref<managed::Comparison<managed::Ref<ICanvasElement>>> s_SortLayoutFunction;

private:
    // A walk over a queue holds no counted reference of its own to each element: the queue holds
    // them, and whatever removes elements while walks are under way first has the elements they
    // are visiting kept (KeepVisitedElements) until the outermost walk ends.
    struct VisitedElement
    {
        ICanvasElement* element = nullptr;
        bool kept = false;
    };
    struct QueueWalk
    {
        explicit QueueWalk(CanvasUpdateRegistry& owner);
        ~QueueWalk();
        void Visit(ICanvasElement* element) { registry.m_Walks.back() = VisitedElement{element, false}; }

        CanvasUpdateRegistry& registry;
    };

    void InternalRegisterCanvasElementForLayoutRebuild(const managed::Ref<ICanvasElement>& element);
    void InternalRegisterCanvasElementForGraphicRebuild(const managed::Ref<ICanvasElement>& element);
    void InternalUnRegisterCanvasElementForRebuild(const managed::Ref<ICanvasElement>& element);
    // Drops the null and destroyed elements; the one moved into a freed place is looked at next.
    void RemoveInvalid(ElementQueue& queue);
    void RebuildQueue(ElementQueue& queue, CanvasUpdate stage);
    void KeepVisitedElements();

    bool m_PerformingLayoutUpdate = false;
    bool m_PerformingGraphicUpdate = false;
    managed::Ref<ElementQueue> m_LayoutRebuildQueue;
    managed::Ref<ElementQueue> m_GraphicRebuildQueue;
    std::vector<VisitedElement> m_Walks;  // one for each walk under way, the innermost last
    managed::Ref<managed::List<managed::Ref<ICanvasElement>>> m_KeptForWalks;
};
}  // namespace ZelvoEngine::UI
