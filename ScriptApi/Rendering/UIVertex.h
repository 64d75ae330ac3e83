#pragma once
// ZelvoEngine.UIVertex: the vertex record that canvas renderers take, laid out as the engine reads
// it from arrays and lists. simpleVert is the template the UI library copies new vertices from.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"

namespace ZelvoEngine
{
struct UIVertex
{
    MANAGED_VALUE_TYPE(UIVertex)
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv0;
    Vector2 uv1;
    Vector4 tangent;

    static Color32 defaultColor;
    static Vector4 defaultTangent;
    static UIVertex simpleVert;
};
}  // namespace ZelvoEngine
