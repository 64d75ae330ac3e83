#pragma once
// ZelvoEngine.GL: low-level drawing state; here the viewport in pixels.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Rect.h"

namespace ZelvoEngine
{
class GL final : public managed::Object
{
    MANAGED_CLASS(GL, managed::Object)
public:
    static void Viewport(Rect pixelRect);
    static void INTERNAL_CALL_Viewport(Rect* pixelRect);
};
}  // namespace ZelvoEngine
