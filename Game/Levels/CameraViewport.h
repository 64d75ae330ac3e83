#pragma once
// CameraViewport: draws a camera into a part of the screen by cropping the full-screen picture
// instead of squeezing it: the camera draws, into the sub-rectangle, exactly the part of the full
// view that lies under it, unscaled.
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Rect.h"

namespace Game
{
class CameraViewport : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CameraViewport, ZelvoEngine::MonoBehaviour)
public:
    // The rectangle in viewport units (0 to 1), clamped into the screen.
    static void ApplyViewport(managed::Ref<ZelvoEngine::Camera> camera, ZelvoEngine::Rect rect);
    void SetViewport(float x, float y, float width, float height);
    void Start();

    ZelvoEngine::Rect viewport = ZelvoEngine::Rect(0, 0, 1, 1);
};
}  // namespace Game
