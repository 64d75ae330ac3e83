#pragma once
// ZoneConeMesh: builds the band that draws a cone-shaped zone: a straight inner row at `height`
// between the cone's two edges and an outer row along the circular cap that closes the cone, and
// the same band widened by the outline width for the outline object.
#include "Game/Utility/ZoneDiscMesh.h"

namespace Game
{
class ZoneConeMesh : public ZoneDiscMesh
{
    MANAGED_CLASS(ZoneConeMesh, ZoneDiscMesh)
public:
    // Two rows of segments vertices each under the 16-bit limit (an odd count).
    static constexpr int32_t kMaxConeSegments = 32767;

    float angle = 90.0f;
    float height = 1.0f;
    ZelvoEngine::Vector3 capCentre;
    float builtAngle = 0;
    float builtHeight = 0;

    void Start();
    void Rebuild() override;

private:
    // The 2n vertices of a band: the inner row from `left` to `right`, the outer row along the cap
    // circle of `capRadius` around capCentre from the left tangent point over the top.
    managed::Ref<Vertices> BandVertices(int32_t n, float halfAngle, ZelvoEngine::Vector3 left, ZelvoEngine::Vector3 right,
                                        float capRadius) const;
    // Settings from level data that the band's trigonometry cannot take are clamped first.
    void CheckSettings();
};
}  // namespace Game
