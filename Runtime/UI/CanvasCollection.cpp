// Collecting a canvas's elements from the renderers below it, numbering their drawing order, and
// preparing the canvas for a frame.

#include <algorithm>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/UI/ComponentTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"

namespace canvascollection_detail
{
// A proper ancestor: above, not the same.
bool IsBelow(Transform* transform, Transform* ancestor)
{
    if (transform == nullptr || ancestor == nullptr)
        return false;
    for (Transform* t = transform->GetParent(); t != nullptr; t = t->GetParent())
        if (t == ancestor)
            return true;
    return false;
}

// Stable and never leaves the list, whatever the order answers.
void SortNested(std::vector<Canvas*>& canvases)
{
    for (size_t i = 1; i < canvases.size(); ++i)
    {
        Canvas* moving = canvases[i];
        size_t j = i;
        while (j > 0 && Canvas::CompareNestedCanvases(moving, canvases[j - 1]))
        {
            canvases[j] = canvases[j - 1];
            --j;
        }
        canvases[j] = moving;
    }
}

// Stops at a game object that carries another canvas, since the renderers there and below are that
// canvas's to mark; the owner's own object passes the test.
void MarkAttached(Transform& transform, const Canvas& owner)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    Component* canvas = gameObject->QueryComponentExactClass(kCanvasClassID);
    if (canvas != nullptr && canvas != &owner)
        return;
    if (Component* renderer = gameObject->QueryComponentExactClass(kCanvasRendererClassID))
        static_cast<CanvasRenderer*>(renderer)->SetNewlyAttached();
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            MarkAttached(*child, owner);
}

// The matrix must be set first. The transformed box loses its z and becomes an x/y footprint:
// centre (10, 5) with extents (4, 2) gives a rect at (6, 3), 8 wide and 4 high.
void SetRectFromBounds(CanvasElement& e)
{
    AABB box;
    box.SetMinMax(e.localBoundsMin, e.localBoundsMax);
    AABB transformed;
    TransformAABBSlow(box, e.matrix, transformed);
    e.rect = Rectf(transformed.center.x - transformed.extents.x, transformed.center.y - transformed.extents.y,
                   2.0f * transformed.extents.x, 2.0f * transformed.extents.y);
}
}

using namespace canvascollection_detail;

void Canvas::MarkRenderersAttached()
{
    if (Transform* transform = TransformOfComponent(*this))
        MarkAttached(*transform, *this);
}

void Canvas::CollectElements()
{
    if (!m_ElementList.hierarchyDirty)
        return;
    std::vector<Component*> renderers;
    if (GameObject* gameObject = GetGameObjectPtr())
        CollectComponentsOfExactClassInHierarchy(*gameObject, kCanvasRendererClassID, renderers);
    m_ElementList.Clear();
    // -1 marks a nested canvas that has no placeholder yet, so several renderers below it still
    // produce just one.
    for (Canvas* nested : m_NestedCanvases)
        nested->m_NestedOrder = -1.0f;
    int placed = 0;

    std::vector<CanvasRenderer*> masks;
    for (Component* component : renderers)
    {
        CanvasRenderer& renderer = *static_cast<CanvasRenderer*>(component);
        // Closes the open masks this renderer does not lie below, innermost first, before its own
        // element is added. For a mask M with child A and a sibling B the attach order is M, A,
        // end of M, B.
        while (!masks.empty() && masks.back() != &renderer)
        {
            CanvasRenderer* mask = masks.back();
            if (IsBelow(TransformOfComponent(renderer), TransformOfComponent(*mask)))
                break;
            mask->AttachToCanvas(*this, CanvasRenderer::kAttachMaskEnd);
            masks.pop_back();
        }
        if (renderer.GetIsMask())
            masks.push_back(&renderer);
        Canvas* owner = renderer.AttachToCanvas(*this, CanvasRenderer::kAttachPrimary);
        if (owner == nullptr || owner == this)
            continue;
        // Climbs to the direct child of this canvas: if C sits in B and B in this one, a renderer
        // owned by C leads to B. An owner outside this tree ends at a root that the search below
        // does not find.
        Canvas* nested = owner;
        while (nested->m_ParentCanvas != nullptr && nested->m_ParentCanvas != this)
            nested = nested->m_ParentCanvas;
        if (nested->m_NestedOrder == -1.0f &&
            std::find(m_NestedCanvases.begin(), m_NestedCanvases.end(), nested) != m_NestedCanvases.end())
        {
            // A placeholder has no slot, so it leaves a gap in the slots' element indices;
            // AssignAbsoluteDepths places nested canvases by these gaps.
            m_ElementList.elements.emplace_back();
            InitCanvasPlaceholder(*this, *nested, m_ElementList.elements.back());
            nested->m_NestedOrder = float(placed++);
        }
    }
    while (!masks.empty())
    {
        masks.back()->AttachToCanvas(*this, CanvasRenderer::kAttachMaskEnd);
        masks.pop_back();
    }
    // Depths are handed to nested canvases by list position, so the sort has to come first.
    SortNested(m_NestedCanvases);
    AssignAbsoluteDepths();
    m_ElementList.batchesDirty = true;
    // AddSlotElement raises this flag too, so it is lowered only after the last attach.
    m_ElementList.hierarchyDirty = false;
}

void Canvas::InitCanvasPlaceholder(Canvas& collecting, Canvas& nested, CanvasElement& element)
{
    element = CanvasElement();
    element.isCanvasPlaceholder = true;
    RectTransform* rect = nested.GetRectTransform();
    if (rect != nullptr)
        MultiplyMatrices3x4(collecting.m_ElementList.canvasMatrix, rect->GetLocalToWorldMatrix(), element.matrix);
    Rectf r = rect != nullptr ? rect->GetRect() : Rectf();
    // A negative width or height still gives an ordered box: x 10 with width -4 spans 6 to 10.
    element.localBoundsMin = Vector3f(std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), 0.0f);
    element.localBoundsMax = Vector3f(std::max(r.x, r.x + r.width), std::max(r.y, r.y + r.height), 0.0f);
    SetRectFromBounds(element);
}

void Canvas::AssignAbsoluteDepths()
{
    // Renumbers from the nearest canvas that overrides sorting, or from the root, because a change
    // in the element count here shifts the depths of what follows it in the tree.
    Canvas* start = this;
    while (start->m_ParentCanvas != nullptr && !start->m_OverrideSorting)
        start = start->m_ParentCanvas;
    int depth = 0;
    start->AssignAbsoluteDepths(depth);
}

void Canvas::AssignAbsoluteDepths(int& depth)
{
    // Counts elements while the loop walks slots; falling behind a slot's element index means
    // placeholders in between. With slots on elements 0 and 2 and a nested canvas of three
    // renderers at 1, the depths are 0, then 1 to 3, then 4.
    int position = 0;
    size_t next = 0;
    for (CanvasElementSlot* slot : m_ElementList.slots)
    {
        if (slot == nullptr)
        {
            // RemoveSlot leaves the element in the array, so an emptied slot still takes up one
            // position.
            ++position;
            continue;
        }
        while (position < slot->elementIndex && next < m_NestedCanvases.size())
        {
            m_NestedCanvases[next++]->AssignAbsoluteDepths(depth);
            ++position;
        }
        slot->absoluteDepth = depth++;
        ++position;
    }
    for (; next < m_NestedCanvases.size(); ++next)
        m_NestedCanvases[next]->AssignAbsoluteDepths(depth);
}

float Canvas::GetInheritedAlpha()
{
    Transform* transform = TransformOfComponent(*this);
    if (m_ParentCanvas != nullptr)
        return CanvasGroup::GetInheritedAlpha(transform, TransformOfComponent(*m_ParentCanvas),
                                              m_ParentCanvas->GetInheritedAlpha());
    return CanvasGroup::GetInheritedAlpha(transform, nullptr, 1.0f);
}

int Canvas::GetBatchCount() const
{
    int count = 0;
    for (const auto& [index, record] : m_BatchedMeshes)
        count += record.GetBatchCount();
    return count;
}

bool Canvas::Prepare()
{
    const float alpha = GetInheritedAlpha();
    // Collection replaces the element array, so renderers are synced after it, and the build comes
    // last to read both results.
    CollectElements();
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->SyncDirtyRenderers(this);
    if (m_ElementList.batchesDirty)
    {
        // The alpha is handed over only during a build, so a change to it shows only when
        // batchesDirty is raised as well. At zero alpha the builder gets no elements.
        const int count = alpha > 0.0f ? int(m_ElementList.elements.size()) : 0;
        CanvasBatchBuilder::BuildBatches(m_ElementList.elements.data(), count, m_BatchedMeshes, alpha);
        m_ElementList.batchesDirty = false;
        SetBoundsDirtyUpwards();
    }
    return GetBatchCount() > 0;
}
