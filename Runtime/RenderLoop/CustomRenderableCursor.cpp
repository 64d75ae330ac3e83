/*
 * Merges a second list of drawables into a pass that draws its own items in queue order: AdvanceTo
 * is called before an item and Finish after the last, while one index moves forward through the
 * copied list, so no entry is drawn twice.
 */
#include "Runtime/RenderLoop/CustomRenderableCursor.h"

#include "Runtime/Batching/RendererBatchQueue.h"
#include "Runtime/Camera/CameraManager.h"

CustomRenderableCursor::CustomRenderableCursor(const CameraCullOutput& output, int32_t queueMinimum,
                                               int32_t queueMaximum, bool skip)
    : m_Output(output), m_Minimum(queueMinimum), m_Maximum(queueMaximum), m_Current(queueMinimum)
{
    // A copy: a renderable may leave the manager's list while it draws.
    if (const CameraManager* manager = GetCameraManager(); manager != nullptr && !skip)
        m_Renderables.assign(manager->GetCustomRenderables().begin(), manager->GetCustomRenderables().end());
}

bool CustomRenderableCursor::DrawWhile(int32_t lastQueue)
{
    bool drew = false;
    // Stops at the first entry above lastQueue, so the list must be in ascending queue order.
    for (; m_Next < m_Renderables.size() && m_Renderables[m_Next].first <= lastQueue; ++m_Next)
    {
        if (m_Renderables[m_Next].first < m_Minimum)
            continue;
        m_Renderables[m_Next].second->RenderRenderable(m_Output);
        drew = true;
    }
    return drew;
}

bool CustomRenderableCursor::AdvanceTo(int32_t itemQueue, RendererBatchQueue& batcher)
{
    if (itemQueue <= m_Current)
        return false;
    // Items batched so far belong to lower queues and must be drawn before the renderables.
    batcher.Flush();
    m_Current = itemQueue;
    return DrawWhile(itemQueue);
}

bool CustomRenderableCursor::Finish(RendererBatchQueue& batcher)
{
    batcher.Flush();
    return m_Maximum > m_Minimum && DrawWhile(m_Maximum - 1);
}
