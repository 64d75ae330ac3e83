#pragma once
// EyeTracker: moves and squashes a character's pupils so that they look towards a direction its
// owner sets, or the pointer. Faces use it as their eye controller.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class EyeEntry : public managed::Object
{
    MANAGED_CLASS(EyeEntry, managed::Object)
public:
    bool lockX = false;
    bool lockY = false;
    managed::Ref<ZelvoEngine::Transform> pupil;
    float depth = 1.0f;
    ZelvoEngine::Vector2 squash = ZelvoEngine::Vector2(1, 1);
    ZelvoEngine::Vector3 restPosition;
};

class EyeTracker : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EyeTracker, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPointerCameraTagA = "InterfaceCamera";
    static constexpr const char* kPointerCameraTagB = "WorldCamera";

    bool followPointer = false;
    float lookScale = 0.2f;
    float eyeDepth = -0.5f;
    managed::Ref<managed::List<managed::Ref<EyeEntry>>> eyes;
    ZelvoEngine::Vector3 lookVector;
    ZelvoEngine::Vector3 target;
    bool hasTarget = false;
    bool restRecorded = false;

    void SetLookTarget(ZelvoEngine::Vector3 look);
    bool HasTarget() const { return hasTarget; }
    void ScaleRestDepth(float factor);
    void OnEnable();
    void Update();
    // Places every pupil for a look vector in the character's local space.
    void Look(ZelvoEngine::Vector3 look);
};
}  // namespace Game
