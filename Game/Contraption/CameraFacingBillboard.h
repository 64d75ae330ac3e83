#pragma once
// CameraFacingBillboard: turns its object to face away from the main camera, optionally keeping the
// up direction of a reference transform.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class CameraFacingBillboard : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CameraFacingBillboard, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::Transform> upReference;

    void Update();
};
}  // namespace Game
