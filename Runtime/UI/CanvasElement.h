#pragma once
// The flat element list of a canvas: one element per drawable piece (a canvas renderer's
// geometry, the end of a stencil mask, or a placeholder for a nested canvas), the slots through
// which renderers own their elements, and the two dirty flags of the list.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/UI/UIVertex.h"

// A renderer's vertices. Elements share them with the renderer, so an array a renderer replaced
// lives on until every element that points at it has taken the new one.
typedef std::shared_ptr<const UIVertex[]> SharedUIVertices;

inline constexpr float kCanvasInfinity = std::numeric_limits<float>::infinity();

enum CanvasElementKind
{
    kCanvasElementNormal = 0,
    kCanvasElementStencilMask = 1,
    kCanvasElementStencilMaskEnd = 2,
};

struct CanvasElement
{
    int32_t material = 0;
    int32_t texture = 0;
    int32_t hierarchyOrder = 0;
    Matrix4x4f matrix;
    Vector3f localBoundsMin = Vector3f(kCanvasInfinity, kCanvasInfinity, kCanvasInfinity);
    Vector3f localBoundsMax = Vector3f(-kCanvasInfinity, -kCanvasInfinity, -kCanvasInfinity);
    Rectf rect;
    ColorRGBA color = ColorRGBA(1, 1, 1, 1);
    float groupAlpha = 1.0f;
    SharedUIVertices vertices;
    int32_t vertexCount = 0;
    int32_t kind = kCanvasElementNormal;
    bool isCanvasPlaceholder = false;
};

struct CanvasElementList;

// A renderer's claim on one element; detached: no list and -1 in the three integers.
struct CanvasElementSlot
{
    CanvasElementList* list = nullptr;
    int32_t elementIndex = -1;
    int32_t slotIndex = -1;
    int32_t absoluteDepth = -1;

    bool IsAttached() const { return list != nullptr; }
    void Detach()
    {
        list = nullptr;
        elementIndex = slotIndex = absoluteDepth = -1;
    }
};

struct CanvasElementList
{
    Matrix4x4f canvasMatrix;
    std::vector<CanvasElementSlot*> slots; // null where a renderer left
    std::vector<CanvasElement> elements;
    bool batchesDirty = false;
    bool hierarchyDirty = false;

    // A new default element owned by the slot, appended.
    void AddSlotElement(CanvasElementSlot& slot);
    // The slot's entry becomes null and the slot is detached.
    void RemoveSlot(CanvasElementSlot& slot);
    // Every slot attached to this list is detached; both arrays empty (Release also frees them).
    void Clear();
    void Release();
    CanvasElement* ElementOf(const CanvasElementSlot& slot);
};
