/*
 * Keeps canvases linked into trees that follow the transform hierarchy, and lets the top canvas of
 * each tree decide mode, camera and scale for those below. Adding, removing or reparenting a
 * canvas sends messages that end in UpdateParentCanvas, which moves it between the manager's root
 * list and its parent's nested list. Those links, the dirty flags and the cached bounds are the
 * shared state: a structural change marks the old and new parent chains, and later work reads the
 * flags. Screen-space roots also have their rect transform driven from the screen or camera size,
 * with the scale factor applied.
 */
#include "Runtime/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/ComponentTransform.h"
#include "Runtime/UI/RectTransform.h"

namespace canvas_detail
{
constexpr int32_t kCameraFieldFlags = 0x800;
constexpr int32_t kSortingFieldFlags = 1;
// Above zero because UpdateCanvasRectTransform divides the screen size by the scale factor.
constexpr float kMinimumScale = 1e-4f;

// Sends the message through the transform hierarchy of the component. A component with no game
// object or no transform sends nothing.
void Broadcast(Component& component, const ComponentMessage& message)
{
    Transform* transform = component.GetGameObjectPtr() != nullptr ? GetTransformOf(component.GetGameObject()) : nullptr;
    if (transform == nullptr)
        return;
    MessageData none;
    transform->BroadcastMessageInHierarchy(message, none);
}

// The cast relies on InitializeClass registering this handler for kCanvasClassID.
void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Canvas*>(receiver)->OnTransformChanged(data.GetInt());
}

void HandleHierarchyChanged(Object* receiver, int, MessageData&)
{
    static_cast<Canvas*>(receiver)->OnCanvasHierarchyChanged();
}

void RegisterClass()
{
    // The base class has to be known before Canvas is registered as derived from it.
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kCanvasClassID, kBehaviourClassID, "Canvas", sizeof(Canvas), ProduceObject<Canvas>, false);
}

void InitializeClass()
{
    RegisterMessageHandler(kCanvasClassID, kOnTransformChanged, HandleTransformChanged,
                           kOnTransformChanged.parameterKind);
    RegisterMessageHandler(kCanvasClassID, kOnCanvasHierarchyChanged, HandleHierarchyChanged,
                           kOnCanvasHierarchyChanged.parameterKind);
    // The manager lives from here to CleanupClass. Canvas code tests GetCanvasManagerPtr for null
    // before each use.
    CanvasManager::Create();
}

void CleanupClass()
{
    CanvasManager::Destroy();
}
}

using namespace canvas_detail;

Canvas::Canvas(MemoryLabel label) : Behaviour(label) {}

// Unlinks in both directions, so that neither the parent's list nor the canvases in the nested
// list keep a pointer to this object. The batched meshes are freed explicitly because their
// records hold plain pointers.
Canvas::~Canvas()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->ForgetCanvas(*this);
    CanvasBatchBuilder::ClearBatchedMeshes(m_BatchedMeshes);
    m_ElementList.Release();
    if (m_ParentCanvas != nullptr)
    {
        std::vector<Canvas*>& siblings = m_ParentCanvas->m_NestedCanvases;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Canvas* nested : m_NestedCanvases)
        if (nested->m_ParentCanvas == this)
            nested->m_ParentCanvas = nullptr;
}

// ---- stored form ----

template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, shared by reading, writing and the type tree,
    // so moving a field changes the format.
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    // The id goes through a local so that one body serves both directions: a read replaces it, a
    // write stores the same value back.
    int32_t cameraID = m_Camera.GetInstanceID();
    transfer.TransferPPtr(cameraID, "m_Camera", "PPtr<Camera>", kCameraFieldFlags);
    m_Camera.SetInstanceID(cameraID);
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    // Pads after the four booleans so that the sorting layer starts aligned.
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kSortingFieldFlags);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kSortingFieldFlags);
}

void Canvas::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Canvas::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
    // Unknown modes draw in world space, as a new canvas does.
    if (m_RenderMode < kScreenSpaceOverlay || m_RenderMode > kWorldSpace)
        m_RenderMode = kWorldSpace;
}

void Canvas::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    int32_t cameraID = m_Camera.GetInstanceID();
    transfer.TransferPPtr(cameraID, "m_Camera", "PPtr<Camera>", kCameraFieldFlags);
    // Stores the id back, so one replaced by the transfer takes effect.
    m_Camera.SetInstanceID(cameraID);
}

void Canvas::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Canvas", this, kNoFieldFlags);
    transfer.SetVersion(2);
    Transfer(transfer);
    transfer.EndTransfer();
}

// ---- what the root decides ----

Canvas& Canvas::GetRootCanvas()
{
    // The object is not const here, so the const walk can be reused and its result cast back.
    return const_cast<Canvas&>(static_cast<const Canvas*>(this)->GetRootCanvas());
}

// Follows the parent links to the top and never returns null. A canvas that overrides sorting
// still keeps its m_ParentCanvas, so it too takes mode, camera and scale from the top canvas.
const Canvas& Canvas::GetRootCanvas() const
{
    const Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr)
        canvas = canvas->m_ParentCanvas;
    return *canvas;
}

int Canvas::GetRenderMode() const
{
    // A result of kScreenSpaceCamera therefore guarantees that the root's camera resolves, which
    // UpdateCanvasRectTransform relies on when it dereferences it.
    const Canvas& root = GetRootCanvas();
    if (root.m_RenderMode == kScreenSpaceCamera && root.m_Camera.Get() == nullptr)
        return kScreenSpaceOverlay;
    return root.m_RenderMode;
}

Camera* Canvas::GetCamera() const
{
    return GetRootCanvas().m_Camera.Get();
}

void Canvas::SetCamera(Camera* camera)
{
    m_Camera = PPtr<Camera>(camera);
}

// Climbs until a canvas overrides the setting or the root is reached. With a root set to true, a
// middle canvas overriding with false and an inner one that does not override, the inner one gets
// false.
bool Canvas::GetPixelPerfect() const
{
    const Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr && !canvas->m_OverridePixelPerfect)
        canvas = canvas->m_ParentCanvas;
    return canvas->m_PixelPerfect;
}

float Canvas::GetScaleFactor() const
{
    return GetRootCanvas().m_ScaleFactor;
}

float Canvas::GetReferencePixelsPerUnit() const
{
    return GetRootCanvas().m_ReferencePixelsPerUnit;
}

void Canvas::SetScaleFactor(float value)
{
    Canvas& root = GetRootCanvas();
    if (!root.SetRootValue(root.m_ScaleFactor, value))
        return;
    // The rect is resized before the broadcast, so receivers of the dimensions message find the
    // new size and scale.
    UpdateCanvasRectTransform(root, true);
    Broadcast(root, kOnRectTransformDimensionsChange);
}

void Canvas::SetReferencePixelsPerUnit(float value)
{
    // No rect update is needed here, since the rect's size and scale do not depend on this value.
    Canvas& root = GetRootCanvas();
    if (root.SetRootValue(root.m_ReferencePixelsPerUnit, value))
        Broadcast(root, kOnRectTransformDimensionsChange);
}

bool Canvas::SetRootValue(float& field, float value)
{
    // A not-a-number would reach every element's scale or pixels per unit.
    if (std::isnan(value))
        return false;
    // Clamped before the comparison, so setting 0 on a root already at 1e-4 counts as no change
    // and sends no message.
    value = std::max(value, kMinimumScale);
    if (value == field)
        return false;
    field = value;
    return true;
}

// The layer's index is looked up once here and cached, because CompareNestedCanvases orders by
// index, not by id.
void Canvas::SetSortingLayerID(uint32_t id)
{
    m_SortingLayerID = id;
    m_CachedSortingLayerValue = int16_t(SortingLayerIndexFromUniqueID(id));
}

// Null when the object has a plain transform, so callers have to test the result.
RectTransform* Canvas::GetRectTransform() const
{
    Transform* transform = TransformOfComponent(*this);
    return transform != nullptr && transform->GetClassID() == kRectTransformClassID
               ? static_cast<RectTransform*>(transform)
               : nullptr;
}

// ---- lifecycle ----

void Canvas::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    m_ElementList.batchesDirty = true;
    m_ElementList.hierarchyDirty = true;
    // A canvas that is already live may have received new values, so its rect is driven again at
    // once and the elements are told.
    if (IsAddedToManager() && mode == kDefaultAwakeFromLoad)
    {
        UpdateCanvasRectTransform(*this, true);
        Broadcast(*this, kOnRectTransformDimensionsChange);
    }
    // Transfer fills in just the layer id, so the cached index has to be resolved again after
    // loading.
    if (mode & (kPersistentManagerAwakeFromLoad | kCreatedAwakeFromLoad | kActivateAwakeFromLoad))
        m_CachedSortingLayerValue = int16_t(SortingLayerIndexFromUniqueID(m_SortingLayerID));
}

void Canvas::CheckConsistency()
{
    // Written as a negated comparison so that a not-a-number, which fails every comparison, is
    // replaced too.
    if (!(m_ScaleFactor >= 0.001f))
        m_ScaleFactor = 0.001f;
    CanvasManager* manager = GetCanvasManagerPtr();
    // Brings list membership in line with m_OverrideSorting, which may have changed without
    // UpdateParentCanvas running. A canvas that stops overriding moves from the root list into the
    // parent's nested list, and one that starts overriding moves the other way; m_ParentCanvas
    // stays as it is in both cases.
    if (m_ParentCanvas != nullptr && manager != nullptr)
    {
        std::vector<Canvas*>& nested = m_ParentCanvas->m_NestedCanvases;
        auto found = std::find(nested.begin(), nested.end(), this);
        if (found == nested.end() && !m_OverrideSorting)
        {
            nested.push_back(this);
            m_ParentCanvas->m_ElementList.hierarchyDirty = true;
            manager->RemoveRootCanvas(*this);
        }
        else if (found != nested.end() && m_OverrideSorting)
        {
            nested.erase(found);
            m_ParentCanvas->m_ElementList.hierarchyDirty = true;
            manager->AddRootCanvas(*this);
        }
    }
    if (manager != nullptr && GetRenderMode() == kScreenSpaceOverlay)
        manager->SortRootCanvases();
}

void Canvas::AddToManager()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return;
    // Entered as a root first. If the broadcast then leads to an active canvas above,
    // UpdateParentCanvas takes it off the root list again, unless it overrides sorting.
    manager->AddRootCanvas(*this);
    Broadcast(*this, kOnCanvasHierarchyChanged);
    UpdateCanvasMatrix();
    m_ElementList.batchesDirty = true;
    m_ElementList.hierarchyDirty = true;
    // The parent has to collect again, since elements it gathered before may now belong to this
    // canvas.
    if (m_ParentCanvas != nullptr)
    {
        m_ParentCanvas->m_ElementList.batchesDirty = true;
        m_ParentCanvas->m_ElementList.hierarchyDirty = true;
    }
}

void Canvas::RemoveFromManager()
{
    // Detaching reads m_ParentCanvas to find the lists to leave, so it has to come before the
    // pointer is cleared.
    DetachFromStructure();
    Broadcast(*this, kOnCanvasHierarchyChanged);
    m_ParentCanvas = nullptr;
    CanvasBatchBuilder::ClearBatchedMeshes(m_BatchedMeshes);
    m_ElementList.Release();
    m_BoundsDirty = true;
}

// A canvas stands in the root list when it has no parent or overrides sorting, and otherwise in
// its parent's nested list. Erasing from a nested list that does not contain it does nothing.
void Canvas::DetachFromStructure()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
    {
        if (manager != nullptr)
            manager->RemoveRootCanvas(*this);
    }
    if (m_ParentCanvas != nullptr)
    {
        std::vector<Canvas*>& nested = m_ParentCanvas->m_NestedCanvases;
        nested.erase(std::remove(nested.begin(), nested.end(), this), nested.end());
        m_ParentCanvas->m_ElementList.hierarchyDirty = true;
    }
}

// ---- structure ----

void Canvas::SetBoundsDirtyUpwards()
{
    // A parent's box includes those of its nested canvases, so a change below makes every box
    // above it stale.
    for (Canvas* canvas = this; canvas != nullptr; canvas = canvas->m_ParentCanvas)
        canvas->m_BoundsDirty = true;
}

// Finds the nearest canvas above that is added to the manager and relinks to it. Canvases that are
// not added are passed over by going on from the parent of their transform. With an active A above
// an inactive B above this one, the new parent is A.
void Canvas::UpdateParentCanvas()
{
    Canvas* newParent = nullptr;
    Transform* transform = TransformOfComponent(*this);
    for (Transform* t = transform != nullptr ? transform->GetParent() : nullptr; t != nullptr;)
    {
        Canvas* found = static_cast<Canvas*>(FindComponentInSelfOrParents(t->GetGameObject(), kCanvasClassID));
        if (found == nullptr)
            break;
        if (found->IsAddedToManager())
        {
            newParent = found;
            break;
        }
        Transform* foundTransform = TransformOfComponent(*found);
        t = foundTransform != nullptr ? foundTransform->GetParent() : nullptr;
    }
    if (newParent == m_ParentCanvas)
        return;

    // Runs while the old link is still in place, so the old chain is marked as well as the new
    // one.
    SetBoundsDirtyUpwards();
    if (newParent != nullptr)
        newParent->SetBoundsDirtyUpwards();
    CanvasManager* manager = GetCanvasManagerPtr();
    // Leaving the old lists depends on the old m_ParentCanvas, which is why the pointer is
    // replaced last.
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
    {
        if (manager != nullptr)
            manager->RemoveRootCanvas(*this);
    }
    if (m_ParentCanvas != nullptr)
    {
        std::vector<Canvas*>& nested = m_ParentCanvas->m_NestedCanvases;
        nested.erase(std::remove(nested.begin(), nested.end(), this), nested.end());
        m_ParentCanvas->m_ElementList.hierarchyDirty = true;
    }
    if (newParent == nullptr || m_OverrideSorting)
    {
        if (manager != nullptr)
            manager->AddRootCanvas(*this);
    }
    else
    {
        newParent->m_NestedCanvases.push_back(this);
        newParent->m_ElementList.hierarchyDirty = true;
    }
    m_ParentCanvas = newParent;
}

void Canvas::UpdateCanvasMatrix()
{
    if (Transform* transform = TransformOfComponent(*this))
        m_ElementList.canvasMatrix = transform->GetWorldToLocalMatrix();
}

void Canvas::UpdateCanvasRectTransform(Canvas& canvas, bool placeInFrontOfCamera)
{
    RectTransform* rect = canvas.GetRectTransform();
    // Only a screen-space root is driven; world-space and nested canvases keep their own rect.
    if (canvas.m_RenderMode != kWorldSpace && canvas.m_ParentCanvas == nullptr && rect != nullptr)
    {
        const float s = canvas.m_ScaleFactor;
        const int mode = canvas.GetRenderMode();
        float width = 0.0f, height = 0.0f, factor = s;
        if (mode == kScreenSpaceCamera)
        {
            // GetRenderMode reports camera mode only when the camera resolves, and this canvas is
            // the root, so the pointer is not null.
            Camera& camera = *canvas.m_Camera.Get();
            Rectf pixels = camera.GetPixelRect(false);
            width = pixels.width;
            height = pixels.height;
            double f = 1.0;
            // Finds world units per pixel at the plane distance. An orthographic size of 5 on a
            // view 1000 pixels high gives 10 / 1000 = 0.01; a 60 degree field of view at distance
            // 100 gives 200 × tan 30° / 1000, about 0.115. A zero height leaves the factor at 1
            // and avoids the division.
            if (height != 0.0f && !std::isnan(height))
            {
                if (camera.GetOrthographic())
                    f = 2.0 * double(camera.GetOrthographicSize());
                else
                    f = 2.0 * double(canvas.m_PlaneDistance) *
                        std::tan(double(camera.GetFov()) * 0.5 / 360.0 * 2.0 * 3.14159265358979323846);
                f /= double(height);
            }
            factor = float(f) * s;
        }
        else if (ScreenManager* screen = GetScreenManager())
        {
            width = float(screen->GetWidth());
            height = float(screen->GetHeight());
        }

        rect->SetAnchorMin(Vector2f(0, 0));
        rect->SetAnchorMax(Vector2f(0, 0));
        rect->SetPivot(Vector2f(0.5f, 0.5f));
        // The size is divided by the scale factor that the local scale multiplies back. On a 1920
        // × 1080 overlay with a factor of 2 the rect is 960 × 540 at scale 2, and its centre pivot
        // sits at (960, 540).
        rect->SetSizeDelta(Vector2f(width / s, height / s));
        int changes = 0;
        if (rect->GetLocalScale() != Vector3f(factor, factor, factor))
        {
            rect->SetLocalScalePending(Vector3f(factor, factor, factor));
            changes |= kScaleChanged;
        }
        if (mode == kScreenSpaceOverlay)
        {
            rect->SetAnchoredPosition(Vector2f(width * 0.5f, height * 0.5f));
            Quaternionf rotation = rect->GetRotation();
            if (!(rotation == Quaternionf::identity()))
            {
                rect->SetRotationWithoutNotification(Quaternionf::identity());
                changes |= kRotationChanged;
            }
        }
        else if (placeInFrontOfCamera)
        {
            canvas.UpdateCameraPlacement(changes);
        }
        // Changes are gathered as flags and sent once, after the rect is complete, so no listener
        // sees it half updated.
        if (changes != 0)
            rect->SendTransformChanged(changes);
    }
    // Iterates over a copy because a transform message can reach UpdateParentCanvas, which edits
    // m_NestedCanvases.
    for (Canvas* nested : std::vector<Canvas*>(canvas.m_NestedCanvases))
        UpdateCanvasRectTransform(*nested, true);
}

// Moves the root to the plane distance in front of its camera and turns it to match. It adds to
// changeFlags without notifying; the caller sends the message.
void Canvas::UpdateCameraPlacement(int& changeFlags)
{
    if (GetRenderMode() != kScreenSpaceCamera || m_ParentCanvas != nullptr)
        return;
    RectTransform* rect = GetRectTransform();
    Camera* camera = m_Camera.Get();
    Transform* cameraTransform = camera != nullptr ? TransformOfComponent(*camera) : nullptr;
    // A camera at or below the canvas would be moved by the canvas that follows it, so that case
    // is left alone.
    if (rect == nullptr || cameraTransform == nullptr || cameraTransform->IsChildOrSameTransform(rect))
        return;
    Vector3f p;
    Quaternionf q;
    cameraTransform->GetPositionAndRotation(p, q);
    // The camera's rotation applied to (0, 0, 1), assuming a unit quaternion. With no rotation, a
    // camera at z = -10 and a plane distance of 100 put the canvas at z = 90.
    Vector3f forward(2.0f * (q.x * q.z + q.y * q.w), 2.0f * (q.y * q.z - q.x * q.w),
                     1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    Vector3f target = p + forward * m_PlaneDistance;
    if (rect->GetPosition() != target)
    {
        rect->SetPositionWithoutNotification(target);
        changeFlags |= kPositionChanged;
    }
    if (!(rect->GetRotation() == q))
    {
        rect->SetRotationWithoutNotification(q);
        changeFlags |= kRotationChanged;
    }
}

void Canvas::PlaceInFrontOfCamera()
{
    int changes = 0;
    UpdateCameraPlacement(changes);
    if (changes != 0)
        if (RectTransform* rect = GetRectTransform())
            rect->SendTransformChanged(changes);
}

// Canvases under one root share its mode, so testing a is enough. Overlays ignore the layer. A
// nested order of -1 sorts last: 3, -1, 7 becomes 3, 7, -1, and two canvases at -1 compare equal,
// as a strict ordering for sorting requires.
bool Canvas::CompareNestedCanvases(const Canvas* a, const Canvas* b)
{
    if (a->GetRenderMode() != kScreenSpaceOverlay && a->m_CachedSortingLayerValue != b->m_CachedSortingLayerValue)
        return a->m_CachedSortingLayerValue < b->m_CachedSortingLayerValue;
    if (a->m_SortingOrder != b->m_SortingOrder)
        return a->m_SortingOrder < b->m_SortingOrder;
    return a->m_NestedOrder != -1.0f && (a->m_NestedOrder < b->m_NestedOrder || b->m_NestedOrder == -1.0f);
}

AABB Canvas::GetBounds()
{
    // The box is rebuilt only when marked dirty. It starts inverted, so the first box added
    // replaces both corners.
    if (m_BoundsDirty)
    {
        Vector3f low(kCanvasInfinity, kCanvasInfinity, kCanvasInfinity);
        Vector3f high(-kCanvasInfinity, -kCanvasInfinity, -kCanvasInfinity);
        auto widen = [&](const AABB& box) {
            Vector3f mn = box.GetMin(), mx = box.GetMax();
            low = Vector3f(std::min(low.x, mn.x), std::min(low.y, mn.y), std::min(low.z, mn.z));
            high = Vector3f(std::max(high.x, mx.x), std::max(high.y, mx.y), std::max(high.z, mx.z));
        };
        for (auto& [index, record] : m_BatchedMeshes)
            widen(CanvasBatchBuilder::GetBatchedMeshBounds(record));
        m_BoundsMin = low;
        m_BoundsMax = high;
        // The nested boxes are taken in their own spaces: loose, but never too small.
        for (Canvas* nested : m_NestedCanvases)
            widen(nested->GetBounds());
        m_BoundsMin = low;
        m_BoundsMax = high;
        m_BoundsDirty = false;
    }
    AABB box;
    box.SetMinMax(m_BoundsMin, m_BoundsMax);
    return box;
}

void Canvas::OnTransformChanged(int flags)
{
    if (!IsAddedToManager())
        return;
    if (flags & kParentChanged)
        UpdateParentCanvas();
    // Sibling order decides drawing order, so the parent has to collect again. This comes after
    // the parent update, so the mark lands on the current parent.
    if ((flags & kSiblingOrderChanged) && m_ParentCanvas != nullptr)
        m_ParentCanvas->m_ElementList.hierarchyDirty = true;
    MarkRenderersAttached();
    UpdateCanvasMatrix();
}

void Canvas::OnCanvasHierarchyChanged()
{
    // Canvases that are not added are not linked; AddToManager broadcasts this message when they
    // are.
    if (IsAddedToManager())
        UpdateParentCanvas();
}

void Canvas::RegisterClass()
{
    RegisterClassCallbacks(kCanvasClassID, canvas_detail::RegisterClass, canvas_detail::InitializeClass, nullptr,
                           canvas_detail::CleanupClass);
}

void RegisterCanvasClass()
{
    Canvas::RegisterClass();
}
