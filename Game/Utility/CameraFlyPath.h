#pragma once
// CameraFlyPath: the camera's flight over a level when it opens: way points with a view size each,
// flown through in segments of equal time along a Catmull-Rom curve, with an easing inside each
// segment. A touch makes the rest of the flight six times faster. Awake repeats the first and the
// last way point at the ends of the list (the curve needs a point before and after each segment);
// a path of fewer than three way points is not prepared and counts as finished at once.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
// Timing curves inside a segment (quadratic); any other value is linear.
enum class CameraEasing : int32_t
{
    Linear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
};
MANAGED_ENUM_DECL(CameraEasing)

class CameraPathPoint final : public managed::Object
{
    MANAGED_CLASS(CameraPathPoint, managed::Object)
public:
    CameraPathPoint() = default;
    CameraPathPoint(ZelvoEngine::Vector2 position_, float size_) : position(position_), size(size_) {}

    ZelvoEngine::Vector2 position;
    float size = 1.0f;
};

class CameraFlyPath : public BaseBehaviour
{
    MANAGED_CLASS(CameraFlyPath, BaseBehaviour)
public:
    using PointList = managed::List<managed::Ref<CameraPathPoint>>;
    // How much faster the flight goes after a touch.
    static constexpr int32_t kTouchSpeedFactor = 6;
    // A segment ends early once the camera is this close to its end point, in place and in size.
    static constexpr float kArrivalDistance = 0.5f;

    CameraEasing easing = CameraEasing::Linear;
    managed::Ref<PointList> points = managed::New<PointList>();
    float duration = 0;
    int32_t segment = 1;
    float segmentTime = 0;
    bool finished = false;
    int32_t speedFactor = 1;

    bool IsFinished() const { return finished; }
    void Awake();
    // Moves the camera (x and y) and its view size on by one frame.
    void Advance(ZelvoEngine::Vector3& position, float& size);

    static float Ease(CameraEasing easing, float u);
    static float CatmullRom(float a, float b, float c, float d, float u);

private:
    bool PressBeganThisFrame();
};
}  // namespace Game
