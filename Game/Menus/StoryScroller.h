#pragma once
// StoryScroller: a story screen whose tall content rolls upwards by itself and can be dragged,
// flicked (keeping 92.5 % of its speed per sixtieth of a second) or moved with the mouse wheel. Its
// continue starts the episode's first level on the first visit and goes back afterwards.
#include "Platform/Managed/Collections/Queue.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class StoryScrollerSample final : public managed::Object
{
    MANAGED_CLASS(StoryScrollerSample, managed::Object)
public:
    float time = 0;
    float x = 0, y = 0, z = 0;
};

class StoryScroller : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(StoryScroller, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kWheelAxis = "Mouse ScrollWheel";
    static constexpr const char* kSeenSuffix = "_storyRead";
    static constexpr float kRollSpeed = 2.0f;
    static constexpr float kWheelStep = 20.0f;
    static constexpr float kSampleSeconds = 0.1f;
    static constexpr float kFlickKeep = 0.925f;

    int32_t continueMode = 0;
    managed::Ref<ZelvoEngine::GameObject> frameObject;
    managed::Ref<ZelvoEngine::GameObject> content;
    ZelvoEngine::Vector3 contentPosition;
    bool autoScroll = false;
    ZelvoEngine::Vector3 lastTouchWorld;
    managed::Ref<managed::Queue<managed::Ref<StoryScrollerSample>>> samples =
        managed::New<managed::Queue<managed::Ref<StoryScrollerSample>>>();
    ZelvoEngine::Vector3 velocity;
    float frameHeight = 0;

    void Start();
    void Update();
    void PushSample(ZelvoEngine::Vector3 delta);
    void OnContinue();

private:
    float ContentHeight();
};
}  // namespace Game
