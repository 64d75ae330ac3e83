/*
 * Registers the canvas vertex record and its shared defaults, after checking at compile time that
 * its layout agrees with the engine's own record.
 */
#include "ScriptApi/Rendering/UIVertex.h"

#include <cstddef>
#include <type_traits>

#include "Runtime/UI/UIVertex.h"
#include "ScriptApi/Core/Object.h"

// The engine reads these records straight from arrays, so a different size would shift every
// element after the first.
static_assert(std::is_standard_layout_v<ZelvoEngine::UIVertex> && sizeof(ZelvoEngine::UIVertex) == sizeof(::UIVertex));
static_assert(offsetof(ZelvoEngine::UIVertex, color) == offsetof(::UIVertex, color) &&
              offsetof(ZelvoEngine::UIVertex, tangent) == offsetof(::UIVertex, tangent));

MANAGED_REGISTER(ZelvoEngine::UIVertex, ZelvoEngine::kEngineImage, "ZelvoEngine", "UIVertex")
{
    MANAGED_FIELD(position);
    MANAGED_FIELD(normal);
    MANAGED_FIELD(color);
    MANAGED_FIELD(uv0);
    MANAGED_FIELD(uv1);
    MANAGED_FIELD(tangent);
    MANAGED_STATIC_FIELD(defaultColor);
    MANAGED_STATIC_FIELD(defaultTangent);
    MANAGED_STATIC_FIELD(simpleVert);
}

namespace ZelvoEngine
{
// The order of these three matters: statics in one source file are initialised top to bottom, and
// simpleVert copies the colour and tangent above it.
Color32 UIVertex::defaultColor(255, 255, 255, 255);
Vector4 UIVertex::defaultTangent(1, 0, 0, -1);
UIVertex UIVertex::simpleVert = [] {
    UIVertex vertex;
    vertex.position = Vector3(0, 0, 0);
    vertex.normal = Vector3(0, 0, -1);
    vertex.color = defaultColor;
    vertex.uv0 = Vector2(0, 0);
    vertex.uv1 = Vector2(0, 0);
    vertex.tangent = defaultTangent;
    return vertex;
}();
}  // namespace ZelvoEngine
