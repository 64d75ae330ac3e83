#pragma once
// MidpointDisplacement: a height line of 2^k + 1 values, seeded every `step` values (and at key
// points), whose midpoints are filled pass by pass with a random offset that shrinks by the
// roughness.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class MidpointDisplacement final : public managed::Object
{
    MANAGED_CLASS(MidpointDisplacement, managed::Object)
public:
    using Vector2 = ZelvoEngine::Vector2;
    // The most heights a caller may ask for; more is an ArgumentOutOfRangeException.
    static constexpr int32_t kMaxCount = 1 << 20;

    MidpointDisplacement() = default;
    // The array holds NextPowerOfTwo(count - 1) + 1 heights; the step becomes the closest power of
    // two, within 1 and the array length - 1. A count below 2 is taken as 2.
    MidpointDisplacement(int32_t count, int32_t step, managed::Ref<managed::List<Vector2>> keyPoints, float roughness);

    void Generate();
    // IndexOutOfRangeException past the array.
    float GetHeight(int32_t index);

    managed::Ref<managed::Array<float>> heights;
    int32_t count = 0;
    int32_t step = 0;
    float roughness = 0;
    managed::Ref<managed::List<Vector2>> keyPoints;

private:
    void Seed();
    void Displace();
};
}  // namespace Game
