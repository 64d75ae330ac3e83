#pragma once
// ZelvoEngine.LineRenderer: a polyline drawn as a camera-facing strip; drawn with two or more points.
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class LineRenderer final : public Renderer
{
    MANAGED_CLASS(LineRenderer, Renderer)
public:
    // Widths at the first and the last point.
    void SetWidth(float start, float end);
    void SetColors(Color start, Color end);
    // A negative count logs and counts as 0.
    void SetVertexCount(int32_t count);
    // An index outside the points logs and changes nothing.
    void SetPosition(int32_t index, Vector3 position);
    void set_useWorldSpace(bool value);

    static void INTERNAL_CALL_SetWidth(managed::Ref<LineRenderer> self, float start, float end);
    static void INTERNAL_CALL_SetColors(managed::Ref<LineRenderer> self, Color* start, Color* end);
    static void INTERNAL_CALL_SetVertexCount(managed::Ref<LineRenderer> self, int32_t count);
    static void INTERNAL_CALL_SetPosition(managed::Ref<LineRenderer> self, int32_t index, Vector3* position);
};
}  // namespace ZelvoEngine
