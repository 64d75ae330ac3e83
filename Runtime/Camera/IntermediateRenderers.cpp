/*
 * Stores each one-frame renderer's node and world bounds at the same index, with the bounds taken
 * once, when it is added.
 */
#include "Runtime/Camera/IntermediateRenderers.h"

#include "Runtime/Batching/BaseRenderer.h"

void IntermediateRenderers::Add(BaseRenderer* renderer, int layer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    m_Bounds.push_back(bounds);
}

void IntermediateRenderers::Clear(size_t firstIndex)
{
    // Without this exit, an index past the end would make the resizes below grow both arrays with
    // blank entries.
    if (firstIndex >= m_Nodes.size())
        return;
    for (size_t i = firstIndex; i < m_Nodes.size(); ++i)
        delete m_Nodes[i].renderer;
    m_Nodes.resize(firstIndex);
    m_Bounds.resize(firstIndex);
}
