#pragma once
// Gizmos: debug drawing (lines, rays, spheres, cubes, icons, with a colour and a matrix as state)
// that game components call from their debug-drawing methods. The player draws none of it: each
// call costs one internal call that returns at once.
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine {

class Gizmos final : public managed::Object {
    MANAGED_CLASS(Gizmos, managed::Object)
public:
    static void DrawLine(Vector3 from, Vector3 to);
    // A line from `from` to from + direction.
    static void DrawRay(Vector3 from, Vector3 direction);
    static void DrawWireSphere(Vector3 center, float radius);
    static void DrawSphere(Vector3 center, float radius);
    static void DrawWireCube(Vector3 center, Vector3 size);
    static void DrawCube(Vector3 center, Vector3 size);
    static void DrawIcon(Vector3 center, managed::Ref<managed::String> name);
    static void set_color(Color value);
    static void set_matrix(Matrix4x4 value);

    // The internal calls, with their arguments by reference.
    static void INTERNAL_CALL_DrawLine(Vector3& from, Vector3& to);
    static void INTERNAL_CALL_DrawWireSphere(Vector3& center, float radius);
    static void INTERNAL_CALL_DrawSphere(Vector3& center, float radius);
    static void INTERNAL_CALL_DrawWireCube(Vector3& center, Vector3& size);
    static void INTERNAL_CALL_DrawCube(Vector3& center, Vector3& size);
    static void INTERNAL_CALL_DrawIcon(Vector3& center, managed::Ref<managed::String> name, bool allowScaling);
    static void INTERNAL_set_color(Color& value);
    static void INTERNAL_set_matrix(Matrix4x4& value);
};

}  // namespace ZelvoEngine
