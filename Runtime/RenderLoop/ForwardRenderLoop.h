#pragma once
// The forward render loop: every material slot of every visible renderer
// becomes a render item; queues up to 2500 are drawn first, front to back by
// material, then the rest back to front, each with every pass of its
// material's active subshader.

#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/RenderLoop/RenderItem.h"

class Camera;
class CameraCullOutput;

// What the sort needs of the camera.
struct RenderView
{
    Vector3f position;
    Matrix4x4f worldToCamera;
    // Transparent items by depth along the view (orthographic cameras, sort mode 2) rather than
    // by squared distance to the camera (perspective cameras, sort mode 1).
    bool sortByViewDepth = false;
};
RenderView GetRenderView(Camera& camera);

// Items of one culling output, split at queue 2500 into opaque and transparent lists. Renderers
// whose world matrix is not finite or has no volume (scaled to zero) give none.
void BuildRenderItems(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                      std::vector<RenderItem>& transparent);
// Opaque: queue, then material, then near to far. Transparent: queue, then far to near.
void SortOpaqueItems(std::vector<RenderItem>& items);
void SortTransparentItems(std::vector<RenderItem>& items);
// Draws one camera's items with the view and projection already set on the device.
void RenderForwardScene(const RenderView& view, const CameraCullOutput& output);
