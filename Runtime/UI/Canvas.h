#pragma once
// Canvas: the behaviour that turns the canvas renderers below it into one drawable user interface.
// A canvas with no active canvas above it is a root, drawn as a screen overlay, in front of a
// camera, or in world space; a nested canvas is drawn inside its parent at the place of its first
// element, unless it overrides sorting and is drawn on its own. Screen-space roots drive their
// rect transform to cover the screen or the camera's view.

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/UI/BatchedMeshData.h"
#include "Runtime/UI/CanvasElement.h"

class Camera;
class Material;
class RectTransform;
class Transform;

class Canvas : public Behaviour
{
public:
    static constexpr int kClassID = kCanvasClassID;

    enum RenderMode
    {
        kScreenSpaceOverlay = 0,
        kScreenSpaceCamera = 1,
        kWorldSpace = 2,
    };

    explicit Canvas(MemoryLabel label);
    ~Canvas() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    int GetClassIDVirtual() const override { return kClassID; }
    // Version 2: render mode, camera, plane distance, four booleans, align, sorting layer and order.
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- what the root decides ----
    Canvas& GetRootCanvas();
    const Canvas& GetRootCanvas() const;
    // The root's mode; a camera root whose camera is gone reports overlay.
    int GetRenderMode() const;
    // The root's camera, null when it does not resolve.
    Camera* GetCamera() const;
    bool GetPixelPerfect() const;
    float GetScaleFactor() const;
    float GetReferencePixelsPerUnit() const;
    // Forwarded to the root: below 1e-4 becomes 1e-4; not-a-number and the current value are ignored.
    void SetScaleFactor(float value);
    void SetReferencePixelsPerUnit(float value);

    // ---- own fields ----
    int GetOwnRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    void SetCamera(Camera* camera);
    int GetCameraInstanceID() const { return m_Camera.GetInstanceID(); }
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    bool GetOwnPixelPerfect() const { return m_PixelPerfect; }
    void SetPixelPerfect(bool value) { m_PixelPerfect = value; }
    bool GetOverridePixelPerfect() const { return m_OverridePixelPerfect; }
    void SetOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value; }
    bool GetReceivesEvents() const { return m_ReceivesEvents; }
    uint32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(uint32_t id);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order) { m_SortingOrder = order; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool value) { m_OverrideSorting = value; }
    int16_t GetCachedSortingLayerValue() const { return m_CachedSortingLayerValue; }

    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    const std::vector<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
    float GetNestedOrder() const { return m_NestedOrder; }
    CanvasElementList& GetElementList() { return m_ElementList; }
    BatchedMeshMap& GetBatchedMeshes() { return m_BatchedMeshes; }
    const Matrix4x4f& GetOverlayProjection() const { return m_OverlayProjection; }
    RectTransform* GetRectTransform() const;

    // ---- structure ----
    void UpdateParentCanvas();
    void UpdateCanvasMatrix();
    // Drives the rect transform of a screen-space root, then visits the nested canvases.
    static void UpdateCanvasRectTransform(Canvas& canvas, bool placeInFrontOfCamera);
    void UpdateCameraPlacement(int& changeFlags);
    void PlaceInFrontOfCamera();
    void MarkRenderersAttached();
    // The batched meshes' box, widened by the nested canvases' boxes, in canvas-local space.
    AABB GetBounds();
    void SetBoundsDirty() { m_BoundsDirty = true; }
    void OnTransformChanged(int flags);
    void OnCanvasHierarchyChanged();
    // Orders nestedCanvases.
    static bool CompareNestedCanvases(const Canvas* a, const Canvas* b);

    // ---- element collection ----
    void CollectElements();
    static void InitCanvasPlaceholder(Canvas& collecting, Canvas& nested, CanvasElement& element);
    void AssignAbsoluteDepths();

    // ---- the frame ----
    float GetInheritedAlpha();
    // Collects, copies and rebuilds what changed; whether the batched meshes hold any batch.
    bool Prepare();
    int GetBatchCount() const;
    static void SubmitForCameras(Canvas& canvas, Camera* camera, uint16_t& counter);
    static void DrawOverlay(Canvas& canvas);
    void SetupOverlayMatrices();
    void DrawBatch(BatchedMeshData& record, int batch);
    // The sorting key of this canvas's batches: order << 16 | layer index, from the nearest
    // canvas at or above that overrides sorting, else from the root.
    uint32_t GetSortingKey();

    static Material* GetDefaultCanvasMaterial();
    static Material* GetDefaultCanvasTextMaterial();

    static void RegisterClass();

private:
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void SetBoundsDirtyUpwards();
    void AssignAbsoluteDepths(int& depth);
    // Below 1e-4 becomes 1e-4; false (nothing stored) for not-a-number and the current value.
    bool SetRootValue(float& field, float value);
    void DetachFromStructure();

    int32_t m_RenderMode = kWorldSpace;
    PPtr<Camera> m_Camera;
    Matrix4x4f m_OverlayProjection;
    CanvasElementList m_ElementList;
    BatchedMeshMap m_BatchedMeshes;
    Canvas* m_ParentCanvas = nullptr;
    float m_NestedOrder = 0.0f;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    bool m_PixelPerfect = false;
    bool m_OverridePixelPerfect = false;
    bool m_ReceivesEvents = true;
    float m_PlaneDistance = 100.0f;
    uint32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    Vector3f m_BoundsMin = Vector3f(kCanvasInfinity, kCanvasInfinity, kCanvasInfinity);
    Vector3f m_BoundsMax = Vector3f(-kCanvasInfinity, -kCanvasInfinity, -kCanvasInfinity);
    bool m_BoundsDirty = true;
    int16_t m_CachedSortingLayerValue = 0;
    std::vector<Canvas*> m_NestedCanvases;
};

void RegisterCanvasClass();
