#pragma once
// CameraUtil: finds the game's interface camera.
#include "ScriptApi/Core/Camera.h"

namespace Game
{
class CameraUtil final : public managed::Object
{
    MANAGED_CLASS(CameraUtil, managed::Object)
public:
    // The camera of the first active object with the interface-camera tag; null when there is none.
    static managed::Ref<ZelvoEngine::Camera> FindTaggedCamera();
};
}  // namespace Game
