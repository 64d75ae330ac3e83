#pragma once
// Where world-space and camera canvases hand their batches: one submission per batch, which the
// render loop turns into an intermediate mesh renderer sorted by distance and then by the counter
// (in the camera's own list, or in the scene-wide list when there is no camera). The canvas module
// installs that sink (CanvasRenderLoopSink.h) when it starts; without one, batches are prepared and
// go nowhere.

#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4f.h"

class Camera;
class CustomPropertyBlock;
class Mesh;

struct CanvasBatchSubmission
{
    Matrix4x4f matrix;            // the canvas's local-to-world matrix
    Mesh* mesh = nullptr;         // the batched mesh
    int submesh = 0;              // the batch
    uint16_t distanceSortingOrder = 0; // the running draw counter
    AABB bounds;                  // the listed canvas's box, in canvas space
    int32_t materialID = 0;
    int layer = 0;
    Camera* camera = nullptr;     // null: drawn by every camera
    // The batch's "_MainTex" entry, copied by the receiver as the renderer's custom properties;
    // null when the batch has none.
    const CustomPropertyBlock* textureSheet = nullptr;
    uint32_t sortingKey = 0;      // sorting order << 16 | sorting-layer index
};

typedef void (*CanvasBatchSink)(const CanvasBatchSubmission& submission);
void SetCanvasBatchSink(CanvasBatchSink sink);
CanvasBatchSink GetCanvasBatchSink();
