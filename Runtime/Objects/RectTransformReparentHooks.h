#pragma once
// What Transform::SetParent needs of the UI canvas's rect transform (class ID 224): the rect
// records its world position and rect size before the father changes and, when the world values
// are kept, restores them against the new father. The UI layer installs these; without them a
// rect transform is re-parented like any transform.

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"

class Transform;

struct RectTransformReparentHooks
{
    void (*capture)(Transform& rect, Vector3f& worldPosition, Vector2f& rectSize) = nullptr;
    void (*restore)(Transform& rect, const Vector3f& worldPosition, const Vector2f& recordedSize) = nullptr;
};

void SetRectTransformReparentHooks(const RectTransformReparentHooks& hooks);
const RectTransformReparentHooks& GetRectTransformReparentHooks();
