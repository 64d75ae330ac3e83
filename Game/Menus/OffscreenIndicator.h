#pragma once
// OffscreenIndicator: the arrow at the view's edge in the direction of one target outside the view,
// its badge and icon chosen from the target's kind, and a ring whose arc follows the target's ring
// fraction. A target that is gone, finished or fallen below y = -20 retires it for good.
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/LineRenderer.h"

namespace Game
{
class IndicatorTarget;
class NamedListLookup;

class OffscreenIndicator : public BaseBehaviour
{
    MANAGED_CLASS(OffscreenIndicator, BaseBehaviour)
public:
    static constexpr const char* kViewCentreTag = "WorldCamera";
    static constexpr const char* kRingName = "Ring";
    static constexpr const char* kBadgeName = "Badge";
    static constexpr const char* kBadgeA = "BadgeA";
    static constexpr const char* kBadgeB = "BadgeB";
    static constexpr const char* kIconSuffixA = "_a";
    static constexpr const char* kIconSuffixB = "_b";
    // 5 degrees.
    static constexpr float kRingStep = 0.08726647f;
    static constexpr float kRingRadius = 0.9f;
    // One turn: a ring value past it draws the full circle.
    static constexpr int32_t kMaxRingSteps = 72;
    static constexpr float kRetireBelowY = -20.0f;

    managed::Ref<IndicatorTarget> target;
    managed::Ref<ZelvoEngine::GameObject> viewCentre;
    float edgeOffset = 0;
    float halfWidth = 0;
    float halfHeight = 0;
    float shownValue = 0;
    managed::Ref<ZelvoEngine::LineRenderer> ring;
    managed::Ref<NamedListLookup> badge;
    managed::Ref<NamedListLookup> icon;
    bool retired = false;

    managed::Ref<IndicatorTarget> get_Target() { return target; }
    void set_Target(managed::Ref<IndicatorTarget> value) { target = value; }
    float get_ShownValue() const { return shownValue; }

    void Awake();
    void Update();
    bool IsTargetVisible();
    void HideIfShown();
    void ShowOrRetire();
    void Retire();
    void SetupArt();
    void UpdatePosition();
    // The ring's vertex count for a fraction: one per 5 degrees of its arc, plus one.
    static int32_t RingVertexCount(float fraction);
    void DrawRing(float fraction);

private:
    bool TargetGone();
    // What was last drawn, so that an unchanged ring or art is not set again every frame.
    int32_t drawnVertices = -1;
    int32_t shownArt = -1;
};
}  // namespace Game
