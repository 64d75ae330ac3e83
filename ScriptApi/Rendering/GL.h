#pragma once
// ZelvoEngine.GL: low-level drawing state: the viewport in pixels, and the device's matrices saved,
// restored and given a projection of the caller's around immediate-mode drawing.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Rect.h"

namespace ZelvoEngine
{
class GL final : public managed::Object
{
    MANAGED_CLASS(GL, managed::Object)
public:
    static void Viewport(Rect pixelRect);
    static void INTERNAL_CALL_Viewport(Rect* pixelRect);
    // Saves the device's view, world and projection matrices; PopMatrix restores the last saved.
    static void PushMatrix();
    static void PopMatrix();
    static void LoadProjectionMatrix(Matrix4x4 matrix);
    static void INTERNAL_CALL_LoadProjectionMatrix(Matrix4x4* matrix);
};
}  // namespace ZelvoEngine
