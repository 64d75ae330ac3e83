#pragma once
// The vertex record that the script-level UI library hands to a canvas renderer: 60 bytes, no
// padding, in the order of a mesh's single-stream full-precision layout. Four consecutive vertices
// make one quad drawn as the triangles (0, 1, 2) and (2, 3, 0).

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Math/Vector4f.h"

struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    Vector4f tangent;
};

static_assert(sizeof(UIVertex) == 60, "UIVertex is the 60-byte record the script side shares");
static_assert(offsetof(UIVertex, normal) == 12 && offsetof(UIVertex, color) == 24 && offsetof(UIVertex, uv0) == 28 &&
                  offsetof(UIVertex, uv1) == 36 && offsetof(UIVertex, tangent) == 44,
              "UIVertex follows the single-stream full-precision vertex layout");

// Room for `count` vertices, their bytes left as the allocator gives them, for a writer that fills
// every one.
inline std::shared_ptr<UIVertex[]> MakeUninitialisedVertexArray(size_t count)
{
    static_assert(std::is_trivially_copyable_v<UIVertex> && std::is_trivially_destructible_v<UIVertex>);
    void* storage = ::operator new[](count * sizeof(UIVertex));
    return std::shared_ptr<UIVertex[]>(static_cast<UIVertex*>(storage),
                                       [](UIVertex* vertices) { ::operator delete[](vertices); });
}
