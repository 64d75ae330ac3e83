#pragma once
// CreditsScroller: the credits screen's column of sections, sorted by name and stacked at start. The
// player drags it up and down; it glides on after a flick (losing 7.5 % of its speed per sixtieth
// of a second), rolls slowly upwards once the finger lifts and wraps from its end to its start.
#include "Platform/Managed/Collections/Queue.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class CreditsSection;

class CreditsScrollerSample final : public managed::Object
{
    MANAGED_CLASS(CreditsScrollerSample, managed::Object)
public:
    float time = 0;
    ZelvoEngine::Vector3 delta;
};

class CreditsScroller : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CreditsScroller, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kTop = 25.0f;
    static constexpr float kEndMargin = 12.0f;
    static constexpr float kSectionGap = 2.0f;
    static constexpr float kRollSpeed = 1.5f;
    static constexpr float kWheelStep = -10.0f;
    static constexpr float kSampleSeconds = 0.1f;
    static constexpr float kFlickKeep = 0.925f;
    static constexpr const char* kWheelAxis = "Mouse ScrollWheel";
    static constexpr const char* kVersionClip = "Shine";
    static constexpr const char* kVersionLabels[2] = {"VersionLabel", "VersionShadow"};
    static constexpr const char* kVersionPrefix = "Version ";
    static constexpr const char* kVersionSeparator = " / ";

    bool frozen = false;
    bool autoScroll = false;
    ZelvoEngine::Vector3 lastPointer;
    managed::Ref<managed::Queue<managed::Ref<CreditsScrollerSample>>> samples =
        managed::New<managed::Queue<managed::Ref<CreditsScrollerSample>>>();
    ZelvoEngine::Vector3 velocity;
    ZelvoEngine::Vector3 position;
    float endY = -1;

    void Start();
    void Update();
    void LayoutSections();
    void ClearGenerated();
    void ResetToTop();
    void JumpToEnd();
    void AddSample(ZelvoEngine::Vector3 delta);
    static void SetupVersionLabels();
    void OpenFirstLink();
    void OpenSecondLink();
    static int32_t CompareByName(managed::Ref<CreditsSection> a, managed::Ref<CreditsSection> b);
};
}  // namespace Game
