#pragma once
// ZelvoEngine.RectTransform: the transform of UI elements, a rectangle placed inside its parent's
// rectangle by two anchors, an anchored position, a size delta and a pivot. The engine computes the
// rectangle; the corner queries and the two edge and size setters are script-level. The engine calls
// SendReapplyDrivenProperties by name when properties that layout code drives must be applied again.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine
{
enum class RectEdge : int32_t
{
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
};

enum class RectAxis : int32_t
{
    Horizontal = 0,
    Vertical = 1,
};
MANAGED_ENUM_DECL(RectEdge)
MANAGED_ENUM_DECL(RectAxis)

class RectTransform : public Transform
{
    MANAGED_CLASS(RectTransform, Transform)
public:
    using ReapplyDrivenProperties = managed::Delegate<void(managed::Ref<RectTransform>)>;
    static managed::Ref<ReapplyDrivenProperties> reapplyDrivenProperties;

    Rect get_rect();
    Vector2 get_anchorMin();
    void set_anchorMin(Vector2 value);
    Vector2 get_anchorMax();
    void set_anchorMax(Vector2 value);
    Vector2 get_anchoredPosition();
    void set_anchoredPosition(Vector2 value);
    Vector2 get_sizeDelta();
    void set_sizeDelta(Vector2 value);
    Vector2 get_pivot();
    void set_pivot(Vector2 value);

    static void add_reapplyDrivenProperties(managed::Ref<ReapplyDrivenProperties> handler);
    static void remove_reapplyDrivenProperties(managed::Ref<ReapplyDrivenProperties> handler);
    static void SendReapplyDrivenProperties(managed::Ref<RectTransform> driven);

    // Lower-left, upper-left, upper-right, lower-right into elements 0 to 3; a null or short array
    // logs an error and is left as it is.
    void GetLocalCorners(managed::Ref<managed::Array<Vector3>> corners);
    void GetWorldCorners(managed::Ref<managed::Array<Vector3>> corners);
    // Pins the element to one edge of its parent, `inset` away from it and `size` long.
    void AnchorToParentEdge(RectEdge edge, float inset, float size);
    // The size along the axis becomes `size` under the current anchors.
    void SetSizeAlongAxis(RectAxis axis, float size);
};

// What layout components drive; recording has no effect here.
struct DrivenRectTracker
{
    MANAGED_VALUE_TYPE(DrivenRectTracker)
    void Add(managed::Ref<Object> driver, managed::Ref<RectTransform> rectTransform, int32_t drivenProperties);
    void Clear();
};
}  // namespace ZelvoEngine
