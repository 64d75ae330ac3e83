/*
 * Gives scripts access to a UI rectangle's placement and computes its corners, edge pinning and
 * size along an axis. Plain properties pass through Read and Write, which convert between the
 * script's and the engine's vector types around one internal call. AnchorToParentEdge works on a
 * Placement, a snapshot of five vectors fetched together, while SetSizeAlongAxis uses the plain
 * properties. The one piece of shared state is the static delegate that
 * SendReapplyDrivenProperties invokes.
 */
#include "ScriptApi/Core/RectTransform.h"

#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Platform/Managed/Text/Enum.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
using Self = managed::Object*;
using VectorAccess = InternalCall<void(Self, Vector2f*)>;
const InternalCall<void(Self, Rectf*)> s_RectTransformGetRect("ZelvoEngine.RectTransform::INTERNAL_get_rect(ZelvoEngine.Rect&)");
const VectorAccess s_RectTransformGetAnchorMin("ZelvoEngine.RectTransform::INTERNAL_get_anchorMin(ZelvoEngine.Vector2&)");
const VectorAccess s_RectTransformSetAnchorMin("ZelvoEngine.RectTransform::INTERNAL_set_anchorMin(ZelvoEngine.Vector2&)");
const VectorAccess s_RectTransformGetAnchorMax("ZelvoEngine.RectTransform::INTERNAL_get_anchorMax(ZelvoEngine.Vector2&)");
const VectorAccess s_RectTransformSetAnchorMax("ZelvoEngine.RectTransform::INTERNAL_set_anchorMax(ZelvoEngine.Vector2&)");
const VectorAccess s_RectTransformGetAnchoredPosition("ZelvoEngine.RectTransform::INTERNAL_get_anchoredPosition(ZelvoEngine.Vector2&)");
const VectorAccess s_RectTransformSetAnchoredPosition("ZelvoEngine.RectTransform::INTERNAL_set_anchoredPosition(ZelvoEngine.Vector2&)");
const VectorAccess s_RectTransformGetSizeDelta("ZelvoEngine.RectTransform::INTERNAL_get_sizeDelta(ZelvoEngine.Vector2&)");
const VectorAccess s_RectTransformSetSizeDelta("ZelvoEngine.RectTransform::INTERNAL_set_sizeDelta(ZelvoEngine.Vector2&)");
const VectorAccess s_RectTransformGetPivot("ZelvoEngine.RectTransform::INTERNAL_get_pivot(ZelvoEngine.Vector2&)");
const VectorAccess s_RectTransformSetPivot("ZelvoEngine.RectTransform::INTERNAL_set_pivot(ZelvoEngine.Vector2&)");
// Anchor minimum and maximum, anchored position, size delta and pivot, in that order.
const VectorAccess s_RectTransformGetPlacement("ZelvoEngine.RectTransform::INTERNAL_GetPlacement(ZelvoEngine.Vector2[])");

constexpr const char* kLocalCornersMessage = "GetLocalCorners needs an array of at least 4 elements.";
constexpr const char* kWorldCornersMessage = "GetWorldCorners needs an array of at least 4 elements.";

// The engine fills a zeroed local through the pointer, and the result is converted to the script
// type.
ZelvoEngine::Vector2 Read(const VectorAccess& call, ZelvoEngine::RectTransform* self)
{
    Vector2f value{};
    call(self, &value);
    return ZelvoEngine::FromEngine(value);
}

// The engine gets the address of a converted local, which is valid only for the duration of the
// call.
void Write(const VectorAccess& call, ZelvoEngine::RectTransform* self, ZelvoEngine::Vector2 value)
{
    Vector2f local = ZelvoEngine::ToEngine(value);
    call(self, &local);
}

bool HoldsFourCorners(const managed::Ref<managed::Array<ZelvoEngine::Vector3>>& corners, const char* message)
{
    // Null is tested first, so the length is not read through a null reference. Longer arrays
    // pass, and only their first four elements are written.
    if (!corners.IsNull() && corners->GetLength() >= 4)
        return true;
    ZelvoEngine::Debug::LogError(managed::Ref<managed::Object>(managed::String::FromUtf8(message)));
    return false;
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::RectTransform, ZelvoEngine::kEngineImage, "ZelvoEngine", "RectTransform")
{
    // Registered as private although the C++ member is public; the registered add and remove
    // methods are the way to subscribe.
    MANAGED_STATIC_FIELD(reapplyDrivenProperties).Private();
    MANAGED_METHOD(get_rect);
    MANAGED_METHOD(get_anchorMin);
    MANAGED_METHOD(set_anchorMin);
    MANAGED_METHOD(get_anchorMax);
    MANAGED_METHOD(set_anchorMax);
    MANAGED_METHOD(get_anchoredPosition);
    MANAGED_METHOD(set_anchoredPosition);
    MANAGED_METHOD(get_sizeDelta);
    MANAGED_METHOD(set_sizeDelta);
    MANAGED_METHOD(get_pivot);
    MANAGED_METHOD(set_pivot);
    MANAGED_METHOD(add_reapplyDrivenProperties);
    MANAGED_METHOD(remove_reapplyDrivenProperties);
    MANAGED_METHOD(SendReapplyDrivenProperties);
    MANAGED_METHOD(GetLocalCorners);
    MANAGED_METHOD(GetWorldCorners);
    MANAGED_METHOD(AnchorToParentEdge);
    MANAGED_METHOD(SetSizeAlongAxis);
}

namespace ZelvoEngine
{
MANAGED_ENUM(RectEdge, kEngineImage, "ZelvoEngine", "RectEdge")
MANAGED_ENUM_NAMES(RectEdge, {"Left", RectEdge::Left}, {"Right", RectEdge::Right}, {"Top", RectEdge::Top},
                   {"Bottom", RectEdge::Bottom})
MANAGED_ENUM(RectAxis, kEngineImage, "ZelvoEngine", "RectAxis")
MANAGED_ENUM_NAMES(RectAxis, {"Horizontal", RectAxis::Horizontal}, {"Vertical", RectAxis::Vertical})
}  // namespace ZelvoEngine

MANAGED_REGISTER(ZelvoEngine::DrivenRectTracker, ZelvoEngine::kEngineImage, "ZelvoEngine", "DrivenRectTracker")
{
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Clear);
}

namespace ZelvoEngine
{
// One delegate for all rectangles, null until a handler is added.
managed::Ref<RectTransform::ReapplyDrivenProperties> RectTransform::reapplyDrivenProperties;

Rect RectTransform::get_rect()
{
    Rectf value{};
    s_RectTransformGetRect(this, &value);
    return FromEngine(value);
}

Vector2 RectTransform::get_anchorMin() { return Read(s_RectTransformGetAnchorMin, this); }
void RectTransform::set_anchorMin(Vector2 value) { Write(s_RectTransformSetAnchorMin, this, value); }
Vector2 RectTransform::get_anchorMax() { return Read(s_RectTransformGetAnchorMax, this); }
void RectTransform::set_anchorMax(Vector2 value) { Write(s_RectTransformSetAnchorMax, this, value); }
Vector2 RectTransform::get_anchoredPosition() { return Read(s_RectTransformGetAnchoredPosition, this); }
void RectTransform::set_anchoredPosition(Vector2 value) { Write(s_RectTransformSetAnchoredPosition, this, value); }
Vector2 RectTransform::get_sizeDelta() { return Read(s_RectTransformGetSizeDelta, this); }
void RectTransform::set_sizeDelta(Vector2 value) { Write(s_RectTransformSetSizeDelta, this, value); }
Vector2 RectTransform::get_pivot() { return Read(s_RectTransformGetPivot, this); }
void RectTransform::set_pivot(Vector2 value) { Write(s_RectTransformSetPivot, this, value); }

void RectTransform::add_reapplyDrivenProperties(managed::Ref<ReapplyDrivenProperties> handler)
{
    reapplyDrivenProperties = ReapplyDrivenProperties::Combine(reapplyDrivenProperties, handler);
}

void RectTransform::remove_reapplyDrivenProperties(managed::Ref<ReapplyDrivenProperties> handler)
{
    reapplyDrivenProperties = ReapplyDrivenProperties::Remove(reapplyDrivenProperties, handler);
}

void RectTransform::SendReapplyDrivenProperties(managed::Ref<RectTransform> driven)
{
    // The local reference keeps the invoked delegate in hand even if a handler subscribes or
    // unsubscribes meanwhile, which replaces the static field.
    if (managed::Ref<ReapplyDrivenProperties> handlers = reapplyDrivenProperties; !handlers.IsNull())
        handlers->Invoke(driven);
}

void RectTransform::GetLocalCorners(managed::Ref<managed::Array<Vector3>> corners)
{
    if (!HoldsFourCorners(corners, kLocalCornersMessage))
        return;
    const Rect r = get_rect();
    // For a rectangle at (-50, -20), 100 wide and 40 high, xMax is 50 and yMax is 20, so the
    // corners are (-50, -20), (-50, 20), (50, 20) and (50, -20).
    const float xMax = r.x + r.width, yMax = r.y + r.height;
    Vector3* out = corners->Data();
    out[0] = Vector3(r.x, r.y, 0);
    out[1] = Vector3(r.x, yMax, 0);
    out[2] = Vector3(xMax, yMax, 0);
    out[3] = Vector3(xMax, r.y, 0);
}

void RectTransform::GetWorldCorners(managed::Ref<managed::Array<Vector3>> corners)
{
    // Checked here as well as in GetLocalCorners: that method does not report failure to its
    // caller, and the loop below would run on a null or short array. It also makes the logged
    // message name the method that was called.
    if (!HoldsFourCorners(corners, kWorldCornersMessage))
        return;
    GetLocalCorners(corners);
    // Each local corner is replaced in place by its world position, so the order of the corners is
    // kept.
    for (int i = 0; i < 4; ++i)
        corners->Data()[i] = TransformPoint(corners->Data()[i]);
}

namespace
{
// The enumerators index Placement::values and must follow the order in which the engine fills the
// array. kPlacementValues stays last because it sizes that array.
enum PlacementValue
{
    kAnchorMin,
    kAnchorMax,
    kAnchoredPosition,
    kSizeDelta,
    kPivot,
    kPlacementValues
};

// A snapshot of the rectangle's placement. It goes stale after a write until Read is called again.
struct Placement
{
    Vector2f values[kPlacementValues];

    explicit Placement(ZelvoEngine::RectTransform* rect) { Read(rect); }
    void Read(ZelvoEngine::RectTransform* rect) { s_RectTransformGetPlacement(rect, values); }
    float At(PlacementValue value, int32_t axis) const { return axis == 0 ? values[value].x : values[value].y; }
    // Returns the whole vector with one component replaced. The setters take both axes at once, so
    // the other axis is written back as last read.
    ZelvoEngine::Vector2 With(PlacementValue value, int32_t axis, float component) const
    {
        Vector2f changed = values[value];
        (axis == 0 ? changed.x : changed.y) = component;
        return ZelvoEngine::FromEngine(changed);
    }
};
}  // namespace

// The values are read in one engine call, and read again after each write, since the change
// notifications a write sends may move the others. A value equal to the one read is not written
// again: the engine would ignore it anyway, and layout groups pin every child on every rebuild.
void RectTransform::AnchorToParentEdge(RectEdge edge, float inset, float size)
{
    // Axis 0 is x, for the left and right edges; axis 1 is y, for top and bottom.
    const int32_t axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    // The right and top edges lie at anchor value 1, the left and bottom ones at 0.
    const bool farEdge = edge == RectEdge::Right || edge == RectEdge::Top;
    const float end = farEdge ? 1.0f : 0.0f;

    Placement placement(this);
    if (placement.At(kAnchorMin, axis) != end)
    {
        set_anchorMin(placement.With(kAnchorMin, axis, end));
        placement.Read(this);
    }
    if (placement.At(kAnchorMax, axis) != end)
    {
        set_anchorMax(placement.With(kAnchorMax, axis, end));
        placement.Read(this);
    }
    // With both anchors on the same edge the parent's size no longer counts, so the size delta is
    // the size itself.
    if (placement.At(kSizeDelta, axis) != size)
    {
        set_sizeDelta(placement.With(kSizeDelta, axis, size));
        placement.Read(this);
    }
    const float pivot = placement.At(kPivot, axis);
    // The anchored position places the pivot, so the part of the element between pivot and edge is
    // added to the inset. With inset 10, size 100 and pivot 0.5, the left edge gives 10 + 50 = 60
    // and the right edge gives -10 - 50 = -60.
    const float placed = farEdge ? -inset - (1.0f - pivot) * size : inset + pivot * size;
    if (placement.At(kAnchoredPosition, axis) != placed)
        set_anchoredPosition(placement.With(kAnchoredPosition, axis, placed));
}

void RectTransform::SetSizeAlongAxis(RectAxis axis, float size)
{
    // The enumerator's value doubles as the vector component index: 0 for x, 1 for y.
    const int32_t index = static_cast<int32_t>(axis);
    Vector2 parentSize;
    // The cast yields null when the parent is missing or is a plain Transform; parentSize then
    // keeps its default value.
    managed::Ref<RectTransform> parent = managed::As<RectTransform>(get_parent());
    if (parent.IsAlive())
        parentSize = parent->get_rect().get_size();
    Vector2 sizeDelta = get_sizeDelta();
    // The anchors already span a share of the parent, and the size delta supplies the rest. In a
    // parent 200 wide with anchors at 0.25 and 0.75, a size of 150 needs 150 - 200 * 0.5 = 50. If
    // the anchors coincide, the delta equals the size. The other component is written back
    // unchanged.
    sizeDelta.set_Item(index, size - parentSize.get_Item(index) * (get_anchorMax().get_Item(index) - get_anchorMin().get_Item(index)));
    set_sizeDelta(sizeDelta);
}

// The parameters are unnamed because nothing is recorded, which also leaves Clear with nothing to
// undo.
void DrivenRectTracker::Add(managed::Ref<Object>, managed::Ref<RectTransform>, int32_t) {}
void DrivenRectTracker::Clear() {}
}  // namespace ZelvoEngine
