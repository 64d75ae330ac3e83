#pragma once
// A list of one-frame renderers, drawn by every camera (the renderer scene's
// list) or by one camera (each camera's own list): scene nodes and their world
// bounds, kept parallel. Clearing destroys the renderers.

#include <vector>

#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Geometry/AABB.h"

class BaseRenderer;

class IntermediateRenderers
{
public:
    typedef std::vector<SceneNode, LabelledStlAllocator<SceneNode, kMemDynamicArray>> NodeArray;
    typedef std::vector<AABB, LabelledStlAllocator<AABB, kMemDynamicArray>> BoundsArray;

    IntermediateRenderers() = default;
    ~IntermediateRenderers() { Clear(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // A node for the renderer with that layer, and the renderer's world bounds. The list owns it.
    void Add(BaseRenderer* renderer, int layer);
    // Destroys the renderers from firstIndex on and cuts both arrays there.
    void Clear(size_t firstIndex);

    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    SceneNode* GetNodes() { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    int GetRendererCount() const { return static_cast<int>(m_Nodes.size()); }

private:
    NodeArray m_Nodes;
    BoundsArray m_Bounds;
};
