#pragma once
// RopePart: the part of kind 30. When the run is prepared it builds a rope of eight body segments
// between its two neighbours (left and right, or above and below), held together by forces worked
// out every fixed step; only the two ends are jointed to the parts they hang on. Stretched past its
// rest length it pulls its ends inward; an overstretched link cuts it there, and the player can cut
// it by a tap or its control. It draws itself as a smooth line through its segments. A rope whose
// neighbour is a rope joins it segment to segment.
#include <vector>

#include "Game/Contraption/PartBase.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/LineRenderer.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class RopePart : public PartBase
{
    MANAGED_CLASS(RopePart, PartBase)
public:
    static constexpr int32_t kSegmentCount = 8;
    static constexpr float kLinkLength = 0.5f;
    static constexpr float kSegmentTurn = 74.4f;
    static constexpr int32_t kLinePoints = 20;
    static constexpr const char* kCutLineName = "CutLine";

    managed::Ref<ZelvoEngine::GameObject> segmentPrefab;
    managed::Ref<ZelvoEngine::Material> lineMaterial;
    managed::Ref<PartBase> startPart;
    managed::Ref<PartBase> endPart;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> segments;
    managed::Ref<ZelvoEngine::LineRenderer> line;
    managed::Ref<ZelvoEngine::LineRenderer> cutLine;
    bool isCut = false;
    int32_t cutIndex = 0;
    managed::Ref<managed::List<ZelvoEngine::Vector3>> linePoints;
    float tension = 0;

    void Construct();
    void Start();
    void FixedUpdate();

    // Builds the segments between the start part (left, or above) and the end part; either may be
    // missing, and that end hangs free.
    void Build(managed::Ref<PartBase> start, managed::Ref<PartBase> end);
    bool IsCut() const { return isCut; }
    managed::Ref<PartBase> get_StartPart() const { return startPart; }
    managed::Ref<PartBase> get_EndPart() const { return endPart; }
    static managed::Ref<ZelvoEngine::GameObject> GetFirstSegment(managed::Ref<RopePart> rope);
    static managed::Ref<ZelvoEngine::GameObject> GetLastSegment(managed::Ref<RopePart> rope);
    // Whether the collider belongs to the rope: every segment's while it is whole, only the start
    // side's (segments before the cut) once cut.
    bool OwnsCollider(managed::Ref<ZelvoEngine::Collider> collider);

    // The middle segment's position once built.
    ZelvoEngine::Vector3 GetPosition() override;
    // Joins a following rope segment to segment, and counts the rope on its control.
    void OnContraptionStart() override;
    bool IsNear(ZelvoEngine::Vector3 point) override;
    // A cut at the touched segment, or in the middle.
    void OnActivated(bool atPoint, ZelvoEngine::Vector3 point) override;
    // Draws the lines.
    void OnPartUpdate() override;

    // The nearest segment within the touch radius, clamped to 2 .. count - 2 (the end links are
    // never cut by a tap); -1 for none.
    int32_t FindSegmentNear(ZelvoEngine::Vector3 point);
    void Cut(int32_t index);

    static float Logistic(float x);
    // Maps 0 to about 0 and 1 to about 1 along a steep S.
    static float NormalisedSigmoid(float x);
    // Whether the link ending at segment c (of count segments) at this length breaks.
    static bool LinkBreaks(int32_t c, int32_t count, float length);
    // The force pulling segment i toward segment i + 1 for a link d = p(i + 1) - p(i).
    static ZelvoEngine::Vector3 LinkForce(ZelvoEngine::Vector3 d);
    // The tension of a rope of that total length over count segments (0 to 0.4).
    static float TensionFor(float total, int32_t count);
    // The pull on the end segments for a tension after a previous one.
    static float PullFor(float tension, float previous);

private:
    void SetUpLine(const managed::Ref<ZelvoEngine::LineRenderer>& renderer);
    void DrawLine(const managed::Ref<ZelvoEngine::LineRenderer>& renderer, int32_t first, int32_t end);
    bool CacheBodies();
    void Damp();
    void ApplyLinkForces();
    void ApplyTension();

    // The segments' bodies, in segment order, cached when the fixed step first runs.
    std::vector<managed::Ref<ZelvoEngine::Rigidbody>> m_Bodies;
};
}  // namespace Game
