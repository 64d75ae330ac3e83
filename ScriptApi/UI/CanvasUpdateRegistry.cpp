/*
 * Collects elements that need a layout or graphic rebuild and rebuilds them when the canvases are
 * about to render. The static calls go to one instance, which subscribes PerformUpdate to the
 * canvas event when it is first created. An update drops dead elements, runs the layout queue
 * through its three stages, then the graphic queue through its two. Two flags tell which pass is
 * running and decide which queue changes are refused. Walks over a queue hold bare pointers, so
 * whatever may drop elements first takes references to those being visited.
 */
#include "ScriptApi/UI/CanvasUpdateRegistry.h"

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Canvas.h"

namespace canvasupdateregistry_detail
{
using ZelvoEngine::UI::ICanvasElement;

constexpr const char* kGraphicDuringGraphicRebuild =
    "Trying to add {0} for graphic rebuild while we are already inside a graphic rebuild loop. This is not supported.";
constexpr const char* kRemovalDuringRebuild =
    "Trying to remove {0} from rebuild list while we are already inside a rebuild loop. This is not supported.";

bool IsValid(ICanvasElement* element) { return element != nullptr && !element->IsDestroyed(); }

void LogRefused(const char* format, const managed::Ref<ICanvasElement>& element)
{
    ZelvoEngine::Debug::LogError(managed::Ref<managed::Object>(managed::Format(format, managed::Ref<managed::Object>(element.GetObject()))));
}

// The element's depth in the hierarchy: 0 for a root, 2 for a grandchild of one. A null element or
// one whose transform is gone also counts as 0.
int32_t AncestorCount(const managed::Ref<ICanvasElement>& element)
{
    if (element.IsNull())
        return 0;
    int32_t count = 0;
    managed::Ref<ZelvoEngine::Transform> transform = element->get_transform();
    if (!transform.IsAlive())
        return 0;
    for (transform = transform->get_parent(); transform.IsAlive(); transform = transform->get_parent())
        ++count;
    return count;
}
}  // namespace canvasupdateregistry_detail

MANAGED_REGISTER(ZelvoEngine::UI::CanvasUpdateRegistry, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "CanvasUpdateRegistry")
{
    builder.Sealed();
    MANAGED_FIELD(m_PerformingLayoutUpdate).Private();
    MANAGED_FIELD(m_PerformingGraphicUpdate).Private();
    MANAGED_FIELD(m_LayoutRebuildQueue).Private();
    MANAGED_FIELD(m_GraphicRebuildQueue).Private();
    MANAGED_NATIVE_FIELD(m_Walks);
    MANAGED_FIELD(m_KeptForWalks).Private();
    MANAGED_STATIC_FIELD(s_Instance).Private();
    MANAGED_STATIC_FIELD(s_SortLayoutFunction).Private();
    MANAGED_METHOD(get_instance);
    MANAGED_METHOD(RegisterCanvasElementForLayoutRebuild);
    MANAGED_METHOD(RegisterCanvasElementForGraphicRebuild);
    MANAGED_METHOD(UnRegisterCanvasElementForRebuild);
    MANAGED_METHOD(IsRebuildingLayout);
    MANAGED_METHOD(IsRebuildingGraphics);
    MANAGED_METHOD(PerformUpdate);
    MANAGED_METHOD(SortLayoutList);
}

namespace ZelvoEngine::UI
{
using namespace canvasupdateregistry_detail;

managed::Ref<CanvasUpdateRegistry> CanvasUpdateRegistry::s_Instance;
managed::Ref<managed::Comparison<managed::Ref<ICanvasElement>>> CanvasUpdateRegistry::s_SortLayoutFunction =
    managed::Comparison<managed::Ref<ICanvasElement>>::FromFunction(&CanvasUpdateRegistry::SortLayoutList);

CanvasUpdateRegistry::CanvasUpdateRegistry()
    : m_LayoutRebuildQueue(managed::New<ElementQueue>()), m_GraphicRebuildQueue(managed::New<ElementQueue>())
{
}

managed::Ref<CanvasUpdateRegistry> CanvasUpdateRegistry::get_instance()
{
    if (s_Instance.IsNull())
    {
        s_Instance = managed::New<CanvasUpdateRegistry>();
        // Done only when the instance is created, so the event calls PerformUpdate once. The
        // instance is stored first because the callback is bound to it.
        Canvas::add_willRenderCanvases(
            Canvas::WillRenderCanvases::FromMethod(s_Instance, &CanvasUpdateRegistry::PerformUpdate));
    }
    return s_Instance;
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(managed::Ref<ICanvasElement> element)
{
    get_instance()->InternalRegisterCanvasElementForLayoutRebuild(element);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(managed::Ref<ICanvasElement> element)
{
    get_instance()->InternalRegisterCanvasElementForGraphicRebuild(element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(managed::Ref<ICanvasElement> element)
{
    get_instance()->InternalUnRegisterCanvasElementForRebuild(element);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() { return get_instance()->m_PerformingLayoutUpdate; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return get_instance()->m_PerformingGraphicUpdate; }

void CanvasUpdateRegistry::InternalRegisterCanvasElementForLayoutRebuild(const managed::Ref<ICanvasElement>& element)
{
    // Accepted even during the layout pass. An element added in the Layout stage has missed
    // Prelayout, but still gets the stages that follow.
    m_LayoutRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::InternalRegisterCanvasElementForGraphicRebuild(const managed::Ref<ICanvasElement>& element)
{
    // During the layout pass this flag is still down, so layout code can queue graphics that are
    // rebuilt later in the same update.
    if (m_PerformingGraphicUpdate)
    {
        LogRefused(kGraphicDuringGraphicRebuild, element);
        return;
    }
    m_GraphicRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForRebuild(const managed::Ref<ICanvasElement>& element)
{
    // The removal below may drop the queue's reference to an element that a walk is still using.
    KeepVisitedElements();
    // The two queues are checked separately: during the layout pass an element stays in the layout
    // queue but still leaves the graphic queue.
    if (m_PerformingLayoutUpdate)
        LogRefused(kRemovalDuringRebuild, element);
    else
        m_LayoutRebuildQueue->Remove(element);
    if (m_PerformingGraphicUpdate)
        LogRefused(kRemovalDuringRebuild, element);
    else
        m_GraphicRebuildQueue->Remove(element);
}

int32_t CanvasUpdateRegistry::SortLayoutList(managed::Ref<ICanvasElement> x, managed::Ref<ICanvasElement> y)
{
    // Negative when x is nearer the root, so parents are laid out before their children.
    return AncestorCount(x) - AncestorCount(y);
}

CanvasUpdateRegistry::QueueWalk::QueueWalk(CanvasUpdateRegistry& owner) : registry(owner)
{
    // Walks can nest, when an element's rebuild starts another update, so each one gets its own
    // entry on a stack.
    registry.m_Walks.emplace_back();
}

CanvasUpdateRegistry::QueueWalk::~QueueWalk()
{
    registry.m_Walks.pop_back();
    // The kept references go only when the outermost walk ends, since an inner walk may have kept
    // elements for the walks around it.
    if (registry.m_Walks.empty() && !registry.m_KeptForWalks.IsNull())
        registry.m_KeptForWalks->Clear();
}

void CanvasUpdateRegistry::KeepVisitedElements()
{
    for (VisitedElement& visited : m_Walks)
    {
        // Skips walks that have not reached an element yet and those whose current element is
        // already held.
        if (visited.element == nullptr || visited.kept)
            continue;
        if (m_KeptForWalks.IsNull())
            m_KeptForWalks = managed::New<managed::List<managed::Ref<ICanvasElement>>>();
        m_KeptForWalks->Add(managed::Ref<ICanvasElement>(visited.element));
        visited.kept = true;
    }
}

void CanvasUpdateRegistry::RemoveInvalid(ElementQueue& queue)
{
    QueueWalk walk(*this);
    for (int32_t i = 0; i < queue.get_Count();)
    {
        ICanvasElement* element = queue.ItemAt(i).Get();
        walk.Visit(element);
        if (IsValid(element))
            ++i;
        else
            queue.RemoveAt(i);
    }
}

// The count is read at every step: elements queued during the walk are rebuilt too.
void CanvasUpdateRegistry::RebuildQueue(ElementQueue& queue, CanvasUpdate stage)
{
    QueueWalk walk(*this);
    for (int32_t i = 0; i < queue.get_Count(); ++i)
    {
        // The interface is found once for both calls.
        ICanvasElement* element = queue.ItemAt(i).Get();
        // Recorded before the rebuild, so that a removal or a nested update started from it can
        // find the element and keep it alive.
        walk.Visit(element);
        // Checked again at each stage, because an earlier rebuild in this update may have
        // destroyed the element.
        if (!IsValid(element))
            continue;
        // A managed exception is logged against the element's transform and the walk goes on, so
        // one failing element doesn't stop the others or leave the pass unfinished.
        try
        {
            element->Rebuild(stage);
        }
        catch (const managed::ManagedException& thrown)
        {
            Debug::LogException(thrown.GetException(), managed::Ref<ZelvoEngine::Object>(element->get_transform()));
        }
    }
}

void CanvasUpdateRegistry::PerformUpdate()
{
    // Run from inside a walk (by an element), this update empties the queues under it.
    KeepVisitedElements();
    // Dead elements go before the flags are raised and before the sort, which asks each element
    // for its transform.
    RemoveInvalid(*m_LayoutRebuildQueue);
    RemoveInvalid(*m_GraphicRebuildQueue);

    m_PerformingLayoutUpdate = true;
    m_LayoutRebuildQueue->Sort(s_SortLayoutFunction);
    // The whole queue finishes one stage before the next begins, so in Layout an element can rely
    // on the Prelayout work of those queued before it started.
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout})
        RebuildQueue(*m_LayoutRebuildQueue, stage);
    m_LayoutRebuildQueue->Clear();
    m_PerformingLayoutUpdate = false;

    // Raised only after the layout pass has ended, so graphics are rebuilt with the layout's
    // results, and new graphic requests are refused from here until the queue has been emptied.
    m_PerformingGraphicUpdate = true;
    for (CanvasUpdate stage : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
        RebuildQueue(*m_GraphicRebuildQueue, stage);
    m_GraphicRebuildQueue->Clear();
    m_PerformingGraphicUpdate = false;
}
}  // namespace ZelvoEngine::UI
