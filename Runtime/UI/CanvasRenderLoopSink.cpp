#include "Runtime/UI/CanvasRenderLoopSink.h"

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/RenderLoop/IntermediateRenderer.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/UI/CanvasBatchSink.h"

void SubmitCanvasBatchAsIntermediateRenderer(const CanvasBatchSubmission& submission)
{
    // Without a camera or a renderer scene there is no list to join and nothing would draw it.
    if (submission.camera == nullptr && GetRendererScene() == nullptr)
        return;
    // UI geometry neither casts nor receives shadows.
    MeshIntermediateRenderer* renderer = CreateMeshIntermediateRendererWithDistanceSortingOrder(
        submission.matrix, submission.mesh, submission.distanceSortingOrder, submission.bounds,
        submission.materialID, submission.layer, false, false, submission.submesh, submission.camera);
    renderer->SetSortKey(submission.sortingKey);
    if (submission.textureSheet != nullptr)
    {
        renderer->GetEmbeddedProperties() = *submission.textureSheet;
        renderer->UpdateCustomPropertiesHash();
    }
}
