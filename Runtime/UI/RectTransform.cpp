/*
 * Computes a rectangle from the anchors, pivot, size delta and parent rectangle, and keeps the
 * transform's local position on that rectangle's pivot point. Setters go through SetVector to
 * UpdateRectAndNotify, which recomputes, walks down the rect-transform children and reports
 * changed rectangles by message. In the other direction, a position set directly on the transform
 * arrives in OnTransformChanged and is turned back into an anchored position. The kLoadedOrRebuilt
 * flag marks the moves made here, so that they do not come back as outside ones.
 */
#include "Runtime/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RectTransformReparentHooks.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/UI/CanvasScriptMethods.h"

namespace recttransform_detail
{
constexpr int32_t kVector2fNodeFlags = 0x200000;
// While no function is installed, ResetToContextDefaults finds no sprite and falls back to a size
// of 1 by 1.
SpriteOfRendererFunction g_SpriteOfRenderer = nullptr;

template <class TransferFunction>
void TransferVector2(TransferFunction& transfer, Vector2f& value, const char* name)
{
    BeginTransferRecord(transfer, name, "Vector2f", &value, kVector2fNodeFlags);
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    EndTransferRecord(transfer);
}

bool ApproximatelyEqual(float a, float b)
{
    // The fixed 8e-5 rules for magnitudes up to 80 and the relative part above that: 0 and 0.00005
    // count as equal, 0 and 0.0001 do not, and near 1000 the tolerance is 0.001. NaN never counts
    // as equal, so SetVector stores it.
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8e-5f);
    return std::fabs(b - a) < tolerance;
}

void SendDimensionsChange(Component& component)
{
    MessageData none;
    component.SendMessage(kOnRectTransformDimensionsChange, none);
}

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<RectTransform*>(receiver)->OnTransformChanged(data.GetInt());
}

void CaptureBeforeReparent(Transform& rect, Vector3f& worldPosition, Vector2f& rectSize)
{
    Rectf saved;
    static_cast<RectTransform&>(rect).SaveBeforeReparent(worldPosition, saved);
    rectSize = Vector2f(saved.width, saved.height);
}

void RestoreAfterReparent(Transform& rect, const Vector3f& worldPosition, const Vector2f& recordedSize)
{
    // Only the width and height are used on the way back, so the rectangle's position is passed as
    // 0.
    static_cast<RectTransform&>(rect).RestoreAfterReparent(worldPosition,
                                                           Rectf(0, 0, recordedSize.x, recordedSize.y));
}

void RegisterClass()
{
    RegisterBaseClassIfMissing(kTransformClassID);
    Object::RegisterClass(kRectTransformClassID, kTransformClassID, "RectTransform", sizeof(RectTransform),
                          ProduceObject<RectTransform>, false);
}

void InitializeClass()
{
    RegisterMessageHandler(kRectTransformClassID, kOnTransformChanged, HandleTransformChanged,
                           kOnTransformChanged.parameterKind);
    RectTransformReparentHooks hooks;
    hooks.capture = CaptureBeforeReparent;
    hooks.restore = RestoreAfterReparent;
    SetRectTransformReparentHooks(hooks);
}

void CleanupClass()
{
    SetRectTransformReparentHooks(RectTransformReparentHooks());
}
}

using namespace recttransform_detail;

bool CompareApproximately(const Vector2f& a, const Vector2f& b)
{
    return ApproximatelyEqual(a.x, b.x) && ApproximatelyEqual(a.y, b.y);
}

void SetRectTransformSpriteOfRenderer(SpriteOfRendererFunction function)
{
    g_SpriteOfRenderer = function;
}

RectTransform::RectTransform(MemoryLabel label)
    : Transform(label), m_AnchorMin(0.5f, 0.5f), m_AnchorMax(0.5f, 0.5f), m_SizeDelta(100.0f, 100.0f),
      m_Pivot(0.5f, 0.5f)
{
    // The rect transform handles its own change messages, so they are always on.
    Transform::SetMessageMask(8u);
}

RectTransform::~RectTransform() = default;

void RectTransform::SetMessageMask(uint32_t mask)
{
    Transform::SetMessageMask(mask | 8u);
}

void RectTransform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Transform::AwakeFromLoad(mode);
    UpdateRectAndNotify();
    SendReapplyDrivenProperties();
}

void RectTransform::Reset()
{
    Transform::Reset();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

void RectTransform::ResetToContextDefaults()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    Component* renderer = gameObject->QueryComponentExactClass(kSpriteRendererClassID);
    if (renderer == nullptr)
        return;
    Sprite* sprite = g_SpriteOfRenderer != nullptr ? g_SpriteOfRenderer(*renderer) : nullptr;
    if (sprite == nullptr)
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    const Rectf& rect = sprite->GetRect();
    float unitsPerPixel = sprite->GetPixelsToUnits();
    // The divisor is the number of pixels in one unit, whatever the variable's name says. A 200 by
    // 100 sprite at 100 pixels per unit gives size (2, 1), and bounds starting at (-1, -0.5) then
    // give pivot (0.5, 0.5). A zero side skips the pivot, which would divide by it.
    Vector2f size(rect.width / unitsPerPixel, rect.height / unitsPerPixel);
    SetSizeDelta(size);
    if (size.x != 0.0f && size.y != 0.0f)
    {
        Vector3f lowerLeft = sprite->GetBounds().GetMin();
        SetPivot(Vector2f(-lowerLeft.x / size.x, -lowerLeft.y / size.y));
    }
}

void RectTransform::Deactivate(DeactivateOperation operation)
{
    // The removal message goes out only when this component alone is destroyed; the script call
    // below follows every kind of deactivation.
    if (operation == kWillDestroySingleComponentDeactivate && GetGameObjectPtr() != nullptr)
    {
        MessageData none;
        BroadcastMessageInHierarchy(kOnRectTransformRemoved, none);
    }
    SendReapplyDrivenProperties();
}

// ---- stored form ----

template <class TransferFunction>
void RectTransform::TransferRectFields(TransferFunction& transfer)
{
    // Writing, reading and the type tree all run through this one list, so they agree on names and
    // order. Changing either changes the stored layout.
    TransferVector2(transfer, m_AnchorMin, "m_AnchorMin");
    TransferVector2(transfer, m_AnchorMax, "m_AnchorMax");
    TransferVector2(transfer, m_AnchoredPosition, "m_AnchoredPosition");
    TransferVector2(transfer, m_SizeDelta, "m_SizeDelta");
    TransferVector2(transfer, m_Pivot, "m_Pivot");
}

void RectTransform::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transform::TransferWrite(transfer);
    TransferRectFields(transfer);
}

void RectTransform::TransferRead(BinaryReadTransfer& transfer)
{
    Transform::TransferRead(transfer);
    TransferRectFields(transfer);
    // The rect is recomputed from the read values.
    m_CachedRect = Rectf();
}

void RectTransform::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Transform::TransferRemapPPtrs(transfer);
}

void RectTransform::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "RectTransform", this, kNoFieldFlags);
    DescribeTransformFields(transfer);
    TransferRectFields(transfer);
    transfer.EndTransfer();
}

// ---- rectangle ----

const Rectf& RectTransform::GetRect()
{
    // An all-zero rectangle means not yet computed, so one that really is all zero is computed
    // again on each call. This path may move the local position, but it neither updates the
    // children nor sends the dimensions message.
    if (m_CachedRect.x == 0.0f && m_CachedRect.y == 0.0f && m_CachedRect.width == 0.0f && m_CachedRect.height == 0.0f)
        UpdateRectTransform();
    return m_CachedRect;
}

bool RectTransform::SetVector(Vector2f& field, const Vector2f& value)
{
    if (CompareApproximately(field, value))
        return false;
    field = value;
    UpdateRectAndNotify();
    return true;
}

void RectTransform::SetAnchorMin(const Vector2f& value) { SetVector(m_AnchorMin, value); }
void RectTransform::SetAnchorMax(const Vector2f& value) { SetVector(m_AnchorMax, value); }
void RectTransform::SetAnchoredPosition(const Vector2f& value) { SetVector(m_AnchoredPosition, value); }
void RectTransform::SetSizeDelta(const Vector2f& value) { SetVector(m_SizeDelta, value); }
void RectTransform::SetPivot(const Vector2f& value) { SetVector(m_Pivot, value); }

Rectf RectTransform::CalculateParentSpaceRect()
{
    Rectf parentRect;
    Transform* parent = GetParent();
    if (parent != nullptr && parent->GetClassID() == kRectTransformClassID)
        parentRect = static_cast<RectTransform*>(parent)->GetRect();
    // With a parent rect of (-200, -100, 400, 200), anchors at 0.5, anchored position (10, 20),
    // size delta (100, 100) and pivot 0.5, both anchor points are (0, 0) and the result is (-40,
    // -30, 100, 100). With x anchors 0 and 1 and a size delta of -20, the width is 400 - 20 = 380.
    // Without a rect-transform parent the parent rect is zero and the anchors have no effect.
    float ax0 = parentRect.x + parentRect.width * m_AnchorMin.x;
    float ay0 = parentRect.y + parentRect.height * m_AnchorMin.y;
    float ax1 = parentRect.x + parentRect.width * m_AnchorMax.x;
    float ay1 = parentRect.y + parentRect.height * m_AnchorMax.y;
    return Rectf(ax0 + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x,
                 ay0 + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y, ax1 - ax0 + m_SizeDelta.x,
                 ay1 - ay0 + m_SizeDelta.y);
}

Vector2f RectTransform::CalculatePivotPosition(const Rectf& r) const
{
    return Vector2f(r.x + r.width * m_Pivot.x, r.y + r.height * m_Pivot.y);
}

int RectTransform::UpdateRectTransform()
{
    Rectf r = CalculateParentSpaceRect();
    Vector2f pivot = CalculatePivotPosition(r);
    int result = 0;
    const Vector3f& local = GetLocalPosition();
    if (local.x != pivot.x || local.y != pivot.y)
    {
        // Only x and y follow the pivot; z is kept. The message carries kLoadedOrRebuilt so that
        // OnTransformChanged does not derive an anchored position from this move.
        SetLocalPositionPending(Vector3f(pivot.x, pivot.y, local.z));
        SendTransformChanged(kLoadedOrRebuilt);
        result |= kLocalPositionUpdated;
    }
    // Relative to the pivot, (-40, -30, 100, 100) with its pivot at (10, 20) becomes (-50, -50,
    // 100, 100). A pure move therefore leaves the rectangle as it was, and children are not
    // recomputed for it.
    Rectf own(r.x - pivot.x, r.y - pivot.y, r.width, r.height);
    if (own.x != m_CachedRect.x || own.y != m_CachedRect.y || own.width != m_CachedRect.width ||
        own.height != m_CachedRect.height)
    {
        m_CachedRect = own;
        result |= kRectUpdated;
    }
    return result;
}

void RectTransform::UpdateRectAndNotify()
{
    if ((UpdateRectTransform() & kRectUpdated) == 0)
        return;
    // Children come before the object's own message, so when it is told, the rectangles below it
    // are already up to date.
    UpdateChildren(*this);
    if (GetGameObjectPtr() != nullptr)
        SendDimensionsChange(*this);
}

void RectTransform::UpdateChildren(Transform& t)
{
    for (int i = 0; i < t.GetChildCount(); ++i)
    {
        Transform* child = t.GetChild(i);
        // Other kinds of child can be passed over with all that is below them, because a rect
        // transform under a plain transform does not depend on any parent rectangle.
        if (child == nullptr || child->GetClassID() != kRectTransformClassID)
            continue;
        RectTransform& rect = *static_cast<RectTransform*>(child);
        if ((rect.UpdateRectTransform() & kRectUpdated) == 0)
            continue;
        UpdateChildren(rect);
        if (rect.GetGameObjectPtr() != nullptr)
            SendDimensionsChange(rect);
    }
}

void RectTransform::OnTransformChanged(int flags)
{
    if (flags & kParentChanged)
    {
        UpdateRectAndNotify();
        return;
    }
    // Goes on only when the position flag is set and the other two are clear. If the pivot point
    // is at x = 210 for anchored x = 10 and the local x is now 215, the new anchored x is 215 + 10
    // - 210 = 15.
    if ((flags & (kPositionChanged | kLoadedOrRebuilt | kSiblingOrderChanged)) != kPositionChanged)
        return;
    Vector2f pivot = CalculatePivotPosition(CalculateParentSpaceRect());
    const Vector3f& local = GetLocalPosition();
    SetAnchoredPosition(Vector2f(local.x + m_AnchoredPosition.x - pivot.x, local.y + m_AnchoredPosition.y - pivot.y));
}

void RectTransform::SaveBeforeReparent(Vector3f& worldPosition, Rectf& rect)
{
    // The rectangle is fetched first because computing it may still move the local position, which
    // the world position depends on.
    rect = GetRect();
    worldPosition = GetPosition();
}

void RectTransform::RestoreAfterReparent(const Vector3f& worldPosition, const Rectf& rect)
{
    // Size is restored before position, since the pivot point depends on the size. If the saved
    // width was 300 and the new parent stretches it to 500, the size delta drops by 200. The
    // second update places the pivot for that size, and the remaining world offset is turned into
    // parent space as a direction and added to the anchored position.
    UpdateRectTransform();
    m_SizeDelta.x += rect.width - m_CachedRect.width;
    m_SizeDelta.y += rect.height - m_CachedRect.height;
    UpdateRectTransform();
    Vector3f offset = worldPosition - GetPosition();
    Transform* parent = GetParent();
    Matrix4x4f worldToLocal = parent != nullptr ? parent->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    Vector3f local = worldToLocal.MultiplyVector3(offset);
    m_AnchoredPosition.x += local.x;
    m_AnchoredPosition.y += local.y;
    UpdateRectAndNotify();
}

void RectTransform::SendReapplyDrivenProperties()
{
    InvokeRectTransformReapplyDrivenProperties(*this);
}

void RectTransform::RegisterClass()
{
    RegisterClassCallbacks(kRectTransformClassID, recttransform_detail::RegisterClass,
                           recttransform_detail::InitializeClass, nullptr, recttransform_detail::CleanupClass);
}

void RegisterRectTransformClass()
{
    RectTransform::RegisterClass();
}
