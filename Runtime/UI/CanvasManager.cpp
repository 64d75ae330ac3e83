/*
 * Keeps the ordered list of root canvases and, per canvas, the set of renderers with changes still
 * to be copied. A single manager is driven by the player loop: Create installs hooks that update
 * canvas rects, place camera canvases, send the will-render message and submit or draw each render
 * mode. List order decides what GetRenderOrder reports. Both containers hold plain pointers, so a
 * canvas or renderer has to be taken out before it is destroyed.
 */
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

#include "Runtime/Modules/PlayerLoopHooks.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace canvasmanager_detail
{
// Owned here; null before Create and after Destroy.
CanvasManager* g_Manager = nullptr;

// These hooks use the manager without a null check, so they may be installed only while it exists.
void FrameStart() { g_Manager->UpdateRootCanvasRects(); }
void Prepare() { g_Manager->PlaceCameraCanvases(); }
void WillRender() { g_Manager->SendWillRenderCanvases(); }
void RenderWorld() { g_Manager->SubmitWorldSpaceCanvases(); }
void RenderCamera() { g_Manager->SubmitCameraCanvases(); }
void RenderOverlay() { g_Manager->DrawOverlayCanvases(); }

// Within one render mode: overlay by sorting order, camera by falling plane distance.
bool Before(const Canvas& a, const Canvas& b, int mode)
{
    if (mode == Canvas::kScreenSpaceOverlay)
        return a.GetSortingOrder() < b.GetSortingOrder();
    if (mode == Canvas::kScreenSpaceCamera)
        return a.GetPlaneDistance() > b.GetPlaneDistance();
    // World-space canvases never come before one another, so sorting leaves them in their present
    // order.
    return false;
}

// Stable insertion sort: whatever Before answers, every index stays inside the list.
void InsertionSort(std::vector<Canvas*>& canvases, int mode)
{
    // Orders 3, 1, 2 become 1, 3, 2 and then 1, 2, 3. A not-a-number plane distance makes every
    // comparison false, which std::sort does not allow for; here it merely stops the shifting.
    for (size_t i = 1; i < canvases.size(); ++i)
    {
        Canvas* moving = canvases[i];
        size_t j = i;
        while (j > 0 && Before(*moving, *canvases[j - 1], mode))
        {
            canvases[j] = canvases[j - 1];
            --j;
        }
        canvases[j] = moving;
    }
}
}

using namespace canvasmanager_detail;

CanvasManager* GetCanvasManagerPtr()
{
    return g_Manager;
}

void CanvasManager::Create()
{
    if (g_Manager != nullptr)
        return;
    // The manager is created before any hook that dereferences it is set.
    g_Manager = new CanvasManager();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.canvasFrameStartHook = FrameStart;
    hooks.canvasPrepareHook = Prepare;
    hooks.canvasWillRenderHook = WillRender;
    hooks.canvasRenderHook = RenderWorld;
    hooks.canvasRenderOverlayHook = RenderCamera;
    hooks.canvasRenderWithViewHook = RenderOverlay;
}

void CanvasManager::Destroy()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // Hooks are cleared before the delete, so the loop cannot call into a freed manager.
    hooks.canvasFrameStartHook = nullptr;
    hooks.canvasPrepareHook = nullptr;
    hooks.canvasWillRenderHook = nullptr;
    hooks.canvasRenderHook = nullptr;
    hooks.canvasRenderOverlayHook = nullptr;
    hooks.canvasRenderWithViewHook = nullptr;
    delete g_Manager;
    g_Manager = nullptr;
}

void CanvasManager::AddRootCanvas(Canvas& canvas)
{
    if (std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas) != m_RootCanvases.end())
        return;
    if (canvas.GetRenderMode() == Canvas::kScreenSpaceOverlay)
    {
        // Inserted before the first greater sorting order: a new 5 among 0, 5, 10 lands after the
        // existing 5.
        auto later = std::find_if(m_RootCanvases.begin(), m_RootCanvases.end(), [&](const Canvas* other) {
            return other->GetSortingOrder() > canvas.GetSortingOrder();
        });
        m_RootCanvases.insert(later, &canvas);
        return;
    }
    m_RootCanvases.push_back(&canvas);
}

void CanvasManager::RemoveRootCanvas(Canvas& canvas)
{
    m_RootCanvases.erase(std::remove(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas), m_RootCanvases.end());
    m_DirtyRenderers.erase(&canvas);
}

void CanvasManager::SortRootCanvases()
{
    for (int mode : {Canvas::kScreenSpaceOverlay, Canvas::kScreenSpaceCamera, Canvas::kWorldSpace})
    {
        // Each mode is sorted within the slots it already occupies: overlay 5, world, overlay 2
        // becomes overlay 2, world, overlay 5.
        std::vector<size_t> positions;
        std::vector<Canvas*> canvases;
        for (size_t i = 0; i < m_RootCanvases.size(); ++i)
            if (m_RootCanvases[i]->GetRenderMode() == mode)
            {
                positions.push_back(i);
                canvases.push_back(m_RootCanvases[i]);
            }
        InsertionSort(canvases, mode);
        for (size_t i = 0; i < positions.size(); ++i)
            m_RootCanvases[positions[i]] = canvases[i];
    }
}

int CanvasManager::GetRenderOrder(const Canvas& canvas) const
{
    auto found = std::find(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas);
    // A canvas that is not listed gets the list's size, one past the last index.
    return static_cast<int>(found - m_RootCanvases.begin());
}

void CanvasManager::AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas != nullptr)
        m_DirtyRenderers[canvas].insert(&renderer);
}

void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas == nullptr)
        return;
    // Looked up with find, since indexing would create an empty set for an unknown canvas.
    auto found = m_DirtyRenderers.find(canvas);
    if (found != m_DirtyRenderers.end())
        found->second.erase(&renderer);
}

void CanvasManager::SyncDirtyRenderers(Canvas* canvas)
{
    if (canvas == nullptr)
        return;
    auto found = m_DirtyRenderers.find(canvas);
    if (found == m_DirtyRenderers.end())
        return;
    // Taken out first: a renderer may mark itself again while it copies. One on an inactive
    // object keeps its bits and stays in the set until it can copy them.
    std::set<CanvasRenderer*> renderers;
    // The map entry is now empty, so a renderer marking itself during the loop inserts there and
    // does not disturb the iteration.
    renderers.swap(found->second);
    for (CanvasRenderer* renderer : renderers)
        renderer->SyncToElements();
    // Only renderers still dirty and still on this canvas return; one that moved away is not put
    // back here.
    for (CanvasRenderer* renderer : renderers)
        if (renderer->GetDirtyFlags() != 0 && renderer->GetCanvas() == canvas)
            m_DirtyRenderers[canvas].insert(renderer);
}

void CanvasManager::ForgetCanvas(Canvas& canvas)
{
    m_RootCanvases.erase(std::remove(m_RootCanvases.begin(), m_RootCanvases.end(), &canvas), m_RootCanvases.end());
    m_DirtyRenderers.erase(&canvas);
}

void CanvasManager::ForgetRenderer(CanvasRenderer& renderer)
{
    // Searches every canvas's set, so it works without knowing which canvas the renderer was last
    // queued under.
    for (auto& [canvas, renderers] : m_DirtyRenderers)
        renderers.erase(&renderer);
}

size_t CanvasManager::GetDirtyRendererCount(Canvas* canvas) const
{
    auto found = m_DirtyRenderers.find(canvas);
    return found != m_DirtyRenderers.end() ? found->second.size() : 0;
}

void CanvasManager::UpdateRootCanvasRects()
{
    // Loops over a copy, so a change to the root list during an update cannot invalidate the
    // iteration.
    for (Canvas* canvas : std::vector<Canvas*>(m_RootCanvases))
        Canvas::UpdateCanvasRectTransform(*canvas, false);
}

void CanvasManager::PlaceCameraCanvases()
{
    // Copied for the same reason; a canvas added meanwhile waits for the next call.
    for (Canvas* canvas : std::vector<Canvas*>(m_RootCanvases))
        if (canvas->GetRenderMode() == Canvas::kScreenSpaceCamera)
            canvas->PlaceInFrontOfCamera();
}
